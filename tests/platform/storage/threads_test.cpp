// Program threads: each has its own record buffer, opens, position and
// transaction of every table declared per thread.

#include "platform/fiber/scheduler.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

using namespace storage;

class Threads : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(org);
        ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
        ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
    }
};

TEST_F(Threads, EveryThreadHasItsOwnBufferOpenAndPosition) {
    const Key byName = org.key("ORG:BY_NAME");
    org.setKey(byName);
    ASSERT_EQ(org.next(), 0);
    ASSERT_EQ(org->NAME, "Альфа");

    bool ran = false;
    start(
        [&] {
            EXPECT_FALSE(org.isOpen());
            EXPECT_EQ(org->ID, 0u);
            EXPECT_EQ(org.next(), FileNotOpen);
            ASSERT_EQ(org.open(), 0);
            org.setKey(byName);
            ASSERT_EQ(org.previous(), 0);
            EXPECT_EQ(org->NAME, "Бета");
            ran = true;
        },
        25000);
    ASSERT_TRUE(ran);

    EXPECT_EQ(org->NAME, "Альфа");  // this thread's buffer and position are as they were
    ASSERT_EQ(org.next(), 0);
    EXPECT_EQ(org->NAME, "Бета");
    // The ended thread's open went with it.
    org.close();
    EXPECT_EQ(org.open(Exclusive), 0);
}

TEST_F(Threads, ATransactionIsTheThreadsOwn) {
    int worker = 0;
    bool committed = false;
    worker = start(
        [&] {
            ASSERT_EQ(org.open(), 0);
            ASSERT_EQ(beginTransaction(5, {&org}), 0);
            ASSERT_EQ(addOrg(org, 3, "Гамма"), 0);
            suspendCurrent();  // waits with the transaction open
            EXPECT_EQ(commitTransaction(), 0);
            committed = true;
        },
        25000);
    ASSERT_TRUE(threadAlive(worker));
    EXPECT_FALSE(transactionActive());  // not this thread's
    EXPECT_EQ(org.records(), 2);        // and its changes are not seen here yet
    wake(worker);
    runReadyThreads();
    ASSERT_TRUE(committed);
    EXPECT_EQ(org.records(), 3);
}

TEST_F(Threads, AThreadThatEndsRollsItsTransactionBack) {
    start(
        [&] {
            ASSERT_EQ(org.open(), 0);
            ASSERT_EQ(beginTransaction(5, {&org}), 0);
            ASSERT_EQ(addOrg(org, 3, "Гамма"), 0);
        },
        25000);
    EXPECT_EQ(org.records(), 2);
    EXPECT_EQ(beginTransaction(0, {&org}), 0);  // its locks are gone too
    rollbackTransaction();
}

TEST_F(Threads, ASharedDeclarationHasOneBufferForAllThreads) {
    struct Prop {
        QString NAME;
    };
    QString file = QStringLiteral(".\\T.RPT\\!Properties");
    Table<Prop> pro{
        Declaration<Prop>("PRO", "PRO").file(&file).shared().field("NAME", &Prop::NAME, 64)};
    ASSERT_EQ(pro.create(), 0);
    ASSERT_EQ(pro.open(ReadWriteDenyWrite), 0);
    pro->NAME = "Отчет";
    start(
        [&] {
            EXPECT_TRUE(pro.isOpen());
            EXPECT_EQ(pro->NAME, "Отчет");
            EXPECT_EQ(pro.add(), 0);
        },
        25000);
    pro.setFileOrder();
    EXPECT_EQ(pro.next(), 0);
    EXPECT_EQ(pro->NAME, "Отчет");
}

}  // namespace
}  // namespace vesk::test
