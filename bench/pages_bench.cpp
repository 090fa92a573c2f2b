// Speed of the page images every printed report goes through: drawing a full
// page for the preview, its page file on disk, and whole reports as PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench_pages.h"
#include "platform/pages/page_file.h"
#include "platform/pages/page_fixtures.h"
#include "platform/pages/page_output.h"
#include "platform/pages/page_render.h"
#include "platform/pages/text_measure.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;
using namespace vesk::pages;

const PageImage& fullPage() {
    static const PageImage page = vesk::test::fullTextPage();
    return page;
}

// A full A4 page of 400 text runs on the preview's 96 dpi image.
void BM_DrawFullPage96Dpi(benchmark::State& state) {
    QImage image(qRound(8268 * 0.096), qRound(11693 * 0.096), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        renderPage(fullPage(), painter, QRectF(0, 0, image.width(), image.height()));
    }
    state.counters["runs"] = double(fullPage().items.size());
}
BENCHMARK(BM_DrawFullPage96Dpi)->Unit(benchmark::kMillisecond)->MinTime(minTime());

// Each page of a print gets a file of its own.
void BM_WritePageFile(benchmark::State& state) {
    QTemporaryDir dir;
    int page = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            writePageFile(fullPage(), dir.filePath(QString::number(++page) + ".vpg")));
    state.counters["file_bytes"] = double(encodePage(fullPage()).size());
}
BENCHMARK(BM_WritePageFile)->Unit(benchmark::kMicrosecond)->MinTime(minTime());

// The bytes of that file alone: what a page costs before the disk.
void BM_EncodePage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(encodePage(fullPage()));
}
BENCHMARK(BM_EncodePage)->Unit(benchmark::kMicrosecond)->MinTime(minTime());

void BM_ReadPageFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.vpg");
    writePageFile(fullPage(), path);
    for (auto _ : state) benchmark::DoNotOptimize(readPageFile(path));
    state.counters["file_bytes"] = double(encodePage(fullPage()).size());
}
BENCHMARK(BM_ReadPageFile)->Unit(benchmark::kMicrosecond)->MinTime(minTime());

// A report of full pages written as one PDF file; "pages_per_s" is the goal.
void BM_PagesToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QVector<PageImage> pages(smoke() ? 2 : int(state.range(0)), fullPage());
    for (auto _ : state) benchmark::DoNotOptimize(writePdf(pages, dir.filePath("report.pdf")));
    state.counters["pages_per_s"] = benchmark::Counter(
        double(pages.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagesToPdf)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(minTime());

// The measuring the layout of every frame leans on.
void BM_TextWidth(benchmark::State& state) {
    const FontSpec fonts[] = {vesk::test::font("Arial Cyr"),
                              vesk::test::font("Times New Roman", 12)};
    const QString text = QStringLiteral("Платёжное поручение № 1234");
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(textWidth(fonts[++i & 1], text, 50.8));
}
BENCHMARK(BM_TextWidth)->MinTime(minTime());

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInWidgetApp(argc, argv);
}
