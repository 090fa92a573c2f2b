// The template list over a folder of 1,000 templates: listed (every file's
// properties read), sorted by a column and shown in its tree view, as the
// report manager does when it opens. Goal: under 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include "bench_support.h"
#include "platform/ui/dialogs.h"
#include "printing/report_tree.h"
#include "printing/report_tree_model.h"
#include "reports/file/template_file.h"
#include "reports/model/report_formatter.h"

namespace {

using namespace vesk;

// "Save as" answered with one path, so the program's own writer makes the templates.
class SavePath : public Answerer {
public:
    QString path;
    // Accepts whatever is asked and returns the current path, so the caller sets that member
    // before each save.
    Answer answer(const Question&) override {
        Answer a;
        a.accepted = true;
        a.path = path;
        return a;
    }
};

// Each row pairs the value written to REPORTTYPE with the caption given to addKind. The loops in
// folder() count to 5 and take i % 5, so a row added or removed here means changing those numbers
// too.
const char* const kKinds[][2] = {{"F:Vesk", "Платежные поручения"},
                                 {"F:Treb", "Платежные требования"},
                                 {"F:VE:Reestr", "Реестр платежных поручений"},
                                 {"F:TR:Reestr", "Реестр платежных требований"},
                                 {"F:Print:Org", "Реестр предприятий"}};

int templateCount() {
    return bench::smoke() ? 25 : 1000;
}

// Fills the folder on the first call and returns the same one afterwards, so both benchmarks list
// the same files. They call it before their timed loops, which keeps the making of templates out
// of the results.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        SavePath answers;
        setAnswerer(&answers);
        for (int k = 0; k < 5; ++k) {
            ReportFormatter f;
            f.ReportInit();
            f.REPORTTYPE = QString::fromUtf8(kKinds[k][0]);
            f.REPORTNAME = QStringLiteral("Бланк %1").arg(k);
            answers.path = dir.filePath(QStringLiteral("kind%1.rpt").arg(k));
            SaveReportAs(f);
        }
        // The answerer is a local of this block, so the pointer to it is withdrawn before it goes
        // out of scope.
        setAnswerer(nullptr);
        // The kinds are dealt out in turn: i = 7 copies kind2.rpt to t0007.rpt, and 1000 files
        // give 200 of each kind.
        for (int i = 0; i < templateCount(); ++i)
            QFile::copy(dir.filePath(QStringLiteral("kind%1.rpt").arg(i % 5)),
                        dir.filePath(QStringLiteral("t%1.rpt").arg(i, 4, 10, QChar(u'0'))));
        // The five originals go, leaving just the numbered copies to be listed.
        for (int k = 0; k < 5; ++k)
            QFile::remove(dir.filePath(QStringLiteral("kind%1.rpt").arg(k)));
    }
    return dir;
}

void BM_ListSortAndShow(benchmark::State& state) {
    const QString path = folder().path();
    QTreeView view;
    view.resize(800, 600);
    view.show();
    size_t entries = 0;
    for (auto _ : state) {
        ReportTree tree;
        tree.NewKinds();
        for (const auto& k : kKinds)
            tree.addKind(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]), 1);
        tree.FINDPATH = path;
        tree.ROOTLEVELNAME = QStringLiteral("Бланки отчетов");
        ReportTreeModel model(tree);
        model.attach(&view);
        tree.Fill();
        tree.HeaderClick(ReportTree::ReportColumn);
        // repaint() paints at once, inside the timed iteration; update() would only queue an
        // event, and no event loop runs here.
        view.viewport()->repaint();
        entries = tree.REPORTTREEQUEUE.size();
        // The view outlives the model, which is destroyed at the end of each iteration, so it is
        // detached first.
        view.setModel(nullptr);
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_ListSortAndShow)->MinTime(bench::minTime())->Unit(benchmark::kMillisecond);

// The listing alone: every template's properties read.
void BM_ListOnly(benchmark::State& state) {
    const QString path = folder().path();
    for (auto _ : state) {
        ReportTree tree;
        tree.NewKinds();
        for (const auto& k : kKinds)
            tree.addKind(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]), 1);
        tree.FINDPATH = path;
        tree.Fill();
        benchmark::DoNotOptimize(tree.REPORTTREEQUEUE.size());
    }
}
BENCHMARK(BM_ListOnly)->MinTime(bench::minTime())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
