#include "reports/engine/test_print.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/pages/page_file.h"
#include "reports/engine/engine.h"
#include "reports/model/report_formatter.h"
#include "reports/preview/print_pages.h"

namespace vesk {

namespace {

// The page files of one test print and the formatter's queue of them: both
// gone when it ends, also when the preview leaves by an exception.
class TestPages {
public:
    explicit TestPages(ReportFormatter& f) : f_(f) { f_.PRINTPREVIEWQUEUE.clear(); }
    ~TestPages() {
        f_.PRINTPREVIEWQUEUE.clear();
        dir_.remove();
    }
    TestPages(const TestPages&) = delete;
    TestPages& operator=(const TestPages&) = delete;

    bool write(const std::vector<pages::PageImage>& pages) {
        for (const pages::PageImage& page : pages) {
            const QString path = QStringLiteral("%1/%2.vpg")
                                     .arg(dir_.path())
                                     .arg(f_.PRINTPREVIEWQUEUE.size() + 1, 5, 10, QLatin1Char('0'));
            QString error;
            if (!dir_.isValid()) error = dir_.errorString();
            if (!dir_.isValid() || !pages::writePageFile(page, path, &error)) {
                PageWriteFailed(path, error);
                return false;
            }
            f_.PRINTPREVIEWQUEUE.push_back(path);
        }
        return true;
    }

private:
    ReportFormatter& f_;
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vesk-pages-XXXXXX")};
};

// Draws the frames of `band` with the band's section at `origin`. Copies of
// the frames are laid out, so the desk keeps its own layout of them, and the
// band's print-time growth is put back.
void showBand(const ReportFormatter& f, ReportBand& band, pages::PageImage& page, QPoint origin,
              const PageScale& scale) {
    const double extraHeight = band.EXTRAHEIGHT;
    for (const ReportFrame* frame : f.FramesOf(band)) {
        ReportFrame copy = *frame;
        const QString contents = copy.IMAGEFRAME == 1 ? copy.CONTENTS : copy.DisplayText();
        ShowFrameOnPage(f, copy, contents, page, origin, scale);
    }
    band.EXTRAHEIGHT = extraHeight;
}

}  // namespace

std::vector<pages::PageImage> TestPrintPages(ReportFormatter& f, const PageScale& scale) {
    const QPoint area(scale.hs(f.LEFTINDENT), scale.vs(f.TOPINDENT));
    const ReportBand* footer = nullptr;
    for (const auto& b : f.BANDS)
        if (b->BANDTYPE == std::uint8_t(BandType::PageFooter)) footer = b.get();
    // The sections flow down the page layout's area; the page footer's place
    // at the foot stays free, as it does when the report prints.
    const int areaHeight =
        footer ? scale.vs(f.PAPERHEIGHT - f.TOPINDENT - f.BOTTOMINDENT - footer->RECTANGLE->HEIGHT)
               : scale.vs(f.PAPERHEIGHT - f.TOPINDENT - f.BOTTOMINDENT + 20);

    std::vector<pages::PageImage> pages{TemplatePage(f)};
    int y = 0;
    for (const auto& b : f.BANDS) {
        ReportBand& band = *b;
        const DeskRectangle& r = *band.RECTANGLE;
        if (band.BANDTYPE == std::uint8_t(BandType::PageFooter)) {
            showBand(f, band, pages.back(),
                     QPoint(scale.hs(f.LEFTINDENT + r.XPOSITION),
                            scale.vs(f.PAPERHEIGHT - r.HEIGHT - f.BOTTOMINDENT)),
                     scale);
            continue;
        }
        const int height = scale.vs(r.HEIGHT);
        if (height > 0 && y > 0 && y + height > areaHeight) {
            pages.push_back(TemplatePage(f));
            y = 0;
        }
        showBand(f, band, pages.back(), area + QPoint(scale.hs(r.XPOSITION), y), scale);
        y += height;
    }
    return pages;
}

void TestPrint(ReportFormatter& f, const QString& printer) {
    const PageScale scale = PrinterScales(printer, f.LANDSCAPEFLAG == 1, f.MetricUnits);
    TestPages files(f);
    if (!files.write(TestPrintPages(f, scale))) return;
    f.RESPONSE = 1;
    f.PagesReady();
}

void TestPrint(ReportFormatter& f) {
    TestPrint(f, reportPrinter().printerName());
}

}  // namespace vesk
