// Speed of the payment-order list and form on a large table: opening the
// list on each of its tabs, locating by number and by date, and reserving
// the next number of a new order.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <random>

#include "bench_pages.h"
#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "documents/document_browse.h"
#include "platform/expr/binding.h"
#include "platform/storage/transaction.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;

using namespace vesk;

quint32 orderCount() {
    return smoke() ? 2000 : 1000000;
}
// Each organization has many orders: more than a page on its tab.
quint32 organizationCount() {
    // About 100 orders each in a smoke run and 1000 in a full one, against a page of 20, so the
    // organization tab can fill its page although the orders are dealt out at random.
    return smoke() ? 20 : 1000;
}
constexpr int kDays = 1000;
// Orders fall on days 80000 to 80999. Both table sizes exceed kDays, so each of these days has
// orders and a search by date finds one.
const int kFirstDay = 80000;
constexpr int kPageRows = 20;

// Thirteen columns, matched by position with the field names in OrderList.
const char* const kDesignedFormat =
    "50D(2)|FM~№~C(0)@n_10@47R(2)|FM~Дата~C(0)@D6.@64D(16)|M~Сумма~C(0)@n-15.2@188L(2)|M~"
    "Организация~C(0)@s100@"
    "100L(2)|M~Адрес организации~C(0)@s100@86L(2)|M~ИНН~C(0)@s20@90L(2)|M~Расчетный счет~C(0)@s20@"
    "100L(2)|M~Банк~C(0)@s100@87L(2)|M~Корр. счет~C(0)@s20@87L(2)|M~БИК~C(0)@s20@79L(1)|M~Вид "
    "платежа~C@s20@"
    "53L(2)|M~Валюта~C(0)@s50@110L(2)|M~Примечание~C@s255@";

// Empty until prepare has run, which is also how prepare knows that its work is done.
std::unique_ptr<QTemporaryDir> folder;
quint32 filterId = 0;  // the organization the organization tab shows

// Upgrades a file only while its table is not in use; a table already in use just gets one more
// use.
void use(storage::TableBase& t, const QString& name) {
    if (TableUseCount(t) == 0) UpgradeFile(t, name, false);
    UseTable(t);
}

// One data folder for the whole run: the organizations, two currencies and
// the orders, spread over the organizations and over the days.
void prepare() {
    // Each benchmark calls this, and the library calls each benchmark several times; only the
    // first call builds the data.
    if (folder) return;
    folder = std::make_unique<QTemporaryDir>();
    setDefaultDataPaths();
    File_PATH = folder->path();
    ProgramIniPath = LayoutIniPath = folder->filePath(QStringLiteral("vesk.ini"));
    use(ORGANIZ, ORGANIZ_PATH);
    use(VALUTA, VALUTA_PATH);
    use(VESK_PORUCH, VESK_PATH);
    storage::beginTransaction(5, {&ORGANIZ, &VALUTA});
    for (quint32 i = 1; i <= organizationCount(); ++i) {
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = i;
        ORGANIZ->NAME = QStringLiteral("Организация %1").arg(i);
        // The ull suffix matters: 7700000000 does not fit into 32 bits.
        ORGANIZ->INN = QString::number(7700000000ull + i);
        ORGANIZ.add();
    }
    for (quint8 v : {1, 2}) {
        VALUTA.clear();
        VALUTA->ID_VAL = v;
        VALUTA->NAME_VAL = v == 1 ? QStringLiteral("Рубль") : QStringLiteral("Доллар США");
        VALUTA.add();
    }
    storage::commitTransaction();
    // A fixed seed gives the same amounts and organizations on each run, so timings can be
    // compared between runs. Both are drawn from this one sequence, so an extra draw in the loop
    // changes all the data after it.
    std::mt19937 random(7);
    const quint32 count = orderCount();
    for (quint32 first = 1; first <= count; first += 50000) {
        storage::beginTransaction(30, {&VESK_PORUCH});
        for (quint32 n = first; n < first + 50000 && n <= count; ++n) {
            VESK_PORUCH.clear();
            VESK_PORUCH->NOM = n;
            VESK_PORUCH->DATA = quint32(kFirstDay + int(n % kDays));
            VESK_PORUCH->DATE_POL = VESK_PORUCH->DATA;
            // Whole hundredths from 0.00 to 9999.99: a draw of 123456 becomes 1234.56.
            VESK_PORUCH->SUMMA1 = Decimal(qint64(random() % 1000000)) / Decimal(100);
            VESK_PORUCH->ID_ORG = random() % organizationCount() + 1;
            VESK_PORUCH->ID_VAL = 1;
            VESK_PORUCH->ID_SELF = 1;
            VESK_PORUCH->VID_VESKEG = QStringLiteral("ПОЧТОЙ");
            VESK_PORUCH->PRIM = QStringLiteral("Оплата по счету %1").arg(n);
            VESK_PORUCH.add();
        }
        storage::commitTransaction();
    }
    // An organization from the middle of the range: 10 in a smoke run, 500 in a full one.
    filterId = organizationCount() / 2;
    // The variable reads filterId anew whenever it is evaluated, so a benchmark that changes
    // filterId need not bind it again.
    bindVariable(QStringLiteral("id_"), [] { return Value(qint64(filterId)); });
}

// The order list as "browse:vesk" builds it, without its window.
struct OrderList {
    // Declared before the list, which is built on it and must be destroyed first.
    BrowseView view{VESK_PORUCH};
    BrowseList list{view};
    OrderList() {
        view.addLookup(VALUTA, QStringLiteral("VAL:BY_ID"), {QStringLiteral("VES:ID_VAL")});
        view.addLookup(ORGANIZ, QStringLiteral("ORG:BY_ID"), {QStringLiteral("VES:ID_ORG")});
        list.setColumns(
            QString::fromUtf8(kDesignedFormat),
            {"VES:NOM", "VES:DATA", "VES:SUMMA1", "ORG:NAME", "ORG:ADRESS", "ORG:INN", "ORG:R_C",
             "ORG:BANK", "ORG:K_C", "ORG:BIK", "VES:VID_VESKEG", "VAL:NAME_VAL", "VES:PRIM"});
        // The tabs come from the documents' own code, so the benchmarks select them by number.
        // filterId is handed over here and has to be set before an OrderList is built.
        addDocumentTabs(list, VESK_PORUCH, QStringLiteral("VES"), filterId);
        list.setPageSize(kPageRows);
    }
};

void BM_OpenOrderList(benchmark::State& state) {
    prepare();
    const int tab = int(state.range(0));
    for (auto _ : state) {
        // Built inside the loop: the timing covers setting up the columns and tabs as well as
        // reading the page.
        OrderList l;
        l.list.selectTab(tab);
        l.list.ListRefresh();
        // Guards against timing a tab that shows too few orders to stand for real use.
        if (l.list.rows() != kPageRows) state.SkipWithError("the page is not full");
        benchmark::DoNotOptimize(l.list.currentRow());
    }
}
BENCHMARK(BM_OpenOrderList)
    ->ArgName("tab")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->MinTime(minTime())
    ->Unit(benchmark::kMillisecond);

// The organization tab before an organization is chosen: an empty page.
void BM_OpenOrganizationTabUnchosen(benchmark::State& state) {
    prepare();
    const quint32 chosen = filterId;
    // Set after prepare, which fills filterId on its first call, and before the lists are built,
    // since their constructor passes it on.
    filterId = 0;
    for (auto _ : state) {
        OrderList l;
        l.list.selectTab(2);
        l.list.ListRefresh();
        if (l.list.rows() != 0) state.SkipWithError("orders shown without an organization");
        benchmark::DoNotOptimize(l.list.currentRow());
    }
    // prepare will not set it again, so without this the later benchmarks would run with no
    // organization chosen.
    filterId = chosen;
}
BENCHMARK(BM_OpenOrganizationTabUnchosen)->MinTime(minTime())->Unit(benchmark::kMillisecond);

void BM_LocateOrder(benchmark::State& state) {
    prepare();
    // The argument is the tab number: 3 searches by date, 1 by order number.
    const bool byDate = state.range(0) == 3;
    OrderList l;
    l.list.selectTab(byDate ? 3 : 1);
    l.list.ListRefresh();
    std::mt19937 random(11);
    for (auto _ : state) {
        // searchAccepted takes no argument; the value looked for is placed in the table's current
        // record, as if typed there. Both ranges hold only existing values, days 80000 to 80999 or
        // numbers 1 to orderCount(), so searches do not run past the data.
        if (byDate)
            VESK_PORUCH->DATA = quint32(kFirstDay + int(random() % kDays));
        else
            VESK_PORUCH->NOM = random() % orderCount() + 1;
        l.list.searchAccepted();
        benchmark::DoNotOptimize(l.list.currentRow());
    }
}
BENCHMARK(BM_LocateOrder)
    ->ArgName("tab")
    ->Arg(1)
    ->Arg(3)
    ->MinTime(minTime())
    ->Unit(benchmark::kMillisecond);

void BM_ReserveNextNumber(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        VESK_PORUCH.clear();
        // Set before the form is constructed, so that it starts out as the entry of a new order.
        RequestedAction.get() = Request::Insert;
        FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
        form.useTables({&VESK_PORUCH});
        if (!form.reserveNumber(
                {QStringLiteral("VES:BY_NOM"), QStringLiteral("VES:NOM"), 0xffffffffLL}))
            state.SkipWithError("no number reserved");
        // Removing the reserved order and closing the form are kept out of the timing. Without the
        // removal each iteration would leave one more order behind and the next would start from a
        // different table.
        state.PauseTiming();
        VESK_PORUCH.erase();  // the table keeps its size
        form.finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReserveNextNumber)->MinTime(minTime())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The data layer shows its wait cursor: it needs a widget application.
    return vesk::bench::runInWidgetApp(argc, argv, [] {
        // The tables are closed while the application still lives and before their folder goes.
        // The casts give the list one common pointer type.
        for (storage::TableBase* t : {static_cast<storage::TableBase*>(&VESK_PORUCH),
                                      static_cast<storage::TableBase*>(&VALUTA),
                                      static_cast<storage::TableBase*>(&ORGANIZ)})
            t->close();
        // Deletes the folder with its files, so it has to come after the tables are closed.
        folder.reset();
    });
}
