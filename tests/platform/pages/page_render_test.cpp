// The renderer on real devices: QImage pixels, PDF files read back with
// poppler's tools, and a printer printing to a file.
#include "platform/pages/page_render.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include "page_fixtures.h"
#include "platform/pages/page_file.h"
#include "platform/pages/page_output.h"
#include "platform/pages/page_picture.h"
#include "platform/pages/text_measure.h"

namespace vesk::test {
namespace {

using namespace vesk::pages;

// Page sizes are in thousandths of an inch, so a page of 2000 by 1000 units at 100 dpi gives 200
// by 100 pixels, and a unit measures dpi / 1000 pixels.
QImage draw(const PageImage& page, double dpi) {
    QImage image(qRound(page.width * dpi / 1000), qRound(page.height * dpi / 1000),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the checks for white would mean
    // nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(page, painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

bool inked(QRgb pixel) {
    // Full red, green and blue have greys of 87, 127 and 39 and count as ink; the faint pixels at
    // the edge of a smoothed glyph do not.
    return qGray(pixel) < 160;
}

// The rightmost column with ink between rows `top` and `bottom`; -1 for none.
int rightmostInk(const QImage& image, int top, int bottom, int from = 0) {
    // The columns are searched from the right and the first with ink is the answer. Rows are held
    // to the image, so callers may pass its height as `bottom`; `from` shuts out things drawn
    // further left.
    for (int x = image.width() - 1; x >= from; --x)
        for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
            if (inked(image.pixel(x, y))) return x;
    return -1;
}

PageImage small(int width = 2000, int height = 1000) {
    PageImage page;
    page.width = width;
    page.height = height;
    return page;
}

// A word as poppler's pdftotext -bbox sees it, in points from the top left.
struct Word {
    QString text;
    // A point is 1/72 inch and a page unit 1/1000, so a position of 1000 units is 72 here; the
    // tests multiply by 0.072.
    double xMin, yMin, xMax, yMax;
};

QVector<Word> wordsOf(const QString& pdf) {
    // The "-" sends the result to standard output. If the tool gives nothing, the list is empty
    // and the tests fail on the missing words.
    const QString html = runTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QVector<Word> words;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        // The text is the fifth capture but the first member. It is taken as it stands in the
        // HTML, with no entities turned back into characters.
        words.push_back({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                         w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
    return words;
}

// The first match wins. The pointer leads into `words`, so the list has to be kept in a variable
// for as long as the result is used.
const Word* find(const QVector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// The content streams of a PDF's pages, inflated, in the order of the pages.
QVector<QByteArray> pageContents(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    static const QRegularExpression contents(QStringLiteral(R"(/Contents (\d+) 0 R)"));
    QVector<QByteArray> pages;
    // Latin-1 turns each byte into one character, so binary streams pass through the search
    // without upsetting it.
    for (auto m = contents.globalMatch(QString::fromLatin1(bytes)); m.hasNext();) {
        // The line break ahead of the number keeps object 7 from being found inside "17 0 obj".
        const QByteArray object = "\n" + m.next().captured(1).toLatin1() + " 0 obj";
        const qsizetype at = bytes.indexOf(object);
        // 7 is the length of "stream\n". When it is not found, indexOf gives -1 and the start
        // becomes 6, which the check below catches.
        const qsizetype start = bytes.indexOf("stream\n", at) + 7;
        const qsizetype end = bytes.indexOf("endstream", start);
        // One object that cannot be found empties the whole result, so a test that checks the
        // number of pages fails instead of working on a part.
        if (at < 0 || start < 7 || end < 0) return {};
        // qUncompress wants the length ahead of zlib's bytes; a bound will do.
        QByteArray zlib("\x00\x10\x00\x00", 4);
        // The four bytes ahead are read with the highest first and announce 0x00100000, or 1 MiB.
        zlib += bytes.mid(start, end - start);
        pages.push_back(qUncompress(zlib));
    }
    return pages;
}

class PageRender : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// At 100 dpi a pixel is 10 units, so the pixel checked at (30, 30) is the point (300, 300) in the
// red box, (80, 30) lies in the box without fill and (150, 30) on the line without colour.
TEST_F(PageRender, BoxesAndLinesInTheirColoursAndThickness) {
    PageImage page = small();
    page.addBox(Box{QRect(100, 100, 400, 400), 0x000000FF});  // red, stored as 0x00BBGGRR
    page.addBox(Box{QRect(600, 100, 400, 400), -1});          // no fill
    page.addLine(Line{QPoint(100, 700), QPoint(1900, 700), 54, 0x00FF0000});  // blue, digit 9
    page.addLine(Line{QPoint(100, 900), QPoint(1900, 900), 6, 0});            // digit 1
    page.addLine(Line{QPoint(1500, 50), QPoint(1500, 600), 54, -1});          // no colour
    const QImage image = draw(page, 100);                                     // a pixel is 10 units

    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(80, 30), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(150, 30), qRgb(255, 255, 255));
    // 54 units are 5.4 pixels about the line's middle.
    EXPECT_EQ(image.pixel(100, 70), qRgb(0, 0, 255));
    // The line covers rows 67.3 to 72.7. Rows 68 and 72 are just inside, 65 and 75 clearly
    // outside; the rows at the very edge depend on rounding and are not checked.
    EXPECT_EQ(image.pixel(100, 68), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(100, 72), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(100, 65), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 75), qRgb(255, 255, 255));
    // A line thinner than a pixel still shows, as one full pixel.
    int dark = 0;
    // The line is 0.6 pixels thick at row 90. Counting the rows around it allows the pixel to fall
    // on either side, but a line smeared over two half-grey rows would count as 2 and fail.
    for (int y = 87; y <= 93; ++y) dark += inked(image.pixel(100, y)) ? 1 : 0;
    EXPECT_EQ(dark, 1);
}

TEST_F(PageRender, TextInItsOwnColour) {
    PageImage page = small();
    // `none` is copied from `red`, so the two texts differ only in colour.
    FontSpec red = font("Arial Cyr", 20, 700), none = red;
    red.colour = 0x000000FF;
    none.colour = -1;
    page.addLine(Line{QPoint(0, 50), QPoint(2000, 50), 30, 0x00FF0000});  // a blue pen before it
    page.addText(run(100, 200, u"ЖЖЖ"_qs, red));
    page.addText(run(1000, 200, u"ЖЖЖ"_qs, none));
    const QImage image = draw(page, 100);
    int reds = 0, blues = 0;
    // The blue line lies about row 5 and is 3 pixels thick, so starting at row 15 keeps its own
    // pixels out of the count.
    for (int y = 15; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QRgb p = image.pixel(x, y);
            // Only full red is counted, since the smoothed edges of the glyphs are mixed with
            // white.
            reds += p == qRgb(255, 0, 0) ? 1 : 0;
            // White has equal red and blue, and red blended with white never has more blue, so a
            // pixel counted here can only come from the wrong pen.
            blues += qBlue(p) > qRed(p) ? 1 : 0;
        }
    }
    EXPECT_GT(reds, 50);
    EXPECT_EQ(blues, 0) << "the line's pen does not draw the text";
    // The text without colour would begin at column 100. Looking from 95 on leaves out the red
    // word, which begins at 10.
    EXPECT_EQ(rightmostInk(image, 15, 60, 95), -1) << "a text in no colour is not drawn";
}

// The preview's way: a widget that paints its page.
class PageView : public QWidget {
public:
    explicit PageView(PageImage page) : page_(std::move(page)) {}

protected:
    // The background is painted here because the page brings only its items. The whole widget is
    // the target, so the page is scaled to whatever size the widget has.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        renderPage(page_, painter, QRectF(rect()));
    }

private:
    PageImage page_;
};

TEST_F(PageRender, AWidgetShowsWhatAnImageShows) {
    PageImage page = small();
    page.addBox(Box{QRect(100, 100, 400, 400), 0x00008000});
    page.addText(run(600, 200, u"Предварительный просмотр"_qs, font("Arial Cyr", 12)));
    page.addLine(Line{QPoint(100, 800), QPoint(1900, 800), 12, 0});
    PageView view(page);
    // This is the size draw() gives the same page at 100 dpi, so the two pictures have one scale
    // and can be compared pixel by pixel.
    view.resize(200, 100);
    // grab() paints the widget into a pixmap without showing it, going through paintEvent as the
    // screen would.
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = draw(page, 100);
    // On a display with a pixel ratio above 1 the grab would be larger than the widget, and the
    // pixels below would not match up.
    ASSERT_EQ(shot.size(), image.size());
    EXPECT_EQ(shot.pixel(30, 30), qRgb(0, 128, 0));
    // The box ends at column 50, so the search from 55 sees only the text.
    EXPECT_EQ(rightmostInk(shot, 15, 40, 55), rightmostInk(image, 15, 40, 55));
    EXPECT_EQ(shot.pixel(100, 80), image.pixel(100, 80));
}

TEST_F(PageRender, TextStaysInsideItsClip) {
    const QString text = u"Получатель: ООО «Ромашка и партнёры»"_qs;
    const FontSpec f = font("Arial Cyr", 12);
    // Measured at 1000 dpi, a width comes out directly in page units.
    const int width = textWidth(f, text, 1000);
    PageImage clipped = small(6000, 1000), open = small(6000, 1000);
    clipped.addText(run(200, 200, text, f, QRect(200, 200, width / 2, 300)));
    // The second page is the control: the same text with 100 units to spare in its clip.
    open.addText(run(200, 200, text, f, QRect(200, 200, width + 100, 300)));
    const QImage a = draw(clipped, 96), b = draw(open, 96);
    const int clipEdge = qRound((200 + width / 2) * 0.096);
    EXPECT_LE(rightmostInk(a, 0, a.height()), clipEdge);
    // The unclipped text has to reach well past the edge. Otherwise the check above would also
    // pass for a text that was merely short.
    EXPECT_GT(rightmostInk(b, 0, b.height()), clipEdge + 20);
}

TEST_F(PageRender, MeasuredWidthIsWhatScreenAndPdfDraw) {
    // One long run: a layout measured at another size than the one drawn
    // would drift by many pixels over its length.
    const QString text = u"ПлатёжноепоручениеОООРомашкасчёт40702810000000001234"_qs;
    const FontSpec f = font("Times New Roman Cyr", 12);
    const int width = textWidth(f, text, 1000);
    // The page is as wide as upright A4, to give the long run room.
    PageImage page = small(8268, 1000);
    page.addText(run(500, 300, text, f));

    const QImage image = draw(page, 96);
    // The last glyph's ink ends a little before its advance.
    const double end = (500 + width) * 0.096;
    // The text starts at 500 units and a unit is 0.096 pixels at 96 dpi, so the ink must end in
    // the last 3 pixels before (500 + width) * 0.096.
    EXPECT_LE(rightmostInk(image, 0, image.height()), end);
    EXPECT_GE(rightmostInk(image, 0, image.height()), end - 3);

    ASSERT_TRUE(writePdf(QVector<PageImage>{page}, path("measure.pdf")));
    const auto words = wordsOf(path("measure.pdf"));
    // The text has no spaces, so poppler reports it as a single word whose box spans the entire
    // run.
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(words[0].text, text);
    EXPECT_NEAR(words[0].xMin, 500 * 0.072, 0.3);
    EXPECT_NEAR(words[0].xMax, (500 + width) * 0.072, 0.5);
    EXPECT_NEAR(words[0].yMin, 300 * 0.072, 2.0);
    // Measured at 72 dpi, the line height comes out in points, the unit of poppler's boxes.
    EXPECT_NEAR(words[0].yMax - words[0].yMin, lineHeight(f, 72), 2.0);
}

TEST_F(PageRender, PdfSetsThePenOnceAndWritesNoStateTheItemsDoNotNeed) {
    // Texts and lines in black: the one pen serves them all, on every page.
    PageImage page = small();
    // Texts and lines take turns, so a renderer that set its pen for each item or each kind would
    // write the colour several times.
    for (int row = 0; row < 3; ++row) {
        page.addText(run(100, 100 + row * 200, u"Строка"_qs, font("Arial Cyr")));
        page.addLine(Line{QPoint(100, 280 + row * 200), QPoint(1900, 280 + row * 200), 0, 0});
    }
    ASSERT_TRUE(writePdf(QVector<PageImage>{page, page, page}, path("pens.pdf")));
    const QVector<QByteArray> streams = pageContents(path("pens.pdf"));
    // This must be an ASSERT: with fewer streams the indexes below would run past the end of the
    // list.
    ASSERT_EQ(streams.size(), 3);
    for (const QByteArray& stream : streams) {
        // BT opens a text object in a PDF, one for each of the three runs.
        ASSERT_EQ(stream.count("BT"), 3) << stream.toStdString();
        // SCN in capitals sets the stroking colour, scn the one for filling. The count tells them
        // apart by case, so fills are not held against the pen.
        EXPECT_EQ(stream.count(" SCN"), 1) << stream.toStdString();
    }
    EXPECT_EQ(streams[1], streams[2]) << "a page drawn again writes the same";
    const QVector<Word> words = wordsOf(path("pens.pdf"));
    // Three rows on three pages make nine words.
    EXPECT_EQ(std::count_if(words.begin(), words.end(),
                            [](const Word& w) { return w.text == u"Строка"_qs; }),
              9);
}

// The painter gets a pen, a render hint and a shift that are not the defaults. A renderer that
// reset them to defaults, instead of restoring them, would be caught as well.
TEST_F(PageRender, APageDrawnOnAPainterLeavesItAsItWas) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPen pen(Qt::red, 3);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(10, 20);
    PageImage page = small();
    // The line is blue and 20 units thick, unlike the caller's red pen, so a pen left behind would
    // show in the comparison.
    page.addLine(Line{QPoint(0, 500), QPoint(2000, 600), 20, 0x00FF0000});
    page.addText(run(100, 100, u"Текст"_qs, font("Arial Cyr")));
    renderPage(page, painter, QRectF(0, 0, 100, 50));
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(10, 20));
}

TEST_F(PageRender, PdfShowsCyrillicTextInPlace) {
    PageImage page;  // A4
    page.addText(run(1000, 1000, u"Платёжное"_qs, font("Arial Cyr", 14, 700)));
    page.addText(run(5000, 1000, u"№ 17"_qs, font("Arial Cyr", 14)));
    page.addText(run(1000, 6000, u"Итого: 1 234,56 руб."_qs, font("Times New Roman")));
    page.addText(run(1000, 10000, u"Лист 1 из 3"_qs, font("Courier New Cyr", 8)));
    page.addBox(Box{QRect(900, 900, 6500, 400), 0x00E0E0E0});
    // The null pointer stands in the place of the error text, to reach the title behind it.
    ASSERT_TRUE(writePdf(QVector<PageImage>{page}, path("a4.pdf"), nullptr, u"Реестр"_qs));

    // With -layout the words of a line stay on one line, so a phrase with spaces can be looked for
    // whole.
    const QString layout = runTool("pdftotext", {"-layout", path("a4.pdf"), "-"});
    EXPECT_TRUE(layout.contains(u"Платёжное"_qs)) << layout.toStdString();
    EXPECT_TRUE(layout.contains(u"Итого: 1 234,56 руб."_qs)) << layout.toStdString();

    const auto words = wordsOf(path("a4.pdf"));
    // Poppler splits runs at spaces, so only the first word of each run is listed: its left edge
    // is the run's own x.
    struct Place {
        QString word;
        int x, y;
    } const places[] = {{u"Платёжное"_qs, 1000, 1000},
                        {u"№"_qs, 5000, 1000},
                        {u"Итого:"_qs, 1000, 6000},
                        {u"Лист"_qs, 1000, 10000}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.word.toStdString());
        const Word* w = find(words, p.word);
        ASSERT_TRUE(w);
        // A run at 1000 should begin at 72 points and one at 10000 at 720. The height is allowed
        // more slack, as the top of poppler's box depends on the font's metrics.
        EXPECT_NEAR(w->xMin, p.x * 0.072, 1.0);
        EXPECT_NEAR(w->yMin, p.y * 0.072, 3.0);
    }
    // pdfinfo prints the document's title among its facts.
    EXPECT_TRUE(runTool("pdfinfo", {path("a4.pdf")}).contains(u"Реестр"_qs));
}

TEST_F(PageRender, PagesKeepTheirPaperAndOrientation) {
    // The upright page keeps the default size, which is A4.
    PageImage portrait, landscape;
    landscape.width = 11693;
    landscape.height = 8268;
    landscape.landscape = true;
    portrait.addText(run(1000, 1000, u"Книжная"_qs, font("Arial")));
    landscape.addText(run(9000, 7000, u"Альбомная"_qs, font("Arial")));
    // The upright page comes again after the wide one, to show that the paper is set back and not
    // only changed once.
    ASSERT_TRUE(writePdf(QVector<PageImage>{portrait, landscape, portrait}, path("mixed.pdf")));
    // Given a range, pdfinfo lists the size of each page in it, where otherwise it gives only the
    // first.
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "3", path("mixed.pdf")});
    // 8268 units are 595.3 points and 11693 are 841.9, which may be printed as 841 and decimals or
    // as 842.
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page +1 size: +595(\.\d+)? x 84[12])")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page +2 size: +84[12](\.\d+)? x 595)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page +3 size: +595(\.\d+)? x 84[12])")));
    // The landscape page's text near its bottom right is on the page.
    const QString second = runTool("pdftotext", {"-f", "2", "-l", "2", path("mixed.pdf"), "-"});
    // The text starts at x 9000, beyond the 8268 units of an upright page, so it would be lost if
    // the page had kept the wrong orientation.
    EXPECT_TRUE(second.contains(u"Альбомная"_qs));
}

TEST_F(PageRender, PicturesFillTheirRectAndBadOnesDrawNothing) {
    const QImage source = quarters(40);
    PageImage page = small(3000, 1000);
    page.addImage(Image{QRect(100, 100, 800, 800), encodeJpeg(source)});
    page.addImage(Image{QRect(1100, 100, 800, 800), bmpOf(source)});
    QByteArray broken = encodeJpeg(source);
    // Sixty bytes still begin like a JPEG but end before any picture data.
    broken.truncate(60);
    page.addImage(Image{QRect(2100, 100, 400, 400), broken});
    page.addImage(Image{QRect(2100, 550, 400, 400), QByteArray("GIF89a not drawn")});
    const QImage image = draw(page, 100);

    // These are the left edges in pixels of the JPEG and the BMP, which have to look alike.
    for (const int left : {10, 110}) {
        SCOPED_TRACE(left);
        // The 80 pixels square holds the picture's four quarters.
        const auto near = [&](QPoint p, QRgb want) {
            const QRgb got = image.pixel(p);
            // The slack of 16 is for the JPEG, which does not keep colours exactly. The points lie
            // in the middle of the quarters, away from the seams where colours run together.
            EXPECT_NEAR(qRed(got), qRed(want), 16);
            EXPECT_NEAR(qGreen(got), qGreen(want), 16);
            EXPECT_NEAR(qBlue(got), qBlue(want), 16);
        };
        near(QPoint(left + 20, 30), qRgb(255, 0, 0));
        near(QPoint(left + 60, 30), qRgb(0, 255, 0));
        near(QPoint(left + 20, 70), qRgb(0, 0, 255));
    }
    // This covers the places of both bad pictures and the gap between them. ASSERT stops at the
    // first wrong pixel, where EXPECT could report thousands.
    for (int y = 10; y < 95; ++y)
        for (int x = 210; x < 250; ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));

    // 40 pixels at the file's 200 dpi are a fifth of an inch, which is 200 at the 1000 dpi asked
    // for.
    EXPECT_EQ(pictureSize(encodeJpeg(source, JpegKind::Colour, 200), 1000), QSize(200, 200));
    EXPECT_EQ(pictureSize(bmpOf(source), 96), QSize(40, 40));
    EXPECT_TRUE(pictureSize(broken, 1000).isEmpty());
}

TEST_F(PageRender, DamagedPicturesGiveNoPicture) {
    const QByteArray bmp = bmpOf(quarters(16));
    QByteArray huge = bmp;  // width and height in the info header, little-endian
    // A BMP has its width at byte 18 and its height at 22, four bytes each.
    for (const int at : {18, 22}) {
        // 60 EA 00 00 is 60000, so the header claims 3.6 billion pixels with only 16 by 16 behind
        // it. The size has to be refused before memory is set aside for it.
        huge[at] = char(0x60), huge[at + 1] = char(0xEA), huge[at + 2] = 0, huge[at + 3] = 0;
    }
    // Thirty bytes end inside the JPEG's headers, before any picture data.
    QByteArray jpegThatSaysBm = encodeJpeg(quarters(16)).left(30);
    // The first cut ends within the BMP's width field; the second keeps the 54 bytes of headers
    // but only six bytes of pixels.
    const QByteArray cases[] = {bmp.left(20), bmp.left(60),   huge,
                                "BM",         jpegThatSaysBm, QByteArray(4096, '\xFF')};
    for (const QByteArray& data : cases) {
        EXPECT_TRUE(decodePicture(data).isNull()) << data.size();
        // At 96 dpi this page is 10 by 10 pixels, so the pixel checked at (5, 5) is in the middle
        // of where the picture would be.
        PageImage page = small(100, 100);
        page.addImage(Image{QRect(0, 0, 100, 100), data});
        EXPECT_EQ(draw(page, 96).pixel(5, 5), qRgb(255, 255, 255));
    }
}

TEST_F(PageRender, BmpPicturesReachThePdfUnchanged) {
    // A PDF writer would store them as JPEG, blurring their sharp edges.
    PageImage page = small(1000, 1000);
    page.addImage(Image{QRect(0, 0, 1000, 1000), bmpOf(quarters(20))});
    ASSERT_TRUE(writePdf(QVector<PageImage>{page}, path("bmp.pdf")));
    // With -singlefile the output is named bmp.png, without a page number added.
    runTool("pdftoppm", {"-png", "-r", "100", "-singlefile", path("bmp.pdf"), path("bmp")});
    const QImage shown(path("bmp.png"));
    // A file that is missing or cannot be read gives a null image of size 0 by 0, so this also
    // catches a failed tool.
    ASSERT_EQ(shown.size(), QSize(100, 100));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The colours meet at 50, so rows and columns 48 to 52 are passed over.
            if (std::abs(x - 50) < 3 || std::abs(y - 50) < 3) continue;  // scaling at the seams
            // The picture's 20 pixels fill 100, so each covers 5 by 5: the shown pixel (97, 12)
            // comes from (19, 2).
            const QRgb want = quarters(20).pixel(x / 5, y / 5);
            // The comparison is exact on purpose, since the small colour shifts of a JPEG would
            // fail it. The mask leaves out alpha.
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
    }
}

TEST_F(PageRender, PdfOfPageFilesIsAllOrNothing) {
    PageImage page;
    page.addText(run(1000, 1000, u"Первая страница"_qs, font("Arial Cyr")));
    ASSERT_TRUE(writePageFile(page, path("1.vpg")));
    std::get<TextRun>(page.items[0]).text = u"Вторая страница"_qs;
    ASSERT_TRUE(writePageFile(page, path("2.vpg")));
    QString error;
    ASSERT_TRUE(writePdf(QStringList{path("1.vpg"), path("2.vpg")}, path("out.pdf"), &error))
        << error.toStdString();
    const QString text = runTool("pdftotext", {path("out.pdf"), "-"});
    EXPECT_LT(text.indexOf(u"Первая"_qs), text.indexOf(u"Вторая"_qs));
    // indexOf gives -1 for a missing word, which would pass the check above. Together the two
    // prove that both words are there and in order.
    EXPECT_GE(text.indexOf(u"Первая"_qs), 0);

    // A damaged page in the list: the old PDF stays as it was.
    QFile damaged(path("3.vpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("VPGF damaged");
    damaged.close();
    QFile old(path("out.pdf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The bytes are kept from before the failing call. The file is closed and opened again
    // afterwards, so the later read starts at the beginning and sees what is on disk then.
    const QByteArray before = old.readAll();
    old.close();
    // A sound page stands ahead of the damaged one, so it must not reach the old PDF on its own
    // either.
    EXPECT_FALSE(writePdf(QStringList{path("1.vpg"), path("3.vpg")}, path("out.pdf"), &error));
    // The message has to name the file at fault, as the list may hold many.
    EXPECT_TRUE(error.contains(u"3.vpg"_qs)) << error.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // A list without pages is an error too, and must not leave an empty PDF behind.
    EXPECT_FALSE(writePdf(QStringList{}, path("none.pdf"), &error));
    EXPECT_FALSE(QFile::exists(path("none.pdf")));
}

TEST_F(PageRender, APdfWrittenOverAnotherKeepsItsPermissions) {
    using P = QFileDevice;
    // The owner's, the group's and the others' (not the user's, which repeat them).
    const auto modeOf = [this] {
        return QFile::permissions(path("kept.pdf")) & ~P::Permissions(0x0f00);
    };
    const PageImage page = small();
    ASSERT_TRUE(writePdf(QVector<PageImage>{page}, path("kept.pdf")));
    // In Unix terms this is 0644, which a new file gets under the common umask of 022.
    EXPECT_EQ(modeOf(), P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther);
    // 0660 differs from the mode above both ways, with writing added for the group and reading
    // taken from the others, so a file made anew could not pass for the kept one.
    const auto shared = P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(path("kept.pdf"), shared));
    ASSERT_TRUE(writePdf(QVector<PageImage>{page}, path("kept.pdf")));
    EXPECT_EQ(modeOf(), shared);
    // The folder belongs to this test alone, so any other name in it would have come from
    // writePdf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"kept.pdf"_qs})
        << "no working copy is left beside it";
}

}  // namespace
}  // namespace vesk::test
