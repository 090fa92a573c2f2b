// Speed of the designer's desk: drawing a desk of 500 frames over 40 bands
// at twice its size (a 192 dpi screen), and one step of dragging a frame,
// repainting only the place it left and the place it went to. And opening
// a template of 500 frames to a drawn desk, as the desk top does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/storage/open_mode.h"
#include "reports/editing/desk_painter.h"
#include "reports/editing/frame_editing.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"

namespace {

using namespace vesk;
using vesk::bench::minTime;

constexpr int kZoom = 2;

// 40 bands of 12 or 13 frames each: 500 frames, shown on the desk.
void fillDesk(ReportFormatter& f) {
    f.ReportInit();
    for (int b = 0; b < 40; ++b) {
        ReportBand& band = f.AddBand(b == 0 ? BandType::PageHeader : BandType::Detail);
        band.RECTANGLE->WIDTH = 350;
        band.RECTANGLE->HEIGHT = 40;
        for (int i = 0; i < (b < 20 ? 13 : 12); ++i) {
            ReportFrame& fr = f.AddFrame(band);
            fr.XPOSITION = (i % 6) * 58;
            fr.YPOSITION = (i / 6) * 12;
            fr.WIDTH = 56;
            fr.HEIGHT = 11;
            fr.CONTENTS = i % 3 ? QStringLiteral("Получатель платежа %1").arg(i)
                                : QStringLiteral("=VES:SUMMA");
            fr.FILLCOLOR = i % 4 ? -1 : 0xE0E0E0;
        }
    }
    ArrangeDesk(f);
}

QImage deskImage(const ReportFormatter& f) {
    const int height = f.BANDS.back()->STARTPOSITION + f.BANDS.back()->RECTANGLE->HEIGHT + 30;
    QImage image((f.PAPERWIDTH + 40) * kZoom, height * kZoom, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image;
}

void BM_DrawDesk(benchmark::State& state) {
    ReportFormatter f;
    fillDesk(f);
    QImage image = deskImage(f);
    for (auto _ : state) {
        QPainter p(&image);
        p.scale(kZoom, kZoom);
        PaintDesk(p, f);
    }
    state.counters["frames"] = double(f.OBJECTS.size());
}
BENCHMARK(BM_DrawDesk)->MinTime(minTime())->Unit(benchmark::kMillisecond);

// One pointer move of a drag: the model follows, and the desk repaints the
// rectangle covering the frame's old and new place with their handles, and
// the selection's markers on the rulers.
void BM_DragStep(benchmark::State& state) {
    ReportFormatter f;
    fillDesk(f);
    QImage image = deskImage(f);
    {
        QPainter p(&image);
        p.scale(kZoom, kZoom);
        PaintDesk(p, f);
    }
    DeskEditor desk(f);
    ReportFrame& frame = *f.OBJECTS[250];
    const QPoint grip = frame.AbsolutePosition() + QPoint(20, 5);
    desk.ClickSelect(grip, false);
    desk.Press(grip);
    desk.TrackDrag(grip);
    int step = 0;
    for (auto _ : state) {
        const QRect before = frame.Region();
        const QPoint to = grip + QPoint(step % 40 - 20, (step / 40) % 10 - 5);
        ++step;
        desk.TrackDrag(to);
        const QRect dirty = before.united(frame.Region()).adjusted(-2, -2, 3, 3);
        QPainter p(&image);
        p.scale(kZoom, kZoom);
        p.setClipRect(dirty);
        p.fillRect(dirty, Qt::darkGray);
        PaintDesk(p, f, dirty);
        PaintMarkers(p, f, desk.marks());
    }
    desk.FinishDrag(true);
}
BENCHMARK(BM_DragStep)->MinTime(minTime())->Unit(benchmark::kMicrosecond);

// The template file read, the desk laid out and drawn once at 1:1.
void BM_OpenToDrawnDesk(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("desk.rpt"));
    {
        ReportFormatter f;
        fillDesk(f);
        f.FILENAME = file;
        if (!CreateReportFiles(f) || !SaveReport(f)) {
            state.SkipWithError("the template could not be written");
            return;
        }
        CloseReportFiles(f);
    }
    std::size_t frames = 0;
    for (auto _ : state) {
        ReportFormatter f;
        f.InitFormatter();
        f.FILENAME = file;
        if (!OpenReportFiles(f, storage::ReadWriteDenyWrite) || !LoadReport(f)) {
            state.SkipWithError("the template could not be read");
            return;
        }
        CloseReportFiles(f);
        ArrangeDesk(f);
        QImage image = deskImage(f);
        QPainter p(&image);
        PaintDesk(p, f);
        frames = f.OBJECTS.size();
    }
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_OpenToDrawnDesk)->MinTime(minTime())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QGuiApplication app(argc, argv);
    ReportLanguage = QStringLiteral("Russian");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
