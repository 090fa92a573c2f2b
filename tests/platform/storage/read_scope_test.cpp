// Reads that share one read transaction per file: what they hold, and that
// they hold nothing once the scope ends or a write comes.

#include "platform/storage/read_scope.h"

#include "storage_fixture.h"
#include "support/station.h"

namespace vesk::test {
namespace {

using namespace storage;

// Two tables, org and alias, share one file while doc has its own, so the tests can tell a read
// counted per file from one counted per table. alias is only opened, since creating org has
// already made its file. Each test starts with organizations 1 to 3 and one document.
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
    // Choosing the key again restarts the reading, so next() gives the first record however far
    // the table had been read. Taking TableBase lets org, alias and doc all go through it.
    int readFirst(TableBase& t) {
        t.setKey(t.key(0));
        return t.next();
    }
};

// The count goes 0 before any read, 1 after org, still 1 after alias, 2 after doc in the inner
// scope. It stays 2 when the inner scope ends, because only the outermost one lets go, and is then
// 0.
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
        // org stood at record 2; reading alias and doc in between has not moved it, so this gives
        // 3 and the next call runs off the end.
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
    // Both reads are gone, doc's too, although only org was written.
    EXPECT_EQ(sharedReadCount(), 0);
    // Were the write still open here, the other station would give up on
    // its lock wait with 32.
    EXPECT_EQ(there.ask("rename org 7 Там"), 0);
    // Reading goes on, in a new read transaction that sees the change.
    org.clear();
    org->ID = 7;
    ASSERT_EQ(org.get(org.key(0)), 0);
    EXPECT_EQ(org->NAME, QStringLiteral("Там"));
    // One and not two: org has been read again since the write, doc has not.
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
    // Still the same scope, but the ended read is not taken up again: a new one starts here and so
    // sees the name the other station wrote.
    ASSERT_EQ(readFirst(org), 0);
    EXPECT_EQ(org->NAME, QStringLiteral("Там"));
    EXPECT_EQ(sharedReadCount(), 1);
}

TEST_F(ReadScopes, AnOpenInsideAScopeChecksTheFileInItsReadAndLeavesNothingAfterIt) {
    Station there{folder.path()};
    ASSERT_TRUE(there.started());
    ASSERT_EQ(there.ask("open org 66"), 0);
    // SetUp left org open; it is closed here so that the open under test happens inside the scope.
    ASSERT_EQ(org.close(), 0);
    {
        ReadScope reads;
        ASSERT_EQ(org.open(SharedReadOnly), 0);
        EXPECT_EQ(sharedReadCount(), 1);
        ASSERT_EQ(readFirst(org), 0);
        EXPECT_EQ(sharedReadCount(), 1) << "the read goes on in the open's transaction";
    }
    EXPECT_EQ(sharedReadCount(), 0);
    // Were the open's read still held, the other station would give up on
    // its lock wait with 32.
    EXPECT_EQ(there.ask("rename org 1 Там"), 0);
    ASSERT_EQ(readFirst(org), 0);
    EXPECT_EQ(org->NAME, QStringLiteral("Там"));
}

// The system keeps a process's locks on a file per process: an open of the
// same file that let go of a descriptor of its own would end them all, and
// the other station could write under the scope's read.
TEST_F(ReadScopes, AnotherOpenOfTheFileLeavesTheReadHeld) {
    Station there{folder.path()};
    ASSERT_TRUE(there.started());
    ASSERT_EQ(there.ask("open org 66"), 0);
    {
        ReadScope reads;
        ASSERT_EQ(readFirst(org), 0);
        ASSERT_EQ(alias.close(), 0);
        ASSERT_EQ(alias.open(), 0);
        EXPECT_EQ(there.ask("rename org 1 Там"), FileLocked);
    }
    EXPECT_EQ(there.ask("rename org 1 Там"), 0);
}

// A keyed read inside a scope may give a record read before instead of
// reading it again: only while nobody changed the file in between.
TEST_F(ReadScopes, AKeyedReadShowsTheRecordAsItStandsNow) {
    Station there{folder.path()};
    ASSERT_TRUE(there.started());
    ASSERT_EQ(there.ask("open org 66"), 0);
    const auto nameOf = [&](quint32 id) {
        org.clear();
        org->ID = id;
        return org.get(org.key(0)) == 0 ? org->NAME : QStringLiteral("(none)");
    };
    {
        ReadScope reads;
        EXPECT_EQ(nameOf(2), QStringLiteral("2"));
        EXPECT_EQ(nameOf(3), QStringLiteral("3"));
        EXPECT_EQ(nameOf(2), QStringLiteral("2"));
        EXPECT_EQ(nameOf(9), QStringLiteral("(none)"));
        EXPECT_EQ(errorCode(), RecordNotFound);
    }
    EXPECT_EQ(there.ask("rename org 2 Там"), 0);
    {
        ReadScope reads;
        EXPECT_EQ(nameOf(3), QStringLiteral("3"));
        EXPECT_EQ(nameOf(2), QStringLiteral("Там")) << "changed by the other station";
        // This station's own write, inside the scope.
        org->NAME = QStringLiteral("Здесь");
        ASSERT_EQ(org.put(), 0);
        EXPECT_EQ(nameOf(2), QStringLiteral("Здесь"));
        EXPECT_EQ(org->ID, 2u);
        // The record as a write checks it: its version of now.
        org->SELF = 5;
        EXPECT_EQ(org.put(), 0);
    }
    {
        // A read of only some fields gives no record to a whole read.
        ReadScope reads;
        org.setReadFields({0});
        EXPECT_EQ(nameOf(2), QStringLiteral("Здесь"));
        EXPECT_EQ(org->SELF, 0);
        EXPECT_TRUE(org.threadState().partial);
        org.setReadFields({});
        EXPECT_EQ(nameOf(2), QStringLiteral("Здесь"));
        EXPECT_FALSE(org.threadState().partial);
        EXPECT_EQ(org->SELF, 5);
    }
}

// A record kept from an earlier keyed read comes into the buffer as a read
// from the file brings it, whatever the buffer held: its loaded fields its
// own, the fields the reads leave out blank.
TEST_F(ReadScopes, AKeptRecordTakesTheWholeBuffer) {
    org.clear();
    org->ID = 2;
    ASSERT_EQ(org.get(org.key(0)), 0);
    org->SELF = 4;
    ASSERT_EQ(org.put(), 0);
    for (const bool part : {true, false}) {
        SCOPED_TRACE(part ? "some fields" : "whole records");
        org.setReadFields(part ? std::vector<int>{0} : std::vector<int>{});
        ReadScope reads;
        for (int round = 1; round <= 2; ++round) {  // the second one from what was kept
            org->NAME = QStringLiteral("Прежнее");
            org->INN = QStringLiteral("123");
            org->SELF = 9;
            org->ID = 2;
            ASSERT_EQ(org.get(org.key(0)), 0) << round;
            EXPECT_EQ(org->NAME, QStringLiteral("2")) << round;
            EXPECT_EQ(org->INN, QString()) << round;
            EXPECT_EQ(org->SELF, part ? 0 : 4) << round;
        }
    }
    org.setReadFields({});
}

// Only org belongs to the transaction, so its read adds nothing to the count while doc's read adds
// one. The add to org then ends doc's shared read as well, yet the transaction stays open and
// commits: three organizations plus number 8 make four.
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

// --- Reading on inside a scope gives what reading outside gives ---------------

namespace vesk::test {
namespace {

using namespace storage;

// Records with many equal values in the two-field key, added out of order.
void fillDocs(Table<DocRecord>& doc) {
    // Emptied first because a script may add records of its own, and both runs must start from the
    // same twelve.
    ASSERT_EQ(doc.empty(), 0);
    // Number 5, for example, gets KIND 2 and DATA 80001. The order of adding follows neither the
    // numbers nor the kind and date, so file order and those keys give different sequences.
    for (quint32 n : {5u, 1u, 9u, 3u, 7u, 2u, 8u, 4u, 6u, 10u, 12u, 11u}) {
        doc.clear();
        doc->NOM = n;
        doc->KIND = quint8(n % 3);
        doc->DATA = 80000 + n % 4;
        ASSERT_EQ(doc.add(), 0);
    }
}

// One step of a reading: what it gave ("n7", "rc33", ...).
using Step = std::function<QString(Table<DocRecord>&, QString& saved)>;

// Failures become text as well, so a reading that ends too early or with another code shows up as
// a difference between the runs.
QString result(Table<DocRecord>& doc, int rc) {
    return rc == 0 ? QStringLiteral("n%1").arg(doc->NOM) : QStringLiteral("rc%1").arg(rc);
}

Step next() {
    return [](Table<DocRecord>& d, QString&) { return result(d, d.next()); };
}
Step previous() {
    return [](Table<DocRecord>& d, QString&) { return result(d, d.previous()); };
}
Step order(const char* key) {
    return [key](Table<DocRecord>& d, QString&) {
        return result(d, QString::fromLatin1(key).isEmpty()
                             ? d.setFileOrder()
                             : d.setKey(d.key(QString::fromLatin1(key))));
    };
}
Step save() {
    return [](Table<DocRecord>& d, QString& saved) {
        saved = d.position();
        return QStringLiteral("saved");
    };
}
Step backToSaved() {
    return [](Table<DocRecord>& d, QString& saved) {
        const Key k = d.key(QStringLiteral("DOC:BY_KIND_DATE"));
        return result(d, d.setAtPosition(k, saved));
    };
}
Step getNumber(quint32 n) {
    return [n](Table<DocRecord>& d, QString&) {
        d.clear();
        d->NOM = n;
        return result(d, d.get(d.key(QStringLiteral("DOC:BY_NOM"))));
    };
}
Step addNumber(quint32 n, quint8 kind) {
    return [n, kind](Table<DocRecord>& d, QString&) {
        // A record of its own, so the reading's buffer is not disturbed.
        Table<DocRecord> other{DocDecl.alias("DOC2", "DC2")};
        other.open();
        other.clear();
        other->NOM = n;
        other->KIND = kind;
        other->DATA = 80003;
        return result(d, other.add());
    };
}

Step atNumber(quint32 n) {
    return [n](Table<DocRecord>& d, QString&) {
        d.clear();
        d->NOM = n;
        return result(d, d.setAtValue(d.key(QStringLiteral("DOC:BY_NOM"))));
    };
}
Step backToSavedByNumber() {
    return [](Table<DocRecord>& d, QString& saved) {
        return result(d, d.setAtPosition(d.key(QStringLiteral("DOC:BY_NOM")), saved));
    };
}
struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
};

// Found by GoogleTest through the argument's namespace, so a failure shows the script's name
// instead of raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadingOn : public StorageTest, public ::testing::WithParamInterface<ScriptCase> {};

// No expected values are written down: the run without a scope supplies them, and a new script
// needs only its steps.
TEST_P(ReadingOn, InsideAScopeGivesWhatItGivesOutside) {
    createAndOpen(doc);
    auto run = [&](bool scoped) {
        // Filled before the scope starts, so the scope sees only what the script does.
        fillDocs(doc);
        QStringList got;
        QString saved;
        // Held by pointer so that it can be left out, yet lives until the last step when wanted.
        std::unique_ptr<ReadScope> scope;
        if (scoped) scope = std::make_unique<ReadScope>();
        for (const Step& s : GetParam().steps) got << s(doc, saved);
        return got;
    };
    const QStringList outside = run(false);
    const QStringList inside = run(true);
    EXPECT_EQ(inside, outside);
    // Two empty lists would be equal too; this keeps a script without steps from passing.
    EXPECT_FALSE(outside.isEmpty());
}

const std::vector<Step> kThrough = {order("DOC:BY_KIND_DATE"),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next(),
                                    next()};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripts, ReadingOn, ::testing::Values(
    ScriptCase{"a key with equal values to its end", kThrough},
    ScriptCase{"backward, then forward again", {order("DOC:BY_KIND_DATE"), previous(), previous(),
        previous(), next(), next(), previous(), previous(), previous(), previous()}},
    ScriptCase{"file order", {order(""), next(), next(), previous(), next(), next(), next()}},
    ScriptCase{"a lookup in between", {order("DOC:BY_KIND_DATE"), next(), next(), getNumber(11),
        next(), next(), getNumber(99), next()}},
    ScriptCase{"back to a saved place", {order("DOC:BY_KIND_DATE"), next(), next(), save(), next(),
        next(), next(), backToSaved(), next(), next(), backToSaved(), previous(), previous()}},
    ScriptCase{"a record added ahead while reading", {order("DOC:BY_KIND_DATE"), next(), next(),
        addNumber(20, 0), next(), next(), next(), next(), addNumber(21, 2), next(), next(),
        next(), next(), next(), next(), next(), next(), next(), next(), next()}},
    ScriptCase{"a unique key both ways from places", {order("DOC:BY_NOM"), next(), next(), next(),
        previous(), previous(), previous(), next(), next(), save(), atNumber(7), next(), next(),
        previous(), atNumber(7), previous(), previous(), backToSavedByNumber(), next(), next(),
        backToSavedByNumber(), previous(), previous(), atNumber(99), previous(), atNumber(99),
        next()}},
    ScriptCase{"another order midway", {order("DOC:BY_KIND_DATE"), next(), next(), order("DOC:BY_NOM"),
        next(), next(), order("DOC:BY_KIND_DATE"), next()}}));
// clang-format on

}  // namespace
}  // namespace vesk::test
