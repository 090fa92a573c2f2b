/*
 * Gives the list and form tests a fresh set of program tables, records to fill them and a ready
 * payment-order list. BrowseData comes first: it closes what an earlier test left open and points
 * the program at its own folder. The add functions then store records through three file-local
 * writer tables, which open on first use and stay open until closeProgramTables(). OrderList is
 * built on top of that data and reads its filter value and form action from its own members at the
 * moment they are needed.
 */
#include "browse_support.h"

#include <gtest/gtest.h>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/expr/binding.h"
#include "support/program_state.h"

namespace vesk::test {

namespace {

// Each writer has its own record buffer, so adding a record leaves the buffers of VESK_PORUCH,
// VALUTA and ORGANIZ as the test set them.
storage::Table<VeskRecord> orderWriter{veskDeclaration()};
storage::Table<ValutaRecord> currencyWriter{valutaDeclaration()};
storage::Table<OrganizRecord> organizationWriter{organizDeclaration()};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, and
// the calling test runs on.
template <class T>
void writeWith(T& table, const std::function<void()>& fill) {
    if (!table.isOpen()) {
        if (table.open() == storage::FileNotFound) {
            ASSERT_EQ(table.create(), 0);
        }
        // Covers both paths: a first open() that failed for another reason than a missing file,
        // and a create() that left the table closed.
        if (!table.isOpen()) {
            ASSERT_EQ(table.open(), 0) << table.label().toStdString();
        }
    }
    // Clearing first keeps values of the previous record out of the fields that `fill` does not
    // set.
    table.clear();
    fill();
    ASSERT_EQ(table.add(), 0);
}

}  // namespace

void closeProgramTables() {
    resetProgramState();
    orderWriter.close();
    currencyWriter.close();
    organizationWriter.close();
}

BrowseData::BrowseData() {
    // The writers must be closed before the folder changes: writeWith() opens only a closed table,
    // so an open one would go on writing to the previous test's files.
    closeProgramTables();
    resetProgramState(folder_.path());
    LayoutIniPath = layoutFile();
}

BrowseData::~BrowseData() {
    // Runs before folder_ is destroyed, so the files are closed while their folder object still
    // exists.
    closeProgramTables();
    LayoutIniPath.clear();
}

QString BrowseData::layoutFile() const {
    return folder_.file(QStringLiteral("layout.ini"));
}

void addOrder(quint32 nom, quint32 date, quint32 organization, quint8 currency) {
    writeWith(orderWriter, [&] {
        orderWriter->NOM = nom;
        orderWriter->DATA = date;
        orderWriter->ID_ORG = organization;
        orderWriter->ID_VAL = currency;
        // The sum follows from the number, so records can be told apart: order 7 gets 7.50.
        orderWriter->SUMMA1 = Decimal::parse(QString::number(nom) + QStringLiteral(".50")).value();
    });
}

void addOrders(int count) {
    // Order 3, for example, gets date 80003, so the order by number and the order by date agree.
    for (int i = 1; i <= count; ++i) addOrder(quint32(i), quint32(80000 + i));
}

void addCurrency(quint8 id, const QString& name) {
    writeWith(currencyWriter, [&] {
        currencyWriter->ID_VAL = id;
        currencyWriter->NAME_VAL = name;
    });
}

void addOrganization(quint32 id, const QString& name) {
    writeWith(organizationWriter, [&] {
        organizationWriter->ID_ORG = id;
        organizationWriter->NAME = name;
    });
}

const QString kOrderFormat = QStringLiteral(
    "50D(2)|FM~№~C(0)@n_10@47R(2)|FM~Дата~C(0)@D6.@64D(16)|M~Сумма~C(0)@n-15.2@188L(2)|M~"
    "Организация~C(0)@s100@"
    "100L(2)|M~Адрес организации~C(0)@s100@86L(2)|M~ИНН~C(0)@s20@90L(2)|M~Расчетный счет~C(0)@s20@"
    "100L(2)|M~Банк~C(0)@s100@87L(2)|M~Корр. счет~C(0)@s20@87L(2)|M~БИК~C(0)@s20@"
    "79L(1)|M~Вид платежа~C@s20@53L(2)|M~Валюта~C(0)@s50@110L(2)|M~Примечание~C@s255@");

const QStringList kOrderFields = {
    QStringLiteral("VES:NOM"),  QStringLiteral("VES:DATA"),       QStringLiteral("VES:SUMMA1"),
    QStringLiteral("ORG:NAME"), QStringLiteral("ORG:ADRESS"),     QStringLiteral("ORG:INN"),
    QStringLiteral("ORG:R_C"),  QStringLiteral("ORG:BANK"),       QStringLiteral("ORG:K_C"),
    QStringLiteral("ORG:BIK"),  QStringLiteral("VES:VID_VESKEG"), QStringLiteral("VAL:NAME_VAL"),
    QStringLiteral("VES:PRIM")};

// The list refers to the view, which is declared before it and so is built first and destroyed
// last.
OrderList::OrderList(int pageSize, bool keyRange) : view(VESK_PORUCH), list(view) {
    UseTable(VESK_PORUCH);
    UseTable(VALUTA);
    UseTable(ORGANIZ);
    pushBindScope();
    // The lambda reads `organization` on each call, so a test can change the filter after
    // construction. It holds `this`, as do the lambdas below, so the object must stay at its
    // address.
    bindVariable(QStringLiteral("id_"), [this] { return Value(organization); });
    bindRecord(VESK_PORUCH.boundFields());
    view.addLookup(VALUTA, QStringLiteral("VAL:BY_ID"), {QStringLiteral("VES:ID_VAL")});
    view.addLookup(ORGANIZ, QStringLiteral("ORG:BY_ID"), {QStringLiteral("VES:ID_ORG")});
    list.setColumns(kOrderFormat, kOrderFields);
    list.addTab({.key = QStringLiteral("VES:BY_NOM"),
                 .searchEntry = QStringLiteral("searchNumber"),
                 .locatorField = QStringLiteral("VES:NOM"),
                 .searchPicture = QStringLiteral("@n13")});
    list.addTab({.key = QStringLiteral("VES:BY_ORGAN"),
                 .filter = QStringLiteral("VES:ID_ORG = id_"),
                 .filterValue = [this] { return Value(organization); },
                 .presetFilter = [](const Value& v) { VESK_PORUCH->ID_ORG = quint32(v.toInt()); },
                 .keyRange = keyRange});
    list.addTab({.key = QStringLiteral("VES:BY_DATE"),
                 .searchEntry = QStringLiteral("searchDate"),
                 .locatorField = QStringLiteral("VES:DATA"),
                 .searchPicture = QStringLiteral("@D6.")});
    list.setLayoutSection(QStringLiteral("browse:vesk"));
    list.setPageSize(pageSize);
    list.setForm([this] {
        ++formCalls;
        // The request is saved before it is cleared. `form` therefore runs with RequestedAction at
        // None and has to look at lastRequest; it also has to set ActionOutcome itself.
        lastRequest = RequestedAction.get();
        RequestedAction.get() = Request::None;
        if (form)
            form();
        else
            ActionOutcome.get() = Outcome::Cancelled;
    });
}

OrderList::~OrderList() {
    // Undoes the constructor in reverse order. The view and the list still exist here, as members
    // are destroyed after this body.
    popBindScope();
    ReleaseTable(ORGANIZ);
    ReleaseTable(VALUTA);
    ReleaseTable(VESK_PORUCH);
}

QList<qint64> numbersOf(const BrowseList& list) {
    QList<qint64> numbers;
    // Rows count from 1, and the number is read from the first field of a row's first record. An
    // empty page gives an empty list.
    for (int r = 1; r <= list.rows(); ++r) numbers << list.page().row(r).records[0][0].toInt();
    return numbers;
}

qint64 selectedNumber(const BrowseList& list) {
    // A current row below 1 means no selection, and page().row() is not called for it.
    if (list.currentRow() < 1) return 0;
    return list.page().row(list.currentRow()).records[0][0].toInt();
}

}  // namespace vesk::test
