// A file built under a name nobody opens yet: its commits do not wait for
// the disk until it is finished; every other file's still do.

#include "platform/storage/file_build.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "platform/storage/connection.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

using namespace storage;

class FileBuilds : public StorageTest {
protected:
    // Whether the rollback journal of `file` is on the disk, as it is from
    // the first write of a transaction until its end.
    bool journalOnDisk(const QString& file) {
        return QFileInfo::exists(folder.file(file) + QStringLiteral("-journal"));
    }
    // How the file's shared connection (that of its open tables) journals
    // and syncs: "delete 2" as every file in place, "memory 0" while built.
    QString sharedWritingOf(const QString& file) {
        std::shared_ptr<storage::detail::Connection> c;
        if (storage::detail::Connection::shared(folder.file(file), false, c) != 0) return {};
        QString modes;
        for (const char* sql : {"PRAGMA journal_mode", "PRAGMA synchronous"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(c->db(), sql, -1, &s, nullptr);
            if (s && sqlite3_step(s) == SQLITE_ROW)
                modes +=
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) +
                    QLatin1Char(' ');
            sqlite3_finalize(s);
        }
        return modes.trimmed();
    }
    // Adds an organization inside a transaction over `tables`, notes whether
    // the files' journals were on the disk meanwhile, and rolls back.
    void addRolledBack(std::initializer_list<TableBase*> tables, bool& orgJournal,
                       bool& docJournal) {
        Transaction t;
        ASSERT_EQ(t.begin(5, tables), 0);
        ASSERT_EQ(addOrg(org, 7, "Гамма"), 0);
        doc.clear();
        doc->NOM = 7;
        ASSERT_EQ(doc.add(), 0);
        orgJournal = journalOnDisk("ORGAN.TPS");
        docJournal = journalOnDisk("DOC.TPS");
    }
};

TEST_F(FileBuilds, KeepTheJournalInMemoryUntilTheBuildEnds) {
    createAndOpen(doc);
    bool orgJournal = true, docJournal = false;
    {
        FileBuild build(folder.file("ORGAN.TPS"));
        createAndOpen(org);
        ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
        EXPECT_EQ(sharedWritingOf("ORGAN.TPS"), "memory 0");
        EXPECT_EQ(sharedWritingOf("DOC.TPS"), "delete 2");
        addRolledBack({&org, &doc}, orgJournal, docJournal);
        EXPECT_FALSE(orgJournal) << "the file being built";
        EXPECT_TRUE(docJournal) << "a file in place";
        // The journal in memory still takes the transaction back.
        EXPECT_EQ(org.records(), 1);
        EXPECT_EQ(doc.records(), 0);
        EXPECT_EQ(build.finish(), 0);
    }
    // The table stays open past the build: its commits wait for the disk again.
    EXPECT_EQ(sharedWritingOf("ORGAN.TPS"), "delete 2");
    addRolledBack({&org, &doc}, orgJournal, docJournal);
    EXPECT_TRUE(orgJournal);
    EXPECT_TRUE(docJournal);
    EXPECT_EQ(org.records(), 1);
    EXPECT_EQ(bytesOf("ORGAN.TPS").left(16), QByteArray("SQLite format 3\0", 16));
}

// The connection closed within the build is the one the next open may take
// up again: it writes in place by then.
TEST_F(FileBuilds, AFileClosedWithinTheBuildIsWrittenInPlaceWhenOpenedAfterIt) {
    {
        FileBuild build(folder.file("ORGAN.TPS"));
        createAndOpen(org);
        org.close();
        EXPECT_EQ(build.finish(), 0);
    }
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(sharedWritingOf("ORGAN.TPS"), "delete 2");
}

TEST_F(FileBuilds, FinishingAFileThatIsNotThereFails) {
    FileBuild build(folder.file("MISSING.TPS"));
    EXPECT_EQ(build.finish(), FileSystemError);
    EXPECT_EQ(errorCode(), FileSystemError);
    EXPECT_NE(fileErrorCode(), 0);
}

}  // namespace
}  // namespace vesk::test
