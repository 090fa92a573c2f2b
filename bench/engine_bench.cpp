// Speed of the print engine: a register of payment orders (about 40 rows a
// page, one group break, three totals) printed to page files, in pages a
// second; and the memory the engine keeps, which must not grow with the
// number of pages (pages go to files, not RAM).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <vector>

#include "bench_reports.h"
#include "platform/expr/binding.h"
#include "reports/engine/built_in.h"
#include "reports/engine/data_source.h"
#include "reports/engine/engine.h"
#include "reports/model/local_text.h"

namespace {

using namespace vesk;
using vesk::bench::minTime;
using vesk::bench::smoke;

// The amount is text like the other fields, so both the picture and the sums over VES:SUMMA start
// from a string such as 103.03.
struct Order {
    QString payer;
    QString number;
    QString name;
    QString amount;
};

// A print run over orders generated on the fly.
class Register : public ReportDataSource {
public:
    // The limit on processed records equals the number of orders generated. ReportInit here is
    // paired with ReportKill in the destructor.
    explicit Register(int count) : count_(count) {
        ReportInit();
        REPORTTYPE = QStringLiteral("F:VE:Reestr");
        REPORTNAME = QStringLiteral("Реестр платежных поручений");
        MAXPROCESSEDRECORDS = std::uint32_t(count);
    }
    ~Register() override { ReportKill(); }

    // The lambdas read live_ each time they are evaluated, so replacing live_ changes what all
    // four names yield without binding again. They capture this, so the object must outlive the
    // bindings.
    void bind() {
        bindVariable(QStringLiteral("VES:PAYER"), [this] { return Value(live_.payer); });
        bindVariable(QStringLiteral("VES:NOM"), [this] { return Value(live_.number); });
        bindVariable(QStringLiteral("ORG:NAME"), [this] { return Value(live_.name); });
        bindVariable(QStringLiteral("VES:SUMMA"), [this] { return Value(live_.amount); });
    }

    void Preview() override {}
    int Message(int, const QString&) override { return 0; }
    // Past the last order only the error code changes and live_ keeps the last record. With 200
    // orders, indexes 0 to 99 have the first payer and 100 to 199 the second, which gives the
    // single break. Index 5003 gets number 6003 and amount 103.03.
    void NextRecord() override {
        if (next_ >= count_) {
            FETCHERRORCODE = kEndOfData;
            return;
        }
        const int i = next_++;
        // One group break half way.
        live_ = {i < count_ / 2 ? QStringLiteral("ООО Ромашка") : QStringLiteral("ЗАО Василек"),
                 QString::number(1000 + i),
                 QStringLiteral("Получатель платежа по договору № %1").arg(i % 97),
                 QStringLiteral("%1.%2").arg(100 + i % 5000).arg(i % 100, 2, 10, QLatin1Char('0'))};
        FETCHERRORCODE = kRecordRead;
    }
    // The shift must come first: with the two lines swapped, previous_ and current_ would both
    // hold the new record.
    void TakeRecord() override {
        previous_ = current_;
        current_ = live_;
    }
    // Only live_ is bound, so stepping back to the previous record means copying it there. Either
    // call overwrites a record that was fetched but not yet taken.
    void UseCurrent() override { live_ = current_; }
    void UsePrevious() override { live_ = previous_; }

protected:
    // Rewinding the index makes a reopened view deliver the same orders again from the first.
    void OpenTheView() override { next_ = 0; }
    void CloseTheView() override {}

private:
    int count_;
    int next_ = 0;
    Order live_, current_, previous_;
};

// The height comes from the band, so the band must have its own height first: a band of 13 gives a
// frame of 11, with one unit free above and below.
ReportFrame& frame(ReportFormatter& f, ReportBand& band, int x, int width, const QString& contents,
                   int align = 1, const QString& picture = {}) {
    ReportFrame& fr = f.AddFrame(band);
    fr.XPOSITION = x;
    fr.YPOSITION = 1;
    fr.WIDTH = width;
    fr.HEIGHT = band.RECTANGLE->HEIGHT - 2;
    fr.CONTENTS = contents;
    fr.PICTURE = picture;
    fr.ALIGNMENTH = std::uint8_t(align);
    fr.FONT = {QStringLiteral("Arial"), 8, 0, 400};
    fr.TOPBORDER = fr.LEFTBORDER = fr.RIGHTBORDER = 0;
    fr.BOTTOMBORDER = 1;
    return fr;
}

// The break, header and footer of the group share level 1; the other bands of this template use 0.
ReportBand& band(ReportFormatter& f, BandType type, int level, int height) {
    ReportBand& b = f.AddBand(type);
    b.BREAKLEVEL = std::uint8_t(level);
    b.RECTANGLE->WIDTH = 350;
    b.RECTANGLE->HEIGHT = height;
    return b;
}

// Frames name the totals in their expressions before the totals are added at the end, so the names
// in both places must match. The detail columns end at 295 + 55 = 350, the band's width.
void buildTemplate(Register& f) {
    ReportBand& header = band(f, BandType::PageHeader, 0, 20);
    frame(f, header, 0, 250, QStringLiteral("Реестр платежных поручений"));
    frame(f, header, 250, 100, QStringLiteral("='Лист ' & Page_Counter & ' из ' & Total_Of_Pages"),
          3);
    // This band has no height and gets no frames; it only carries the expression whose change
    // splits the groups.
    ReportBand& group = band(f, BandType::GroupBreak, 1, 0);
    group.BANDEXPRESSION = QStringLiteral("VES:PAYER");
    ReportBand& groupHeader = band(f, BandType::GroupHeader, 1, 13);
    frame(f, groupHeader, 0, 350, QStringLiteral("='Плательщик: ' & VES:PAYER"));
    ReportBand& detail = band(f, BandType::Detail, 0, 13);
    frame(f, detail, 0, 40, QStringLiteral("=VES:NOM"), 3);
    frame(f, detail, 45, 195, QStringLiteral("=ORG:NAME"));
    frame(f, detail, 240, 55, QStringLiteral("=VES:SUMMA"), 3, QStringLiteral("@n-15.2"));
    frame(f, detail, 295, 55, QStringLiteral("=Running"), 3, QStringLiteral("@n-15.2"));
    ReportBand& groupFooter = band(f, BandType::GroupFooter, 1, 13);
    frame(f, groupFooter, 0, 240, QStringLiteral("Итого по плательщику"));
    frame(f, groupFooter, 240, 55, QStringLiteral("=GroupSum"), 3, QStringLiteral("@n-15.2"));
    ReportBand& footer = band(f, BandType::ReportFooter, 0, 13);
    frame(f, footer, 0, 240, QStringLiteral("Всего"));
    frame(f, footer, 240, 55, QStringLiteral("=Running"), 3, QStringLiteral("@n-15.2"));
    ReportBand& pageFooter = band(f, BandType::PageFooter, 0, 20);
    frame(f, pageFooter, 0, 240, QStringLiteral("Итого по листу"));
    frame(f, pageFooter, 240, 55, QStringLiteral("=PageSum"), 3, QStringLiteral("@n-15.2"));

    const struct {
        const char* name;
        int resetOn;
    } totals[] = {{"Running", 0}, {"GroupSum", 1}, {"PageSum", -1}};
    for (const auto& t : totals) {
        // Ownership moves into the formatter below, so each pass makes a new object.
        auto total = std::make_unique<ReportTotal>();
        total->FIELDNAME = QString::fromLatin1(t.name);
        total->FIELDTOTOTAL = QStringLiteral("VES:SUMMA");
        total->TOTALTYPE = std::uint8_t(TotalType::Sum);
        total->EVALUATEON = 2;  // after each record
        total->RESETON = t.resetOn;
        f.AddUserVariable(std::move(total));
    }
}

struct PrintResult {
    int pages = 0;
    qint64 residentGrowthKb = 0;
};

// The second field of statm counts resident memory pages; the factor 4 turns pages of 4 KiB into
// kilobytes, so 25000 become 100000. If the file can't be opened the result is 0.
qint64 residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : 0;
}

// The run is declared before the scope and the engine, so it is destroyed after both, which still
// refer to it. Names are bound before the engine prepares.
PrintResult printRegister(int records) {
    Register run(records);
    buildTemplate(run);
    BindScope scope;
    run.bind();
    BindBuiltInVariables(run);
    run.BindVariables();
    PrintEngine engine(run, PageScale{});
    engine.Prepare();
    engine.Start();
    // Measured after Prepare and Start, so that what they allocate is not counted as growth per
    // page.
    const qint64 before = residentKb();
    while (engine.state() == PrintEngine::State::Running) engine.Step(25);
    const qint64 after = residentKb();
    // The page header shows the total number of pages, which is settled only when the loop has
    // ended.
    engine.WritePageCount();
    return {int(run.PRINTPREVIEWQUEUE.size()), after - before};
}

void BM_RegisterToPageFiles(benchmark::State& state) {
    const int records = int(state.range(0));
    int pages = 0;
    qint64 growth = 0;
    for (auto _ : state) {
        const PrintResult r = printRegister(records);
        pages += r.pages;
        // Keeps the largest growth of all iterations; starting from 0, it ignores runs in which
        // memory shrank.
        growth = std::max(growth, r.residentGrowthKb);
    }
    // The pages of all iterations are summed for the rate, then divided by the iterations for the
    // count of one run. Without UseRealTime the rate is per second of processor time.
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["rss_growth_kB"] = double(growth);
}
// The two sizes let the memory growth be compared between a shorter and a longer register. They
// are chosen during static initialization, so the smoke variable must be set before the program
// starts.
BENCHMARK(BM_RegisterToPageFiles)
    ->Arg(smoke() ? 200 : 10000)
    ->Arg(smoke() ? 400 : 40000)
    ->MinTime(minTime())
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInReportsApp(argc, argv);
}
