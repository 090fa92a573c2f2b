/*
 * Drives the payment-order form through its controls and checks what it shows, how it ends and
 * what it leaves in the table. openForm starts UpdateVesk on its own thread and looks up its
 * window; the test then types and presses buttons while that thread waits. The outcome is written
 * only after UpdateVesk returns, so tests assert closed() before they read it. Stored orders are
 * read through the fixture's helpers, on other threads, and can be checked even while the form is
 * open.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "documents_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/picture/picture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using namespace test;

// The payment-order form on a thread of its own, as a list calls it.
class OrderFormTest : public DocumentsTest {
protected:
    // Only the number in `record` counts for a change or a delete, because the stored order is
    // read over it by that key; order(1, 0, "0") is therefore enough to name order 1. The record
    // is captured by value since the form's thread outlives this call. form_ is null when
    // UpdateVesk shows no window.
    void openForm(Request request, const VeskRecord& record = {}) {
        outcome_ = Outcome::None;
        thread_ = runOnNewThread([this, request, record] {
            VESK_PORUCH.clear();
            VESK_PORUCH.rec() = record;
            if (request != Request::Insert) {
                // A change or a delete works on the stored record, as the list re-reads it.
                TakenTables t{&VESK_PORUCH};
                VESK_PORUCH.get(VESK_PORUCH.key(QStringLiteral("VES:BY_NOM")));
            }
            // The request is set and the outcome read on the form's own thread, on either side of
            // the call.
            RequestedAction.get() = request;
            UpdateVesk();
            outcome_ = ActionOutcome.get();
            saved_ = VESK_PORUCH.rec();
        });
        form_ = findWindow(QStringLiteral("UPDATE:VESK"));
    }
    bool closed() const { return !threadAlive(thread_); }
    // Needs an open form: form_ is neither checked for null nor cleared when the window closes.
    QString text(const char* control) const {
        return form_->text(QString::fromLatin1(control)).trimmed();
    }

    int thread_ = 0;
    Outcome outcome_ = Outcome::None;
    VeskRecord saved_;
    Window* form_ = nullptr;
};

TEST_F(OrderFormTest, NewOrderTakesItsNumberAndTheSettingsDefaults) {
    addOrder(order(7, 80000, "10.00"));
    // Read before the form opens, so that dayShown can accept this day or the next.
    const int before = todayDay();
    openForm(Request::Insert);
    ASSERT_NE(form_, nullptr);
    EXPECT_EQ(form_->caption(), "Добавление записи ");
    EXPECT_EQ(text("number"), "8");
    const int today = dayShown(text("date"), before);
    EXPECT_EQ(text("datePol"), dateText(today));
    EXPECT_EQ(text("currency"), "Рубль");
    EXPECT_EQ(text("kind"), "ПОЧТОЙ");
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");
    // The settings values 5 and 1 are shown with two digits, and stored that way too.
    EXPECT_EQ(text("ocherVesk"), "05");  // settings row 4 holds 5
    EXPECT_EQ(text("vidOpl"), "01");
    // The number is taken at once: the order is in the file while the form shows.
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{7, 8}));

    // Leaving the field formats the entry: "1234.5" gets its thousands comma and second decimal.
    type("sum", "1234.5");
    EXPECT_EQ(text("sum"), "1,234.50");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Completed);
    const auto orders = storedOrders();
    ASSERT_EQ(orders.size(), 2u);
    // Number order puts the seeded order 7 at index 0 and the new one at index 1.
    EXPECT_EQ(orders[1].NOM, 8u);
    EXPECT_EQ(orders[1].SUMMA1, money("1234.50"));
    EXPECT_EQ(orders[1].ID_VAL, 1);
    EXPECT_EQ(orders[1].ID_SELF, kOwnRouble);
    EXPECT_EQ(orders[1].DATE_POL, quint32(today));
    EXPECT_EQ(orders[1].OCHER_VESK.trimmed(), "05");
    EXPECT_EQ(orders[1].VID_OPL.trimmed(), "01");
    EXPECT_EQ(orders[1].VID_VESKEG.trimmed(), "ПОЧТОЙ");
}

// The new order is already in the file as number 1 while the form shows, so Cancel has to delete
// that record and not merely skip saving.
TEST_F(OrderFormTest, CancelledNewOrderGivesItsNumberBack) {
    openForm(Request::Insert);
    EXPECT_EQ(text("number"), "1");
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1}));
    press("cancel");
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Cancelled);
    EXPECT_TRUE(orderNumbers().empty());
}

// The rouble leads to settings row 1 and the dollar to row 2. Going there, back and there again
// shows that every change is followed, and the last one is what OK stores.
TEST_F(OrderFormTest, AnotherCurrencyBringsTheOwnOrganizationOfItsSettingsRow) {
    openForm(Request::Insert);
    type("currency", "Доллар США");
    EXPECT_EQ(text("selfName"), "ООО Свои валюты");
    type("currency", "Рубль");
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");
    type("currency", "Доллар США");
    press("ok");
    ASSERT_TRUE(closed());
    const auto orders = storedOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].ID_VAL, 2);
    EXPECT_EQ(orders[0].ID_SELF, kOwnCurrency);
}

TEST_F(OrderFormTest, OwnOrganizationChosenByTheUserSurvivesOk) {
    openForm(Request::Insert);
    // The dollar first brings "ООО Свои валюты" by its settings row; the choice made next goes
    // against that rule, and OK must not apply the rule again.
    type("currency", "Доллар США");
    press("findSelf");
    Window* selector = findWindow("SELECT:SELF");
    ASSERT_NE(selector, nullptr);
    selectRow("list", 2);  // "ООО Свои рубли" comes after "ООО Свои валюты" by name
    press("select");
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");
    press("ok");
    ASSERT_TRUE(closed());
    const auto orders = storedOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].ID_VAL, 2);
    EXPECT_EQ(orders[0].ID_SELF, kOwnRouble);
}

// A lookup that is closed without a choice must leave the field alone, and a completed one must
// change its own field only. The order starts with kRomashka so that both cases differ from an
// empty field.
TEST_F(OrderFormTest, LookupsCompletedAndCancelled) {
    VeskRecord o = order(1, 80000, "5.00", kRomashka);
    addOrder(o);
    openForm(Request::Change, o);
    EXPECT_EQ(form_->caption(), "Изменение записи");
    EXPECT_EQ(text("orgName"), "ООО Ромашка");
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");

    // Cancelled: the counterparty stays as it was.
    press("findOrg");
    ASSERT_NE(findWindow("SELECT:ORG"), nullptr);
    closeWindow();
    EXPECT_EQ(text("orgName"), "ООО Ромашка");

    press("findOrg");
    selectRow("list", 1);  // "АО Василек" first by name
    press("select");
    EXPECT_EQ(text("orgName"), "АО Василек");

    press("findSelf");
    ASSERT_NE(findWindow("SELECT:SELF"), nullptr);
    closeWindow();
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");
    // The counterparty chosen before survives the cancelled lookup of the own organization.
    EXPECT_EQ(text("orgName"), "АО Василек");

    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Completed);
    const auto orders = storedOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].ID_ORG, kVasilek);
    EXPECT_EQ(orders[0].ID_SELF, kOwnRouble);
}

TEST_F(OrderFormTest, DateSetsThePaymentTermOnlyWhenTheUserChangesIt) {
    openForm(Request::Insert);
    const int today = todayDay();
    // Three days ahead differs from the date the form filled in, so this counts as a change by the
    // user and the payment term follows.
    type("date", dateText(today + 3));
    EXPECT_EQ(text("datePol"), dateText(today + 3));
    // A payment term the user typed is kept by OK.
    type("datePol", dateText(today + 10));
    // OK passes over the date field again; the term must stay at today + 10 and not fall back to
    // the date's today + 3.
    press("ok");
    ASSERT_TRUE(closed());
    auto orders = storedOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].DATA, quint32(today + 3));
    EXPECT_EQ(orders[0].DATE_POL, quint32(today + 10));

    // Changing the date of a stored order moves its payment term with it.
    openForm(Request::Change, orders[0]);
    // The term becomes equal to the new date: it goes from today + 10 to today + 5, and the
    // earlier gap of seven days is not kept.
    type("date", dateText(today + 5));
    EXPECT_EQ(text("datePol"), dateText(today + 5));
    press("ok");
    ASSERT_TRUE(closed());
    orders = storedOrders();
    EXPECT_EQ(orders[0].DATE_POL, quint32(today + 5));
}

// The tax is contained in the sum, so 20% of 1000 is 1000 * 20 / 120 = 166.67 and 10% of 1100 is
// 1100 * 10 / 110 = 100. With "." in row 3 the fraction follows a point, and a whole amount has no
// fraction.
TEST_F(OrderFormTest, VatButtonsAppendTheNoteBySettingsRowThree) {
    setSettingsRow(3, 0, QStringLiteral("."));
    openForm(Request::Insert);
    type("sum", "1000");
    type("prim", "Оплата по счету 12");
    press("vat20");
    EXPECT_EQ(text("prim"), "Оплата по счету 12 В том числе НДС:  166.67");
    type("sum", "1100");
    // A second press adds another note after the first one and replaces nothing, even though the
    // sum has changed.
    press("vat10");
    EXPECT_EQ(text("prim"), "Оплата по счету 12 В том числе НДС:  166.67 В том числе НДС:  100");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(storedOrders().at(0).PRIM.trimmed(),
              "Оплата по счету 12 В том числе НДС:  166.67 В том числе НДС:  100");
}

TEST_F(OrderFormTest, MissingSumFormatRowIsAddedWithTheStandardText) {
    // The fixture seeds row 3, so it has to be erased to reach the case of a missing row. The get
    // by number makes it the current record for erase.
    withTables({&KONFIG}, [] {
        KONFIG.clear();
        KONFIG->NOM = 3;
        ASSERT_EQ(KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))), 0);
        ASSERT_EQ(KONFIG.erase(), 0);
    });
    openForm(Request::Insert);
    type("sum", "1100");
    press("vat10");
    // With the standard text a whole amount ends in "=", unlike the "." setting of the test above.
    EXPECT_EQ(text("prim"), "В том числе НДС:  100=");
    // Cancel drops the order, but the settings row added meanwhile must stay. If it did not, row3
    // would remain empty and the last check would fail.
    press("cancel");
    QString row3;
    withTables({&KONFIG}, [&] {
        KONFIG.clear();
        KONFIG->NOM = 3;
        if (KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))) == 0)
            row3 = KONFIG->NAME.trimmed();
    });
    EXPECT_EQ(row3, "-=0");
}

TEST_F(OrderFormTest, DuplicateNumberIsRefusedAndTheFormStaysOpen) {
    addOrder(order(1, 80000, "1.00"));
    Answers answers;
    // The answer is queued before the message can appear; it is the one for the refusal of number
    // 1.
    answers.push(Button::OK);
    openForm(Request::Insert);
    EXPECT_EQ(text("number"), "2");
    // The form already holds number 2 in the file, and changing it to 1 collides with the seeded
    // order.
    type("number", "1");
    press("ok");
    ASSERT_FALSE(closed());
    EXPECT_EQ(answers.lastShown().number, 24);
    // The message names the key that refused the record, here the one by number.
    EXPECT_TRUE(answers.lastShown().text.contains("[По номеру]"))
        << answers.lastShown().text.toStdString();
    EXPECT_EQ(form_->focusedControl(), "number");
    type("number", "5");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Completed);
    // Number 2 is gone: OK renumbers the record taken at the start and adds no second one.
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1, 5}));
}

TEST_F(OrderFormTest, NumberZeroIsRefused) {
    openForm(Request::Insert);
    type("number", "0");
    // Enter moves on as Tab does: the number is not held there.
    EXPECT_EQ(form_->focusedControl(), "date");
    // OK stops at the number: an order numbered 0 would drop out of every key.
    press("ok");
    ASSERT_FALSE(closed());
    EXPECT_EQ(form_->focusedControl(), "number");
    // The refused OK leaves the file as it was, with the order still under the number it got on
    // opening.
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1}));
    type("number", "3");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{3}));
}

// Runs the delete twice on the same order, first answered No and then Yes. No must give Cancelled
// and keep both orders; Yes must remove order 1 and leave order 2.
TEST_F(OrderFormTest, DeleteAsksFirst) {
    addOrder(order(1, 80000, "1.00"));
    addOrder(order(2, 80000, "2.00"));
    {
        // The inner block ends this set of answers before the next one is created, so the two runs
        // do not share a queue or a last message.
        Answers answers;
        answers.push(Button::No);
        openForm(Request::Delete, order(1, 0, "0"));
        EXPECT_TRUE(closed());
        EXPECT_EQ(form_, nullptr);  // no window for a delete
        EXPECT_EQ(outcome_, Outcome::Cancelled);
        EXPECT_EQ(answers.lastShown().number, 32);
    }
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1, 2}));
    Answers answers;
    answers.push(Button::Yes);
    openForm(Request::Delete, order(1, 0, "0"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Completed);
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{2}));
}

TEST_F(OrderFormTest, ChangeByAnotherStationIsNotOverwritten) {
    addOrder(order(1, 80000, "1.00", kRomashka));
    // The form reads the order with the sum 1.00 and keeps that version while the record changes
    // under it.
    openForm(Request::Change, order(1, 0, "0"));
    // Meanwhile the order is changed elsewhere.
    withTables({&VESK_PORUCH}, [] {
        VESK_PORUCH.clear();
        // The number is the key for the read, which fills in the rest of the record; only the sum
        // is changed before it is put back.
        VESK_PORUCH->NOM = 1;
        ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key(QStringLiteral("VES:BY_NOM"))), 0);
        VESK_PORUCH->SUMMA1 = Decimal(777);
        ASSERT_EQ(VESK_PORUCH.put(), 0);
    });
    Answers answers;
    answers.push(Button::OK);
    // Gives OK an edit to save over a record that no longer matches the one the form read.
    type("kod", "K1");
    press("ok");
    ASSERT_FALSE(closed());
    EXPECT_EQ(answers.lastShown().number, 38);
    // The form shows the other station's version, and the user goes on from it.
    EXPECT_EQ(text("sum"), "777.00");
    EXPECT_EQ(storedOrders().at(0).SUMMA1, Decimal(777));
    // The second save starts from the version read again, so it stores K2 and leaves 777 in place.
    // Only one answer was queued, for the first conflict; this save is expected to raise none.
    type("kod", "K2");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Completed);
    EXPECT_EQ(storedOrders().at(0).SUMMA1, Decimal(777));
    EXPECT_EQ(storedOrders().at(0).KOD.trimmed(), "K2");
}

// "Евро" matches no entry, so leaving the field raises the question, and Yes opens the currency
// form with the typed name already in it.
TEST_F(OrderFormTest, UnknownCurrencyCanBeAddedFromTheDropList) {
    Answers answers;
    answers.push(Button::Yes);
    openForm(Request::Insert);
    type("currency", "Евро");
    EXPECT_EQ(answers.lastShown().caption, "Запись не найдена");
    Window* currencyForm = findWindow("UPDATE:VAL");
    ASSERT_NE(currencyForm, nullptr);
    EXPECT_EQ(currencyForm->text("name").trimmed(), "Евро");
    // This OK belongs to the currency form, which lies over the order; the next one saves the
    // order. The new currency follows the seeded 1 and 2, hence the 3 below.
    press("ok");
    EXPECT_EQ(text("currency"), "Евро");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(storedOrders().at(0).ID_VAL, 3);
}

// Two currencies share a name and differ only by identifier, 3 and 4. A form that looked the
// currency up by its text could store 3 when the second was chosen.
TEST_F(OrderFormTest, CurrencyIsTakenByTheChosenEntryNotByItsName) {
    addCurrency(QStringLiteral("Евро"));  // 3
    addCurrency(QStringLiteral("Евро"));  // 4
    openForm(Request::Insert);
    auto* box = form_->control<QComboBox>("currency");
    ASSERT_NE(box, nullptr);
    int second = -1;
    // The entry is found by the identifier in its item data, since the texts are the same.
    // `second` stays -1 when there is none, and the check below stops the test.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toUInt() == 4) second = i;
    ASSERT_GE(second, 0);
    // Rows are counted from 1 here and combo box indexes from 0.
    selectRow("currency", second + 1);
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(storedOrders().at(0).ID_VAL, 4);
}

TEST_F(OrderFormTest, CurrencyDropListSortsAsTheProgramSortsNames) {
    // Е before Ё, and a lower-case name before its capital: neither the
    // code order nor a system locale gives this order.
    addCurrency(QStringLiteral("Ёлка"));
    // Identifiers go by order of adding: "Ёлка" 3, "Ель" 4, "ель" 5. That differs from the
    // expected list, so an unsorted drop list fails.
    const quint8 capital = addCurrency(QStringLiteral("Ель"));
    addCurrency(QStringLiteral("ель"));
    VeskRecord o = order(1, 80000, "5.00", kRomashka);
    o.ID_VAL = capital;
    addOrder(o);
    openForm(Request::Change, o);
    auto* box = form_->control<QComboBox>("currency");
    ASSERT_NE(box, nullptr);
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    EXPECT_EQ(names.join(u'|'), "Доллар США|ель|Ель|Ёлка|Рубль");
    ASSERT_GE(box->currentIndex(), 0);
    // The current entry must be the order's own currency, 4, and not its neighbour "ель", which
    // differs only in case.
    EXPECT_EQ(box->itemData(box->currentIndex()).toUInt(), capital);
    closeWindow(form_);
}

TEST_F(OrderFormTest, UnreadableSettingsRowStopsAndIgnoreGoesOn) {
    // Removes the row that holds the default for ocherVesk. Row 5 stays, so the test can tell one
    // missing default from the loss of both.
    withTables({&KONFIG}, [] {
        KONFIG.clear();
        KONFIG->NOM = 4;
        ASSERT_EQ(KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))), 0);
        ASSERT_EQ(KONFIG.erase(), 0);
    });
    Answers answers;
    answers.push(Button::Ignore);
    openForm(Request::Insert);
    EXPECT_EQ(answers.lastShown().caption, "Stop");
    // After Ignore the form opens with zero for the missing default, while vidOpl still gets its 1
    // from row 5.
    EXPECT_EQ(text("ocherVesk"), "00");
    EXPECT_EQ(text("vidOpl"), "01");
    press("cancel");
    EXPECT_TRUE(closed());
}

}  // namespace
}  // namespace vesk
