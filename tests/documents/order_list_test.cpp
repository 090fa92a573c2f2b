/*
 * Drives the payment order and payment request lists the way a user would and compares what the
 * windows show with what the tables store. The windowed tests share a fixture that starts a list
 * procedure on its own scheduler thread, remembers that thread and the window, and reads the rows
 * back as document numbers. A second, parameterised fixture does without the window and builds a
 * BrowseList over a BrowseView, so that the records read can be counted. A third places the
 * windows in a QMdiArea, where sizes, sideways scrolling and the fixed columns can be measured.
 * Windowed tests add their records before opening the list and close it at the end, since closing
 * also waits for the list's thread.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents/browse_treb.h"
#include "documents/browse_vesk.h"
#include "documents/document_browse.h"
#include "documents/update_vesk.h"
#include "documents_fixture.h"
#include "platform/expr/binding.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/picture/picture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using namespace test;

// Follows one open list at a time. openList overwrites thread_ and list_ and closeList does not
// reset them, so the reading helpers may be used only between the two calls.
class DocumentListTest : public DocumentsTest {
protected:
    // Returns void because ASSERT_NE leaves the function with a bare return.
    void openList(bool requests = false) {
        thread_ = runOnNewThread(requests ? BrowseTreb : BrowseVesk);
        list_ =
            findWindow(requests ? QStringLiteral("browse:treb") : QStringLiteral("browse:vesk"));
        ASSERT_NE(list_, nullptr);
    }
    void closeList() {
        closeWindow(list_);
        // The list procedure ends on its own thread, so the scheduler runs until that thread is
        // gone. Tests that open a second list or read the tables afterwards depend on this wait.
        runUntil([&] { return !threadAlive(thread_); });
    }
    QTableView* table() const { return list_->control<QTableView>("list"); }
    int rowCount() const { return table()->model()->rowCount(); }
    // Rows and columns count from 0 here, as in the Qt model. Trimming keeps padding out of the
    // comparisons.
    QString cellText(int row, int column) const {
        return table()->model()->index(row, column).data().toString().trimmed();
    }
    // The numbers the list shows, top to bottom.
    std::vector<quint32> shownNumbers() const {
        std::vector<quint32> numbers;
        // Column 0 holds the document number in both lists. Text that is not a plain number would
        // come back as 0.
        for (int r = 0; r < rowCount(); ++r) numbers.push_back(cellText(r, 0).toUInt());
        return numbers;
    }
    // The window counts its rows from 1 and the model from 0, so selected row 3 is read from model
    // row 2. A result of 0 means that no row is selected.
    quint32 selectedNumber() const {
        const int row = list_->selectedRow("list");
        return row >= 1 ? cellText(row - 1, 0).toUInt() : 0;
    }

    int thread_ = 0;
    Window* list_ = nullptr;
};

TEST_F(DocumentListTest, ShowsTheOrdersWithTheirColumns) {
    VeskRecord o = order(1, dayNumber(2024, 3, 15), "1234.50", kRomashka);
    o.PRIM = QStringLiteral("За товар");
    // The list shows the currency by name: identifier 2 must appear as the dollar in column 11.
    o.ID_VAL = 2;
    addOrder(o);
    openList();
    EXPECT_EQ(list_->caption(), "Просмотр платежных поручений");
    // The count is asserted before the loop below, which uses 13 as its bound for both the model
    // and the array of headers.
    ASSERT_EQ(table()->model()->columnCount(), 13);
    const char* headers[] = {
        "№",           "Дата",           "Сумма",     "Организация", "Адрес организации",
        "ИНН",         "Расчетный счет", "Банк",      "Корр. счет",  "БИК",
        "Вид платежа", "Валюта",         "Примечание"};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(table()->model()->headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(headers[c]))
            << c;
    ASSERT_EQ(rowCount(), 1);
    auto cell = [&](int c) { return cellText(0, c); };
    EXPECT_EQ(cell(0), "1");
    EXPECT_EQ(cell(1), "15.03.2024");
    EXPECT_EQ(cell(2), "1,234.50");
    EXPECT_EQ(cell(3), "ООО Ромашка");
    EXPECT_EQ(cell(5), "5000000003");
    EXPECT_EQ(cell(7), "Банк ООО Ромашка");
    EXPECT_EQ(cell(10), "ПОЧТОЙ");
    EXPECT_EQ(cell(11), "Доллар США");
    EXPECT_EQ(cell(12), "За товар");
    closeList();
}

TEST_F(DocumentListTest, EmptyListOffersOnlyAdding) {
    openList();
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(list_->enabled("insert"));
    // These commands need a row to work on, so they are disabled while the list is empty.
    for (const char* b : {"change", "remove", "copy", "print", "report"})
        EXPECT_FALSE(list_->enabled(b)) << b;
    EXPECT_FALSE(list_->enabled("searchNumber"));
    closeList();
}

TEST_F(DocumentListTest, OrganizationTabShowsOnlyTheChosenOrganizationsOrders) {
    // Orders 1 and 3 belong to one organization and 2 to another. Order 4 is given neither, so it
    // may appear on the first tab but under neither filter.
    addOrder(order(1, 80000, "1.00", kRomashka));
    addOrder(order(2, 80000, "2.00", kVasilek));
    addOrder(order(3, 80000, "3.00", kRomashka));
    addOrder(order(4, 80000, "4.00"));
    openList();
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{1, 2, 3, 4}));
    // Tabs are chosen by a number counted from 1: 2 is the organization tab and 3 the date tab.
    selectRow("tabs", 2);
    // Before an organization is chosen the tab shows no orders.
    EXPECT_TRUE(shownNumbers().empty());
    type("orgFilter", "ООО Ромашка");
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{1, 3}));
    type("orgFilter", "АО Василек");
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{2}));

    // A new order on this tab is preset with the organization.
    press("insert");
    Window* form = findWindow("UPDATE:VESK");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text("orgName").trimmed(), "АО Василек");
    press("ok");
    // The new order takes 5, one above the highest number in the table and not one above the
    // highest on this tab, which is 2.
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{2, 5}));
    EXPECT_EQ(selectedNumber(), 5u);
    closeList();
    // Index 4 is the fifth stored order, the one just inserted. This proves that the preset
    // organization reached the table and not just the form.
    EXPECT_EQ(storedOrders().at(4).ID_ORG, kVasilek);
}

TEST_F(DocumentListTest, DateTabFindsTheFirstOrderOfADate) {
    const int d = dayNumber(2024, 5, 10);
    // The dates run against the numbers: sorted by date the orders are 2 (d), 3 and 4 (d + 1), 1
    // (d + 2) and 5 (d + 3). A list still sorted by number could not pass.
    addOrder(order(1, d + 2, "1.00"));
    addOrder(order(2, d, "2.00"));
    addOrder(order(3, d + 1, "3.00"));
    addOrder(order(4, d + 1, "4.00"));
    addOrder(order(5, d + 3, "5.00"));
    openList();
    selectRow("tabs", 3);
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{2, 3, 4, 1, 5}));
    type("searchDate", dateText(d + 1));
    // Orders 3 and 4 share this date, and the search must stop at the first of them.
    EXPECT_EQ(selectedNumber(), 3u);
    // A finished search hands the focus to the list and empties its field, ready for the next
    // date.
    EXPECT_EQ(list_->focusedControl(), "list");
    EXPECT_TRUE(list_->text("searchDate").trimmed().isEmpty());
    // A date between two others finds the next one.
    type("searchDate", dateText(d + 3));
    EXPECT_EQ(selectedNumber(), 5u);
    closeList();
}

TEST_F(DocumentListTest, NumberSearchFindsTheOrderOrTheLastOne) {
    for (quint32 n : {2u, 4u, 6u, 8u}) addOrder(order(n, 80000, "1.00"));
    openList();
    // An existing number is selected itself, a missing one leads to the next higher (3 gives 4, 1
    // gives 2), and one past the end leads to the last (99 gives 8).
    struct Case {
        const char* typed;
        quint32 selected;
    } cases[] = {{"6", 6}, {"3", 4}, {"99", 8}, {"1", 2}};
    // The searches share one open list, so each starts from the row the previous one selected.
    // Going from 8 back to 2 shows that the search also works backwards.
    for (const Case& c : cases) {
        type("searchNumber", c.typed);
        EXPECT_EQ(selectedNumber(), c.selected) << c.typed;
    }
    closeList();
}

TEST_F(DocumentListTest, CopyTakesANewNumberAndKeepsTheOrdersContents) {
    VeskRecord o = order(1, dayNumber(2023, 1, 9), "500.00", kRomashka);
    o.PRIM = QStringLiteral("Аренда");
    o.OCHER_VESK = QStringLiteral("07");
    o.VID_OPL = QStringLiteral("09");
    o.NAZ_VE = QStringLiteral("N1");
    o.KOD = QStringLiteral("K1");
    o.REZ_POLE = QStringLiteral("R1");
    o.PRINT_BIK1 = QStringLiteral("1");
    // The currency, the paying organization and the kind of payment set here are the contents that
    // a copy does not keep: it becomes a rouble order, paid from the rouble account and sent by
    // post.
    o.ID_VAL = 2;
    o.ID_SELF = kOwnCurrency;
    o.VID_VESKEG = QStringLiteral("ТЕЛЕГРАФОМ");
    addOrder(o);
    // With a second order present the copy must take number 3, while its contents still come from
    // the selected order 1.
    addOrder(order(2, 80000, "2.00"));
    openList();
    selectRow("list", 1);
    // Taken before the copy is made and passed to dayShown with the date in the form. The day it
    // returns is the one that the form's second date and the stored record are compared with.
    const int before = todayDay();
    press("copy");
    Window* form = findWindow("UPDATE:VESK");
    ASSERT_NE(form, nullptr);
    auto text = [&](const char* c) { return form->text(QString::fromLatin1(c)).trimmed(); };
    EXPECT_EQ(text("number"), "3");
    const int today = dayShown(text("date"), before);
    EXPECT_EQ(text("datePol"), dateText(today));
    EXPECT_EQ(text("currency"), "Рубль");
    EXPECT_EQ(text("kind"), "ПОЧТОЙ");
    EXPECT_EQ(text("ocherVesk"), "07");  // not the settings' 05
    EXPECT_EQ(text("vidOpl"), "09");
    EXPECT_EQ(text("orgName"), "ООО Ромашка");
    // The copy is a rouble order: it is paid from the rouble account.
    EXPECT_EQ(text("selfName"), "ООО Свои рубли");
    EXPECT_EQ(text("prim"), "Аренда");
    press("ok");
    EXPECT_EQ(findWindow("UPDATE:VESK"), nullptr);
    EXPECT_EQ(selectedNumber(), 3u);
    closeList();

    // The copy is the third stored order, after the two added above. The form's values are checked
    // again here because what counts is what was saved.
    const VeskRecord copy = storedOrders().at(2);
    EXPECT_EQ(copy.NOM, 3u);
    EXPECT_EQ(copy.SUMMA1, money("500.00"));
    EXPECT_EQ(copy.ID_ORG, kRomashka);
    EXPECT_EQ(copy.ID_VAL, 1);
    EXPECT_EQ(copy.ID_SELF, kOwnRouble);
    EXPECT_EQ(copy.DATA, quint32(today));
    EXPECT_EQ(copy.PRIM.trimmed(), "Аренда");
    EXPECT_EQ(copy.OCHER_VESK.trimmed(), "07");
    EXPECT_EQ(copy.VID_OPL.trimmed(), "09");
    EXPECT_EQ(copy.NAZ_VE.trimmed(), "N1");
    EXPECT_EQ(copy.KOD.trimmed(), "K1");
    EXPECT_EQ(copy.REZ_POLE.trimmed(), "R1");
    EXPECT_EQ(copy.PRINT_BIK1.trimmed(), "1");
    EXPECT_EQ(copy.VID_VESKEG.trimmed(), "ПОЧТОЙ");
    // The copied order itself is untouched.
    EXPECT_EQ(storedOrders().at(0).DATA, quint32(dayNumber(2023, 1, 9)));
}

TEST_F(DocumentListTest, ACopysOwnOrganizationFollowsItsCurrencyUnlessTheUserChoosesOne) {
    struct Case {
        const char* what;
        quint8 currency;
        quint32 copiedOwn;
        bool userChoosesCurrencyAccount;
        quint32 stored;
    };
    // The copy always ends in roubles, but the payer is replaced only when the source was in
    // another currency. Row 1 therefore keeps kOwnCurrency, row 2 switches to kOwnRouble, and in
    // row 3 the user puts kOwnCurrency back by hand.
    const Case cases[] = {
        {"a rouble order keeps the payer it was copied with", 1, kOwnCurrency, false, kOwnCurrency},
        {"a currency order becomes a rouble one paid in roubles", 2, kOwnCurrency, false,
         kOwnRouble},
        {"the user's choice in the form wins", 2, kOwnCurrency, true, kOwnCurrency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VeskRecord o = order(1, 80000, "5.00", kRomashka);
        o.ID_VAL = c.currency;
        o.ID_SELF = c.copiedOwn;
        addOrder(o);
        openList();
        press("copy");
        Window* form = findWindow("UPDATE:VESK");
        ASSERT_NE(form, nullptr);
        if (c.userChoosesCurrencyAccount) {
            press("findSelf");
            // The selection window must be open before the next line, because both it and the
            // document list have a control called "list".
            ASSERT_NE(findWindow("SELECT:SELF"), nullptr);
            selectRow("list", 1);  // "ООО Свои валюты" comes first by name
            press("select");
        }
        press("ok");
        EXPECT_EQ(findWindow("UPDATE:VESK"), nullptr);
        closeList();
        // Read after closeList, when the list's thread has ended.
        const std::vector<VeskRecord> orders = storedOrders();
        ASSERT_EQ(orders.size(), 2u);
        EXPECT_EQ(orders[1].ID_VAL, 1);
        EXPECT_EQ(orders[1].ID_SELF, c.stored);
        // Empties the table for the next round, which adds order 1 again and expects exactly two
        // stored orders after copying.
        withTables({&VESK_PORUCH}, [] { VESK_PORUCH.empty(); });
    }
}

TEST_F(DocumentListTest, CancelledCopyLeavesNothingBehind) {
    addOrder(order(1, 80000, "1.00"));
    openList();
    press("copy");
    ASSERT_NE(findWindow("UPDATE:VESK"), nullptr);
    // The copy is already in the table while its form is open, holding number 2. Cancelling
    // therefore has to delete a record, not merely skip saving one.
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1, 2}));
    press("cancel");
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1}));
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{1}));
    closeList();
}

TEST_F(DocumentListTest, CopyInOneListLeavesANewOrderElsewhereWithItsDefaults) {
    VeskRecord o = order(1, 80000, "1.00");
    // Differs from the default 05, so a value leaking from the copy into the other form would
    // show.
    o.OCHER_VESK = QStringLiteral("07");
    addOrder(o);
    openList();
    press("copy");
    Window* copyForm = findWindow("UPDATE:VESK");
    ASSERT_NE(copyForm, nullptr);
    // Meanwhile a new order on another thread.
    const int other = runOnNewThread([] {
        VESK_PORUCH.clear();
        // The emptied record and the Insert request must be in place on this thread before
        // UpdateVesk is called.
        RequestedAction.get() = Request::Insert;
        UpdateVesk();
    });
    Window* newForm = findWindow("UPDATE:VESK");
    // Both forms have the same window name. The check makes sure that the lookup returned the new
    // form and not the copy's.
    ASSERT_NE(newForm, copyForm);
    EXPECT_EQ(newForm->text("ocherVesk").trimmed(), "05");
    EXPECT_EQ(copyForm->text("ocherVesk").trimmed(), "07");
    // Both forms are closed without pressing "ok", so neither new order may stay in the table:
    // only number 1 is left.
    closeWindow(newForm);
    runUntil([&] { return !threadAlive(other); });
    closeWindow(copyForm);
    // There is no thread number of its own to wait for here, so the scheduler runs until nothing
    // is left to do.
    runUntilIdle();
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{1}));
    closeList();
}

TEST_F(DocumentListTest, ChangeAndDeleteThroughTheList) {
    addOrder(order(1, 80000, "1.00"));
    addOrder(order(2, 80000, "2.00"));
    openList();
    selectRow("list", 2);
    press("change");
    Window* form = findWindow("UPDATE:VESK");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text("number").trimmed(), "2");
    type("number", "7");
    press("ok");
    // Number 2 has become 7, and the selection follows the changed order.
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{1, 7}));
    EXPECT_EQ(selectedNumber(), 7u);

    Answers answers;
    // The answer is queued before "remove" is pressed, because the confirmation comes up while the
    // press is being handled.
    answers.push(Button::Yes);
    selectRow("list", 1);
    press("remove");
    EXPECT_EQ(answers.lastShown().number, 32);
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{7}));
    closeList();
    // The list has already dropped the order; this checks that the table has too.
    EXPECT_EQ(orderNumbers(), (std::vector<quint32>{7}));
}

// The print runs, report managers and register windows come later; the
// lists start them by name.
struct Started {
    // The two lists grow together: entry i of names and entry i of threads describe the same
    // start.
    QStringList names;
    std::vector<int> threads;
};
// The static lives as long as the test program, so a test that counts starts must first reset it
// with started() = {}.
Started& started() {
    static Started s;
    return s;
}
void probe(const char* name) {
    registerProcedure(QString::fromLatin1(name), [n = QString::fromLatin1(name)] {
        started().names << n;
        started().threads.push_back(currentThread());
    });
}

TEST_F(DocumentListTest, PrintOffersTheFormsUnlessTheDefaultPrintsAtOnce) {
    for (const char* p : {"Print:Vesk", "Report:Manager:Vesk", "Report:Browse:VE:Reestr"}) probe(p);
    started() = {};
    addOrder(order(1, 80000, "1.00"));
    openList();

    // No default form: the pop-up, its first item disabled.
    press("print");
    QMenu* menu = list_->widget()->findChild<QMenu*>("printPopup");
    ASSERT_NE(menu, nullptr);
    // The size is asserted first because the lines below index the actions directly.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Основной бланк");
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions()[1]->text(), "Другой бланк");
    choose("Другой бланк");
    EXPECT_EQ(started().names, QStringList{"Report:Manager:Vesk"});
    EXPECT_EQ(started().threads.back(), thread_);

    // The default form with "QUERY" 1 prints at once, also with F5.
    putIni(u"DEFVESK", u"ReportFileName", u"vesk.rpt", ProgramIniPath);
    putIni(u"DEFVESK", u"ReportSearchPath", u"./Template", ProgramIniPath);
    // The list stays open while the settings change, so they have to be read at each print and not
    // once when the window opens.
    putIni(u"DEFVESK", u"QUERY", u"1", ProgramIniPath);
    pressKey("list", Qt::Key_F5);
    EXPECT_EQ(started().names.back(), "Print:Vesk");
    EXPECT_EQ(started().threads.back(), thread_);

    // "QUERY" 0: both items offered.
    putIni(u"DEFVESK", u"QUERY", u"0", ProgramIniPath);
    press("print");
    // The pop-up is looked up again instead of reusing the pointer from the first press.
    menu = list_->widget()->findChild<QMenu*>("printPopup");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    choose("Основной бланк");
    // Three starts so far: the report manager, the print by F5 and this choice. Pressing "print"
    // with "QUERY" 0 started nothing by itself.
    EXPECT_EQ(started().names.size(), 3);
    EXPECT_EQ(started().names.back(), "Print:Vesk");

    // The order registers run on the list's own thread.
    press("report");
    EXPECT_EQ(started().names.back(), "Report:Browse:VE:Reestr");
    EXPECT_EQ(started().threads.back(), thread_);
    closeList();
}

TEST_F(DocumentListTest, TheOrderListShowsExpressionsTheRegisterCurrency) {
    baseval = 2;
    nameval = QStringLiteral("Доллар США");
    // Optionals tell a procedure that never ran, or a name that is not bound, from one that
    // delivered a value.
    std::optional<Value> base, name;
    registerProcedure(QStringLiteral("Report:Browse:VE:Reestr"), [&] {
        base = boundValue(QStringLiteral("baseval"));
        name = boundValue(QStringLiteral("nameval"));
        // The names are bound for writing as well: a value set by the register must arrive in the
        // global variable.
        setBoundValue(QStringLiteral("baseval"), Value(qint64(3)));
        setBoundValue(QStringLiteral("nameval"), Value(QStringLiteral("Евро Европейского союза")));
    });
    // At least one order is needed, since "report" is disabled on an empty list.
    addOrder(order(1, 80000, "1.00"));
    openList();
    press("report");
    ASSERT_TRUE(base && name);
    EXPECT_EQ(base->toInt(), 2);
    EXPECT_EQ(name->toString(), "Доллар США");
    // Written through the names, they keep their sizes.
    EXPECT_EQ(baseval, 3);
    // nameval holds 20 characters: of the 23 written, the last three are cut off.
    EXPECT_EQ(nameval, "Евро Европейского со");
    closeList();
    // These globals outlive the test, so they are put back for the ones that follow.
    baseval = 1;
    nameval.clear();
}

TEST_F(DocumentListTest, RequestRegistersRunBesideTheList) {
    probe("Report:Browse:TR:Reestr");
    started() = {};
    addRequest(request(1, 80000, "1.00"));
    openList(true);
    EXPECT_EQ(list_->caption(), "Просмотр платежных требований");
    EXPECT_TRUE(list_->hidden("copy"));
    press("report");
    // Asserted and not just expected, because back() on the next line needs at least one entry.
    ASSERT_EQ(started().names, QStringList{"Report:Browse:TR:Reestr"});
    // Unlike the order registers, which run on the list's thread, these get a thread of their own.
    EXPECT_NE(started().threads.back(), thread_);
    closeList();
}

TEST_F(DocumentListTest, RequestListFiltersAndSearchesLikeTheOrders) {
    const int d = dayNumber(2024, 5, 10);
    // Requests 1 and 3 share the later date and request 2 has the earlier one, so the date tab
    // shows 2, 1, 3 and a search for d + 1 must select 1.
    addRequest(request(1, d + 1, "1.00", kVasilek));
    addRequest(request(2, d, "2.00", kRomashka));
    addRequest(request(3, d + 1, "3.00", kVasilek));
    openList(true);
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{1, 2, 3}));
    type("searchNumber", "2");
    EXPECT_EQ(selectedNumber(), 2u);
    selectRow("tabs", 2);
    type("orgFilter", "АО Василек");
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{1, 3}));
    selectRow("tabs", 3);
    EXPECT_EQ(shownNumbers(), (std::vector<quint32>{2, 1, 3}));
    type("searchDate", dateText(d + 1));
    EXPECT_EQ(selectedNumber(), 1u);
    closeList();
}

}  // namespace
}  // namespace vesk

// The organization tab of both document lists, on their own tabs without the
// window: one organization's documents are read without passing over the
// others', whichever way the list reads.
namespace vesk {
namespace {

using namespace test;

constexpr int kPage = 5;

// What the shared test needs to know about a document type. The prefix begins the field names of
// its table, as in "VES:NOM", and add is a plain function pointer, so its lambdas cannot capture
// anything.
struct Kind {
    const char* name;
    storage::TableBase* table;
    const char* prefix;
    void (*add)(quint32 number, quint32 organization);
};

const Kind kKinds[] = {
    {"orders", &VESK_PORUCH, "VES",
     [](quint32 n, quint32 org) { addOrder(order(n, 80000 + n, "1.00", org)); }},
    {"requests", &VESK_TREB, "TRB",
     [](quint32 n, quint32 org) { addRequest(request(n, 80000 + n, "1.00", org)); }},
};

// GoogleTest finds this function by the type of its argument, so it must stay in Kind's namespace.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

class DocumentTabsTest : public DocumentsTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(DocumentTabsTest, OrganizationTabReadsOnlyTheChosenOrganization) {
    // Divisibility by 10 is tested first, so document 70 is Romashka's although 7 divides it too.
    // That gives Romashka 10, 20 and so on to 200: twenty documents, four pages of five.
    const Kind& kind = GetParam();
    // Every tenth document is Romashka's, whose identifier lies between the
    // others'; some belong to no organization at all.
    for (quint32 n = 1; n <= 200; ++n)
        kind.add(n, n % 10 == 0 ? kRomashka : n % 7 == 0 ? 0 : n % 2 ? kOwnRouble : kVasilek);
    withTables({kind.table, &ORGANIZ, &VALUTA}, [&] {
        BindScope scope;
        quint32 id_ = 0;
        // The binding reads the local variable whenever the name is evaluated, so assigning id_
        // later is enough to change the filter. BindScope limits it to this block.
        bindVariable(QStringLiteral("id_"), [&] { return Value(qint64(id_)); });
        BrowseView view(*kind.table);
        view.addLookup(VALUTA, QStringLiteral("VAL:BY_ID"),
                       {kind.prefix + QStringLiteral(":ID_VAL")});
        view.addLookup(ORGANIZ, QStringLiteral("ORG:BY_ID"),
                       {kind.prefix + QStringLiteral(":ID_ORG")});
        BrowseList list(view);
        list.setColumns(QStringLiteral("50D(2)|FM~№~C(0)@n_10@"),
                        {kind.prefix + QStringLiteral(":NOM")});
        addDocumentTabs(list, *kind.table, QString::fromLatin1(kind.prefix), id_);
        // Set before the first refresh, so that five rows are filled.
        list.setPageSize(kPage);
        list.ListRefresh();
        ASSERT_EQ(list.rows(), kPage);

        // Page rows count from 1. The first field of a row's first record is the document number.
        auto numbers = [&] {
            std::vector<quint32> shown;
            for (int r = 1; r <= list.rows(); ++r)
                shown.push_back(quint32(list.page().row(r).records[0][0].toInt()));
            return shown;
        };
        // tens(10, 10) gives 10, 20, 30, 40, 50 and tens(50, -10) gives the same numbers
        // backwards. The sum is made in int so that a negative step is not turned into a huge
        // unsigned one.
        auto tens = [](quint32 from, int step) {
            std::vector<quint32> v;
            for (int i = 0; i < kPage; ++i) v.push_back(quint32(int(from) + i * step));
            return v;
        };

        // No organization chosen yet: nothing to show, nothing read.
        list.selectTab(2);
        // Reset after the tab is chosen, so that only the refresh below is counted.
        view.resetCounters();
        list.ListRefresh();
        EXPECT_EQ(list.rows(), 0);
        EXPECT_EQ(view.recordsRead(), 0);

        id_ = kRomashka;
        // The steps depend on their order, since each one starts from the page the previous one
        // left: "page up" returns from 60 to 10, and "reversed page up" goes from the page 50 to
        // 10 to the page 100 to 60.
        struct Step {
            const char* what;
            std::function<void()> act;
            std::vector<quint32> shown;
        } steps[] = {
            {"chosen", [&] { list.ListRefresh(); }, tens(10, 10)},
            {"page down", [&] { list.ScrollPage(ReadDirection::Down); }, tens(60, 10)},
            {"page up", [&] { list.ScrollPage(ReadDirection::Up); }, tens(10, 10)},
            {"bottom", [&] { list.ScrollEnd(ReadDirection::Down); }, tens(160, 10)},
            {"row down at the end", [&] { list.ScrollOne(ReadDirection::Down); }, tens(160, 10)},
            {"reversed", [&] { list.toggleDirection(); }, tens(200, -10)},
            {"reversed bottom", [&] { list.ScrollEnd(ReadDirection::Down); }, tens(50, -10)},
            {"reversed page up", [&] { list.ScrollPage(ReadDirection::Up); }, tens(100, -10)},
            {"reversed top", [&] { list.ScrollEnd(ReadDirection::Up); }, tens(200, -10)},
        };
        for (const Step& s : steps) {
            // Counted afresh for each step, with a limit of 14. Nine foreign documents lie between
            // two of Romashka's, so reading straight through from 10 to 50 would already take 41
            // records.
            view.resetCounters();
            s.act();
            EXPECT_EQ(numbers(), s.shown) << s.what;
            // A page of its own documents, the record that ends the range
            // and the one a locate probes: never the others' in between.
            EXPECT_LE(view.recordsRead(), 2 * kPage + 4) << s.what;
        }
    });
}

// The document lists in the frame's area, as the user sees them there.
class DocumentListInAreaTest : public DocumentListTest {
protected:
    void SetUp() override {
        // The area is set up before a test opens its list, so that the list's window is placed in
        // it.
        DocumentListTest::SetUp();
        area_.resize(1000, 700);
        area_.show();
        setMdiArea(&area_);
    }
    void TearDown() override {
        DocumentListTest::TearDown();
        // area_ is destroyed with the fixture, so the pointer to it must be withdrawn first.
        setMdiArea(nullptr);
    }
    // What the list shows at the place of `column` in row `row` as it
    // stands when the list is not scrolled sideways.
    QModelIndex shownAt(int x, int row) const {
        QTableView* t = table();
        const QPoint at =
            t->viewport()->mapTo(t, QPoint(x, t->rowViewportPosition(row) + t->rowHeight(row) / 2));
        // childAt returns the topmost child at the point: the table's own viewport, or the cells
        // that lie over it. The parent of that widget is the view whose index is wanted.
        QWidget* under = t->childAt(at);
        auto* view = under ? qobject_cast<QAbstractItemView*>(under->parentWidget()) : nullptr;
        // indexAt expects coordinates of the view's own viewport, hence the second mapping. With
        // no view at the point the index is invalid and its column is -1.
        return view ? view->indexAt(under->mapFrom(t, at)) : QModelIndex();
    }
    // The space a cell needs beside its text: the style's margin plus one pixel on both sides, and
    // one pixel more. A margin of 2 gives 2 * 3 + 1 = 7.
    int cellMargins() const {
        QTableView* t = table();
        return 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + 1;
    }

    QMdiArea area_;
};

TEST_F(DocumentListInAreaTest, TheRequestListOpensAsWideAsTheOrderList) {
    openList();
    // Copied as a value before the window closes, to be compared with the second list's size.
    const QSize orders = list_->frameWidget()->size();
    closeList();
    openList(true);
    EXPECT_EQ(list_->frameWidget()->size(), orders);
    closeList();
}

TEST_F(DocumentListInAreaTest, AccountsShowWholeAndTheFixedColumnsStayWhenScrolledSideways) {
    quint32 bank = 0;
    withTables({&ORGANIZ}, [&] {
        ORGANIZ.clear();
        // The same identifier goes into the record and into bank, which ties the orders added
        // below to this organization.
        ORGANIZ->ID_ORG = bank = 10;
        ORGANIZ->NAME = QStringLiteral("ПАО Счета");
        // Two accounts of twenty digits and a code of nine give the columns measured below
        // full-length values.
        ORGANIZ->R_C = QStringLiteral("40502810000000000001");
        ORGANIZ->K_C = QStringLiteral("30101810400000000225");
        ORGANIZ->BIK = QStringLiteral("044525225");
        ASSERT_EQ(ORGANIZ.add(), 0);
    });
    for (quint32 n = 1; n <= 3; ++n)
        addOrder(order(n, dayNumber(2026, 12, 20 + int(n)), "10.00", bank));
    openList();
    list_->setMaximized(true);
    // Lets the maximized window finish its layout before widths and positions are measured.
    runUntilIdle();
    QTableView* t = table();
    ASSERT_EQ(rowCount(), 3);

    for (int column : {6, 8, 9}) {  // "Расчетный счет", "Корр. счет", "БИК"
        SCOPED_TRACE(column);
        const QString value = cellText(0, column);
        ASSERT_FALSE(value.isEmpty());
        // A narrower column would cut the number off, so the width must cover the text in the
        // table's font plus the margins.
        EXPECT_GE(t->columnWidth(column),
                  t->fontMetrics().horizontalAdvance(value) + cellMargins());
    }

    // Both middles are measured before scrolling, because columnViewportPosition moves with the
    // scroll bar. They mark the places where the fixed columns must still be seen afterwards.
    const int numberAt = t->columnViewportPosition(0) + t->columnWidth(0) / 2;
    const int dateAt = t->columnViewportPosition(1) + t->columnWidth(1) / 2;
    QScrollBar* sideways = t->horizontalScrollBar();
    // If everything fitted, the checks below would pass without proving anything.
    ASSERT_GT(sideways->maximum(), 0) << "the columns fit: nothing to scroll";
    sideways->setValue(sideways->maximum());
    runUntilIdle();
    // An ordinary table would show one of the later columns at this place by now.
    EXPECT_EQ(shownAt(numberAt, 0).column(), 0);
    EXPECT_EQ(shownAt(numberAt, 0).data().toString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(shownAt(dateAt, 0).column(), 1);
    // What scrolled away passes under them: the last column is in sight.
    const int last = t->model()->columnCount() - 1;
    // The right edge of the last column meets the right edge of the viewport, so the table really
    // is scrolled to its end.
    EXPECT_EQ(t->columnViewportPosition(last) + t->columnWidth(last), t->viewport()->width());

    // Moving to another row leaves the columns where the user scrolled them.
    pressKey(QStringLiteral("list"), Qt::Key_Down);
    EXPECT_EQ(selectedNumber(), 2u);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    selectRow(QStringLiteral("list"), 3);
    EXPECT_EQ(selectedNumber(), 3u);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    EXPECT_EQ(shownAt(numberAt, 2).data().toString().trimmed(), QStringLiteral("3"));

    // A click on a fixed column chooses its row and puts the focus in the list.
    findControl(QStringLiteral("searchNumber"))->setFocus();
    // Row 3 is selected and the focus is in the search field at this point, so both must be
    // changed by the click.
    const QPoint at =
        t->viewport()->mapTo(t, QPoint(numberAt, t->rowViewportPosition(0) + t->rowHeight(0) / 2));
    // sendEvent delivers straight to the given widget without looking for the one under the mouse,
    // so the widget covering the point has to be found first.
    QWidget* fixedCells = t->childAt(at);
    ASSERT_NE(fixedCells, nullptr);
    const QPoint local = fixedCells->mapFrom(t, at);
    // A whole click is a press and a release. The last button argument is the set still held down,
    // which is why it is empty for the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, local, fixedCells->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(fixedCells, &e);
    }
    runUntilIdle();
    EXPECT_EQ(selectedNumber(), 1u);
    EXPECT_EQ(list_->focusedControl(), QStringLiteral("list"));
    EXPECT_EQ(sideways->value(), sideways->maximum());
    closeList();
}

// Names the two runs "orders" and "requests". GoogleTest accepts only letters, digits and
// underscores in such names and requires them to be unique, which limits what Kind::name may hold.
INSTANTIATE_TEST_SUITE_P(DocumentList, DocumentTabsTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk
