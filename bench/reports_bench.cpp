// Speed of the report model: loading and saving a template of 500 frames
// over 40 bands, laying out a full A4 page of 400 text frames into a page
// image, and drawing that page at 96 dpi.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench_reports.h"
#include "platform/pages/page_file.h"
#include "platform/pages/page_render.h"
#include "platform/storage/open_mode.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"

namespace {

using namespace vesk;
using vesk::bench::minTime;

// 40 bands of 12 or 13 frames each: 500 frames.
void fillTemplate(ReportFormatter& f) {
    // The texts, expressions and pictures vary little from frame to frame, so what is measured
    // depends mainly on the number of bands and frames.
    f.REPORTTYPE = QStringLiteral("F:Vesk");
    f.REPORTNAME = QStringLiteral("Реестр платежных поручений");
    for (int b = 0; b < 40; ++b) {
        ReportBand& band = f.AddBand(b == 0 ? BandType::PageHeader : BandType::Detail);
        band.RECTANGLE->WIDTH = 380;
        band.RECTANGLE->HEIGHT = 40;
        band.BANDEXPRESSION = QStringLiteral("VES:SUMMA > %1").arg(b);
        // Bands 0 to 19 take 13 frames and bands 20 to 39 take 12: 260 + 240 = 500.
        // BM_LoadTemplate checks for that number, so the two change together.
        for (int i = 0; i < (b < 20 ? 13 : 12); ++i) {
            ReportFrame& fr = f.AddFrame(band);
            // Six frames to a line, 60 apart and 58 wide. The thirteenth, i = 12, starts a third
            // line at y = 24 and ends at 35, inside the band's height of 40.
            fr.XPOSITION = (i % 6) * 60;
            fr.YPOSITION = (i / 6) * 12;
            fr.WIDTH = 58;
            fr.HEIGHT = 11;
            fr.CONTENTS = QStringLiteral("Получатель платежа %1").arg(i);
            fr.PICTURE = QStringLiteral("@s40");
        }
    }
}

// The directory is removed with the object, so a benchmark declares its folder before the
// formatter whose files lie in it.
struct Folder {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.path() + u'/' + name; }
};

// The filled template with its files created in `folder`, left open.
void createTemplate(ReportFormatter& f, const Folder& folder) {
    f.ReportInit();
    fillTemplate(f);
    f.FILENAME = folder.file(QStringLiteral("bench.rpt"));
    CreateReportFiles(f);
}

void BM_SaveTemplate(benchmark::State& state) {
    Folder folder;
    ReportFormatter f;
    createTemplate(f, folder);
    // Creating and closing the files stay outside the timed loop; each pass saves the same
    // unchanged template through the open files.
    for (auto _ : state)
        if (!SaveReport(f)) state.SkipWithError("save failed");
    CloseReportFiles(f);
}
BENCHMARK(BM_SaveTemplate)->MinTime(minTime())->Unit(benchmark::kMillisecond);

void BM_LoadTemplate(benchmark::State& state) {
    Folder folder;
    {
        // The writing formatter lives in a block of its own: its files are closed and it is gone
        // before the loop opens them through another one.
        ReportFormatter f;
        createTemplate(f, folder);
        SaveReport(f);
        CloseReportFiles(f);
    }
    ReportFormatter g;
    g.ReportInit();
    g.FILENAME = folder.file(QStringLiteral("bench.rpt"));
    for (auto _ : state) {
        // Opening and closing are part of the measured time here, unlike in BM_SaveTemplate.
        if (!OpenReportFiles(g, storage::SharedReadOnly) || !LoadReport(g))
            state.SkipWithError("load failed");
        CloseReportFiles(g);
        // The same formatter is loaded again and again, so the count also shows whether a load
        // replaces the frames: adding them would give 1000 on the second pass.
        if (g.OBJECTS.size() != 500) state.SkipWithError("frames lost");
    }
}
BENCHMARK(BM_LoadTemplate)->MinTime(minTime())->Unit(benchmark::kMillisecond);

// An A4 page of 20 bands with 20 frames each, every frame a line of text.
void fillPage(ReportFormatter& f) {
    for (int b = 0; b < 20; ++b) {
        ReportBand& band = f.AddBand(BandType::Detail);
        band.RECTANGLE->HEIGHT = 28;
        for (int i = 0; i < 20; ++i) {
            ReportFrame& fr = f.AddFrame(band);
            // Four across and five down: frame 19 stands at x = 285, y = 20 and ends at 379 and
            // 25, within the band's height of 28.
            fr.XPOSITION = (i % 4) * 95;
            fr.YPOSITION = (i / 4) * 5;
            fr.WIDTH = 94;
            fr.HEIGHT = 5;
            fr.FONT.SIZE = 7;
            // The alignment runs through 1, 2, 3 from frame to frame, so the layout does not
            // measure a single case.
            fr.ALIGNMENTH = std::uint8_t(1 + i % 3);
            fr.CONTENTS = QStringLiteral("Оплата по счету № %1 от 12.03.2024").arg(b * 20 + i);
        }
    }
}

pages::PageImage layOutPage(ReportFormatter& f) {
    const PageScale scale{20, 20};
    pages::PageImage page;
    // Room for five items a frame with 400 frames, which keeps reallocation out of the measurement
    // up to that number.
    page.items.reserve(2000);
    int y = 0;
    for (const auto& band : f.BANDS) {
        // Frames are placed from their band's top; y moves on by the scaled height after the
        // band's last frame.
        for (ReportFrame* fr : f.FramesOf(*band)) fr->ShowOnPage(page, QPoint(0, y), scale);
        y += scale.vs(band->RECTANGLE->HEIGHT);
    }
    return page;
}

void BM_LayoutPage(benchmark::State& state) {
    ReportFormatter f;
    f.ReportInit();
    fillPage(f);
    for (auto _ : state) {
        pages::PageImage page = layOutPage(f);
        benchmark::DoNotOptimize(page.items.size());
    }
}
BENCHMARK(BM_LayoutPage)->MinTime(minTime())->Unit(benchmark::kMicrosecond);

// The same page drawn at 96 dpi, and the size of its page file.
void BM_DrawPage(benchmark::State& state) {
    ReportFormatter f;
    f.ReportInit();
    fillPage(f);
    const pages::PageImage page = layOutPage(f);
    // A4 is 210 by 297 mm, at 96 dpi 793.7 by 1122.5 pixels, rounded up.
    QImage image(794, 1123, QImage::Format_RGB32);
    for (auto _ : state) {
        // Without the fill a pass would draw over the text of the one before; its cost is part of
        // the figure.
        image.fill(Qt::white);
        QPainter painter(&image);
        pages::renderPage(page, painter, QRectF(0, 0, image.width(), image.height()));
    }
    // The page file is written after the loop, so only its size is reported and not its time.
    Folder folder;
    const QString file = folder.file(QStringLiteral("page.vpg"));
    pages::writePageFile(page, file);
    state.counters["page_file_bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_DrawPage)->MinTime(minTime())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInReportsApp(argc, argv);
}
