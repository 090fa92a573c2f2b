// The register period dialog "setup:print": what it starts with, what it
// keeps between uses, the organization lookups and what it refuses.
#include "printing/period_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPixmap>

#include "data/globals.h"
#include "data/tables.h"
#include "platform/picture/picture.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "platform/values/value.h"
#include "printing_fixture.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Each test plays the user: open() starts SetupPrint on its own thread, and the test then types,
// presses and reads controls by name while that call is still waiting. The dialog's results are
// read from the program globals ChosenPeriod, baseval and nameval, and from the Result the thread
// fills in once the call has returned.
class PeriodDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive a dialog and a test. Without the reset, the March 2024 period that
        // one test types would be the starting period of the next, and the first-use test would
        // not see today's date.
        ChosenPeriod = RegisterPeriod{};
        baseval = 1;
        nameval.clear();
        addCurrency(1, QStringLiteral("Российский рубль"));
        addCurrency(2, QStringLiteral("Доллар США"));
        addCurrency(3, QStringLiteral("Евро европейского валютного союза"));  // longer than nameval
        addOrganization(10, QStringLiteral("Контрагент"));
        addOrganization(11, QStringLiteral("Поставщик"));
        addOrganization(1, QStringLiteral("Своя фирма"), 1);
        closeFixtureTables();
    }

    // Opens the dialog on a new thread; what the thread saw when it returned.
    struct Result {
        // Stays false while SetupPrint is waiting, which is how a test tells a refused "continue"
        // from an accepted one.
        bool done = false;
        Outcome outcome = Outcome::None;
        QString counterparty, own;
    };
    // The thread writes to r by reference when the dialog ends, so r must outlive the dialog. For
    // that reason a test finishes or closes the dialog before it returns.
    Window* open(Result& r) {
        runOnNewThread([&r] {
            SetupPrint();
            r.done = true;
            r.outcome = ActionOutcome.get();
            r.counterparty = ORGANIZ->NAME;
            r.own = ALIAS_ORG->NAME;
        });
        return findWindow(QStringLiteral("setup:print"));
    }

    PrintingData data;
};

TEST_F(PeriodDialog, FirstUseStartsTodayInRoublesWithoutFilters) {
    Result r;
    // Turns a day number into the text a date field shows. The picture gives 1 March 2024 as
    // "1.03.2024" without a leading zero, and trimming drops the padding around it.
    const auto shown = [](int day) { return format(Value(qint64(day)), u"@d6.").trimmed(); };
    // Taken before the dialog opens, so the dialog's own today can be this day or, across
    // midnight, the next one, but not an earlier one.
    const int before = todayDay();
    Window* w = open(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Установка периода"));
    // Today as the dialog took it: a run across midnight sees the day after.
    const int today =
        w->text(QStringLiteral("beginDate")) == shown(before + 1) ? before + 1 : before;
    EXPECT_EQ(w->text(QStringLiteral("beginDate")), shown(today));
    EXPECT_EQ(w->text(QStringLiteral("endDate")), shown(today));
    EXPECT_EQ(w->text(QStringLiteral("currency")), QStringLiteral("Российский рубль"));
    EXPECT_EQ(nameval, QStringLiteral("Российский рубль"));
    auto* box = w->control<QComboBox>(QStringLiteral("currency"));
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    // The list is ordered by name, not by identifier: the identifiers run 2, 3, 1 here. The euro's
    // name appears whole although nameval could not hold it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Доллар США"),
                                  QStringLiteral("Евро европейского валютного союза"),
                                  QStringLiteral("Российский рубль")}));
    // Both filters start unticked, and until its box is ticked none of a filter's three controls
    // can be used.
    for (const char* c :
         {"orgPrompt", "orgName", "orgLookup", "selfPrompt", "selfName", "selfLookup"})
        EXPECT_FALSE(w->enabled(QString::fromLatin1(c))) << c;
    EXPECT_EQ(w->focusedControl(), QStringLiteral("beginDate"));
    // VESK_LOOK_DIR keeps a picture of the dialog for a look.
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      QStringLiteral("/setup_print.png"));

    press(QStringLiteral("continueButton"));
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(ChosenPeriod.BEGINDATE, today);
    EXPECT_EQ(ChosenPeriod.ENDDATE, today);
    EXPECT_EQ(baseval, 1);
}

TEST_F(PeriodDialog, ASecondUseKeepsThePeriodAndRegisterButNotTheFilters) {
    Result r;
    open(r);
    // Typed with a leading zero and read back further down as "1.03.2024", so the second use shows
    // the stored day formatted afresh and not the typed text.
    type(QStringLiteral("beginDate"), QStringLiteral("01.03.2024"));
    type(QStringLiteral("endDate"), QStringLiteral("31.03.2024"));
    type(QStringLiteral("currency"), QStringLiteral("Доллар США"));
    type(QStringLiteral("registerDate"), QStringLiteral("02.04.2024"));
    type(QStringLiteral("registerNumber"), QStringLiteral("Р-17"));
    press(QStringLiteral("fromOrg"));
    press(QStringLiteral("orgLookup"));
    ASSERT_NE(findWindow(QStringLiteral("SELECT:ORG")), nullptr);
    selectRow(QStringLiteral("list"), 1);  // Контрагент, first by name
    press(QStringLiteral("select"));
    EXPECT_EQ(ChosenPeriod.ID_ORG, 10);
    press(QStringLiteral("continueButton"));
    ASSERT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.counterparty, QStringLiteral("Контрагент"));
    // A copy taken before the second dialog opens, because opening it clears the organization
    // filters in ChosenPeriod.
    const RegisterPeriod first = CopyRegisterPeriod();
    EXPECT_EQ(first.BEGINDATE, dayNumber(2024, 3, 1));
    EXPECT_EQ(first.ENDDATE, dayNumber(2024, 3, 31));
    EXPECT_EQ(first.baseval, 2);
    EXPECT_EQ(first.FROM_ORG, 1);
    EXPECT_EQ(first.ID_ORG, 10);
    EXPECT_EQ(first.DATA_REESTR, quint32(dayNumber(2024, 4, 2)));
    EXPECT_EQ(first.NOM_REESTR, QStringLiteral("Р-17"));

    Result again;
    Window* w = open(again);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(QStringLiteral("beginDate")), QStringLiteral("1.03.2024"));
    EXPECT_EQ(w->text(QStringLiteral("currency")), QStringLiteral("Доллар США"));
    EXPECT_EQ(w->text(QStringLiteral("registerNumber")), QStringLiteral("Р-17"));
    EXPECT_EQ(w->text(QStringLiteral("registerDate")), QStringLiteral("2.04.2024"));
    EXPECT_FALSE(w->checked(QStringLiteral("fromOrg")));
    EXPECT_EQ(w->text(QStringLiteral("orgName")), QString());
    // It was 10 after the first use. The check comes before the window is closed, so it is the
    // opening of the dialog that clears it, not the cancelling.
    EXPECT_EQ(ChosenPeriod.ID_ORG, 0);
    closeWindow(w);
    EXPECT_EQ(again.outcome, Outcome::Cancelled);
}

TEST_F(PeriodDialog, ACurrencyIsFoundByItsIdentifierWhateverTheLengthOfItsName) {
    baseval = 3;
    // The name is cut as nameval would hold it, so it equals no entry of the list. A dialog that
    // searched by name would find nothing; only baseval 3 leads to the right row.
    nameval = QStringLiteral("Евро европейского валютного союза").left(kNamevalLength);
    Result r;
    Window* w = open(r);
    ASSERT_NE(w, nullptr);
    // Rows count from 1: the dollar is first, the euro second and the rouble third.
    EXPECT_EQ(w->selectedRow(QStringLiteral("currency")), 2);
    press(QStringLiteral("continueButton"));
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(baseval, 3);
}

TEST_F(PeriodDialog, RefusesWhatItCannotUse) {
    Result r;
    Window* w = open(r);
    ASSERT_NE(w, nullptr);
    // A currency that is not in the list keeps the focus there.
    type(QStringLiteral("currency"), QStringLiteral("Тугрик"));
    EXPECT_EQ(w->focusedControl(), QStringLiteral("currency"));
    // The rejected text leaves the currency chosen before in force.
    EXPECT_EQ(baseval, 1);
    // A valid currency goes back in first, so that the refusals below can only come from the
    // filters.
    type(QStringLiteral("currency"), QStringLiteral("Российский рубль"));

    // A ticked filter without its organization: the focus goes to its lookup.
    struct Case {
        const char* box;
        const char* lookup;
    };
    // Each round ticks one box, is refused and unticks the box again. Without the second press the
    // first filter would still lack its organization in the second round, and the focus would go
    // to the wrong lookup.
    for (const Case& c : {Case{"fromOrg", "orgLookup"}, Case{"toOrg", "selfLookup"}}) {
        press(QString::fromLatin1(c.box));
        EXPECT_TRUE(w->enabled(QString::fromLatin1(c.lookup)));
        press(QStringLiteral("continueButton"));
        EXPECT_FALSE(r.done) << c.box;
        EXPECT_EQ(w->focusedControl(), QString::fromLatin1(c.lookup));
        press(QString::fromLatin1(c.box));
    }
    closeWindow(w);
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
}

TEST_F(PeriodDialog, LookupsChooseAndACancelledLookupClearsItsFilter) {
    Result r;
    Window* w = open(r);
    ASSERT_NE(w, nullptr);
    press(QStringLiteral("fromOrg"));
    press(QStringLiteral("orgLookup"));
    selectRow(QStringLiteral("list"), 2);  // Поставщик
    press(QStringLiteral("select"));
    // The identifier is already in ChosenPeriod while the dialog is still open; it does not wait
    // for "continue".
    EXPECT_EQ(ChosenPeriod.ID_ORG, 11);
    EXPECT_EQ(w->text(QStringLiteral("orgName")), QStringLiteral("Поставщик"));

    // The own organization comes back through ORGANIZ; the counterparty stays shown.
    press(QStringLiteral("toOrg"));
    press(QStringLiteral("selfLookup"));
    ASSERT_NE(findWindow(QStringLiteral("SELECT:SELF")), nullptr);
    selectRow(QStringLiteral("list"), 1);
    press(QStringLiteral("select"));
    EXPECT_EQ(ChosenPeriod.ID_AORG, 1);
    EXPECT_EQ(w->text(QStringLiteral("selfName")), QStringLiteral("Своя фирма"));
    EXPECT_EQ(w->text(QStringLiteral("orgName")), QStringLiteral("Поставщик"));

    // Cancelled: the name goes blank and so does the filter's organization.
    press(QStringLiteral("orgLookup"));
    closeWindow(findWindow(QStringLiteral("SELECT:ORG")));
    EXPECT_EQ(w->text(QStringLiteral("orgName")), QString());
    EXPECT_EQ(ChosenPeriod.ID_ORG, 0);
    // The box fromOrg is still ticked, since cancelling the lookup emptied the organization but
    // not the box. That is the same state as a filter never filled in, and it is refused alike.
    press(QStringLiteral("continueButton"));
    EXPECT_FALSE(r.done) << "the counterparty filter has no organization now";
    press(QStringLiteral("selfLookup"));
    closeWindow(findWindow(QStringLiteral("SELECT:SELF")));
    EXPECT_EQ(ChosenPeriod.ID_AORG, 0);
    EXPECT_EQ(w->text(QStringLiteral("selfName")), QString());
    closeWindow(w);
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
}

TEST_F(PeriodDialog, TheCalendarButtonSetsTheDate) {
    Result r;
    Window* w = open(r);
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("beginDate"), QStringLiteral("15.03.2024"));
    press(QStringLiteral("beginCalendar"));
    ASSERT_NE(findWindow(QStringLiteral("PickDate")), nullptr);
    // From 15 March, Down lands on the first day of the next month, 1 April, and not a week later
    // on 22 March. Return then takes the marked day into the field.
    pressKey(QString(), Qt::Key_Down);
    pressKey(QString(), Qt::Key_Return);
    EXPECT_EQ(w->text(QStringLiteral("beginDate")), QStringLiteral("1.04.2024"));
    // The typed field and the stored day change together, before the dialog is finished.
    EXPECT_EQ(ChosenPeriod.BEGINDATE, dayNumber(2024, 4, 1));
    closeWindow(w);
}

}  // namespace
}  // namespace vesk::test
