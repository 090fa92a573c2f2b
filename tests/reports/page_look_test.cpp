// A template made here is laid out into one page image, drawn to PNG and
// printed to PDF; the PDF is read back as text.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include "platform/pages/page_render.h"
#include "report_fixture.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

// Adds an output folder of the test's own, used when VESK_LOOK_DIR is not set.
class PageLookTest : public test::ReportTest {
protected:
    test::DataFolder folder_;
};

// Stacks the bands down the page at the margins, as a simple print does.
pages::PageImage layOut(ReportFormatter& f, const PageScale& scale) {
    pages::PageImage page;
    // From here on y is in page units, so each report measure goes through the scale before it is
    // added.
    int y = scale.vs(f.TOPINDENT);
    for (const auto& band : f.BANDS) {
        if (!band->HasArea()) continue;
        // Frames are placed relative to their band, so the origin joins the left margin and the
        // band's own offset with the running y.
        const QPoint origin(scale.hs(f.LEFTINDENT + band->RECTANGLE->XPOSITION), y);
        for (ReportFrame* frame : f.FramesOf(*band)) frame->ShowOnPage(page, origin, scale);
        // Heights are scaled one by one and summed: bands of 40 and 60 put the next one at
        // vs(TOPINDENT) + vs(40) + vs(60).
        y += scale.vs(band->RECTANGLE->HEIGHT);
    }
    return page;
}

TEST_F(PageLookTest, ATemplateDrawsToPngAndPdfWithItsCyrillicText) {
    ReportFormatter f;
    f.ReportInit();
    ReportBand& header = f.AddBand(BandType::PageHeader);
    header.RECTANGLE->HEIGHT = 40;
    ReportBand& detail = f.AddBand(BandType::Detail);
    detail.RECTANGLE->HEIGHT = 60;
    ReportBand& footer = f.AddBand(BandType::ReportFooter);
    footer.RECTANGLE->HEIGHT = 30;

    // The explicit reference return type matters: with a deduced type the lambda would return by
    // value, and the settings made afterwards would not reach the report's own frame.
    const auto frame = [&](ReportBand& b, int x, int y, int w, int h,
                           const QString& text) -> ReportFrame& {
        ReportFrame& fr = f.AddFrame(b);
        fr.XPOSITION = x;
        fr.YPOSITION = y;
        fr.WIDTH = w;
        fr.HEIGHT = h;
        fr.CONTENTS = text;
        return fr;
    };
    ReportFrame& title = frame(header, 0, 5, 340, 20, "ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № 125");
    title.ALIGNMENTH = 2;
    title.ALIGNMENTV = 2;
    title.FONT = {"Arial Cyr", 14, 0, 700};
    // The fill must differ from white, because the pixel check on the PNG looks for a non-white
    // point inside the title.
    title.FILLCOLOR = 0xF0E0D0;
    frame(header, 0, 28, 170, 10, "Дата: 12 марта 2024 г.").LEFTBORDER = 0;
    frame(header, 170, 28, 170, 10, "Вид платежа: электронно").ALIGNMENTH = 3;

    ReportFrame& words = frame(detail, 0, 0, 220, 40,
                               "Сумма прописью: Один миллион двести тридцать четыре тысячи "
                               "пятьсот шестьдесят семь рублей 89 копеек");
    words.SPLITENABLE = 1;
    words.ALIGNMENTH = 4;
    words.OFFSETLEFT = words.OFFSETRIGHT = 2;
    words.OFFSETTOP = 2;
    ReportFrame& amount = frame(detail, 220, 0, 120, 40, "1 234 567-89");
    amount.ALIGNMENTH = 3;
    amount.ALIGNMENTV = 3;
    amount.FONT = {"Courier New", 12, 0x0000C0, 700};
    amount.LINEWIDTH = "2";
    ReportFrame& payer = frame(detail, 0, 42, 340, 16, "Плательщик: ООО «Ромашка», ИНН 7701234567");
    payer.FONT = {"Times New Roman", 11, 0, 400};
    payer.TOPBORDER = payer.BOTTOMBORDER = 0;
    payer.FILLCOLOR = 0xE8FFE8;

    ReportFrame& total = frame(footer, 170, 5, 170, 12, "Итого: 1 234 567,89 руб.");
    total.ALIGNMENTH = 3;
    total.BORDERCOLOR = 0x0000FF;

    const pages::PageImage page = layOut(f, PageScale{20, 20});
    // Seven frames were added, so more than 20 items means about three per frame on average.
    // Stopping here also keeps a nearly empty page from reaching the renderers.
    ASSERT_GT(page.items.size(), 20);

    const QString out = qEnvironmentVariableIsSet("VESK_LOOK_DIR")
                            ? qEnvironmentVariable("VESK_LOOK_DIR")
                            : folder_.path();
    QDir().mkpath(out);
    // 210 mm / 25.4 * 96 is 793.7 and 297 mm / 25.4 * 96 is 1122.5, both rounded up.
    QImage image(794, 1123, QImage::Format_RGB32);  // A4 at 96 dpi
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved and its pixels are read.
        QPainter painter(&image);
        pages::renderPage(page, painter, QRectF(0, 0, image.width(), image.height()));
    }
    ASSERT_TRUE(image.save(out + "/template_page.png"));
    // Something was drawn where the title's fill lies.
    EXPECT_NE(image.pixel(image.width() / 4, 60), qRgb(255, 255, 255));

    const QString pdf = out + "/template_page.pdf";
    {
        // Declared before the painter, the writer is destroyed after it; the painter's end
        // completes the document, which must be on disk before pdftotext opens it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With no margins, width() and height() cover the whole sheet, about 2480 by 3508 dots at
        // 300 dpi, so the same page image fills both outputs.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        QPainter painter(&writer);
        pages::renderPage(page, painter, QRectF(0, 0, writer.width(), writer.height()));
    }
    // Skipping this late still leaves the PNG checks done and the PDF written.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    // The limit is 20 seconds; the wait also returns false when the program could not be started.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    // contains() needs each text in one unbroken piece, so a text wrapped over several lines would
    // not be found this way.
    for (const char* expected :
         {"ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № 125", "Дата: 12 марта 2024 г.",
          "Плательщик: ООО «Ромашка», ИНН 7701234567", "1 234 567-89", "Итого: 1 234 567,89 руб."})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << shown.toStdString();
    // The title stands above the total on the page.
    EXPECT_LT(shown.indexOf("ПЛАТЕЖНОЕ"), shown.indexOf("Итого"));
}

}  // namespace
}  // namespace vesk

#include "reports/editing/desk_painter.h"

namespace vesk {
namespace {

TEST_F(PageLookTest, TheDeskShowsBandsAndFramesAsTheyPrint) {
    ReportFormatter f;
    f.ReportInit();
    buildSample(f);
    f.DESKTOP.Move(10, 10);
    // Unlike layOut, the desk leaves a gap of 8 after each band: heights of 40 and 60 give start
    // positions 0, 48 and 116. The frames follow in a second loop, once all bands have their
    // positions.
    int y = 0;
    for (const auto& b : f.BANDS) {
        b->STARTPOSITION = y;
        b->ShowControls();
        y += b->RECTANGLE->HEIGHT + 8;
    }
    for (const auto& fr : f.OBJECTS) {
        fr->ShowOnDesk();
        fr->Relayout();
    }
    // This is the frame whose fill is checked at the end, so the fill has to show while the frame
    // is highlighted.
    f.OBJECTS[1]->Highlight();
    // The painter draws at twice the size, so the image is doubled too, and desk coordinates are
    // multiplied by 2 before a pixel is read. After the loop y holds the height of all bands with
    // their gaps.
    QImage image((f.PAPERWIDTH + 40) * 2, (y + 30) * 2, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x30, 0x40));  // the desk around the paper
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        PaintDesk(painter, f);
    }
    const QString out = qEnvironmentVariableIsSet("VESK_LOOK_DIR")
                            ? qEnvironmentVariable("VESK_LOOK_DIR")
                            : folder_.path();
    ASSERT_TRUE(image.save(out + "/template_desk.png"));
    // The group break's title bar is dark grey across the paper.
    const QRect bar = f.BANDS[1]->TitleBar();
    // The point lies 5 units in from the right end and 1 below the top, which keeps it off the
    // bar's edge: a corner at (300, 50) is read at pixel (590, 102).
    EXPECT_EQ(image.pixelColor((bar.topRight() + QPoint(-5, 1)) * 2), QColor(0x80, 0x80, 0x80));
    // The amount frame's fill shows inside it.
    const QRect amount = f.OBJECTS[1]->Region();
    // Near the lower left corner but inside the border: a frame 20 high has rows 0 to 19, and row
    // 18 is read.
    EXPECT_EQ(image.pixelColor((amount.topLeft() + QPoint(2, amount.height() - 2)) * 2),
              QColor(0xE0, 0xE0, 0xE0));
}

}  // namespace
}  // namespace vesk
