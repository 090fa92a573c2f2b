// The preview's speed: the first page shown once the pages exist (goal
// under 50 ms, for the page view alone and for the whole window) and moving to the next page at 100
// % (goal under 16 ms, one frame). Pages are register sheets: 40 rows of six columns with rules.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "bench_pages.h"
#include "platform/fiber/scheduler.h"
#include "platform/pages/page_file.h"
#include "platform/ui/window.h"
#include "reports/preview/preview.h"
#include "reports/preview/preview_pages.h"
#include "reports/preview/preview_rules.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;
using namespace vesk;

int pageCount() {
    return smoke() ? 20 : 200;
}

struct Sheets {
    QTemporaryDir dir;
    QStringList files;
    Sheets() {
        for (int n = 1; n <= pageCount(); ++n) {
            const QString path = QDir(dir.path()).filePath(QStringLiteral("p%1.vpg").arg(n));
            pages::writePageFile(bench::registerSheet(n, bench::SheetCells::Repeated), path);
            files.append(path);
        }
    }
};

Sheets& sheets() {
    static Sheets s;
    return s;
}

// What the screen gets: the view painted once into a window-sized image.
void paintOnce(PreviewPagesView& view, QImage& screen) {
    view.viewport()->render(&screen);
}

// A fresh view on the run's pages, page 1 painted: what the user waits for
// when the preview opens.
void BM_FirstPageShown(benchmark::State& st) {
    Sheets& s = sheets();
    const Zoom zoom = st.range(0) ? Zoom::Percent100 : Zoom::WholePages;
    QImage screen(1000, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        PreviewState state(int(s.files.size()));
        state.setZoom(zoom);
        PreviewPagesView view;
        view.resize(1000, 760);
        view.setPages(&s.files, &state);
        paintOnce(view, screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    st.SetLabel(st.range(0) ? "100%" : "whole page");
}
BENCHMARK(BM_FirstPageShown)->Arg(0)->Arg(1)->MinTime(minTime())->Unit(benchmark::kMillisecond);

// Page Down at 100 %: the next page read from its file and painted.
void BM_NextPageAt100(benchmark::State& st) {
    Sheets& s = sheets();
    PreviewState state(int(s.files.size()));
    state.setZoom(Zoom::Percent100);
    PreviewPagesView view;
    view.resize(1000, 760);
    view.setPages(&s.files, &state);
    QImage screen(1000, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        if (!state.canGoOn())
            state.first();
        else
            state.next();
        view.refresh();
        paintOnce(view, screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_NextPageAt100)->MinTime(minTime())->Unit(benchmark::kMillisecond);

// The whole window: the preview opened on a program thread (menus, tool
// bar, status bar, page view) until its first page is painted, and closed.
void BM_PreviewWindowOpened(benchmark::State& st) {
    Sheets& s = sheets();
    QPrinter printer;
    QImage screen(1000, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QStringList queue = s.files;
        const int thread = start(
            [&queue, &printer] { PreviewReport(queue, 1, 0, 1, 1, 0, 1, 0, QString(), printer); },
            25000);
        Window* preview = nullptr;
        for (Window* w : Window::openWindows(thread)) preview = w;
        if (!preview) {
            st.SkipWithError("the preview did not open");
            break;
        }
        preview->widget()->resize(1000, 760);
        auto* view = preview->control<PreviewPagesView>(QStringLiteral("pages"));
        view->viewport()->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
        st.PauseTiming();
        preview->post(Event::CloseRequest);
        while (threadAlive(thread)) {
            QCoreApplication::processEvents();
            runReadyThreads();
        }
        st.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewWindowOpened)->MinTime(minTime())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInWidgetApp(argc, argv);
}
