/*
 * Opens the UPDATE:TREB form on a program thread of its own and works it from the test, as a user
 * would, by typing and pressing buttons. The test and the form share the VESK_TREB buffer,
 * RequestedAction and ActionOutcome: the first two are set before UpdateTreb runs, and the outcome
 * is read after it returns. Stored rows are examined once the form's thread has ended, so a test
 * checks closed() before it reads storedRequests().
 */
#include <gtest/gtest.h>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents/update_treb.h"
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

class RequestFormTest : public DocumentsTest {
protected:
    // Request and record are captured by value because the thread's function goes on after this
    // call returns, for as long as the form is open.
    void openForm(Request request, const TrebRecord& record = {}) {
        thread_ = runOnNewThread([this, request, record] {
            VESK_TREB.clear();
            VESK_TREB.rec() = record;
            if (request != Request::Insert) {
                // The buffer holds the caller's record as the key, and get replaces it with the
                // stored row, so the record must have been added first. The braces end TakenTables
                // before the form starts.
                TakenTables t{&VESK_TREB};
                VESK_TREB.get(VESK_TREB.key(QStringLiteral("TRB:BY_NOM")));
            }
            RequestedAction.get() = request;
            UpdateTreb();
            outcome_ = ActionOutcome.get();
        });
        form_ = findWindow(QStringLiteral("UPDATE:TREB"));
        ASSERT_NE(form_, nullptr);
    }
    // The thread's last step stores the outcome, so a closed form also means that outcome_ is
    // final.
    bool closed() const { return !threadAlive(thread_); }
    QString text(const char* control) const {
        return form_->text(QString::fromLatin1(control)).trimmed();
    }

    int thread_ = 0;
    Outcome outcome_ = Outcome::None;
    Window* form_ = nullptr;
};

TEST_F(RequestFormTest, NewRequestTakesItsNumberAndTheSettingsDefaults) {
    addRequest(request(3, 80000, "1.00"));
    // The day is read before the form opens. If midnight passes in between, the form's date is one
    // day later than this one, so dayShown is given both.
    const int before = todayDay();
    openForm(Request::Insert);
    EXPECT_EQ(form_->caption(), "Добавление записи ");
    EXPECT_EQ(text("number"), "4");
    EXPECT_EQ(text("datePol"), dateText(dayShown(text("date"), before)));
    EXPECT_EQ(text("currency"), "Рубль");
    EXPECT_EQ(text("kind"), "ПОЧТОЙ");
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");
    EXPECT_EQ(text("ocherVesk"), "03");  // settings rows 6 and 7
    EXPECT_EQ(text("vidOpl"), "02");
    type("uslovieOpl", "С акцептом");
    type("kind", "ЭЛЕКТРОННО");
    press("printBik1");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(outcome_, Outcome::Completed);
    // Index 0 is request 3, added at the start; the new one follows it.
    const TrebRecord r = storedRequests().at(1);
    EXPECT_EQ(r.NOM, 4u);
    EXPECT_EQ(r.USLOVIE_OPL.trimmed(), "С акцептом");
    EXPECT_EQ(r.VID_VESKEG.trimmed(), "ЭЛЕКТРОННО");
    EXPECT_EQ(r.PRINT_BIK1.trimmed(), "1");
    EXPECT_EQ(r.OCHER_VESK.trimmed(), "03");
    EXPECT_EQ(r.VID_OPL.trimmed(), "02");
    EXPECT_EQ(r.ID_SELF, kOwnRouble);
}

TEST_F(RequestFormTest, DateLeavesThePaymentTermAsItIs) {
    const int before = todayDay();
    openForm(Request::Insert);
    const int today = dayShown(text("date"), before);
    // The payment term was filled from the opening date, and moving the date four days on must not
    // carry it along.
    type("date", dateText(today + 4));
    EXPECT_EQ(text("datePol"), dateText(today));
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(storedRequests().at(0).DATE_POL, quint32(today));
}

TEST_F(RequestFormTest, AnotherCurrencyBringsTheOwnOrganizationOfSettingsRowTwo) {
    openForm(Request::Insert);
    type("currency", "Доллар США");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(storedRequests().at(0).ID_VAL, 2);
    EXPECT_EQ(storedRequests().at(0).ID_SELF, kOwnCurrency);
}

TEST_F(RequestFormTest, NewCounterpartyCompletedOrCancelled) {
    TrebRecord r = request(1, 80000, "1.00", kRomashka);
    addRequest(r);
    openForm(Request::Change, r);
    EXPECT_EQ(text("orgName"), "ООО Ромашка");

    // Cancelled: the counterparty chosen before stays.
    press("newOrg");
    ASSERT_NE(findWindow("UPDATE:ORG"), nullptr);
    press("cancel");
    EXPECT_EQ(text("orgName"), "ООО Ромашка");

    press("newOrg");
    type("name", "ЗАО Новая");
    press("ok");
    EXPECT_EQ(findWindow("UPDATE:ORG"), nullptr);
    EXPECT_EQ(text("orgName"), "ЗАО Новая");
    press("ok");
    ASSERT_TRUE(closed());
    // The new counterparty's ID is one above kVasilek, so this line depends on which organizations
    // the fixture stores.
    EXPECT_EQ(storedRequests().at(0).ID_ORG, kVasilek + 1);
}

TEST_F(RequestFormTest, DuplicateNumberIsRefused) {
    addRequest(request(1, 80000, "1.00"));
    Answers answers;
    // The answer is queued before OK is pressed, as the box about the duplicate asks for it during
    // that press.
    answers.push(Button::OK);
    openForm(Request::Insert);
    type("number", "1");
    press("ok");
    ASSERT_FALSE(closed());
    EXPECT_EQ(answers.lastShown().number, 24);
    EXPECT_TRUE(answers.lastShown().text.contains("[По номеру]"));
    press("cancel");
    ASSERT_TRUE(closed());
    EXPECT_EQ(requestNumbers(), (std::vector<quint32>{1}));
}

TEST_F(RequestFormTest, VatNoteGoesIntoThePurpose) {
    // The tax within 1100 at 10% is 1100 * 10 / 110 = 100, a whole amount. With "-=1" it is
    // written as 100, the second character "=" and then "00", because the third character is 1.
    setSettingsRow(3, 0, QStringLiteral("-=1"));
    openForm(Request::Insert);
    type("sum", "1100");
    press("vat10");
    EXPECT_EQ(text("prim"), "В том числе НДС:  100=00");
    press("ok");
    ASSERT_TRUE(closed());
    EXPECT_EQ(storedRequests().at(0).PRIM.trimmed(), "В том числе НДС:  100=00");
}

}  // namespace
}  // namespace vesk
