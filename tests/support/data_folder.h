#pragma once
#include <QString>
#include <QTemporaryDir>

namespace vesk::test {

// A fresh temporary folder for one test's data files, removed afterwards.
class DataFolder {
public:
    DataFolder();
    QString path() const { return dir_.path(); }
    // Absolute path of a file inside the folder.
    QString file(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Folder of checked-in test fixtures (tests/fixtures).
QString fixturePath(const QString& name);

}  // namespace vesk::test
