// The page-loaded list on real tables: filling, scrolling, locating,
// direction, tabs with a filter, forms called from the list, step locator.
#include <gtest/gtest.h>

#include "browse/browse_list.h"
#include "browse_support.h"
#include "data/globals.h"
#include "data/integrity.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "support/answers.h"

namespace vesk::test {
namespace {

// Both ends are included and the sequence runs downwards when from is the larger: range(15, 6)
// gives 15, 14, ... 6, which is how the pages of a reversed list are written. Equal ends give one
// number, so the result is never empty.
QList<qint64> range(qint64 from, qint64 to) {
    QList<qint64> r;
    if (from <= to)
        for (qint64 i = from; i <= to; ++i) r << i;
    else
        for (qint64 i = from; i >= to; --i) r << i;
    return r;
}

// Each press and scroll here has no row to work on. The form counter is checked at 0 before the
// insert, so the 1 expected after it belongs to the insert alone.
TEST(BrowseList, EmptyTableOnlyInsertCallsTheForm) {
    BrowseData data;
    OrderList o;
    o.list.ListRefresh();
    EXPECT_EQ(o.list.rows(), 0);
    EXPECT_EQ(o.list.currentRow(), 0);
    EXPECT_FALSE(o.list.TakeSelectedRow());

    o.list.pressChange();
    o.list.pressDelete();
    o.list.ScrollOne(ReadDirection::Down);
    o.list.ScrollPage(ReadDirection::Down);
    o.list.ScrollEnd(ReadDirection::Down);
    EXPECT_EQ(o.formCalls, 0);

    o.list.pressInsert();
    EXPECT_EQ(o.formCalls, 1);
    EXPECT_EQ(o.lastRequest, Request::Insert);
    EXPECT_EQ(o.list.rows(), 0);
}

// However the fill starts, a table with fewer records than the page shows
// all of them, in order.
TEST(BrowseList, FewerRecordsThanThePageAreAllShownWhereverTheFillStarts) {
    BrowseData data;
    addOrders(3);
    OrderList o(10);
    o.list.ListRefresh();

    struct Case {
        const char* name;
        std::function<void()> act;
        qint64 selected;
    };
    // The cases run in this order on one list, and each starts from the selection the one before
    // it left. "from the end" expects 2 only because "keep the page" has just selected row 2, so
    // moving or adding a case can change what its neighbours expect.
    const std::vector<Case> cases = {
        {"first display", [] {}, 1},
        {"locate the last",
         [&] {
             VESK_PORUCH->NOM = 3;
             o.list.LocateByKey(Locate::ByValue);
         },
         3},
        {"locate the middle",
         [&] {
             VESK_PORUCH->NOM = 2;
             o.list.LocateByKey(Locate::ByValue);
         },
         2},
        {"to the bottom", [&] { o.list.ScrollEnd(ReadDirection::Down); }, 3},
        {"to the top", [&] { o.list.ScrollEnd(ReadDirection::Up); }, 1},
        {"page down", [&] { o.list.ScrollPage(ReadDirection::Down); }, 3},
        {"keep the page",
         [&] {
             o.list.selectRow(2);
             o.list.FillPage(FillMode::Keep);
         },
         2},
        {"from the end", [&] { o.list.FillPage(FillMode::FromEnd); }, 2},
        {"forced refresh",
         [&] {
             o.list.selectRow(3);
             o.list.setForced();
             o.list.ListRefresh();
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(numbersOf(o.list), range(1, 3));
        EXPECT_EQ(selectedNumber(o.list), c.selected);
        // The locating cases write only NOM into the buffer, so a DATA that matches the selected
        // number shows that the record itself was loaded, not just the value searched for.
        EXPECT_EQ(VESK_PORUCH->DATA, quint32(80000 + c.selected));
    }
}

// No key follows 1000 among the numbers 1 to 30, so the page has to be filled backwards from the
// end: ten rows, 21 to 30, with the selection on row 10 and not on the first.
TEST(BrowseList, LocatingBeyondTheLastKeyShowsTheLastRecordsWithTheLastSelected) {
    BrowseData data;
    addOrders(30);
    OrderList o(10);
    o.list.ListRefresh();
    VESK_PORUCH->NOM = 1000;
    o.list.LocateByKey(Locate::ByValue);
    EXPECT_EQ(numbersOf(o.list), range(21, 30));
    EXPECT_EQ(o.list.currentRow(), 10);
    EXPECT_EQ(selectedNumber(o.list), 30);
}

TEST(BrowseList, ScrollingMovesTheSelectionAndReadsAtTheEdges) {
    BrowseData data;
    addOrders(25);
    OrderList o(10);
    o.list.ListRefresh();

    // The selected value is an order number, not a row: with the page 6 to 15 shown, 15 stands in
    // row 10.
    struct Step {
        const char* name;
        std::function<void()> act;
        QList<qint64> page;
        qint64 selected;
    };
    // The returned functions run later, in the loop below, so the direction is captured by value;
    // a reference to the parameter d would dangle by then. The list is captured by reference
    // because every step acts on the same one.
    auto one = [&](ReadDirection d) { return [&o, d] { o.list.ScrollOne(d); }; };
    auto page = [&](ReadDirection d) { return [&o, d] { o.list.ScrollPage(d); }; };
    auto end = [&](ReadDirection d) { return [&o, d] { o.list.ScrollEnd(d); }; };
    auto down = ReadDirection::Down, up = ReadDirection::Up;
    // The steps build on each other. From 12 to 21 only four records are left below, so a page
    // down moves the page by four, to 16 to 25, and the selection stays in the last row.
    const std::vector<Step> steps = {
        {"row up at the top of the data", one(up), range(1, 10), 1},
        {"row down inside the page", one(down), range(1, 10), 2},
        {"to the last row", [&] { o.list.selectRow(10); }, range(1, 10), 10},
        {"row down at the bottom reads one", one(down), range(2, 11), 11},
        {"page down", page(down), range(12, 21), 21},
        {"page down where the data ends", page(down), range(16, 25), 25},
        {"row down at the end", one(down), range(16, 25), 25},
        {"page up", page(up), range(6, 15), 15},
        // Five rows could not be read: the selection moves five rows up.
        {"page up where the data begins", page(up), range(1, 10), 5},
        {"bottom", end(down), range(16, 25), 25},
        {"top", end(up), range(1, 10), 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(numbersOf(o.list), s.page);
        EXPECT_EQ(selectedNumber(o.list), s.selected);
    }
}

// Turning the order round reads on from the selected record in the new direction: 15 becomes the
// top row and 14 down to 6 fill the other nine.
TEST(BrowseList, ReversingTheDirectionKeepsTheSelectedRecordAndShowsTheOrderDescending) {
    BrowseData data;
    addOrders(30);
    OrderList o(10);
    o.list.ListRefresh();
    VESK_PORUCH->NOM = 15;
    o.list.LocateByKey(Locate::ByValue);
    ASSERT_EQ(selectedNumber(o.list), 15);

    o.list.toggleDirection();
    EXPECT_TRUE(o.list.reversed());
    EXPECT_EQ(selectedNumber(o.list), 15);
    EXPECT_EQ(numbersOf(o.list), range(15, 6));
    // Up and down follow the rows as shown, not the key: while the order is reversed, the upper
    // end is number 30 and the lower end number 1.
    o.list.ScrollEnd(ReadDirection::Up);
    EXPECT_EQ(numbersOf(o.list), range(30, 21));
    o.list.ScrollEnd(ReadDirection::Down);
    EXPECT_EQ(numbersOf(o.list), range(10, 1));
    EXPECT_EQ(selectedNumber(o.list), 1);

    o.list.toggleDirection();
    EXPECT_FALSE(o.list.reversed());
    EXPECT_EQ(selectedNumber(o.list), 1);
    EXPECT_EQ(numbersOf(o.list), range(1, 10));
}

TEST(BrowseList, AChangeThatMovesTheRecordInTheOrderKeepsItSelected) {
    BrowseData data;
    // Dates follow the numbers; order 5 moves behind order 20 on the date tab.
    addOrders(30);
    OrderList o(6);
    o.list.selectTab(3);
    o.list.ListRefresh();
    // Locating uses the field of the current tab's key, so on the date tab the date is set and not
    // the number. Day 80005 belongs to order 5 alone until the form changes it.
    VESK_PORUCH->DATA = 80005;
    o.list.LocateByKey(Locate::ByValue);
    ASSERT_EQ(selectedNumber(o.list), 5);

    // The lambda plays the user's edit and save. It has to set the outcome itself, and reports
    // Completed only when the update returned 0.
    o.form = [] {
        VESK_PORUCH->DATA = 80020;  // the same day as order 20, after it in the key
        ActionOutcome.get() =
            IntegrityUpdate(VESK_PORUCH, true) == 0 ? Outcome::Completed : Outcome::Cancelled;
    };
    o.list.pressChange();
    EXPECT_EQ(o.lastRequest, Request::Change);
    EXPECT_EQ(selectedNumber(o.list), 5);
    EXPECT_EQ(VESK_PORUCH->NOM, 5u);
    // Orders 20 and 5 now share day 80020, so 20 must be in sight beside the selected record.
    // Order 4, the neighbour at the old place, must be gone, which shows that the page was read
    // anew.
    const QList<qint64> shown = numbersOf(o.list);
    EXPECT_EQ(shown.size(), 6);
    EXPECT_TRUE(shown.contains(20));
    EXPECT_FALSE(shown.contains(4));
}

TEST(BrowseList, FormOutcomesDecideWhatIsSelectedAfterwards) {
    BrowseData data;
    addOrders(12);
    OrderList o(5);
    o.list.ListRefresh();
    o.list.selectRow(3);

    // A cancelled form keeps the page and the selection.
    o.list.pressChange();
    EXPECT_EQ(numbersOf(o.list), range(1, 5));
    EXPECT_EQ(selectedNumber(o.list), 3);

    // A completed insert selects the new record.
    o.form = [] {
        VESK_PORUCH->NOM = 40;
        VESK_PORUCH->DATA = 80040;
        ActionOutcome.get() = VESK_PORUCH.add() == 0 ? Outcome::Completed : Outcome::Cancelled;
    };
    o.list.pressInsert();
    EXPECT_EQ(selectedNumber(o.list), 40);
    // Number 40 sorts after 12, so the new record takes the last row and the four orders before it
    // fill the rest of the page.
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{9, 10, 11, 12, 40}));

    // A completed delete drops the row and keeps the page full.
    o.list.selectRow(2);
    o.form = [] {
        ActionOutcome.get() =
            IntegrityDelete(VESK_PORUCH) == 0 ? Outcome::Completed : Outcome::Cancelled;
    };
    o.list.pressDelete();
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{8, 9, 11, 12, 40}));
    EXPECT_EQ(selectedNumber(o.list), 11);
}

// With or without the key range the tab shows the same; with it the view
// reads no record of another organization.
class FilterTab : public ::testing::TestWithParam<bool> {};

TEST_P(FilterTab, ShowsOnlyTheChosenOrganizationAndPresetsNewRecords) {
    // This flag hides the range() helper for the whole body, which is why the expected pages are
    // written out as lists.
    const bool range = GetParam();
    BrowseData data;
    addOrganization(7, QStringLiteral("ООО Ромашка"));
    addOrganization(8, QStringLiteral("ЗАО Лютик"));
    addOrganization(9, QStringLiteral("ИП Пион"));
    // The remainder by 3 deals out the orders: 3, 6, 9, 12 go to organization 7; 1, 4, 7, 10 to 8;
    // and 2, 5, 8, 11 to 9.
    for (quint32 n = 1; n <= 12; ++n) addOrder(n, 80000 + n, n % 3 == 0 ? 7 : n % 3 == 1 ? 8 : 9);
    OrderList o(10, range);
    o.list.selectTab(2);
    o.list.ListRefresh();
    EXPECT_EQ(o.list.rows(), 0);  // no organization chosen yet

    o.organization = 8;
    // The counters are cleared just before the refresh, so that the count checked below holds this
    // one reading and none of the earlier ones.
    o.view.resetCounters();
    o.list.ListRefresh();
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{1, 4, 7, 10}));
    EXPECT_EQ(o.list.page().row(1).texts[3], QStringLiteral("ЗАО Лютик"));
    // Its four orders and the first one beyond them, which ends the range.
    if (range) {
        EXPECT_EQ(o.view.recordsRead(), 5);
    }

    quint32 preset = 0;
    // The preset is picked up inside the form, the moment at which a new record must already carry
    // the chosen organization.
    o.form = [&] {
        preset = VESK_PORUCH->ID_ORG;
        ActionOutcome.get() = Outcome::Cancelled;
    };
    o.list.pressInsert();
    EXPECT_EQ(preset, 8u);

    o.list.toggleDirection();
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{10, 7, 4, 1}));
    o.list.ScrollEnd(ReadDirection::Down);
    EXPECT_EQ(selectedNumber(o.list), 1);
    o.list.toggleDirection();

    // From another tab, the same order stays selected when it belongs to
    // the organization; otherwise the organization's orders are shown.
    o.list.selectTab(1);
    o.list.ListRefresh();
    // Order 6 belongs to organization 7 while 8 is chosen, so it cannot stay selected when the tab
    // changes.
    VESK_PORUCH->NOM = 6;
    o.list.LocateByKey(Locate::ByValue);
    o.list.selectTab(2);
    o.list.ListRefresh();
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{1, 4, 7, 10}));

    // The tab stays the same here, so the refresh itself has to take up the new organization and
    // start at its first order, 3.
    o.organization = 7;
    o.list.ListRefresh();
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{3, 6, 9, 12}));
    EXPECT_EQ(selectedNumber(o.list), 3);
}

// Both runs go through the same checks, and the names tell them apart in the test output: true is
// KeyRange, false is FilterOnly.
INSTANTIATE_TEST_SUITE_P(BrowseList, FilterTab, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KeyRange" : "FilterOnly"; });

TEST(BrowseList, ATabChangeKeepsTheSelectedRecord) {
    BrowseData data;
    // Dates run against the numbers.
    for (quint32 n = 1; n <= 20; ++n) addOrder(n, 90000 - n);
    OrderList o(5);
    o.list.ListRefresh();
    VESK_PORUCH->NOM = 12;
    o.list.LocateByKey(Locate::ByValue);
    o.list.selectTab(3);
    o.list.ListRefresh();
    EXPECT_EQ(selectedNumber(o.list), 12);
    EXPECT_EQ(numbersOf(o.list).first(), 12);
    EXPECT_EQ(numbersOf(o.list), range(12, 8));
    // The search entry's field is cleared so that it shows empty.
    EXPECT_EQ(VESK_PORUCH->DATA, 0u);
}

TEST(BrowseList, SearchLocatesOnlyANonBlankValue) {
    BrowseData data;
    addOrders(30);
    OrderList o(10);
    o.list.ListRefresh();
    // The search value is typed into the table's own buffer. Zero counts as blank for a number, so
    // nothing is located and order 1 stays selected.
    VESK_PORUCH->NOM = 0;
    EXPECT_FALSE(o.list.searchAccepted());
    EXPECT_EQ(selectedNumber(o.list), 1);
    VESK_PORUCH->NOM = 17;
    EXPECT_TRUE(o.list.searchAccepted());
    EXPECT_EQ(selectedNumber(o.list), 17);
}

TEST(BrowseList, AViewThatCannotBeOpenedShowsMessage36) {
    BrowseData data;
    addOrders(3);
    Answers answers;
    // The button is queued before the refresh, because the message comes up and must be answered
    // while the refresh is still running.
    answers.push(Button::OK);
    OrderList o(10);
    // The open bracket makes the filter impossible to parse, so the failure comes at opening the
    // view and not at reading a record.
    o.list.addTab({.key = QStringLiteral("VES:BY_NOM"), .filter = QStringLiteral("VES:NOM = (")});
    o.list.selectTab(4);
    o.list.ListRefresh();
    EXPECT_EQ(answers.lastShown().number, 36);
    EXPECT_EQ(o.list.rows(), 0);
}

// A record another station deleted must not leave the buffer pointing at
// some other record: a save from the form would overwrite that one.
TEST(BrowseList, TakingARowDeletedElsewhereLeavesNoStoredRecordInTheBuffer) {
    BrowseData data;
    addOrders(5);
    OrderList o(10);
    o.list.ListRefresh();
    o.list.selectRow(2);

    // The order is deleted through the alias, which has a buffer of its own, so the list still
    // shows row 2 and VESK_PORUCH still holds its values.
    UseTable(ALIAS_VESK);
    ALIAS_VESK.clear();
    ALIAS_VESK->NOM = 2;
    ASSERT_EQ(ALIAS_VESK.get(ALIAS_VESK.key(QStringLiteral("AVES:BY_NOM"))), 0);
    ASSERT_EQ(ALIAS_VESK.erase(), 0);

    EXPECT_FALSE(o.list.TakeSelectedRow());
    EXPECT_EQ(VESK_PORUCH->NOM, 2u);  // the row's values stay for the user to see
    VESK_PORUCH->PRIM = QStringLiteral("изменено");
    EXPECT_NE(VESK_PORUCH.put(), 0);
    // The failed save is not proof enough: the remaining orders are read back to show that the
    // changed PRIM landed on none of them.
    for (quint32 n : {1u, 3u, 4u, 5u}) {
        ALIAS_VESK.clear();
        ALIAS_VESK->NOM = n;
        ASSERT_EQ(ALIAS_VESK.get(ALIAS_VESK.key(QStringLiteral("AVES:BY_NOM"))), 0);
        EXPECT_TRUE(ALIAS_VESK->PRIM.isEmpty()) << n;
    }
    ReleaseTable(ALIAS_VESK);
}

TEST(BrowseList, TheStepLocatorWalksTheNamesThatBeginWithTheLetter) {
    BrowseData data;
    addCurrency(3, QStringLiteral("Дирхам"));
    addCurrency(4, QStringLiteral("Доллар США"));
    addCurrency(5, QStringLiteral("Евро"));
    addCurrency(6, QStringLiteral("Юань"));
    UseTable(VALUTA);
    {
        BrowseView view(VALUTA);
        BrowseList list(view);
        list.setColumns(QStringLiteral("181L(2)|M~Валюта~@s50@"), {QStringLiteral("VAL:NAME_VAL")});
        list.addTab({.key = QStringLiteral("VAL:BY_NAME")});
        list.setPageSize(10);
        list.ListRefresh();
        list.selectRow(2);
        ASSERT_EQ(VALUTA->NAME_VAL, QStringLiteral("Доллар США"));
        list.stepLocate(u'Д');  // to Евро, which does not begin with Д: back to Дирхам
        EXPECT_EQ(VALUTA->NAME_VAL, QStringLiteral("Дирхам"));
        // A small letter matches as well. The name after Дирхам also begins with it, so this time
        // the selection steps on instead of going back to the first match.
        list.stepLocate(u'д');
        EXPECT_EQ(VALUTA->NAME_VAL, QStringLiteral("Доллар США"));
        list.stepLocate(u'Ю');
        EXPECT_EQ(VALUTA->NAME_VAL, QStringLiteral("Юань"));
        list.stepLocate(u'Я');  // beyond the last name: the last one
        EXPECT_EQ(VALUTA->NAME_VAL, QStringLiteral("Юань"));
    }
    ReleaseTable(VALUTA);
}

}  // namespace
}  // namespace vesk::test
