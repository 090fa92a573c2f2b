#pragma once
// Template folders for the template list tests: a configuration folder of
// the test's own, the Russian engine language, and templates written by the
// program's own template writer.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "support/data_folder.h"

namespace vesk::test {

// Writes a template of `type` named `name` to `path` as "save as" does;
// `frames` frames of long text make the file bigger.
void writeTemplate(const QString& path, const QString& type, const QString& name, int frames = 0);
// A file that is no template at all.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray bytesOf(const QString& path);
// Sets the file's change time (templates then sort by date and time).
void setChanged(const QString& path, const QDateTime& when);

class TemplateFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString folder() const { return data_.path(); }
    QString file(const QString& name) const { return data_.file(name); }

    DataFolder data_;

private:
    QTemporaryDir config_;
    QByteArray savedConfig_;
};

}  // namespace vesk::test
