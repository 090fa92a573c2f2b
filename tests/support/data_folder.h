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

// The change counter in a data file's header, which every commit to the
// file raises by one; 0 when the file cannot be read.
quint32 commitsOf(const QString& file);

// Folder of checked-in test fixtures (tests/fixtures).
QString fixturePath(const QString& name);

}  // namespace vesk::test
