/*
 * Points the global data folder and both file names at the test's own folder, and resets the
 * folder setting afterwards. Derived fixtures call this SetUp first and then create the tables
 * they need, as none is created here.
 */
#pragma once
// A fresh data folder per test, with the test tables' names pointing into it.

#include <gtest/gtest.h>

#include <QFile>

#include "support/data_folder.h"
#include "test_tables.h"

namespace vesk::test {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage::setDataFolder(folder.path());
        OrgFile = QStringLiteral(".\\ORGAN.TPS");
        DocFile = QStringLiteral(".\\DOC.TPS");
    }
    void TearDown() override {
        // A test stopped by a failed assertion may leave its transaction open.
        storage::rollbackTransaction();
        storage::setDataFolder(QString());
    }

    // Returns void because ASSERT_ macros require it; addOrg returns the code, so its caller
    // decides what to expect.
    template <class R>
    void createAndOpen(storage::Table<R>& t, int mode = storage::SharedReadWrite) {
        ASSERT_EQ(t.create(), 0) << storage::errorText().toStdString();
        ASSERT_EQ(t.open(mode), 0) << storage::errorText().toStdString();
    }

    int addOrg(storage::Table<OrgRecord>& t, quint32 id, const QString& name,
               const QString& inn = {}) {
        t.clear();
        t->ID = id;
        t->NAME = name;
        t->INN = inn;
        return t.add();
    }

    QByteArray bytesOf(const QString& file) {
        QFile f(folder.file(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the tables, so it is destroyed after them.
    DataFolder folder;
    storage::Table<OrgRecord> org{OrgDecl};
    storage::Table<OrgRecord> alias{OrgDecl.alias("ALIAS_T", "ALI")};
    storage::Table<DocRecord> doc{DocDecl};
};

}  // namespace vesk::test
