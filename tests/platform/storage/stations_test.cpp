// Two stations on one data folder: the second is the station helper, a
// separate process driven job by job.

#include "storage_fixture.h"
#include "support/station.h"

namespace vesk::test {
namespace {

using namespace storage;

class Stations : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(org);
        createAndOpen(doc);
        ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
        doc.clear();
        doc->NOM = 1;
        ASSERT_EQ(doc.add(), 0);
        ASSERT_TRUE(there.started());
    }
    QString storedName(quint32 id) {
        Table<OrgRecord> probe{OrgDecl.alias("PROBE", "PRB")};
        probe.open(SharedReadOnly);
        probe.clear();
        probe->ID = id;
        return probe.get(probe.key(0)) == 0 ? probe->NAME : QStringLiteral("<none>");
    }

    Station there{folder.path()};
};

TEST_F(Stations, ALockHeldThereMakesATransactionHereWaitAndGiveUp) {
    ASSERT_EQ(there.ask("open org 66"), 0);
    ASSERT_EQ(there.ask("begin 5 org"), 0);
    ASSERT_EQ(there.ask("add org 9 Там"), 0);

    // The lock wait is the test's to choose: none here, the other station
    // keeps the lock until told.
    EXPECT_EQ(beginTransaction(0, {&org}), FileLocked);
    EXPECT_FALSE(transactionActive());
    EXPECT_EQ(errorText(), "File Is Already Locked");

    // Reading goes on meanwhile, and sees only what was committed there.
    EXPECT_EQ(storedName(9), "<none>");
    EXPECT_EQ(org.records(), 1);

    ASSERT_EQ(there.ask("commit"), 0);
    EXPECT_EQ(storedName(9), "Там");
    ASSERT_EQ(beginTransaction(1, {&org}), 0);
    EXPECT_EQ(rollbackTransaction(), 0);
}

TEST_F(Stations, ALockOnAnyOfTheFilesHoldsBackTheWholeTransaction) {
    ASSERT_EQ(there.ask("open doc 66"), 0);
    ASSERT_EQ(there.ask("begin 5 doc"), 0);
    ASSERT_EQ(there.ask("adddoc 2"), 0);
    EXPECT_EQ(beginTransaction(0, {&org, &doc}), FileLocked);
    EXPECT_EQ(beginTransaction(1, {&org}), 0);  // the other file alone is free
    rollbackTransaction();
    ASSERT_EQ(there.ask("rollback"), 0);
    EXPECT_EQ(beginTransaction(1, {&org, &doc}), 0);
    rollbackTransaction();
}

TEST_F(Stations, ARecordChangedThereIsRefusedHereAndReadAgain) {
    org.clear();
    org->ID = 1;
    ASSERT_EQ(org.get(org.key(0)), 0);
    const QString pos = org.position(org.key(0));
    ASSERT_EQ(there.ask("open org 66"), 0);
    ASSERT_EQ(there.ask("rename org 1 Изменено там"), 0);

    org->NAME = "Изменено здесь";
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    EXPECT_EQ(org.put(), RecordChanged);
    rollbackTransaction();
    EXPECT_EQ(storedName(1), "Изменено там");

    ASSERT_EQ(org.watch(), 0);
    ASSERT_EQ(org.reget(pos), 0);
    EXPECT_EQ(org->NAME, "Изменено там");
    org->NAME = "Изменено здесь";
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    EXPECT_EQ(org.put(), 0);
    ASSERT_EQ(commitTransaction(), 0);
    EXPECT_EQ(storedName(1), "Изменено здесь");
    EXPECT_EQ(there.ask("rename org 1 Снова"), 0);  // the other station reads anew and writes
}

TEST_F(Stations, AnExclusiveOpenIsRefusedWhileTheOtherHoldsTheFile) {
    org.close();
    ASSERT_EQ(there.ask("open org 66"), 0);
    EXPECT_EQ(org.open(Exclusive), FileLocked);
    EXPECT_EQ(org.open(SharedReadWrite), 0);
    org.close();
    ASSERT_EQ(there.ask("close org"), 0);

    ASSERT_EQ(there.ask("open org 18"), 0);
    EXPECT_EQ(org.open(SharedReadWrite), FileLocked);
    EXPECT_EQ(org.open(SharedReadOnly), FileLocked);
    EXPECT_EQ(org.remove(), FileLocked);
    EXPECT_EQ(doc.records(), 1);                      // other files are not affected
    EXPECT_EQ(there.ask("open doc 18"), FileLocked);  // and this station holds that one

    there.kill();  // a station that dies leaves no lock behind
    EXPECT_EQ(org.open(Exclusive), 0);
}

TEST_F(Stations, AStationKilledInATransactionLeavesTheFilesAsTheyWere) {
    const QByteArray orgBefore = bytesOf("ORGAN.TPS");
    const QByteArray docBefore = bytesOf("DOC.TPS");
    ASSERT_EQ(there.ask("open org 66"), 0);
    ASSERT_EQ(there.ask("open doc 66"), 0);
    ASSERT_EQ(there.ask("begin 5 org doc"), 0);
    ASSERT_EQ(there.ask("add org 2 Бета"), 0);
    ASSERT_EQ(there.ask("rename org 1 Изменено"), 0);
    // Enough changes that the engine writes some of them into the file
    // before the commit.
    ASSERT_EQ(there.ask("fill doc 30000"), 0);
    there.kill();
    // The killed station had already written into the file itself: the
    // next reader rolls that back from the journal it left.
    EXPECT_NE(bytesOf("DOC.TPS"), docBefore);
    EXPECT_GT(QFileInfo(folder.file("DOC.TPS-journal")).size(), 0);

    EXPECT_EQ(doc.records(), 1);
    EXPECT_EQ(org.records(), 1);
    EXPECT_EQ(storedName(1), "Альфа");
    EXPECT_EQ(bytesOf("ORGAN.TPS"), orgBefore);
    // And the files work on.
    ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
    doc.clear();
    doc->NOM = 1000;
    EXPECT_EQ(doc.add(), 0);
}

}  // namespace
}  // namespace vesk::test
