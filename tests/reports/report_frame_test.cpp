/*
 * Lays out report frames on a measuring surface and checks where their lines land, which font they
 * resolve to and what they add to a page. FrameTest owns the settings, report font and band that
 * its frames point at, so a frame must not outlive its test. A test sets the frame's fields first,
 * runs LayoutText or ShowOnPage, then reads TEXTLINES or the page items. Expected positions are
 * mostly computed from the same surface and resolved font as the layout, not from fixed text
 * widths. FrameDefaultsTest sends frame defaults through an ini file instead.
 */
#include "reports/model/report_frame.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/ini/ini.h"
#include "platform/pages/text_measure.h"
#include "reports/model/local_text.h"
#include "reports/model/picture_choices.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

QString joined(const std::vector<TextLine>& lines) {
    QString all;
    for (const TextLine& l : lines) all += l.text;
    return all;
}

// A band with a report font, and frames that lay out on the shared surface.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Run on both sides of each test: the font test assigns ReportLanguage, which is no
        // fixture member and would otherwise carry over into later tests.
        ResetReportValues();
        settings_.surface = MeasuringSurface::acquire(true);
        band_.REPORTFONT = &reportFont_;
        band_.RECTANGLE->HEIGHT = 40;
    }
    void TearDown() override { ResetReportValues(); }

    // Horizontally 1 is left, 2 centred, 3 right and 4 justified; vertically 1 is top, 2 middle, 3
    // bottom and 4 spread over the height. With split 0 the text stays on one line and is trimmed
    // to the width.
    ReportFrame frame(const QString& contents, int w, int h, int split, int alignH = 1,
                      int alignV = 1) {
        ReportFrame f;
        f.LAYOUT = &settings_;
        f.PARENTBAND = &band_;
        f.CONTENTS = contents;
        f.WIDTH = w;
        f.HEIGHT = h;
        f.SPLITENABLE = split;
        f.ALIGNMENTH = std::uint8_t(alignH);
        f.ALIGNMENTV = std::uint8_t(alignV);
        return f;
    }
    // Uses the resolved font and the desk's units per inch, so the result compares directly with
    // WIDTH and a line's dx.
    int width(const ReportFrame& f, const QString& s) {
        return settings_.surface->width(f.ResolveFont().pageFont(), s, settings_.unitsPerInch());
    }
    int lineHeight(const ReportFrame& f) {
        return settings_.surface->lineHeight(f.ResolveFont().pageFont(), settings_.unitsPerInch());
    }

    LayoutSettings settings_;
    ReportFont reportFont_;
    ReportBand band_;
};

TEST_F(FrameTest, SplittingBreaksAtBlanksAndCutsLongWordsAtTheWidth) {
    struct Case {
        const char* what;
        QString text;
        bool wordsIntact;
    } cases[] = {
        {"words", "один два три четыре пять шесть семь восемь", true},
        {"one long word", QString(40, QChar(u'Ж')), false},
    };
    for (const Case& c : cases) {
        // Neither text fits 40 units. The words can break at blanks; the 40 letters in a row offer
        // none and must be cut wherever the width runs out.
        ReportFrame f = frame(c.text, 40, 200, 1);
        f.LayoutText();
        EXPECT_EQ(joined(f.TEXTLINES), c.text) << c.what;  // nothing lost, nothing doubled
        int used = 0;
        for (size_t i = 0; i < f.TEXTLINES.size(); ++i) {
            const QString& l = f.TEXTLINES[i].text;
            if (l.isEmpty()) continue;
            ++used;
            // Two units of the width stay free of text, so a frame 40 wide holds lines of at most
            // 38.
            EXPECT_LE(width(f, l), 40 - 2) << c.what << ": " << l.toStdString();
            // A line ends at a blank, or the next one starts with it.
            if (c.wordsIntact && i + 1 < f.TEXTLINES.size() && !f.TEXTLINES[i + 1].text.isEmpty()) {
                EXPECT_TRUE(l.endsWith(u' ') || f.TEXTLINES[i + 1].text.startsWith(u' '))
                    << l.toStdString();
            }
        }
        EXPECT_GT(used, 1) << c.what;
    }
}

TEST_F(FrameTest, CrLfStartsANewLine) {
    ReportFrame f = frame("Первая\r\nВторая\r\n\r\nЧетвертая", 200, 200, 1);
    f.LayoutText();
    ASSERT_GE(f.TEXTLINES.size(), 4u);
    EXPECT_EQ(f.TEXTLINES[0].text, "Первая");
    EXPECT_EQ(f.TEXTLINES[1].text, "Вторая");
    EXPECT_EQ(f.TEXTLINES[2].text, "");
    EXPECT_EQ(f.TEXTLINES[3].text, "Четвертая");
    // The empty line keeps its place: the fourth line is not drawn over the first.
    const int lh = lineHeight(f);
    EXPECT_EQ(f.TEXTLINES[3].dy, 3 * lh);
}

TEST_F(FrameTest, SingleLineTrimmingKeepsTheEndWhenRightAligned) {
    const QString text = "Начало длинного текста, который не помещается - конец";
    struct Case {
        int alignH;
        bool keepsEnd;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        ReportFrame f = frame(text, 40, 10, 0, c.alignH);
        f.LayoutText();
        ASSERT_EQ(f.TEXTLINES.size(), 1u);
        const QString line = f.TEXTLINES[0].text;
        EXPECT_LE(width(f, line), 38) << c.alignH;
        EXPECT_LT(line.size(), text.size());
        // Justifying may widen the blanks inside the trimmed line, so simplified() reduces them to
        // single ones before the comparison with the start of the text. Right alignment cuts the
        // beginning instead and is compared unchanged.
        if (c.keepsEnd)
            EXPECT_TRUE(text.endsWith(line)) << line.toStdString();
        else
            EXPECT_TRUE(text.startsWith(line.simplified())) << line.toStdString();
    }
}

TEST_F(FrameTest, JustifiesEveryLineButTheLastOfASplitText) {
    // One line: justified.
    ReportFrame single = frame("а б в", 150, 10, 0, 4);
    single.LayoutText();
    const QString one = single.TEXTLINES[0].text;
    EXPECT_GT(one.size(), 5);
    EXPECT_TRUE(one.startsWith(u'а') && one.endsWith(u'в'));
    // The width of one blank. Justifying adds whole blanks, so a line may fall short by up to one
    // blank plus the 2 free units: with a blank of 3, the text must be wider than 145 of 150.
    const int sw = width(single, "0 0") - width(single, "00");
    EXPECT_GT(width(single, one), 150 - sw - 2);

    // Split: every full line is spread to the width, the last is left as it is.
    ReportFrame split =
        frame("раз два три четыре пять шесть семь восемь девять десять", 60, 200, 1, 4);
    split.LayoutText();
    std::vector<QString> lines;
    for (const TextLine& l : split.TEXTLINES)
        if (!l.text.isEmpty()) lines.push_back(l.text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines.front().contains("  ")) << lines.front().toStdString();
    EXPECT_FALSE(lines.back().contains("  ")) << lines.back().toStdString();
}

// A layout loop that makes no progress would hang here instead of failing a check. The largest
// size, 2000000000, is so near the int limit of 2147483647 that doubling it in int would overflow.
TEST_F(FrameTest, DegenerateFramesStillTerminate) {
    struct Case {
        const char* what;
        QString text;
        int w, h, split, alignH, alignV, size, left, right;
        int lines;  // expected number of lines, -1 any
    } cases[] = {
        {"spread without text", "", 50, 30, 1, 1, 4, 0, 0, 0, -1},
        {"spread with blanks only", "    ", 50, 30, 1, 4, 4, 0, 0, 0, -1},
        {"lower than one line", "текст", 50, 2, 1, 1, 1, 0, 0, 0, 1},
        {"tiny font justified", "а б в г д", 200, 40, 1, 4, 4, 1, 0, 0, -1},
        {"margins wider than the frame", "абв где", 20, 40, 1, 4, 1, 0, 30, 30, -1},
        {"zero width", "абв", 0, 40, 1, 4, 2, 0, 0, 0, -1},
        {"leading blanks only gap", "   абв", 200, 10, 0, 4, 1, 0, 0, 0, 1},
        {"absurdly large (a damaged file)", "а б", 2000000000, 2000000000, 1, 4, 4, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        ReportFrame f = frame(c.text, c.w, c.h, c.split, c.alignH, c.alignV);
        f.FONT.SIZE = std::uint8_t(c.size);
        f.OFFSETLEFT = std::int16_t(c.left);
        f.OFFSETRIGHT = std::int16_t(c.right);
        f.LayoutText();
        // Even font size 1 has to give a line at least one unit high; at zero, lines stacked
        // without a gap would share one dy.
        EXPECT_GE(lineHeight(f), 1) << c.what;
        if (c.lines >= 0) {
            EXPECT_EQ(int(f.TEXTLINES.size()), c.lines) << c.what;
        }
        if (c.text.trimmed().isEmpty()) {
            for (const TextLine& l : f.TEXTLINES) EXPECT_EQ(l.dy, 0) << c.what;
        }
    }
}

TEST_F(FrameTest, VerticalAlignmentPlacesTheBlockOfLines) {
    const int h = 60, top = 3, bottom = 5;
    for (int alignV = 1; alignV <= 4; ++alignV) {
        ReportFrame f = frame("первая\r\nвторая", 100, h, 1, 1, alignV);
        f.OFFSETTOP = top;
        f.OFFSETBOTTOM = bottom;
        f.OFFSETBETWEEN = 1;
        f.LayoutText();
        const int lh = lineHeight(f);
        // What both offsets, two lines and the gap between them leave over: with a line height of
        // 4, 60 - 3 - 5 - 8 - 1 = 43.
        const int free = h - top - bottom - 2 * lh - 1;
        // In order: top, middle, bottom, spread. Spreading gives each of the two lines half the
        // free height and puts half of that share above the first: 43 free gives shares of 21, so
        // the first line starts at 21 / 2 + 3 = 13.
        const int expected[] = {top, free / 2 + top, top + free, (free / 2) / 2 + top};
        EXPECT_EQ(f.TEXTLINES[0].dy, expected[alignV - 1]) << alignV;
        // When spreading, the share replaces OFFSETBETWEEN. At line height 4 the second line
        // starts at 13 + 4 + 21 = 38, against 3 + 4 + 1 = 8 for top alignment.
        const int gap = alignV == 4 ? free / 2 : 1;
        EXPECT_EQ(f.TEXTLINES[1].dy, expected[alignV - 1] + lh + gap) << alignV;
    }
}

TEST_F(FrameTest, HorizontalOffsetsOnTheDeskAndOnThePage) {
    const PageScale scale{20, 20};
    for (int alignH = 1; alignH <= 3; ++alignH) {
        ReportFrame f = frame("Итого", 100, 10, 0, alignH);
        f.OFFSETLEFT = 2;
        f.OFFSETRIGHT = 4;
        f.LayoutText();
        const int w = width(f, "Итого");
        // The side the text is aligned to gets its offset plus one unit of margin, while centring
        // ignores both offsets. A text 20 wide starts at 3, at 40, or at 100 - 4 - 20 - 1 = 75.
        const int desk[] = {3, (100 - w) / 2, 100 - 4 - w - 1};
        EXPECT_EQ(f.TEXTLINES[0].dx, desk[alignH - 1]) << alignH;

        f.LayoutText(&scale);
        const int pw = settings_.surface->width(f.ResolveFont().pageFont(), "Итого", 1000);
        // The same rules at 20 page units per desk unit, margin included. A text 400 wide starts
        // at 60, at 800, or at 1920 - 400 - 20 = 1500. Its width is measured anew at 1000 units
        // per inch, not multiplied up from the coarser desk width.
        const int page[] = {60, (2000 - pw) / 2, 96 * 20 - pw - 20};
        EXPECT_EQ(f.TEXTLINES[0].dx, page[alignH - 1]) << alignH;
    }
}

TEST_F(FrameTest, ASizeChangeLaysTheTextOutAgain) {
    ReportFrame f = frame("раз два три четыре", 200, 100, 1);
    // Marks the present size as already laid out, so the later change of WIDTH is the one
    // difference Move can find.
    f.OLDWIDTH = f.WIDTH;
    f.OLDHEIGHT = f.HEIGHT;
    f.LayoutText();
    const size_t wide = std::count_if(f.TEXTLINES.begin(), f.TEXTLINES.end(),
                                      [](const TextLine& l) { return !l.text.isEmpty(); });
    f.WIDTH = 30;
    // No LayoutText follows the new width: Move itself has to notice the change, break the text
    // again and record the new size.
    f.Move(5, 5);
    const size_t narrow = std::count_if(f.TEXTLINES.begin(), f.TEXTLINES.end(),
                                        [](const TextLine& l) { return !l.text.isEmpty(); });
    EXPECT_EQ(wide, 1u);
    EXPECT_GT(narrow, 1u);
    EXPECT_EQ(f.OLDWIDTH, 30);
}

TEST_F(FrameTest, MaskDisplayShowsThePicturesSample) {
    ReportFrame f = frame("=VES:DATE", 100, 10, 0);
    f.PICTURE = "@D6.";
    f.LayoutText();
    EXPECT_EQ(f.TEXTLINES[0].text, "=VES:DATE");
    settings_.showMask = true;
    f.LayoutText();
    EXPECT_EQ(f.TEXTLINES[0].text, PictureSampleOf(u"@D6."));
    EXPECT_NE(f.TEXTLINES[0].text, "=VES:DATE");
}

TEST_F(FrameTest, FontComesFromFrameThenBandThenReport) {
    struct Case {
        // Fields are name, size, colour and style, and each is resolved separately: one left unset
        // or zero passes to the band, then the report, then the built-in default. In the last row
        // the frame supplies all but the size, which comes from the band as 9.
        ReportFont frame, band, report;
        ReportFont expected;
    } cases[] = {
        {{}, {}, {}, {"Arial Cyr", 10, 0, 400}},
        {{}, {}, {"Times New Roman", 12, 255, 700}, {"Times New Roman", 12, 255, 700}},
        {{},
         {"Courier New", 9, 0, 0},
         {"Times New Roman", 12, 255, 700},
         {"Courier New", 9, 255, 700}},
        {{"Arial", 0, 1, 400}, {"Courier New", 9, 2, 700}, {}, {"Arial", 9, 1, 400}},
    };
    for (const Case& c : cases) {
        ReportFrame f;
        ReportBand band;
        band.FONT = c.band;
        band.REPORTFONT = &c.report;
        f.PARENTBAND = &band;
        f.FONT = c.frame;
        EXPECT_EQ(f.ResolveFont(), c.expected) << c.expected.NAME.toStdString();
    }
    ReportLanguage = QStringLiteral("English");
    EXPECT_EQ(ReportFrame().ResolveFont().NAME, "Arial");
}

TEST_F(FrameTest, OnAPageFillTextAndBordersLandAtTheBandsOrigin) {
    ReportFrame f = frame("Платёж", 50, 10, 0);
    f.XPOSITION = 10;
    f.YPOSITION = 2;
    f.FILLCOLOR = 0x00FF00;
    f.LINEWIDTH = "2";
    f.TOPBORDER = 0;
    pages::PageImage page;
    page.items.clear();
    f.ShowOnPage(page, QPoint(1000, 3000), PageScale{20, 20});
    ASSERT_EQ(page.items.size(), 1u + 1u + 3u);
    const auto& box = std::get<pages::Box>(page.items[0]);
    // Desk units times 20, added to the band's origin: 1000 + 10 * 20 = 1200 across and 3000 + 2 *
    // 20 = 3040 down; 50 by 10 becomes 1000 by 200.
    EXPECT_EQ(box.rect, QRect(1200, 3040, 1000, 200));
    EXPECT_EQ(box.fill, 0x00FF00);
    const auto& text = std::get<pages::TextRun>(page.items[1]);
    EXPECT_EQ(text.text, "Платёж");
    EXPECT_EQ(text.origin, QPoint(1200 + 20, 3040));
    EXPECT_EQ(text.font.name, "Arial Cyr");
    const auto& left = std::get<pages::Line>(page.items[2]);
    EXPECT_EQ(left.from, QPoint(1200, 3040));
    EXPECT_EQ(left.to, QPoint(1200, 3240));
    EXPECT_EQ(left.thickness, 12);
    const auto& bottom = std::get<pages::Line>(page.items[4]);
    EXPECT_EQ(bottom.from, QPoint(1200, 3240));
    EXPECT_EQ(bottom.to, QPoint(2200, 3240));
}

TEST_F(FrameTest, LinesBelowTheBandRaiseItsExtraHeight) {
    ReportFrame f = frame("раз два три четыре пять шесть семь восемь девять", 30, 200, 1);
    f.YPOSITION = 30;  // the band is 40 high
    pages::PageImage page;
    f.ShowOnPage(page, QPoint(), PageScale{});
    // The frame starts at 30, so 10 units of the band remain below its top edge. The wrapped lines
    // need more, and ShowOnPage passes the excess to the band through PARENTBAND.
    EXPECT_GT(band_.EXTRAHEIGHT, 0.0);
    ReportFrame blankFrame = frame("   ", 30, 10, 0);
    pages::PageImage empty;
    blankFrame.ShowOnPage(empty, QPoint(), PageScale{});
    for (const auto& item : empty.items) EXPECT_FALSE(std::holds_alternative<pages::TextRun>(item));
    EXPECT_EQ(empty.items.size(), 4u);  // the border lines only
}

TEST_F(FrameTest, APictureFrameCarriesTheFileStretchedWhenAsked) {
    test::DataFolder folder;
    QImage picture(96, 48, QImage::Format_RGB32);  // one inch by half an inch at 96 dpi
    picture.fill(Qt::red);
    // 3780 dots per metre is about 96.01 dpi, so 96 pixels make 999.9 page units, not quite 1000;
    // the size checks therefore allow 2.
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    const QString path = folder.file("logo.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    ReportFrame f = frame(path, 100, 50, 1, 1, 1);
    f.IMAGEFRAME = 1;
    f.LEFTBORDER = f.RIGHTBORDER = f.TOPBORDER = f.BOTTOMBORDER = 0;
    pages::PageImage page;
    f.ShowOnPage(page, QPoint(), PageScale{});
    ASSERT_EQ(page.items.size(), 1u);
    const auto& image = std::get<pages::Image>(page.items[0]);
    EXPECT_NEAR(image.rect.width(), 1000, 2);
    EXPECT_NEAR(image.rect.height(), 500, 2);
    // The value that justifies text stretches a picture to the frame's width: 100 desk units, 2000
    // page units at the default scale.
    f.ALIGNMENTH = 4;
    page.items.clear();
    f.ShowOnPage(page, QPoint(), PageScale{});
    EXPECT_EQ(std::get<pages::Image>(page.items[0]).rect.width(), 2000);
}

class FrameDefaultsTest : public ::testing::Test {
protected:
    test::DataFolder folder_;
    QString profile() const { return folder_.file("win.ini"); }
};

TEST_F(FrameDefaultsTest, MissingSectionGivesTheUnitsDefaults) {
    for (bool metric : {true, false}) {
        ReportFrame f;
        // Set away from the defaults, so a load that left fields alone when their keys are absent
        // would be caught.
        f.FILLCOLOR = 5;
        f.LEFTBORDER = 0;
        LoadFrameDefaults(f, metric, profile());
        // Metric units are half millimetres and inch units are 48ths, so the default width is 25
        // mm or one inch.
        EXPECT_EQ(f.WIDTH, metric ? 50 : 48);
        EXPECT_EQ(f.HEIGHT, metric ? 10 : 9);
        EXPECT_EQ(f.FILLCOLOR, -1);
        EXPECT_EQ(f.LEFTBORDER + f.RIGHTBORDER + f.TOPBORDER + f.BOTTOMBORDER, 4);
        EXPECT_EQ(f.ALIGNMENTH, 1);
        EXPECT_EQ(f.ALIGNMENTV, 1);
        EXPECT_EQ(f.FONT, ReportFont{});
    }
}

TEST_F(FrameDefaultsTest, SavedDefaultsReadBackInOrder) {
    ReportFrame f;
    f.WIDTH = 77;
    f.FILLCOLOR = 0x123456;
    f.RIGHTBORDER = 0;
    f.LINEWIDTH = "3";
    f.CONTENTS = "Итого: ";
    f.SPLITENABLE = 1;
    f.ALIGNMENTV = 4;
    f.FONT = {"Times New Roman", 12, 255, 700};
    f.OFFSETBETWEEN = -2;
    f.IMAGEFRAME = 1;
    SaveFrameDefaults(f, profile());
    const QStringList keys = iniKeys(u"DLXdefaults", profile());
    ASSERT_EQ(keys.size(), 24);
    EXPECT_EQ(keys.front(), "Width");
    EXPECT_EQ(keys.back(), "ImageFrame");
    ReportFrame g;
    LoadFrameDefaults(g, true, profile());
    EXPECT_EQ(g.WIDTH, 77);
    EXPECT_EQ(g.FILLCOLOR, 0x123456);
    EXPECT_EQ(g.RIGHTBORDER, 0);
    EXPECT_EQ(g.LINEWIDTH, "3");
    EXPECT_EQ(g.CONTENTS, "Итого:");  // ini values lose their trailing blanks
    EXPECT_EQ(g.ALIGNMENTV, 4);
    EXPECT_EQ(g.FONT, f.FONT);
    EXPECT_EQ(g.OFFSETBETWEEN, -2);
    EXPECT_EQ(g.IMAGEFRAME, 1);
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Lines are found with the sum of the characters' widths; it must agree
// with the text measured whole, or lines would overrun their frames.
TEST(MeasuringSurface, CharacterSumsAgreeWithTheWholeText) {
    auto surface = MeasuringSurface::acquire(true);
    // The last text holds pairs that fonts often join or kern, such as fi and AV, where single
    // widths are likeliest to add up to something else.
    const QString texts[] = {"Платежное поручение № 1234 от 12.03.2024",
                             "ООО «Ромашка», ИНН 7701234567, р/с 40702810900000001234",
                             "Итого к оплате: 1 234 567,89 руб.", "fi fl ffi AV To WA"};
    for (const char* name : {"Arial Cyr", "Times New Roman", "Courier New"})
        for (int size : {6, 10, 14})
            for (int weight : {400, 700})
                for (const QString& t : texts) {
                    pages::FontSpec f;
                    f.name = name;
                    f.sizePt = size;
                    f.weight = weight;
                    const double whole = surface->advance(f, t);
                    const double sum = surface->prefixAdvances(f, t).back();
                    // 1000 / 50.8 is a half-millimetre desk unit in thousandths of an inch, about
                    // 19.7; the sum may be off by half of that, about 9.8.
                    EXPECT_NEAR(sum, whole, 1000.0 / 50.8 / 2) << name << " " << t.toStdString();
                    EXPECT_EQ(surface->width(f, t, 1000), pages::textWidth(f, t, 1000));
                }
}

}  // namespace
}  // namespace vesk
