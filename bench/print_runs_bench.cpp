// Speed of the print runs over real data files with the shipped templates:
// one payment order from its list to its page image, at two sizes of the
// order table (it takes the same time at both: the run reads and counts
// only that order), and the register of payment orders over a period that
// covers them all, in pages a second, with the memory the print takes at
// three sizes (the register keeps the orders it lists in a temporary file of
// its view, so that stays the same whatever their number).
//
// The runs are the program's own (the frame of every print run, the order
// run's joins and sum texts); only their last step differs: the pages are
// made by the engine as the print procedure makes them, without its progress
// window, and stay as page files instead of going to a printer.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

#include "bench_pages.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/expr/binding.h"
#include "platform/ini/ini.h"
#include "platform/pages/page_file.h"
#include "platform/storage/transaction.h"
#include "printing/print_registers.h"
#include "printing/print_vesk.h"
#include "printing/register_run.h"
#include "printing/rus_many.h"
#include "printing/shipped_templates.h"
#include "reports/engine/built_in.h"
#include "reports/engine/engine.h"
#include "reports/engine/print_report.h"
#include "reports/model/local_text.h"

namespace {

using namespace vesk;
using vesk::bench::minTime;
using vesk::bench::smoke;

constexpr quint32 kOwn = 1;
constexpr quint32 kCounterparties = 500;
constexpr int kFirstDay = 80000;
constexpr int kDays = 1000;

// ---- Memory ------------------------------------------------------------------

qint64 residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : 0;
}

qint64 heapInUseBytes() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The memory one print takes: resident growth from before the run to after
// its last page, and the largest growth of the heap in use while it ran.
struct MemoryWatch {
    qint64 residentAtStart = residentKb();
    qint64 heapAtStart = heapInUseBytes();
    qint64 heapPeak = heapAtStart;
    void sample() { heapPeak = std::max(heapPeak, heapInUseBytes()); }
    qint64 residentGrowthKb() const { return residentKb() - residentAtStart; }
    qint64 heapPeakGrowthKb() const { return (heapPeak - heapAtStart) / 1024; }
};

// ---- The data files ----------------------------------------------------------

// One data folder with `orders` payment orders, the organizations they name,
// the rouble, the settings rows and the shipped templates, as a user's folder
// holds them after a while.
struct DataFiles {
    QTemporaryDir dir;
    QString templates;
    quint32 orders = 0;
};

std::map<quint32, std::unique_ptr<DataFiles>> folders;

void use(storage::TableBase& t, const QString& name) {
    if (TableUseCount(t) == 0) UpgradeFile(t, name, false);
    UseTable(t);
}

void release(storage::TableBase& t) {
    ReleaseTable(t);
}

void fill(quint32 orders) {
    use(ORGANIZ, ORGANIZ_PATH);
    use(VALUTA, VALUTA_PATH);
    use(VESK_PORUCH, VESK_PATH);
    use(KONFIG, KONFIG_PATH);
    storage::beginTransaction(5, {&ORGANIZ, &VALUTA, &KONFIG});
    for (quint32 id = 1; id <= kCounterparties + 1; ++id) {
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = id;
        ORGANIZ->NAME = id == kOwn ? QStringLiteral("ООО «Свои рубли»")
                                   : QStringLiteral("ООО «Ромашка и партнеры» № %1").arg(id);
        ORGANIZ->ADRESS = QStringLiteral("г. Москва, ул. Садовая, д. %1").arg(id % 90 + 1);
        ORGANIZ->INN = QString::number(7700000000ull + id);
        ORGANIZ->R_C = QStringLiteral("4070281000000000%1").arg(id, 4, 10, QLatin1Char('0'));
        ORGANIZ->BANK = QStringLiteral("АКБ «Надежный» (ПАО), г. Москва");
        ORGANIZ->K_C = QStringLiteral("30101810400000000225");
        ORGANIZ->BIK = QStringLiteral("044525%1").arg(id % 1000, 3, 10, QLatin1Char('0'));
        ORGANIZ->SELF = id == kOwn ? 1 : 0;
        ORGANIZ.add();
    }
    VALUTA.clear();
    VALUTA->ID_VAL = 1;
    VALUTA->NAME_VAL = QStringLiteral("Российский рубль");
    VALUTA->CEL = {QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей")};
    VALUTA->SOT = {QStringLiteral("копейка"), QStringLiteral("копейки"), QStringLiteral("копеек")};
    VALUTA.add();
    KONFIG.clear();
    KONFIG->NOM = 3;
    KONFIG->NAME = QStringLiteral("-=0");
    KONFIG.add();
    storage::commitTransaction();

    std::mt19937 random(7);
    for (quint32 first = 1; first <= orders; first += 50000) {
        storage::beginTransaction(30, {&VESK_PORUCH});
        for (quint32 n = first; n < first + 50000 && n <= orders; ++n) {
            VESK_PORUCH.clear();
            VESK_PORUCH->NOM = n;
            VESK_PORUCH->DATA = quint32(kFirstDay + int(n * kDays / (orders + 1)));
            VESK_PORUCH->DATE_POL = VESK_PORUCH->DATA;
            VESK_PORUCH->SUMMA1 = Decimal(qint64(random() % 100000000)) / Decimal(100);
            VESK_PORUCH->ID_ORG = kOwn + 1 + random() % kCounterparties;
            VESK_PORUCH->ID_SELF = kOwn;
            VESK_PORUCH->ID_VAL = 1;
            VESK_PORUCH->VID_VESKEG = QStringLiteral("ЭЛЕКТРОННО");
            VESK_PORUCH->OCHER_VESK = QStringLiteral("5");
            VESK_PORUCH->PRIM = QStringLiteral(
                                    "Оплата по счету № %1 за поставленный товар, "
                                    "в том числе НДС 20 %% — %2 руб.")
                                    .arg(n)
                                    .arg(n % 977);
            VESK_PORUCH.add();
        }
        storage::commitTransaction();
    }
    for (storage::TableBase* t :
         {static_cast<storage::TableBase*>(&KONFIG), static_cast<storage::TableBase*>(&VESK_PORUCH),
          static_cast<storage::TableBase*>(&VALUTA), static_cast<storage::TableBase*>(&ORGANIZ)})
        release(*t);
}

// Makes `orders` the data the program works on (the folder is filled the first time).
const DataFiles& dataFiles(quint32 orders) {
    auto& slot = folders[orders];
    const bool fresh = !slot;
    if (fresh) slot = std::make_unique<DataFiles>();
    DataFiles& d = *slot;
    setDefaultDataPaths();
    File_PATH = d.dir.path();
    ProgramIniPath = LayoutIniPath = d.dir.filePath(QStringLiteral("vesk.ini"));
    if (fresh) {
        d.orders = orders;
        d.templates = d.dir.filePath(QStringLiteral("Template"));
        WriteShippedTemplates(d.templates);
        fill(orders);
        // The main order form as the settings window leaves it: printed at once.
        putIni(u"DEFVESK", u"ReportFileName", u"vesk.rpt", ProgramIniPath);
        putIni(u"DEFVESK", u"ReportSearchPath", d.templates, ProgramIniPath);
        putIni(u"DEFVESK", u"QUERY", u"1", ProgramIniPath);
    }
    return d;
}

// ---- The pages, as the print procedure makes them ---------------------------------

struct Made {
    int pages = 0;
    quint32 records = 0;
    QString firstPage;  // the page file, while the engine lives
    bool finished = false;
};

// What PrintReport does between the run's set-up and the preview or the
// printer, without the progress window: `onPage` sees the first page file
// before the engine deletes it; `watch` is sampled between portions.
void makePages(ReportDataSource& f, Made& made, MemoryWatch* watch,
               const std::function<void(const QString&)>& onPage) {
    BindScope scope;
    BindBuiltInVariables(f);
    f.BindVariables();
    PrintEngine engine(f, PageScale{});
    engine.Prepare();
    engine.Start();
    for (int step = 0; engine.state() == PrintEngine::State::Running; ++step) {
        engine.Step(kRecordsPerStep);
        if (watch && step % 8 == 0) watch->sample();
    }
    made.finished = engine.state() == PrintEngine::State::Finished;
    if (made.finished) {
        engine.WritePageCount();
        made.pages = int(f.PRINTPREVIEWQUEUE.size());
        made.records = f.RECORDCOUNTER;
        if (onPage && made.pages > 0) onPage(f.PRINTPREVIEWQUEUE.front());
    }
    engine.DiscardPages();
    f.CloseView();
}

// ---- The order run -------------------------------------------------------------

// "Print:Vesk" as the program runs it, up to its pages.
class OrderRun : public VeskRun {
public:
    Made made;
    std::function<void(const QString&)> onPage;

protected:
    void PrintDocument() override { makePages(*this, made, nullptr, onPage); }
    void PrintPreviewed() override {}
};

// What the order list does when print is pressed with the main form set:
// the form's file and folder from the settings, the order's number, the run.
Made printOrderFromList(quint32 number, const std::function<void(const QString&)>& onPage) {
    ChosenReportFile = getIni(u"DEFVESK", u"ReportFileName", u"", ProgramIniPath);
    ChosenReportPath = getIni(u"DEFVESK", u"ReportSearchPath", u"", ProgramIniPath);
    ReportDesignMode = 0;
    CurrentRec = number;
    OrderRun run;
    run.onPage = onPage;
    run.Run();
    CurrentRec = 0;
    return run.made;
}

void BM_OrderFromListToPage(benchmark::State& state) {
    const quint32 orders = quint32(state.range(0));
    dataFiles(orders);
    std::mt19937 random(11);
    for (auto _ : state) {
        const quint32 number = 1 + random() % orders;
        const Made made = printOrderFromList(number, [&](const QString& page) {
            // The page image as the preview would read it.
            const auto image = pages::readPageFile(page);
            benchmark::DoNotOptimize(image);
            if (!image || image->items.isEmpty()) state.SkipWithError("the page does not read");
        });
        if (made.pages != 1 || made.records != 1) {
            state.SkipWithError("the order did not print on one page");
            break;
        }
    }
}
BENCHMARK(BM_OrderFromListToPage)
    ->ArgName("orders")
    ->Arg(smoke() ? 100 : 1000)
    ->Arg(smoke() ? 1000 : 100000)
    ->MinTime(minTime())
    ->Unit(benchmark::kMillisecond);

// ---- The order register ----------------------------------------------------------

// "Print:VE:Reestr" as the program runs it, up to its pages, over the
// period the shared values hold (as the period dialog leaves them).
class OrderRegisterRun : public VeReestrRun {
public:
    Made made;
    MemoryWatch* watch = nullptr;

protected:
    bool MayPrint() override { return true; }
    void PrintLoaded() override { makePages(*this, made, watch, {}); }
    // The heap while the view reads its orders, and once it has sorted them.
    void Join() override {
        VeReestrRun::Join();
        if (watch && ++joined_ % 1024 == 0) watch->sample();
    }
    void OpenTheView() override {
        VeReestrRun::OpenTheView();
        if (watch) watch->sample();
    }

private:
    quint32 joined_ = 0;
    void PrintPreviewed() override {}
};

void BM_OrderRegister(benchmark::State& state) {
    const quint32 orders = quint32(state.range(0));
    const DataFiles& data = dataFiles(orders);
    RegisterPeriod period;  // every order, in roubles, of every organization
    period.BEGINDATE = kFirstDay;
    period.ENDDATE = kFirstDay + kDays;
    period.baseval = 1;
    period.DATA_REESTR = quint32(kFirstDay + kDays);
    period.NOM_REESTR = QStringLiteral("Р-1");
    SetSharedPeriod(period, true);
    int pages = 0;
    qint64 residentGrowth = 0, heapGrowth = 0;
    for (auto _ : state) {
        ChosenReportPath = data.templates;
        ChosenReportFile = QStringLiteral("ve_reestr.rpt");
        MemoryWatch watch;
        OrderRegisterRun run;
        run.watch = &watch;
        run.Run();
        if (!run.made.finished || run.made.records != orders) {
            state.SkipWithError("the register did not list every order");
            break;
        }
        pages += run.made.pages;
        residentGrowth = std::max(residentGrowth, watch.residentGrowthKb());
        heapGrowth = std::max(heapGrowth, watch.heapPeakGrowthKb());
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] =
        double(pages) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["rss_growth_kB"] = double(residentGrowth);
    state.counters["heap_peak_kB"] = double(heapGrowth);
}
BENCHMARK(BM_OrderRegister)
    ->ArgName("orders")
    ->Arg(smoke() ? 200 : 10000)
    ->Arg(smoke() ? 400 : 100000)
    ->Arg(smoke() ? 600 : 250000)
    ->MinTime(minTime())
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ReportLanguage = QStringLiteral("Russian");
    // The data layer shows its wait cursor: it needs a widget application.
    return vesk::bench::runInWidgetApp(argc, argv, [] { folders.clear(); });
}
