// Transactions of one thread over several files.

#include <stdexcept>

#include "storage_fixture.h"

namespace vesk::test {
namespace {

using namespace storage;

// Every test here starts with one stored org, ID 1 "Альфа", and one stored document, NOM 1, both
// written before any transaction begins. The counts below build on that: 1 means everything was
// rolled back, 2 means one more record was kept.
class Transactions : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(org);
        createAndOpen(doc);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its two
        // starting records.
        ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
        ASSERT_EQ(addDoc(1), 0);
    }
    // Clears the buffer first, so nothing of the record handled before goes into the new one;
    // returns the code of add(), 0 on success.
    int addDoc(quint32 nom) {
        doc.clear();
        doc->NOM = nom;
        return doc.add();
    }
    // Counts through fresh views, outside this thread's transaction's buffers.
    qint64 storedOrgs() {
        Table<OrgRecord> probe{OrgDecl.alias("PROBE", "PRB")};
        probe.open();
        return probe.records();
    }
};

// The guard: whatever leaves its block without commit() rolls back, and
// the error of the failing step stays the one to report.
TEST_F(Transactions, TheGuardRollsBackEveryWayOutButCommit) {
    // An ASSERT in this lambda leaves only the lambda, not the test that called it.
    const auto work = [&](Transaction& t) {
        ASSERT_EQ(t.begin(5, {&org, &doc}), 0);
        ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
        ASSERT_EQ(addDoc(2), 0);
    };
    {  // an early return
        Transaction t;
        work(t);
        // "бета" differs from "Бета" only in case, so the name key refuses it although ID 3 is
        // free.
        EXPECT_EQ(addOrg(org, 3, "бета"), DuplicateKey);
    }
    EXPECT_FALSE(transactionActive());
    // Read after the guard's destructor has rolled back, so the rollback must not overwrite the
    // error of the failed add.
    EXPECT_EQ(errorCode(), DuplicateKey);
    EXPECT_EQ(errorKey(), "ORG:BY_NAME");
    EXPECT_EQ(storedOrgs(), 1);
    EXPECT_EQ(doc.records(), 1);

    try {  // an exception
        Transaction t;
        work(t);
        // Unwinding destroys t before the handler is entered, so the checks below see the state
        // after the rollback.
        throw std::runtime_error("away");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(transactionActive());
    EXPECT_EQ(storedOrgs(), 1);

    {
        Transaction t;
        work(t);
        EXPECT_EQ(t.commit(), 0);
        EXPECT_FALSE(t.active());
    }
    EXPECT_EQ(storedOrgs(), 2);
    EXPECT_EQ(doc.records(), 2);

    // A guard that began nothing rolls back nobody's transaction.
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    {
        Transaction t;
        // The outer transaction was begun without this guard, so t owns nothing: its commit is
        // refused, and its destructor must leave the outer one active.
        EXPECT_EQ(t.begin(5, {&org}), TransactionActive);
        EXPECT_EQ(t.commit(), NoTransaction);
    }
    EXPECT_TRUE(transactionActive());
    rollbackTransaction();
}

TEST_F(Transactions, RollbackUndoesEveryFile) {
    ASSERT_EQ(beginTransaction(5, {&org, &doc}), 0);
    EXPECT_TRUE(transactionActive());
    ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
    ASSERT_EQ(addDoc(2), 0);
    org.clear();
    org->ID = 1;
    // erase() needs a current record, so ID 1 is read first.
    ASSERT_EQ(org.get(org.key(0)), 0);
    ASSERT_EQ(org.erase(), 0);
    // One stored, one added and one erased make 1, the same count as after the rollback. The count
    // alone can't prove that the erase was undone, which is why the test ends by reading ID 1
    // again.
    EXPECT_EQ(org.records(), 1);  // the transaction sees its own changes
    EXPECT_EQ(doc.records(), 2);
    ASSERT_EQ(rollbackTransaction(), 0);
    EXPECT_FALSE(transactionActive());
    EXPECT_EQ(org.records(), 1);
    EXPECT_EQ(doc.records(), 1);
    org.clear();
    org->ID = 1;
    EXPECT_EQ(org.get(org.key(0)), 0);
}

TEST_F(Transactions, CommitKeepsEveryFile) {
    ASSERT_EQ(beginTransaction(5, {&org, &doc, &alias}), FileNotOpen);  // alias is not open
    ASSERT_EQ(alias.open(), 0);
    // This would answer TransactionActive if the refused call above had left a transaction behind.
    ASSERT_EQ(beginTransaction(5, {&org, &doc, &alias}), 0);
    ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
    ASSERT_EQ(addDoc(2), 0);
    EXPECT_EQ(alias.records(), 2);  // a second view of a file in the transaction is in it too
    ASSERT_EQ(commitTransaction(), 0);
    EXPECT_EQ(storedOrgs(), 2);
    EXPECT_EQ(doc.records(), 2);
}

TEST_F(Transactions, AFailedStepLeavesTheTransactionForTheCallerToRollBack) {
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    ASSERT_EQ(addOrg(org, 2, "Бета"), 0);
    EXPECT_EQ(addOrg(org, 3, "альфа"), DuplicateKey);
    EXPECT_EQ(errorKey(), "ORG:BY_NAME");
    EXPECT_TRUE(transactionActive());
    rollbackTransaction();
    // The rollback also takes back "Бета", which had been added without error before the failing
    // step.
    EXPECT_EQ(storedOrgs(), 1);
}

TEST_F(Transactions, Misuse) {
    EXPECT_EQ(commitTransaction(), NoTransaction);
    // Without a transaction rollback succeeds and does nothing, while commit reports an error.
    EXPECT_EQ(rollbackTransaction(), 0);
    ASSERT_EQ(beginTransaction(1, {&org}), 0);
    EXPECT_EQ(beginTransaction(1, {&doc}), TransactionActive);
    EXPECT_EQ(commitTransaction(), 0);
    EXPECT_EQ(beginTransaction(1, std::vector<TableBase*>{}), FileNotOpen);
}

TEST_F(Transactions, TablesOutsideTheTransactionAreWrittenAtOnce) {
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    // doc is not in the list given to beginTransaction, so the rollback leaves this record: 1 + 1
    // = 2.
    ASSERT_EQ(addDoc(2), 0);
    rollbackTransaction();
    EXPECT_EQ(doc.records(), 2);
}

TEST_F(Transactions, RebuildingKeysInsideATransaction) {
    ASSERT_EQ(beginTransaction(5, {&org}), 0);
    ASSERT_EQ(org.buildKeys(), 0);
    ASSERT_EQ(commitTransaction(), 0);
    // The rebuilt name key must still find "Альфа" without regard to case; ID 5 itself is free.
    EXPECT_EQ(addOrg(org, 5, "АЛЬФА"), DuplicateKey);
}

}  // namespace
}  // namespace vesk::test
