// Reads that share one read transaction per file: what they hold, and that
// they hold nothing once the scope ends or a write comes.

#include "platform/storage/read_scope.h"
#include "storage_fixture.h"
#include "support/station.h"

namespace vesk::test {
namespace {

using namespace storage;

class ReadScopes : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(org);
        createAndOpen(doc);
        ASSERT_EQ(alias.open(), 0);
        for (quint32 id = 1; id <= 3; ++id) ASSERT_EQ(addOrg(org, id, QString::number(id)), 0);
        doc.clear();
        doc->NOM = 1;
        ASSERT_EQ(doc.add(), 0);
    }
    int readFirst(TableBase& t) {
        t.setKey(t.key(0));
        return t.next();
    }
};

TEST_F(ReadScopes, HoldOneReadPerFileUntilTheOutermostEnds) {
    EXPECT_EQ(readFirst(org), 0);
    EXPECT_EQ(sharedReadCount(), 0) << "outside a scope a read holds nothing";
    {
        ReadScope reads;
        EXPECT_TRUE(inReadScope());
        EXPECT_EQ(sharedReadCount(), 0) << "nothing before the first read";
        EXPECT_EQ(readFirst(org), 0);
        EXPECT_EQ(org.next(), 0);
        EXPECT_EQ(sharedReadCount(), 1);
        EXPECT_EQ(readFirst(alias), 0);  // another table of the same file
        EXPECT_EQ(sharedReadCount(), 1);
        {
            ReadScope inner;
            EXPECT_EQ(readFirst(doc), 0);
            EXPECT_EQ(sharedReadCount(), 2);
        }
        EXPECT_EQ(sharedReadCount(), 2);
        EXPECT_EQ(org.next(), 0);
        EXPECT_EQ(org->ID, 3u);
        EXPECT_EQ(org.next(), RecordNotAvailable);
    }
    EXPECT_FALSE(inReadScope());
    EXPECT_EQ(sharedReadCount(), 0);
}

TEST_F(ReadScopes, AWriteInsideAScopeEndsTheReadsAndIsCommittedAtOnce) {
    Station there{folder.path()};
    ASSERT_TRUE(there.started());
    ASSERT_EQ(there.ask("open org 66"), 0);
    ReadScope reads;
    ASSERT_EQ(readFirst(org), 0);
    ASSERT_EQ(readFirst(doc), 0);
    ASSERT_EQ(addOrg(org, 7, QStringLiteral("Семь")), 0);
    EXPECT_EQ(sharedReadCount(), 0);
    // Were the write still open here, the other station would give up on
    // its lock wait with 32.
    EXPECT_EQ(there.ask("rename org 7 Там"), 0);
    // Reading goes on, in a new read transaction that sees the change.
    org.clear();
    org->ID = 7;
    ASSERT_EQ(org.get(org.key(0)), 0);
    EXPECT_EQ(org->NAME, QStringLiteral("Там"));
    EXPECT_EQ(sharedReadCount(), 1);
}

TEST_F(ReadScopes, EndingTheReadsLetsTheOtherStationWriteWhileTheScopeLives) {
    Station there{folder.path()};
    ASSERT_TRUE(there.started());
    ASSERT_EQ(there.ask("open org 66"), 0);
    ReadScope reads;
    ASSERT_EQ(readFirst(org), 0);
    endSharedReads();
    EXPECT_EQ(sharedReadCount(), 0);
    EXPECT_EQ(there.ask("rename org 1 Там"), 0);
    ASSERT_EQ(readFirst(org), 0);
    EXPECT_EQ(org->NAME, QStringLiteral("Там"));
    EXPECT_EQ(sharedReadCount(), 1);
}

TEST_F(ReadScopes, ReadsInsideThisThreadsTransactionGoThroughIt) {
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    {
        ReadScope reads;
        ASSERT_EQ(readFirst(org), 0);
        EXPECT_EQ(sharedReadCount(), 0);
        ASSERT_EQ(readFirst(doc), 0);  // not in the transaction
        EXPECT_EQ(sharedReadCount(), 1);
        ASSERT_EQ(addOrg(org, 8, QStringLiteral("Восемь")), 0);
        EXPECT_EQ(sharedReadCount(), 0);
    }
    EXPECT_EQ(commitTransaction(), 0);
    EXPECT_EQ(org.records(), 4);
}

}  // namespace
}  // namespace vesk::test
