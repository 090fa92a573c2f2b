// What the list reads for its rows: a lookup whose key is the one of the
// row before is not read again, yet never shows an old record; no read
// transaction is held while the list waits for the user.
#include <gtest/gtest.h>

#include "browse/browse_list.h"
#include "browse_support.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/storage/read_scope.h"
#include "support/answers.h"

namespace vesk::test {
namespace {

constexpr int kOrgColumn = 3;  // ORG:NAME

struct LookupCase {
    const char* name;
    std::vector<quint32> organizations;  // of orders 1, 2, ...; 0: none
    qint64 lookupsRead;                  // currency and organization reads of the page
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class ListLookups : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ListLookups, AreReadOnlyWhenTheKeyChangesFromTheRowBefore) {
    const LookupCase& c = GetParam();
    BrowseData data;
    addCurrency(1, QStringLiteral("Рубль"));
    addOrganization(1, QStringLiteral("Альфа"));
    addOrganization(2, QStringLiteral("Бета"));
    for (std::size_t i = 0; i < c.organizations.size(); ++i)
        addOrder(quint32(i + 1), 80000, c.organizations[i]);
    OrderList o(10);
    o.view.resetCounters();
    o.list.ListRefresh();
    ASSERT_EQ(o.list.rows(), int(c.organizations.size()));
    EXPECT_EQ(o.view.lookupsRead(), c.lookupsRead);
    for (int r = 1; r <= o.list.rows(); ++r) {
        const quint32 id = c.organizations[std::size_t(r - 1)];
        const QString want = id == 1   ? QStringLiteral("Альфа")
                             : id == 2 ? QStringLiteral("Бета")
                                       : QString();
        EXPECT_EQ(o.list.page().row(r).texts[kOrgColumn].trimmed(), want) << "row " << r;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, ListLookups, ::testing::Values(
    LookupCase{"one organization", {1, 1, 1, 1}, 1 + 1},
    LookupCase{"alternating", {1, 2, 1, 2}, 1 + 4},
    LookupCase{"runs", {1, 1, 2, 2, 1}, 1 + 3},
    // A key that finds nothing is looked up every time, and a found record
    // after it is read again.
    LookupCase{"none between", {1, 0, 0, 1}, 1 + 4}));
// clang-format on

TEST(ListLookupsKept, NeverOutliveTheReadingThatFoundThem) {
    BrowseData data;
    addCurrency(1, QStringLiteral("Рубль"));
    addOrganization(1, QStringLiteral("Альфа"));
    for (quint32 n = 1; n <= 3; ++n) addOrder(n, 80000, 1);
    OrderList o(3);
    o.list.ListRefresh();
    BrowseView& view = o.view;
    ASSERT_EQ(view.open(), 0);
    ASSERT_EQ(view.readDown(), 0);
    const QString first = view.position();
    EXPECT_EQ(ORGANIZ->NAME, QStringLiteral("Альфа"));

    // Changed through a view of its own, as another station would.
    UseTable(ALIAS_ORG);
    ALIAS_ORG.clear();
    ALIAS_ORG->ID_ORG = 1;
    ASSERT_EQ(ALIAS_ORG.get(ALIAS_ORG.key(QStringLiteral("ALI:BY_ID"))), 0);
    ALIAS_ORG->NAME = QStringLiteral("Альфа-Плюс");
    ASSERT_EQ(ALIAS_ORG.put(), 0);
    ReleaseTable(ALIAS_ORG);
    // And the buffer, still naming the record, edited in place.
    ORGANIZ->NAME = QStringLiteral("Правка в форме");

    // Reading from a new place reads the lookups anew.
    ASSERT_EQ(view.setAtPosition(first, true), 0);
    ASSERT_EQ(view.readDown(), 0);
    EXPECT_EQ(ORGANIZ->NAME, QStringLiteral("Альфа-Плюс"));
    o.list.FillPage(FillMode::Keep);
    for (int r = 1; r <= o.list.rows(); ++r)
        EXPECT_EQ(o.list.page().row(r).texts[kOrgColumn].trimmed(), QStringLiteral("Альфа-Плюс"));
}

// An organization whose fields the columns do not show are set as well.
void addFullOrganization(quint32 id, const QString& name, const QString& okpo) {
    UseTable(ALIAS_ORG);
    ALIAS_ORG.clear();
    ALIAS_ORG->ID_ORG = id;
    ALIAS_ORG->NAME = name;
    ALIAS_ORG->OKPO = okpo;
    ALIAS_ORG->DOP_SVED = QStringLiteral("сведения ") + name;
    ASSERT_EQ(ALIAS_ORG.add(), 0);
    ReleaseTable(ALIAS_ORG);
}

TEST(ListLookupsRead, ForTheirShownFieldsYetWholeForTheFormAndTheFilter) {
    BrowseData data;
    addCurrency(1, QStringLiteral("Рубль"));
    addFullOrganization(1, QStringLiteral("Альфа"), QStringLiteral("111"));
    addFullOrganization(2, QStringLiteral("Бета"), QStringLiteral("222"));
    for (quint32 n = 1; n <= 4; ++n) addOrder(n, 80000, n % 2 + 1);
    OrderList o(10);
    QString seenInForm;
    bool partInForm = true;
    o.form = [&] {
        seenInForm = ORGANIZ->DOP_SVED;
        partInForm = ORGANIZ.holdsPart();
        ActionOutcome.get() = Outcome::Cancelled;
    };
    o.list.ListRefresh();
    ASSERT_EQ(o.list.rows(), 4);
    // The selected row's buffers: the shown fields of the lookup, as ever.
    EXPECT_EQ(ORGANIZ->NAME, QStringLiteral("Бета"));
    EXPECT_TRUE(ORGANIZ->DOP_SVED.isEmpty());
    o.list.pressChange();
    EXPECT_EQ(seenInForm, QStringLiteral("сведения Бета"));
    EXPECT_FALSE(partInForm);

    // A filter may name a field no column shows.
    o.list.addTab(
        {.key = QStringLiteral("VES:BY_NOM"), .filter = QStringLiteral("ORG:OKPO = '111'")});
    o.list.selectTab(4);
    o.list.ListRefresh();
    EXPECT_EQ(numbersOf(o.list), (QList<qint64>{2, 4}));
}

// Rows keep only what the columns show of an order; the selected order's
// buffer still holds every field, and no stored record behind them.
struct SelectCase {
    const char* name;
    std::function<void(BrowseList&)> act;
    quint32 selected;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectedOrder : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectedOrder, HoldsTheFieldsNoColumnShows) {
    const SelectCase& c = GetParam();
    BrowseData data;
    addCurrency(1, QStringLiteral("Рубль"));
    addOrders(12);
    UseTable(VESK_PORUCH);
    for (quint32 n = 1; n <= 12; ++n) {
        VESK_PORUCH.clear();
        VESK_PORUCH->NOM = n;
        ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key(QStringLiteral("VES:BY_NOM"))), 0);
        VESK_PORUCH->DATE_POL = 90000 + n;
        VESK_PORUCH->OCHER_VESK = QString::number(n % 6);
        ASSERT_EQ(VESK_PORUCH.put(), 0);
    }
    ReleaseTable(VESK_PORUCH);
    OrderList o(5);
    o.list.ListRefresh();
    c.act(o.list);
    ASSERT_EQ(selectedNumber(o.list), qint64(c.selected));
    EXPECT_EQ(VESK_PORUCH->DATE_POL, 90000 + c.selected);
    EXPECT_EQ(VESK_PORUCH->OCHER_VESK, QString::number(c.selected % 6));
    EXPECT_FALSE(VESK_PORUCH.holdsPart());
    EXPECT_NE(VESK_PORUCH.put(), 0);  // values only: a save lands on no record
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, SelectedOrder, ::testing::Values(
    SelectCase{"first page", [](BrowseList&) {}, 1},
    SelectCase{"row within the page", [](BrowseList& l) { l.selectRow(3); }, 3},
    SelectCase{"page down", [](BrowseList& l) { l.ScrollPage(ReadDirection::Down); }, 6},
    SelectCase{"row below the page", [](BrowseList& l) {
        l.selectRow(5);
        l.ScrollOne(ReadDirection::Down);
    }, 6},
    SelectCase{"bottom", [](BrowseList& l) { l.ScrollEnd(ReadDirection::Down); }, 12}));
// clang-format on

// Records what the program held while it asked the user.
class HeldWhileAsked : public Answers {
public:
    Answer answer(const Question& q) override {
        heldReads = storage::sharedReadCount();
        return Answers::answer(q);
    }
    int heldReads = -1;
};

TEST(ListReads, HoldNoReadWhileTheListWaitsForTheUser) {
    BrowseData data;
    addOrders(30);
    OrderList o(10);
    int heldInForm = -1;
    o.form = [&] {
        heldInForm = storage::sharedReadCount();
        ActionOutcome.get() = Outcome::Cancelled;
    };
    o.list.ListRefresh();
    EXPECT_EQ(storage::sharedReadCount(), 0);
    o.list.ScrollPage(ReadDirection::Down);
    o.list.ScrollOne(ReadDirection::Down);
    EXPECT_EQ(storage::sharedReadCount(), 0);
    o.list.pressChange();
    EXPECT_EQ(heldInForm, 0) << "a form waits for events";

    // A filter that fails on the records: the read error is told.
    HeldWhileAsked answers;
    answers.push(Button::OK);
    o.list.addTab(
        {.key = QStringLiteral("VES:BY_NOM"), .filter = QStringLiteral("VES:NOM / 0 = 1")});
    o.list.selectTab(4);
    o.list.ListRefresh();
    EXPECT_EQ(answers.lastShown().number, 35);
    EXPECT_EQ(answers.heldReads, 0);
    EXPECT_EQ(storage::sharedReadCount(), 0);
}

}  // namespace
}  // namespace vesk::test
