// The partner import's speed: 100,000 partners of a dBase file into an
// empty organization table through the real window, pressed "Начать" until
// "Импорт завершен." (goal under 3 s), the progress bar drawn as it moves.
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "bench_pages.h"
#include "data/globals.h"
#include "data/tables.h"
#include "directories/import_partner.h"
#include "platform/fiber/scheduler.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"
#include "support/partner_columns.h"

namespace {

using vesk::bench::smoke;
using namespace vesk;

int partnerCount() {
    return smoke() ? 500 : 100000;
}

// dir is declared before path and lives as long as the object, so the file stays on disk while a
// PartnerFile exists.
struct PartnerFile {
    QTemporaryDir dir;
    QString path;
    PartnerFile() {
        path = QDir(dir.path()).filePath(QStringLiteral("partner.dbf"));
        // The code page mark in the header has to agree with the toCp866 texts written below.
        DBFHandle h = DBFCreateEx(path.toLocal8Bit().constData(), "LDID/38");
        // The writes below address columns by index, so they depend on the order of
        // kPartnerColumns. Columns 1, 5 and 7 are left unwritten.
        for (const auto& c : test::kPartnerColumns) DBFAddField(h, c.name, c.type, c.width, 0);
        // Writing to the record just past the last one appends it, so i has to rise by one without
        // gaps.
        for (int i = 0; i < partnerCount(); ++i) {
            DBFWriteStringAttribute(h, i, 0, QByteArray::number(i).constData());
            // Eight fixed digits and twelve counted ones make a 20-digit account unique to the
            // partner: i = 7 gives 40702810100000000007.
            DBFWriteStringAttribute(h, i, 2,
                                    QByteArrayLiteral("40702810") +
                                        QByteArray::number(100000000000LL + i) +
                                        QByteArrayLiteral(" 30101810400000000225"));
            DBFWriteStringAttribute(
                h, i, 3, toCp866(QStringLiteral("ООО «Партнер номер %1»").arg(i)).constData());
            DBFWriteStringAttribute(h, i, 4, "044525225");
            DBFWriteStringAttribute(h, i, 6,
                                    toCp866(QStringLiteral("ПАО Сбербанк, г. Москва")).constData());
            DBFWriteStringAttribute(h, i, 8, QByteArray::number(7700000000LL + i).constData());
            DBFWriteStringAttribute(
                h, i, 9,
                toCp866(QStringLiteral("г. Москва, ул. Ленина, д. %1").arg(i % 200)).constData());
            DBFWriteDoubleAttribute(h, i, 10, i);
        }
        // Closing flushes the last record and the record count in the header; the import needs
        // both.
        DBFClose(h);
    }
};

// Both calls are needed: one delivers Qt events, the other lets the program threads that are ready
// run on.
void runUntilEnded(int thread) {
    while (threadAlive(thread)) {
        QCoreApplication::processEvents();
        runReadyThreads();
    }
}

void BM_ImportPartnersThroughTheWindow(benchmark::State& st) {
    static PartnerFile file;
    qint64 barMoves = 0;
    for (auto _ : st) {
        // A new data folder for each run keeps the organization table empty. The default paths are
        // set first because the lines after them override some.
        st.PauseTiming();
        QTemporaryDir data;
        setDefaultDataPaths();
        File_PATH = data.path();
        ProgramIniPath = LayoutIniPath = QDir(data.path()).filePath(QStringLiteral("vesk.ini"));
        // The window is looked up straight after start, so it must already be open by then; an
        // empty list gives null and ends the benchmark with an error.
        const int thread = start(ImportPartner, 25000);
        Window* w = Window::openWindows(thread).value(0);
        if (!w) {
            st.SkipWithError("the window did not open");
            break;
        }
        auto* bar = w->control<QProgressBar>(QStringLiteral("progress"));
        auto* log = w->control<QTreeWidget>(QStringLiteral("log"));
        // The counter is captured by reference and outlives the bar, as each window's thread is
        // run to its end within the iteration.
        QObject::connect(bar, &QProgressBar::valueChanged, [&] { ++barMoves; });
        w->setText(QStringLiteral("file"), file.path);
        st.ResumeTiming();

        w->post(Event::Accepted, QStringLiteral("start"));
        // The first row in the log ends the timed part; whether the import succeeded is checked
        // afterwards from the last row.
        while (log->topLevelItemCount() == 0) {
            QCoreApplication::processEvents();
            runReadyThreads();
        }

        st.PauseTiming();
        if (log->topLevelItem(log->topLevelItemCount() - 1)->text(0) != kImportDone)
            st.SkipWithError("the import did not finish");
        // The thread must end before data goes out of scope, since its folder holds the files the
        // import works on.
        w->post(Event::CloseRequest);
        runUntilEnded(thread);
        st.ResumeTiming();
    }
    st.counters["partners"] = partnerCount();
    // Divides the sum over all runs by their number: 300 moves in 3 runs show as 100.
    st.counters["bar_moves_per_run"] =
        benchmark::Counter(double(barMoves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ImportPartnersThroughTheWindow)
    ->Iterations(smoke() ? 1 : 3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInWidgetApp(argc, argv);
}
