// Form rules on real tables: number reservation (also under two threads and
// two stations), saving an insert and a change, the delete dialogue, the
// cancel of an insert, PreviousValues.
#include <gtest/gtest.h>

#include <QSet>

#include "browse/form_rules.h"
#include "browse_support.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/fiber/scheduler.h"
#include "support/answers.h"
#include "support/driver.h"
#include "support/station.h"

namespace vesk::test {
namespace {

// Without a third value the numbering keeps its default ceiling. The currency numbering sets 255,
// so a table that already holds 255 has no next number.
const Numbering kOrderNumber{QStringLiteral("VES:BY_NOM"), QStringLiteral("VES:NOM")};
const Numbering kCurrencyNumber{QStringLiteral("VAL:BY_ID"), QStringLiteral("VAL:ID_VAL"), 255};

// A table with its own buffer: looking up stored orders does not disturb the record that a form is
// editing in VESK_PORUCH.
storage::Table<VeskRecord> reader{veskDeclaration()};

// The stored order with that number; false when there is none.
bool storedOrder(quint32 nom, VeskRecord* out = nullptr) {
    // Opened and closed on each call, so the reader never stays on the files of an earlier test's
    // folder. `out` is written only when the order is found.
    reader.open();
    reader.clear();
    reader->NOM = nom;
    const bool found = reader.get(reader.key(QStringLiteral("VES:BY_NOM"))) == 0;
    if (found && out) *out = reader.rec();
    reader.close();
    return found;
}

qint64 storedOrders() {
    reader.open();
    const qint64 n = reader.records();
    reader.close();
    return n;
}

// Reads the order into the thread's buffer as a list hands it to a form.
void takeOrder(quint32 nom) {
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = nom;
    // On success the whole stored record replaces the cleared buffer, in which only the key field
    // was set.
    ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key(QStringLiteral("VES:BY_NOM"))), 0);
}

// The user at this station: when numbering fails three times, tries again.
class RetryingUser : public Answerer {
public:
    // Answers questions for as long as the object lives, so its scope must enclose every insert
    // that may need a retry. Any question other than 25 fails the test.
    RetryingUser() { setAnswerer(this); }
    ~RetryingUser() override { setAnswerer(nullptr); }
    Answer answer(const Question& q) override {
        EXPECT_EQ(q.number, 25);
        Answer a;
        a.button = Button::Retry;
        return a;
    }
};

// One insert from start to finish: reserve, complete; the number it got.
qint64 insertOrder() {
    // The request has to be set before FormRules is built, because the constructor takes it and
    // resets it to None.
    RequestedAction.get() = Request::Insert;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    VESK_PORUCH.clear();
    VESK_PORUCH->DATA = 80000;
    // Fields set beforehand, such as DATA, stay in the buffer through the reservation. A result of
    // 0 stands for failure, which is unambiguous because numbering starts at 1.
    if (!form.reserveNumber(kOrderNumber)) return 0;
    const qint64 number = VESK_PORUCH->NOM;
    if (form.complete() != FormRules::Completion::Closed) return 0;
    form.finish();
    return number;
}

TEST(FormRules, TheRequestIsTakenAndTheOutcomeHandedBack) {
    BrowseData data;
    RequestedAction.get() = Request::Change;
    // A leftover Completed from an earlier action, to show that the constructor clears it.
    ActionOutcome.get() = Outcome::Completed;
    {
        FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
        EXPECT_EQ(form.request(), Request::Change);
        EXPECT_EQ(RequestedAction.get(), Request::None);
        EXPECT_EQ(ActionOutcome.get(), Outcome::None);
        // Cancelled is the outcome until complete() or deleteDialog() achieves something, so a
        // form that is merely finished reports a cancel.
        EXPECT_EQ(form.outcome(), Outcome::Cancelled);
        form.finish();
    }
    EXPECT_EQ(ActionOutcome.get(), Outcome::Cancelled);
}

TEST(FormRules, ReservationTakesTheHighestNumberPlusOne) {
    struct Case {
        const char* name;
        QList<quint8> stored;
        bool reserved;
        quint8 number;
    };
    // Numbers are not reused: with 1 and 5 stored the next is 6, not 2. With 255 stored the
    // reservation fails, since 256 would pass the ceiling.
    const Case cases[] = {
        {"empty table", {}, true, 1},
        {"the two main currencies", {1, 2}, true, 3},
        {"a gap below the highest", {1, 5}, true, 6},
        {"the highest a byte holds", {1, 255}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseData data;
        for (quint8 id : c.stored) addCurrency(id, QStringLiteral("Валюта %1").arg(id));
        Answers answers;
        // The reply is queued before reserveNumber() asks question 25. Cases that succeed queue
        // none.
        if (!c.reserved) answers.push(Button::Cancel);
        RequestedAction.get() = Request::Insert;
        FormRules form(VALUTA, QStringLiteral("UPDATE:VAL"));
        form.useTables({&VALUTA});
        VALUTA.clear();
        VALUTA->NAME_VAL = QStringLiteral("Новая");
        EXPECT_EQ(form.reserveNumber(kCurrencyNumber), c.reserved);
        EXPECT_EQ(form.numberReserved(), c.reserved);
        if (c.reserved) {
            EXPECT_EQ(VALUTA->ID_VAL, c.number);
            EXPECT_EQ(VALUTA->NAME_VAL, QStringLiteral("Новая"));
            // Checked before complete(): with 1 and 5 stored the file already holds 3 records, so
            // other users see the number as taken.
            EXPECT_EQ(VALUTA.records(), c.stored.size() + 1);  // in the file at once
        } else {
            EXPECT_EQ(answers.lastShown().number, 25);
            EXPECT_EQ(VALUTA.records(), c.stored.size());
            EXPECT_EQ(form.outcome(), Outcome::Cancelled);
        }
        form.finish();
    }
}

TEST(FormRules, TwoThreadsNeverGetTheSameNumber) {
    BrowseData data;
    addOrders(3);
    qint64 got[2] = {0, 0};
    bool release = false;
    bool done[2] = {false, false};
    auto insertAndWait = [&](int i) {
        // `i` is copied because the parameter is gone by the time the thread runs. The other
        // variables are shared by reference with the test, which reads the results.
        return [&, i] {
            RequestedAction.get() = Request::Insert;
            FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
            form.useTables({&VESK_PORUCH});
            VESK_PORUCH.clear();
            if (form.reserveNumber(kOrderNumber)) got[i] = VESK_PORUCH->NOM;
            waitUntil([&] { return release; });  // the form is open: the other thread runs
            form.complete();
            form.finish();
            done[i] = true;
        };
    };
    // Both threads reserve and then stop in waitUntil(), so two unfinished inserts exist together,
    // each with its own request and record buffer.
    const int first = runOnNewThread(insertAndWait(0));
    const int second = runOnNewThread(insertAndWait(1));
    // The flag is set before the wakes, so the awaited condition already holds when each thread
    // resumes.
    release = true;
    wake(first);
    wake(second);
    ASSERT_TRUE(runUntil([&] { return done[0] && done[1]; }));
    // Orders 1 to 3 are stored, so the first thread reserves 4. That record is in the file at
    // once, which makes 5 the next number for the second thread although the first form is still
    // open.
    EXPECT_EQ(got[0], 4);
    EXPECT_EQ(got[1], 5);
    EXPECT_EQ(storedOrders(), 5);
}

TEST(FormRules, TwoStationsNeverGetTheSameNumber) {
    BrowseData data;
    addOrders(1);
    const int each = 60;
    // The second station works on the same data folder, so the two compete through the files alone
    // and share no memory.
    Station station(data.path());
    station.answerRetry();  // numbering that fails three times is tried again
    station.start(QStringLiteral("insert-orders"), {QString::number(each)});
    // Both stations number at the same time.
    ASSERT_TRUE(station.waitUntilSaid(QStringLiteral("ready")));
    QList<qint64> mine;
    // Keeps the table in use over the whole loop, not just within each insert.
    UseTable(VESK_PORUCH);
    {
        RetryingUser user;
        for (int i = 0; i < each; ++i) mine << insertOrder();
    }
    ReleaseTable(VESK_PORUCH);
    EXPECT_EQ(station.finish(), 0);
    QList<qint64> theirs;
    for (const QString& line : station.said())
        if (line.startsWith(QStringLiteral("number "))) theirs << line.mid(7).toLongLong();
    for (const QString& q : station.asked()) EXPECT_TRUE(q.startsWith("25|")) << q.toStdString();
    ASSERT_EQ(theirs.size(), each);

    QSet<qint64> all;
    for (qint64 n : mine + theirs) {
        // Number 1 belongs to the order stored beforehand. A failed insert would return 0 and be
        // caught here too.
        EXPECT_GT(n, 1);
        EXPECT_FALSE(all.contains(n)) << n << " given twice";
        all.insert(n);
    }
    // 1 + 2 * 60 = 121 records. The loop after it asks for each number from 1 to 121, so retries
    // must leave neither gaps nor stray reserved records.
    EXPECT_EQ(storedOrders(), 1 + 2 * each);
    for (qint64 n = 1; n <= 1 + 2 * each; ++n) EXPECT_TRUE(storedOrder(quint32(n))) << n;
}

TEST(FormRules, ADuplicateNumberShowsMessage24AndTheFormStaysOpen) {
    BrowseData data;
    addOrders(3);
    Answers answers;
    answers.push(Button::OK);
    RequestedAction.get() = Request::Insert;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    // Gives the key a readable name, which the message text is expected to contain.
    form.setDuplicateKeyText(QStringLiteral("VES:BY_NOM"), QStringLiteral("По номеру"));
    VESK_PORUCH.clear();
    ASSERT_TRUE(form.reserveNumber(kOrderNumber));
    ASSERT_EQ(VESK_PORUCH->NOM, 4u);

    // Order 2 is already stored, so saving under this number breaks the unique key. The form has
    // to survive that and accept another number.
    VESK_PORUCH->NOM = 2;
    EXPECT_EQ(form.complete(), FormRules::Completion::StayOpen);
    EXPECT_EQ(answers.lastShown().number, 24);
    EXPECT_TRUE(answers.lastShown().text.contains(QStringLiteral("По номеру")));
    EXPECT_EQ(form.outcome(), Outcome::Cancelled);

    // Completing writes the reserved record under its new number instead of adding one: 4 is gone,
    // 7 exists, and the total is 3 + 1 = 4.
    VESK_PORUCH->NOM = 7;
    VESK_PORUCH->PRIM = QStringLiteral("первое");
    EXPECT_EQ(form.complete(), FormRules::Completion::Closed);
    EXPECT_EQ(form.outcome(), Outcome::Completed);
    form.finish();
    EXPECT_EQ(ActionOutcome.get(), Outcome::Completed);
    VeskRecord stored;
    ASSERT_TRUE(storedOrder(7, &stored));
    EXPECT_EQ(stored.PRIM, QStringLiteral("первое"));
    EXPECT_FALSE(storedOrder(4));
    EXPECT_EQ(storedOrders(), 4);
}

TEST(FormRules, CancellingAnInsertDeletesOnlyTheReservedRecord) {
    BrowseData data;
    addOrders(3);
    RequestedAction.get() = Request::Insert;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    VESK_PORUCH.clear();
    ASSERT_TRUE(form.reserveNumber(kOrderNumber));
    ASSERT_TRUE(storedOrder(4));

    // The user typed the number of a stored order before giving up.
    VESK_PORUCH->NOM = 2;
    VESK_PORUCH->PRIM = QStringLiteral("черновик");
    // The deletion must find the reserved record 4 by something other than the number in the
    // buffer, which now names order 2. Order 2 must also stay free of the draft text.
    EXPECT_TRUE(form.closeRequest(false));
    form.finish();
    EXPECT_EQ(ActionOutcome.get(), Outcome::Cancelled);
    EXPECT_FALSE(storedOrder(4));
    VeskRecord second;
    ASSERT_TRUE(storedOrder(2, &second));
    EXPECT_TRUE(second.PRIM.isEmpty());
    EXPECT_EQ(storedOrders(), 3);
}

TEST(FormRules, AChangeByAnotherStationShowsMessage38AndTheOtherVersion) {
    BrowseData data;
    addOrders(3);
    RequestedAction.get() = Request::Change;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    takeOrder(2);
    // Keeps the record as it was read, before any edit; complete() needs this state to tell
    // whether the user changed something. It therefore has to follow takeOrder() and precede the
    // edits.
    form.keepSavedRecord();
    VESK_PORUCH->PRIM = QStringLiteral("моё");

    // The other station changes order 2 and ends before this form saves, so the saved copy no
    // longer matches the file.
    ASSERT_EQ(runStation(data.path(), QStringLiteral("change-order"),
                         {QStringLiteral("2"), QStringLiteral("чужое")})
                  .result,
              0);

    Answers answers;
    answers.push(Button::OK);
    EXPECT_EQ(form.complete(), FormRules::Completion::ShowAgain);
    EXPECT_EQ(answers.lastShown().number, 38);
    // The buffer now shows the other station's text, and the user's own edit has to be entered
    // again.
    EXPECT_EQ(VESK_PORUCH->PRIM, QStringLiteral("чужое"));

    // OK again without a change writes nothing.
    EXPECT_EQ(form.complete(), FormRules::Completion::Closed);
    EXPECT_EQ(form.outcome(), Outcome::Cancelled);

    // Now it is a real change against the version just shown, so it is written. One form can go
    // through several complete() calls; finish() hands back the last outcome.
    VESK_PORUCH->PRIM = QStringLiteral("моё");
    EXPECT_EQ(form.complete(), FormRules::Completion::Closed);
    EXPECT_EQ(form.outcome(), Outcome::Completed);
    form.finish();
    VeskRecord stored;
    ASSERT_TRUE(storedOrder(2, &stored));
    EXPECT_EQ(stored.PRIM, QStringLiteral("моё"));
}

TEST(FormRules, AnUnchangedChangeWritesNothing) {
    BrowseData data;
    addOrders(2);
    RequestedAction.get() = Request::Change;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    takeOrder(1);
    form.keepSavedRecord();
    // The stored text is empty, as addOrders() leaves PRIM unset, so three blanks count as equal
    // to it.
    VESK_PORUCH->PRIM = QStringLiteral("   ");  // trailing blanks never matter
    // Another station changes the order meanwhile: a write would be refused
    // with a message, and none may come.
    ASSERT_EQ(runStation(data.path(), QStringLiteral("change-order"),
                         {QStringLiteral("1"), QStringLiteral("там")})
                  .result,
              0);
    // No reply is queued, because no question is expected; shown() must stay empty.
    Answers answers;
    EXPECT_EQ(form.complete(), FormRules::Completion::Closed);
    // The form closes normally, yet the outcome is Cancelled because nothing was stored.
    EXPECT_EQ(form.outcome(), Outcome::Cancelled);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(FormRules, TheDeleteDialogue) {
    struct Case {
        const char* name;
        QList<int> answers;
        Outcome outcome;
        bool stays;
    };
    // The last column tells whether order 2 survives: No leaves all 3 orders, Yes leaves 2.
    const Case cases[] = {
        {"answered No", {Button::No}, Outcome::Cancelled, true},
        {"answered Yes", {Button::Yes}, Outcome::Completed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseData data;
        addOrders(3);
        Answers answers;
        for (int a : c.answers) answers.push(a);
        RequestedAction.get() = Request::Delete;
        FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
        form.useTables({&VESK_PORUCH});
        takeOrder(2);
        // deleteDialog() returns true only when the record was deleted, in step with the outcome
        // that finish() hands back.
        EXPECT_EQ(form.deleteDialog(), c.outcome == Outcome::Completed);
        form.finish();
        EXPECT_EQ(ActionOutcome.get(), c.outcome);
        EXPECT_EQ(answers.shown().first().number, 32);
        EXPECT_EQ(storedOrder(2), c.stays);
        EXPECT_EQ(storedOrders(), c.stays ? 3 : 2);
    }
}

TEST(FormRules, PreviousValuesHoldTheLastCompletedRecordOfEachForm) {
    BrowseData data;
    const storage::FieldRef prim = VESK_PORUCH.findField(QStringLiteral("VES:PRIM"));
    const storage::FieldRef sum = VESK_PORUCH.findField(QStringLiteral("VES:SUMMA1"));
    // Nothing has been completed on this data yet, so a text field reads as empty and a number as
    // 0.
    EXPECT_TRUE(PreviousValues::field(QStringLiteral("UPDATE:VESK"), VESK_PORUCH, prim)
                    .toString()
                    .isEmpty());
    EXPECT_EQ(PreviousValues::field(QStringLiteral("UPDATE:VESK"), VESK_PORUCH, sum).toInt(), 0);

    RequestedAction.get() = Request::Insert;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    VESK_PORUCH.clear();
    ASSERT_TRUE(form.reserveNumber(kOrderNumber));
    VESK_PORUCH->PRIM = QStringLiteral("за товар");
    ASSERT_EQ(form.complete(), FormRules::Completion::Closed);
    form.finish();
    // The form name is matched without regard to case: the record was kept under "UPDATE:VESK" and
    // is asked for in small letters.
    EXPECT_EQ(PreviousValues::field(QStringLiteral("update:vesk"), VESK_PORUCH, prim).toString(),
              QStringLiteral("за товар"));
    // Records are kept per form name, so completing the order form leaves the currency form
    // without one.
    EXPECT_FALSE(PreviousValues::stored(QStringLiteral("UPDATE:VAL")));
}

}  // namespace
}  // namespace vesk::test
