/*
 * Checks deletion of documents by a range of numbers, running each test once for orders and once
 * for requests. The parameter picks the window procedure, the table and the database file, and the
 * fixture turns these into common helpers. Most tests store documents, open the window on its own
 * thread, type the bounds, press run and compare the numbers left; one calls the range deletion
 * directly to compare the file byte for byte. Answers to expected messages are queued before the
 * deletion starts.
 */
#include "documents/delete_by_number.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <stdexcept>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/storage/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using namespace test;

// The same window deletes orders or requests.
struct Kind {
    // Becomes the suffix of the test name, where gtest accepts only letters, digits and
    // underscores, and must differ between kinds.
    const char* name;
    // The key by which findWindow finds the open window.
    const char* procedure;
    void (*window)();
    const char* file;
};
const Kind kOrders{"Orders", "SERVIS:DEL_VE_N", ServisDelVeN, "VESK.TPS"};
const Kind kRequests{"Requests", "SERVIS:DEL_TR_N", ServisDelTrN, "TREB.TPS"};

class DeleteByNumberTest : public DocumentsTest, public ::testing::WithParamInterface<Kind> {
protected:
    // The window function doubles as the discriminator, so the two kinds must not share one.
    bool requests() const { return GetParam().window == ServisDelTrN; }
    storage::TableBase& table() const {
        // The cast gives both branches the common base type that the conditional operator needs.
        return requests() ? static_cast<storage::TableBase&>(VESK_TREB) : VESK_PORUCH;
    }
    void addDocuments(std::initializer_list<quint32> numbers) {
        for (quint32 n : numbers) {
            if (requests())
                addRequest(request(n, 80000, "1.00"));
            else
                addOrder(order(n, 80000, "1.00"));
        }
    }
    std::vector<quint32> numbers() const { return requests() ? requestNumbers() : orderNumbers(); }
    void openWindow() {
        thread_ = runOnNewThread(GetParam().window);
        window_ = findWindow(QString::fromLatin1(GetParam().procedure));
        ASSERT_NE(window_, nullptr);
    }
    void run(const char* start, const char* end) {
        type("start", QString::fromLatin1(start));
        type("end", QString::fromLatin1(end));
        press("run");
    }
    // The window procedure runs as the body of its thread, so the thread ends when the procedure
    // returns.
    bool closed() const { return !threadAlive(thread_); }
    // Makes the driver refuse to delete document `number`, as a damaged
    // or locked file would.
    void refuseDeleting(quint32 number) {
        // The trigger is stored in the database file, so it also acts on deletes made through the
        // table's own connection, and it stays after this one closes. ABORT undoes only the
        // failing statement: earlier deletes in the same transaction stay until the code under
        // test rolls back.
        sqlite3* db = nullptr;
        ASSERT_EQ(
            sqlite3_open(QFile::encodeName(file(QString::fromLatin1(GetParam().file))).constData(),
                         &db),
            SQLITE_OK);
        const QByteArray sql = "CREATE TRIGGER refuse BEFORE DELETE ON records WHEN OLD.NOM = " +
                               QByteArray::number(number) +
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // A non-fatal check, so that the connection is closed even when the statement fails.
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    int thread_ = 0;
    Window* window_ = nullptr;
};

TEST_P(DeleteByNumberTest, DeletesTheRangeAndClosesWithoutAQuestion) {
    addDocuments({1, 2, 3, 4, 12});
    Answers answers;  // nothing is asked
    openWindow();
    EXPECT_EQ(window_->caption(), "Удаление по номерам");
    run("1", "10");
    EXPECT_TRUE(closed());
    EXPECT_EQ(numbers(), (std::vector<quint32>{12}));
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Both bounds are inclusive and need not exist: 2..6 removes 3 and 5, while 1..9 removes
// everything.
TEST_P(DeleteByNumberTest, RangeWithAGapOrWithoutDocuments) {
    struct Case {
        const char* start;
        const char* end;
        std::vector<quint32> left;
    } cases[] = {
        {"2", "6", {1, 7, 9}},
        {"8", "8", {1, 3, 5, 7, 9}},  // no document in the range: nothing is deleted
        {"20", "30", {1, 3, 5, 7, 9}},
        {"1", "9", {}},
    };
    for (const Case& c : cases) {
        addDocuments({1, 3, 5, 7, 9});
        openWindow();
        run(c.start, c.end);
        EXPECT_TRUE(closed()) << c.start << ".." << c.end;
        EXPECT_EQ(numbers(), c.left) << c.start << ".." << c.end;
        storage::TableBase& documents = table();
        // The next case stores the same five numbers again, so whatever this one left must go
        // first.
        withTables({&documents}, [&] { documents.empty(); });
    }
}

TEST_P(DeleteByNumberTest, BoundsThatNameNoRangeKeepTheWindowOpen) {
    addDocuments({1, 2, 3, 4, 5});
    openWindow();
    struct Case {
        const char* start;
        const char* end;
        // Only 5..3, a reversed pair of positive numbers, sends the focus to the end field. 3..0
        // is reversed too, but its zero sends the focus to the start.
        const char* focus;
    } cases[] = {
        {"5", "3", "end"},
        {"0", "3", "start"},
        {"3", "0", "start"},
        {"-2", "3", "start"},
    };
    for (const Case& c : cases) {
        run(c.start, c.end);
        EXPECT_FALSE(closed()) << c.start << ".." << c.end;
        EXPECT_EQ(window_->focusedControl(), QString::fromLatin1(c.focus))
            << c.start << ".." << c.end;
    }
    EXPECT_EQ(numbers(), (std::vector<quint32>{1, 2, 3, 4, 5}));
    press("cancel");
    EXPECT_TRUE(closed());
}

TEST_P(DeleteByNumberTest, AFailedDeleteDeletesNothing) {
    addDocuments({1, 2, 3, 4, 5});
    refuseDeleting(3);
    Answers answers;
    answers.push(Button::OK);
    openWindow();
    run("1", "5");
    EXPECT_EQ(answers.lastShown().number, 17);
    EXPECT_FALSE(closed());
    // Taken in number order, 1 and 2 go before 3 is refused, so a missing rollback would leave 3,
    // 4, 5 here.
    EXPECT_EQ(numbers(), (std::vector<quint32>{1, 2, 3, 4, 5}));
    press("cancel");
}

// A deletion abandoned half way, by a failed delete or by an exception
// from the progress display, leaves the file exactly as it was.
TEST_P(DeleteByNumberTest, AnAbandonedDeletionLeavesTheFileAsItWas) {
    addDocuments({1, 2, 3, 4, 5});
    refuseDeleting(4);
    const QString path = file(QString::fromLatin1(GetParam().file));
    const struct {
        const char* what;
        bool throws;
        RangeDeletion::Result result;
    } cases[] = {{"a delete fails", false, RangeDeletion::Failed},
                 {"the progress display throws", true, RangeDeletion::Deleted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray before;
        bool thrown = false;
        RangeDeletion::Result result = RangeDeletion::Deleted;
        withTables({&table()}, [&] {
            // Read once the table is in use and just before the deletion, so the comparison covers
            // only what the deletion writes.
            before = [&] {
                QFile f(path);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            Answers answers;
            if (!c.throws) answers.push(Button::OK);
            RangeDeletion deletion;
            deletion.table = &table();
            deletion.numberKey = table().prefix() + QStringLiteral(":BY_NOM");
            deletion.start = 1;
            // The throwing case stops at 3, short of the refused document 4, so the exception is
            // its only failure.
            deletion.end = c.throws ? 3 : 5;
            deletion.progress = [&](int deleted) {
                if (c.throws && deleted == 2) throw std::runtime_error("display gone");
            };
            try {
                result = deletion.run();
            } catch (const std::runtime_error&) {
                thrown = true;
            }
            // Checked right after run() is left, by return or by exception: the rollback has to be
            // done by then.
            EXPECT_FALSE(storage::transactionActive());
        });
        EXPECT_EQ(thrown, c.throws);
        // When run() throws, result keeps its initial value and says nothing.
        if (!c.throws) {
            EXPECT_EQ(result, c.result);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_EQ(numbers(), (std::vector<quint32>{1, 2, 3, 4, 5}));
    }
}

TEST_P(DeleteByNumberTest, ATransactionThatCannotStartDeletesNothing) {
    addDocuments({1, 2, 3});
    storage::TableBase& documents = table();
    // Another thread is in the middle of a change of the same file.
    bool release = false;
    // Takes the first document by number, deletes it and then waits with the transaction open, so
    // the window meets a change in progress. The final rollback brings the document back.
    const int holder = runOnNewThread([&] {
        TakenTables taken{&documents};
        ASSERT_EQ(storage::beginTransaction(1, {&documents}), 0);
        documents.setKey(documents.key(QStringLiteral("BY_NOM")));
        ASSERT_EQ(documents.next(), 0);
        ASSERT_EQ(documents.erase(), 0);
        waitUntil([&] { return release; });
        storage::rollbackTransaction();
    });
    Answers answers;
    answers.push(Button::Cancel);
    openWindow();
    run("1", "3");
    EXPECT_EQ(answers.lastShown().number, 34);
    EXPECT_EQ(answers.lastShown().caption, documents.label());
    EXPECT_FALSE(closed());
    release = true;
    wake(holder);
    // The holder refers to locals of this test and has yet to roll back, so it must end before the
    // numbers are read.
    runUntil([&] { return !threadAlive(holder); });
    EXPECT_EQ(numbers(), (std::vector<quint32>{1, 2, 3}));
    // Once the other change is over, the same range can be deleted.
    press("run");
    // The bounds typed earlier are still in the window, so pressing run alone repeats 1..3.
    EXPECT_TRUE(closed());
    EXPECT_TRUE(numbers().empty());
}

INSTANTIATE_TEST_SUITE_P(OrdersAndRequests, DeleteByNumberTest,
                         ::testing::Values(kOrders, kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk
