// The page-loaded list over a large table: how long the first page takes,
// how many records a row and a page of scrolling read, and how much memory
// the list holds (it must not grow with the table).
//
// Each timing is set against plain SQLite doing the same work on the same
// files (the same rows read in key order, each with its organization and
// currency looked up, the shown columns taken as texts and numbers): the
// counter "x_plain" is the list's time over the plain one, "plain_us" the
// plain time. "x_plain_cpu" is the same ratio of the processor time the
// two sides took: on a machine loaded with other work it wanders far less
// than the ratio of the times on the clock.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <time.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench_pages.h"
#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/storage/paths.h"
#include "platform/storage/transaction.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;

using namespace vesk;
using namespace Qt::StringLiterals;

// Order numbers run from 1 to this count, so the scrolling benchmarks compare the bottom row's
// number with it to see that they have reached the end of the table.
qint64 bigTable() {
    return smoke() ? 2000 : 1000000;
}
qint64 smallTable() {
    return smoke() ? 200 : 10000;
}
// Used for the list and for the plain reader alike, so both sides of "x_plain" read the same
// number of rows. It must stay below the smallest table, 200 records in a smoke run, or
// BM_FirstPage finds its page not full.
constexpr int kPageRows = 20;

// Thirteen columns, in the same order as the thirteen field names OrderList passes to setColumns;
// a column added here needs its field there at the same place.
const char* const kFormat =
    "50D(2)|FM~№~C(0)@n_10@47R(2)|FM~Дата~C(0)@D6.@64D(16)|M~Сумма~C(0)@n-15.2@188L(2)|M~"
    "Организация~C(0)@s100@"
    "100L(2)|M~Адрес организации~C(0)@s100@86L(2)|M~ИНН~C(0)@s20@90L(2)|M~Расчетный счет~C(0)@s20@"
    "100L(2)|M~Банк~C(0)@s100@87L(2)|M~Корр. счет~C(0)@s20@87L(2)|M~БИК~C(0)@s20@79L(1)|M~Вид "
    "платежа~C@s20@"
    "53L(2)|M~Валюта~C(0)@s50@110L(2)|M~Примечание~C@s255@";

// Keyed by record count. A folder stays until the program ends, so returning to a size already
// built opens the old files instead of filling them again.
std::map<qint64, std::unique_ptr<QTemporaryDir>> folders;
// Record count of the data folder now in use; 0 before the first prepare.
qint64 current = 0;

// Gives back each use of the three tables until none is left, however many were taken. Does
// nothing when no table is in use, as on the first call from prepare.
void release() {
    for (storage::TableBase* t :
         std::initializer_list<storage::TableBase*>{&VESK_PORUCH, &VALUTA, &ORGANIZ})
        while (TableUseCount(*t) > 0) ReleaseTable(*t);
}

// Needs the paths prepare sets beforehand. Each file is brought up to date before its table is
// taken into use.
void use() {
    UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
    UseTable(ORGANIZ);
    UpgradeFile(VALUTA, VALUTA_PATH, false);
    UseTable(VALUTA);
    UpgradeFile(VESK_PORUCH, VESK_PATH, false);
    UseTable(VESK_PORUCH);
}

// A data folder with `records` orders over 100 organizations.
void prepare(qint64 records) {
    // The library calls a benchmark function several times while it looks for an iteration count,
    // so a repeated call for the same size has to cost nothing.
    if (current == records) return;
    // The tables are let go before the paths move to another folder; otherwise they would still be
    // in use on the files of the previous size.
    release();
    setDefaultDataPaths();
    // A reference into the map: a size not seen before gets an empty pointer here, which marks the
    // folder as fresh, and the assignment below stores the new folder in the map itself.
    auto& folder = folders[records];
    const bool fresh = !folder;
    if (fresh) folder = std::make_unique<QTemporaryDir>();
    File_PATH = folder->path();
    LayoutIniPath = folder->filePath(QStringLiteral("layout.ini"));
    use();
    current = records;
    if (!fresh) return;
    storage::beginTransaction(5, {&ORGANIZ, &VALUTA});
    // Only the name and the bank are filled in; the other organization columns of the list stay
    // blank for both the list and the plain reader.
    for (quint32 i = 1; i <= 100; ++i) {
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = i;
        ORGANIZ->NAME = QStringLiteral("Организация %1").arg(i);
        ORGANIZ->BANK = QStringLiteral("Банк %1").arg(i);
        ORGANIZ.add();
    }
    VALUTA.clear();
    VALUTA->ID_VAL = 1;
    VALUTA->NAME_VAL = QStringLiteral("Рубль");
    VALUTA.add();
    storage::commitTransaction();
    // Orders are committed in batches of 50000, so a million take 20 transactions, starting at 1,
    // 50001 and so on up to 950001. With 2000 records the inner condition ends the single batch
    // early.
    for (qint64 first = 1; first <= records; first += 50000) {
        storage::beginTransaction(30, {&VESK_PORUCH});
        for (qint64 n = first; n < first + 50000 && n <= records; ++n) {
            VESK_PORUCH.clear();
            VESK_PORUCH->NOM = quint32(n);
            VESK_PORUCH->DATA = quint32(80000 + n % 1000);
            VESK_PORUCH->SUMMA1 = Decimal(n) / Decimal(100);
            // Neighbouring orders get different organizations: order 99 gets 100, order 100 gets
            // 1, order 101 gets 2. A page of 20 rows therefore never looks up the same
            // organization twice.
            VESK_PORUCH->ID_ORG = quint32(n % 100 + 1);
            VESK_PORUCH->ID_VAL = 1;
            VESK_PORUCH->PRIM = QStringLiteral("Оплата по счету %1").arg(n);
            VESK_PORUCH.add();
        }
        storage::commitTransaction();
    }
}

// --- The same work on plain SQLite -----------------------------------------------

// One connection to the order file with the other two attached, its
// statements prepared once.
class PlainOrders {
public:
    // Construct only after prepare, since the file names come from the tables in use. The attached
    // names "org" and "val" must exist before the statements that mention them are prepared.
    PlainOrders() {
        const QByteArray orders = storage::hostPath(VESK_PORUCH.fileName()).toUtf8();
        sqlite3_open_v2(orders.constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        attach(ORGANIZ, "org");
        attach(VALUTA, "val");
        const char* columns =
            "SELECT \"NOM\", \"DATA\", \"SUMMA1\", \"VID_VESKEG\", \"PRIM\", \"ID_ORG\", "
            "\"ID_VAL\" FROM main.records";
        // The keys leave out blank values: the same condition lets a query use them.
        first_ = prepare(QByteArray(columns) + " WHERE \"NOM\" <> 0 ORDER BY \"NOM\" LIMIT ?1");
        // Continues from a known number instead of skipping rows with an offset, so a page deep in
        // the table costs no more than an early one. The parameters shift: ?1 is the row limit in
        // first_ but the starting number here, where the limit is ?2.
        after_ = prepare(QByteArray(columns) +
                         " WHERE \"NOM\" <> 0 AND \"NOM\" > ?1 ORDER BY \"NOM\" LIMIT ?2");
        org_ = prepare(
            "SELECT \"NAME\", \"ADRESS\", \"INN\", \"R_C\", \"BANK\", \"K_C\", \"BIK\" FROM "
            "org.records WHERE \"ID_ORG\" <> 0 AND \"ID_ORG\" = ?1");
        val_ = prepare(
            "SELECT \"NAME_VAL\" FROM val.records WHERE \"ID_VAL\" <> 0 AND \"ID_VAL\" = ?1");
    }
    // The statements go before the connection: sqlite3_close_v2 keeps a connection alive while
    // statements on it are unfinished.
    ~PlainOrders() {
        for (sqlite3_stmt* s : {first_, after_, org_, val_}) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    // `rows` rows from the start, or after the number `after`, in one read
    // transaction; returns the last number read.
    qint64 page(int rows, qint64 after) {
        // One transaction around the rows and their lookups keeps the read locks for the whole
        // page; without it they would be taken and dropped again between statements.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        // Numbers start at 1, so 0 can stand for the start of the table. page(20, 0) reads orders
        // 1 to 20 and returns 20; page(20, 20) then returns 40.
        sqlite3_stmt* s = after > 0 ? after_ : first_;
        if (after > 0) {
            sqlite3_bind_int64(s, 1, after);
            sqlite3_bind_int(s, 2, rows);
        } else {
            sqlite3_bind_int(s, 1, rows);
        }
        // Stays 0 when no row is found.
        qint64 last = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            last = sqlite3_column_int64(s, 0);
            qint64 number = last + sqlite3_column_int64(s, 1);
            // Holds one row at a time: three texts of the order, seven of the organization and one
            // of the currency. With the number and the date these make up the thirteen columns of
            // the list.
            texts_.clear();
            for (int c = 2; c <= 4; ++c) texts_ << text(s, c);
            number += lookup(org_, sqlite3_column_int64(s, 5));
            number += lookup(val_, sqlite3_column_int64(s, 6));
            // The sum has no meaning; it only keeps the compiler from dropping the reads that feed
            // it.
            benchmark::DoNotOptimize(number);
        }
        // A statement must be reset before it can be bound again for the next page; resetting it
        // ahead of COMMIT also ends its read first.
        sqlite3_reset(s);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return last;
    }

private:
    void attach(const storage::TableBase& t, const char* schema) {
        const QByteArray sql =
            "ATTACH DATABASE '" + storage::hostPath(t.fileName()).toUtf8() + "' AS " + schema;
        sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* prepare(const QByteArray& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr);
        return s;
    }
    static QString text(sqlite3_stmt* s, int c) {
        // SQLite's buffer is valid only until the statement is stepped or reset, so the characters
        // are copied. The length comes in bytes, two per QChar: 10 bytes are five characters. A
        // NULL column gives an empty string.
        return QString(static_cast<const QChar*>(sqlite3_column_text16(s, c)),
                       sqlite3_column_bytes16(s, c) / 2);
    }
    // Appends the columns of the matching record to texts_ and returns how many there were: seven
    // for an organization, one for a currency, 0 when the id has no record.
    qint64 lookup(sqlite3_stmt* s, qint64 id) {
        sqlite3_bind_int64(s, 1, id);
        qint64 found = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c, ++found) texts_ << text(s, c);
        // Only one step is taken, so the statement has not run to its end; left like that it would
        // refuse the next id and keep its read open.
        sqlite3_reset(s);
        return found;
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt *first_ = nullptr, *after_ = nullptr, *org_ = nullptr, *val_ = nullptr;
    // Shared by page and lookup: page empties it for each row and lookup adds to it.
    QStringList texts_;
};

using Clock = std::chrono::steady_clock;

// Keeps fractions: 1500 ns become 1.5.
double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The processor time of the running thread, in microseconds.
double cpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Both times of one side: on the clock and of the processor, summed over
// the runs that are timed.
struct Times {
    double wall = 0, cpu = 0;
    Clock::time_point wallStart;
    double cpuStart = 0;
    void start() {
        wallStart = Clock::now();
        cpuStart = cpuMicroseconds();
    }
    void stop() {
        cpu += cpuMicroseconds() - cpuStart;
        wall += microseconds(Clock::now() - wallStart);
    }
};

// The plain times of `work` in microseconds, run as often as the list's
// benchmark ran (at least a few hundred times).
template <class F>
Times plainMicroseconds(qint64 iterations, F&& work) {
    const qint64 runs = std::max<qint64>(iterations, 200);
    work();  // the pages into the cache, as the list's first run had them
    Times t;
    t.start();
    for (qint64 i = 0; i < runs; ++i) work();
    t.stop();
    t.wall /= double(runs);
    t.cpu /= double(runs);
    return t;
}

// `own`: the list's times summed over the state's iterations.
void setRatio(benchmark::State& state, const Times& own, const Times& plain) {
    const double n = double(std::max<qint64>(state.iterations(), 1));
    state.counters["plain_us"] = plain.wall;
    state.counters["x_plain"] = plain.wall > 0 ? own.wall / n / plain.wall : 0;
    state.counters["x_plain_cpu"] = plain.cpu > 0 ? own.cpu / n / plain.cpu : 0;
}

struct OrderList {
    BrowseView view{VESK_PORUCH};
    BrowseList list{view};
    OrderList() {
        view.addLookup(VALUTA, QStringLiteral("VAL:BY_ID"), {QStringLiteral("VES:ID_VAL")});
        view.addLookup(ORGANIZ, QStringLiteral("ORG:BY_ID"), {QStringLiteral("VES:ID_ORG")});
        // A window's format is a constant of the program, made once; its
        // fields are literals.
        static const QString format = QString::fromUtf8(kFormat);
        list.setColumns(
            format, {u"VES:NOM"_s, u"VES:DATA"_s, u"VES:SUMMA1"_s, u"ORG:NAME"_s, u"ORG:ADRESS"_s,
                     u"ORG:INN"_s, u"ORG:R_C"_s, u"ORG:BANK"_s, u"ORG:K_C"_s, u"ORG:BIK"_s,
                     u"VES:VID_VESKEG"_s, u"VAL:NAME_VAL"_s, u"VES:PRIM"_s});
        ListTab byNumber;
        byNumber.key = QStringLiteral("VES:BY_NOM");
        list.addTab(byNumber);
        list.setPageSize(kPageRows);
    }
};

// What the list itself holds: the object and its page.
qint64 listBytes(const OrderList& l) {
    // Counts capacities rather than lengths, since spare room is held memory too, at two bytes per
    // character. Rows are numbered from 1.
    qint64 bytes = sizeof(OrderList);
    for (int r = 1; r <= l.list.rows(); ++r) {
        const PageRow& row = l.list.page().row(r);
        bytes += sizeof(PageRow) + row.position.capacity() * 2;
        for (const QString& t : row.texts) bytes += sizeof(QString) + t.capacity() * 2;
        for (const auto& values : row.records) {
            bytes += qint64(values.capacity() * sizeof(Value));
            for (const Value& v : values)
                if (v.isString()) bytes += v.toString().capacity() * 2;
        }
    }
    return bytes;
}

// Bytes malloc has handed out in the whole process, the database engine's included, so only the
// difference of two readings says anything about the list.
qint64 heapInUse() {
    return qint64(mallinfo2().uordblks);
}

// Turns the benchmark's argument into a record count: 0 is the small table, anything else the big
// one.
qint64 sizeOf(const benchmark::State& state) {
    return state.range(0) == 0 ? smallTable() : bigTable();
}

void BM_FirstPage(benchmark::State& state) {
    prepare(sizeOf(state));
    qint64 reads = 0;
    Times own;
    own.start();
    for (auto _ : state) {
        OrderList l;
        l.list.ListRefresh();
        if (l.list.rows() != kPageRows) state.SkipWithError("the page is not full");
        reads += l.view.recordsRead();
    }
    own.stop();
    PlainOrders plain;
    setRatio(state, own, plainMicroseconds(state.iterations(), [&] { plain.page(kPageRows, 0); }));
    state.counters["records"] = double(sizeOf(state));
    state.counters["records_read"] =
        benchmark::Counter(double(reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstPage)->Arg(0)->Arg(1)->MinTime(minTime())->Unit(benchmark::kMillisecond);

void BM_ScrollOneRow(benchmark::State& state) {
    prepare(bigTable());
    OrderList l;
    l.list.ListRefresh();
    l.list.selectRow(kPageRows);
    l.view.resetCounters();
    qint64 scrolls = 0;
    Times own;
    own.start();
    for (auto _ : state) {
        l.list.ScrollOne(ReadDirection::Down);
        ++scrolls;
        if (l.list.page().bottom().records[0][0].toInt() >= bigTable()) {
            state.PauseTiming();
            own.stop();
            l.list.ScrollEnd(ReadDirection::Up);
            l.list.selectRow(kPageRows);
            l.view.resetCounters();
            scrolls = 0;
            own.start();
            state.ResumeTiming();
        }
    }
    own.stop();
    state.counters["records_per_row"] =
        scrolls ? double(l.view.recordsRead()) / double(scrolls) : 0;
    PlainOrders plain;
    qint64 at = kPageRows;
    setRatio(state, own, plainMicroseconds(state.iterations(), [&] {
                 at = plain.page(1, at);
                 if (at >= bigTable()) at = kPageRows;
             }));
}
BENCHMARK(BM_ScrollOneRow)->MinTime(minTime())->Unit(benchmark::kMicrosecond);

void BM_ScrollOnePage(benchmark::State& state) {
    prepare(bigTable());
    OrderList l;
    l.list.ListRefresh();
    l.view.resetCounters();
    qint64 pages = 0;
    Times own;
    own.start();
    for (auto _ : state) {
        l.list.ScrollPage(ReadDirection::Down);
        ++pages;
        if (l.list.page().bottom().records[0][0].toInt() + kPageRows > bigTable()) {
            state.PauseTiming();
            own.stop();
            l.list.ScrollEnd(ReadDirection::Up);
            l.view.resetCounters();
            pages = 0;
            own.start();
            state.ResumeTiming();
        }
    }
    own.stop();
    state.counters["records_per_page"] = pages ? double(l.view.recordsRead()) / double(pages) : 0;
    PlainOrders plain;
    qint64 at = kPageRows;
    setRatio(state, own, plainMicroseconds(state.iterations(), [&] {
                 at = plain.page(kPageRows, at);
                 if (at + kPageRows > bigTable()) at = kPageRows;
             }));
}
BENCHMARK(BM_ScrollOnePage)->MinTime(minTime())->Unit(benchmark::kMicrosecond);

// The list's memory after its first page and after scrolling far: the same
// for a small and a large table. Scrolling the same pages a second time
// (the database engine's page cache then holds them already) must leave the
// heap as it was: the list keeps nothing of the rows it scrolled past.
void BM_ListMemory(benchmark::State& state) {
    prepare(sizeOf(state));
    // 200 pages from the first end at order 4020, inside even the small table of 10000, so both
    // sizes scroll equally far and their figures can be compared.
    const int pages = smoke() ? 3 : 200;
    qint64 bytes = 0, growth = 0;
    for (auto _ : state) {
        OrderList l;
        l.list.ListRefresh();
        auto scroll = [&] {
            for (int i = 0; i < pages && l.list.page().bottom().records[0][0].toInt() + kPageRows <
                                             sizeOf(state);
                 ++i)
                l.list.ScrollPage(ReadDirection::Down);
        };
        scroll();
        // Back to the top, so that the second pass covers the same pages as the first.
        l.list.ScrollEnd(ReadDirection::Up);
        const qint64 before = heapInUse();
        scroll();
        // Signed, since the heap can also shrink between the two readings.
        growth = heapInUse() - before;
        bytes = listBytes(l);
    }
    state.counters["records"] = double(sizeOf(state));
    state.counters["list_bytes"] = double(bytes);
    state.counters["heap_growth_bytes"] = double(growth);
}
// One iteration is enough, as the counters matter here and not the time.
BENCHMARK(BM_ListMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Lets go of the tables while the application still exists; the folders themselves are removed
    // later, when the static map is destroyed.
    return vesk::bench::runInWidgetApp(argc, argv, [] { release(); });
}
