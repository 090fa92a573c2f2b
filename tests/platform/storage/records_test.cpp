// Writes of a record that was read: a change made elsewhere since the read
// is never overwritten, and a delete removes the record that was read.

#include "storage_fixture.h"

namespace vesk::test {
namespace {

using storage::RecordChanged;

class Records : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(org);
        ASSERT_EQ(alias.open(), 0);
        ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
        ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
    }
    void read(storage::Table<OrgRecord>& t, quint32 id) {
        t.clear();
        t->ID = id;
        ASSERT_EQ(t.get(t.key(0)), 0);
    }
    QString storedName(quint32 id) {
        storage::Table<OrgRecord> probe{OrgDecl.alias("PROBE", "PRB")};
        EXPECT_EQ(probe.open(), 0);
        probe.clear();
        probe->ID = id;
        return probe.get(probe.key(0)) == 0 ? probe->NAME : QStringLiteral("<none>");
    }
};

TEST_F(Records, WriteAfterAChangeElsewhereIsRefused) {
    read(org, 1);
    read(alias, 1);
    alias->NAME = "Альфа-2";
    ASSERT_EQ(alias.put(), 0);

    org->NAME = "Альфа-1";
    EXPECT_EQ(org.put(), RecordChanged);
    EXPECT_EQ(storage::errorText(), "Record Changed By Another Station");
    EXPECT_EQ(storedName(1), "Альфа-2");

    // Read again, the write goes through.
    read(org, 1);
    EXPECT_EQ(org->NAME, "Альфа-2");
    org->NAME = "Альфа-1";
    EXPECT_EQ(org.put(), 0);
    EXPECT_EQ(storedName(1), "Альфа-1");
    // Writing twice from one read is fine: the write itself is the new version.
    org->SELF = 1;
    EXPECT_EQ(org.put(), 0);
}

TEST_F(Records, DeleteAfterAChangeElsewhereIsRefused) {
    read(org, 1);
    read(alias, 1);
    alias->SELF = 1;
    ASSERT_EQ(alias.put(), 0);
    EXPECT_EQ(org.erase(), RecordChanged);
    EXPECT_EQ(storedName(1), "Альфа");
}

TEST_F(Records, DeleteRemovesTheRecordThatWasReadNotWhateverHasItsNumber) {
    read(org, 1);
    // Elsewhere: record 1 is deleted and a new record takes number 1.
    read(alias, 1);
    ASSERT_EQ(alias.erase(), 0);
    ASSERT_EQ(addOrg(alias, 1, "Новая"), 0);

    EXPECT_EQ(org.erase(), RecordChanged);
    EXPECT_EQ(org.put(), RecordChanged);
    EXPECT_EQ(storedName(1), "Новая");
}

TEST_F(Records, ARecordThatTookTheDeletedOnesPlaceIsAnotherRecord) {
    // Record 2 was added last: after its deletion the file gives the next
    // record the very same row, which must not pass for the old one.
    read(org, 2);
    const QString pos = org.position(org.key(0));
    read(alias, 2);
    ASSERT_EQ(alias.erase(), 0);
    ASSERT_EQ(addOrg(alias, 2, "Бета-новая"), 0);

    org->NAME = "Бета-1";
    EXPECT_EQ(org.put(), RecordChanged);
    EXPECT_EQ(org.erase(), RecordChanged);
    EXPECT_EQ(org.watch(), 0);
    EXPECT_EQ(org.reget(pos), storage::RecordNotFound);
    EXPECT_EQ(storedName(2), "Бета-новая");
}

TEST_F(Records, WriteOfADeletedRecordIsRefused) {
    read(org, 2);
    read(alias, 2);
    ASSERT_EQ(alias.erase(), 0);
    org->NAME = "Бета-1";
    EXPECT_EQ(org.put(), RecordChanged);
    EXPECT_EQ(org.records(), 1);
}

TEST_F(Records, APositionKeepsTheVersionItWasTakenFrom) {
    read(org, 1);
    const QString pos = org.position(org.key(0));
    read(alias, 1);
    alias->NAME = "Альфа-2";
    ASSERT_EQ(alias.put(), 0);

    // Keep the position, read again by it, delete: still refused.
    ASSERT_EQ(org.reget(pos), 0);
    EXPECT_EQ(org->NAME, "Альфа-2");  // the buffer shows what is stored
    EXPECT_EQ(org.erase(), RecordChanged);

    // Watched, the re-read becomes the version that counts.
    ASSERT_EQ(org.watch(), 0);
    ASSERT_EQ(org.reget(pos), 0);
    EXPECT_EQ(org.erase(), 0);
    EXPECT_EQ(storedName(1), "<none>");
}

TEST_F(Records, AddedRecordCanBeWrittenOverAtOnce) {
    // The forms reserve a number by adding, then write the record over it.
    ASSERT_EQ(addOrg(org, 3, "Резерв"), 0);
    org->NAME = "Гамма";
    EXPECT_EQ(org.put(), 0);
    EXPECT_EQ(storedName(3), "Гамма");
    EXPECT_EQ(org.erase(), 0);
    EXPECT_EQ(storedName(3), "<none>");
}

TEST_F(Records, ReadOnlyOpenRefusesWrites) {
    alias.close();
    ASSERT_EQ(alias.open(storage::SharedReadOnly), 0);
    read(alias, 1);
    alias->NAME = "x";
    EXPECT_EQ(alias.put(), storage::AccessDenied);
    EXPECT_EQ(alias.add(), storage::AccessDenied);
    EXPECT_EQ(alias.erase(), storage::AccessDenied);
    EXPECT_EQ(alias.empty(), storage::AccessDenied);
    EXPECT_EQ(storedName(1), "Альфа");
}

TEST_F(Records, EmptyDeletesEveryRecord) {
    ASSERT_EQ(org.empty(), 0);
    EXPECT_EQ(org.records(), 0);
    EXPECT_EQ(addOrg(org, 1, "Альфа"), 0);
}

}  // namespace
}  // namespace vesk::test
