// The designer's test print: the template laid out on paper without
// records, handed to the formatter's preview as page files, read back here.
#include "reports/engine/test_print.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <functional>
#include <stdexcept>

#include "engine_fixture.h"
#include "platform/ini/ini.h"
#include "platform/pages/page_file.h"
#include "reports/engine/engine.h"
#include "reports/model/picture_choices.h"
#include "support/answers.h"

namespace vesk::test {

namespace {

// A formatter whose preview keeps what it was given.
class Recorder : public ReportFormatter {
public:
    Recorder() {
        ReportInit();
        REPORTTYPE = QStringLiteral("F:Test");
        REPORTNAME = QStringLiteral("Проба");
    }
    // Pairs with the ReportInit() in the constructor, so a test that throws or returns early still
    // releases the formatter's state.
    ~Recorder() override { ReportKill(); }

    // Takes the place of the preview window. The page files are read at once, because the test
    // print deletes them after this call returns. A page that can't be read is skipped, so tests
    // compare the size of `pages` with what they expect as well as that of `files`.
    void PagesReady() override {
        ++calls;
        files = PRINTPREVIEWQUEUE;
        responseSeen = RESPONSE;
        pages.clear();
        for (const QString& file : files)
            if (auto page = pages::readPageFile(file)) pages.push_back(*page);
        // Comes last: the callback may rewrite the queue or throw, and by then everything the
        // tests look at has been recorded.
        if (onPagesReady) onPagesReady(*this);
    }

    // Counts previews since a test last set it to 0; it isn't reset by a new print.
    int calls = 0;
    QStringList files;
    int responseSeen = 0;
    std::vector<pages::PageImage> pages;
    std::function<void(Recorder&)> onPagesReady;
};

// A page's texts with their places.
std::vector<PageText> textsOf(const pages::PageImage& page) {
    // Boxes, lines and images are passed over, and the texts keep the order in which the page
    // holds them.
    std::vector<PageText> texts;
    for (const pages::PageItem& item : page.items)
        if (const auto* t = std::get_if<pages::TextRun>(&item))
            texts.push_back({t->text, t->origin});
    return texts;
}

// Turns the pages into one string, so that a single comparison covers texts, places, order and
// number of pages, and a failure prints both layouts in full. A page without texts still gets its
// heading, so a surplus blank page is noticed.
std::string describe(const std::vector<std::vector<PageText>>& pages) {
    std::string s;
    for (size_t p = 0; p < pages.size(); ++p) {
        s += "page " + std::to_string(p + 1) + ":";
        for (const PageText& t : pages[p])
            s += " [" + t.text.toStdString() + " " + std::to_string(t.at.x()) + "," +
                 std::to_string(t.at.y()) + "]";
        s += "\n";
    }
    return s;
}

class TestPrintTest : public ReportTest {
protected:
    // Paper 420 x 594 (0.5 mm), margins left 40, right 30, top 20, bottom 20.
    void SetUp() override {
        ReportTest::SetUp();
        // A new formatter for each test. 420 and 594 half millimetres are 210 x 297 mm, and the
        // margins are all different from each other except top and bottom, so a mixed-up side
        // shows in the expected places.
        f = std::make_unique<Recorder>();
        f->MetricUnits = true;
        f->LAYOUT.metric = true;
        f->PAPERWIDTH = 420;
        f->PAPERHEIGHT = 594;
        f->LEFTINDENT = 40;
        f->RIGHTINDENT = 30;
        f->TOPINDENT = 20;
        f->BOTTOMINDENT = 20;
    }
    void TearDown() override {
        // The formatter goes first, so its ReportKill() runs while the base fixture is still in
        // place.
        f.reset();
        ReportTest::TearDown();
    }
    std::unique_ptr<Recorder> f;
};

}  // namespace

// Expected places are written as report position times scale factor. In the first case the page
// header starts at 20 and is 20 high, so the report header starts at 40, the body at 70 and the
// report footer at 120; the group break adds no height. The page footer doesn't follow on but is
// set from below: 594 - 15 - 20 = 559.
TEST_F(TestPrintTest, BandsFlowInOrderAndThePageFooterSitsAtTheFoot) {
    struct Band {
        BandType type;
        int height;
        const char* text;  // blank: no frame
        int x = 0;
    };
    struct Text {
        int page;
        const char* text;
        int x, y;  // report units
    };
    // The page cases turn on where a band would end. With the footer at 559, a third band from 420
    // to 580 moves to page 2. Without a footer, a band from 300 to 592 stays, although the margin
    // begins at 574. A band of 700 fits on no page, so it is printed where it stands and the next
    // one opens page 2.
    struct Case {
        const char* name;
        std::vector<Band> bands;
        PageScale scale;
        std::vector<Text> expected;
        int pages = 1;
    };
    // A left-aligned line stands one unit inside its frame; sections start
    // at the top margin (20 units) and the left margin (40 units).
    const Case cases[] = {
        {"every band in order, the footer at the foot",
         {{BandType::PageHeader, 20, "Шапка"},
          {BandType::ReportHeader, 30, "Заголовок"},
          {BandType::GroupBreak, 0, ""},
          {BandType::Detail, 50, "Тело"},
          {BandType::ReportFooter, 10, "Итог"},
          {BandType::PageFooter, 15, "Подвал"}},
         {20, 20},
         {{1, "Шапка", 41 * 20, 20 * 20},
          {1, "Заголовок", 41 * 20, 40 * 20},
          {1, "Тело", 41 * 20, 70 * 20},
          {1, "Итог", 41 * 20, 120 * 20},
          {1, "Подвал", 41 * 20, (594 - 15 - 20) * 20}}},
        {"each band at its own horizontal place",
         {{BandType::Detail, 10, "Левая", 0},
          {BandType::Detail, 10, "Правая", 25},
          {BandType::PageFooter, 10, "Подвал", 5}},
         {20, 20},
         {{1, "Левая", 41 * 20, 20 * 20},
          {1, "Правая", 66 * 20, 30 * 20},
          {1, "Подвал", 46 * 20, (594 - 10 - 20) * 20}}},
        {"the printer's factors scale each axis",
         {{BandType::ReportHeader, 30, "Заголовок"},
          {BandType::Detail, 50, "Тело", 10},
          {BandType::PageFooter, 15, "Подвал"}},
         {22, 21},
         {{1, "Заголовок", 41 * 22, 20 * 21},
          {1, "Тело", 51 * 22, 50 * 21},
          {1, "Подвал", 41 * 22, (594 - 15 - 20) * 21}}},
        {"bands beyond the footer's place go on to a further page",
         {{BandType::Detail, 200, "Первая"},
          {BandType::Detail, 200, "Вторая"},
          {BandType::Detail, 160, "Третья"},  // would end 5 units below the margin
          {BandType::PageFooter, 15, "Подвал"}},
         {20, 20},
         {{1, "Первая", 41 * 20, 20 * 20},
          {1, "Вторая", 41 * 20, 220 * 20},
          {2, "Третья", 41 * 20, 20 * 20},
          {2, "Подвал", 41 * 20, (594 - 15 - 20) * 20}},
         2},
        {"without a footer a band may end just below the bottom margin",
         {{BandType::Detail, 280, "Первая"}, {BandType::Detail, 292, "Вторая"}},
         {20, 20},
         {{1, "Первая", 41 * 20, 20 * 20}, {1, "Вторая", 41 * 20, 300 * 20}}},
        {"a band taller than the page starts no empty page",
         {{BandType::Detail, 700, "Длинная"}, {BandType::Detail, 10, "Следующая"}},
         {20, 20},
         {{1, "Длинная", 41 * 20, 20 * 20}, {2, "Следующая", 41 * 20, 20 * 20}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the bands of the previous case away but keeps paper and margins, which SetUp() set
        // once and the expected places rely on.
        f->ClearTemplate();
        for (const Band& b : c.bands) {
            ReportBand& band = addBand(*f, b.type, 0, b.height, QString::fromUtf8(b.text), 300);
            // Moves the whole band sideways. With 25 the text lands at 40 + 25 + 1 = 66 units, or
            // 1320 at a factor of 20.
            band.RECTANGLE->XPOSITION = b.x;
        }
        const std::vector<pages::PageImage> pages = TestPrintPages(*f, c.scale);
        std::vector<std::vector<PageText>> got;
        for (const pages::PageImage& p : pages) got.push_back(textsOf(p));
        // Sized by the expected page count, so a page with no expected text still takes part in
        // the comparison. Page numbers in the table start at 1, hence the t.page - 1 below.
        std::vector<std::vector<PageText>> want(size_t(c.pages));
        for (const Text& t : c.expected)
            want[size_t(t.page - 1)].push_back({QString::fromUtf8(t.text), QPoint(t.x, t.y)});
        EXPECT_EQ(describe(got), describe(want));
        // The sizes are thousandths of an inch: 210 mm / 25.4 is 8.268 inches and 297 mm is
        // 11.693. They must be the same in the case scaled by 22 and 21.
        for (const pages::PageImage& p : pages) {
            // A4 in report units: the paper, not the printer's scale.
            EXPECT_EQ(p.width, 8268);
            EXPECT_EQ(p.height, 11693);
            EXPECT_FALSE(p.landscape);
        }
    }
}

TEST_F(TestPrintTest, FramesLookAsTheEngineDrawsThem) {
    // One band of text frames with fill, borders, line width, alignment and
    // margins; the first band of a real print lands where the test print
    // puts it, so both pages hold the same items.
    const auto build = [](ReportFormatter& r) {
        // The lambda sets paper and margins itself because it also runs on a source that didn't go
        // through SetUp(). Both formatters have to be built alike for the final comparison to mean
        // anything.
        r.PAPERWIDTH = 420;
        r.PAPERHEIGHT = 594;
        r.LEFTINDENT = 40;
        r.RIGHTINDENT = 30;
        r.TOPINDENT = 20;
        r.BOTTOMINDENT = 20;
        ReportBand& band = addBand(r, BandType::Detail, 0, 60, {}, 360, 6);
        ReportFrame& a = r.AddFrame(band);
        a.XPOSITION = 10;
        a.YPOSITION = 4;
        a.WIDTH = 120;
        a.HEIGHT = 20;
        a.CONTENTS = QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ №");
        a.ALIGNMENTH = 2;
        a.ALIGNMENTV = 2;
        a.FILLCOLOR = 0xE0E0E0;
        a.LINEWIDTH = QStringLiteral("2");
        a.BORDERCOLOR = 0x800000;
        ReportFrame& b = r.AddFrame(band);
        b.XPOSITION = 140;
        b.YPOSITION = 30;
        b.WIDTH = 90;
        b.HEIGHT = 26;
        b.CONTENTS = QStringLiteral("Сумма прописью длиной в несколько строк");
        b.SPLITENABLE = 1;
        b.ALIGNMENTH = 4;
        b.OFFSETLEFT = 2;
        // Leaves this frame its right and bottom sides. Together with the four sides of the first
        // frame that gives the 6 lines counted below.
        b.TOPBORDER = b.LEFTBORDER = 0;
    };
    // The two factors differ, so a swap of the axes in one of the two printing paths would make
    // the pages unequal.
    const PageScale scale{22, 21};
    build(*f);
    const std::vector<pages::PageImage> test = TestPrintPages(*f, scale);
    ASSERT_EQ(test.size(), 1u);

    // One empty record makes the engine print the detail band once, as the test print does without
    // any records.
    MemorySource src({Row{}});
    build(src);
    PrintEngine engine(src, scale);
    // The engine is driven by hand: Prepare, Start, then Step until the state is no longer
    // Running. The Finished check afterwards tells a completed print from one that stopped for
    // another reason.
    engine.Prepare();
    engine.Start();
    while (engine.state() == PrintEngine::State::Running) engine.Step(25);
    ASSERT_EQ(engine.state(), PrintEngine::State::Finished);
    ASSERT_EQ(src.PRINTPREVIEWQUEUE.size(), 1);
    const auto printed = pages::readPageFile(src.PRINTPREVIEWQUEUE[0]);
    ASSERT_TRUE(printed);
    // Counting first makes sure there is something to compare: two blank pages would also be
    // equal. Each holds_alternative result adds 0 or 1.
    int boxes = 0, lines = 0, texts = 0;
    for (const pages::PageItem& item : test[0].items) {
        boxes += std::holds_alternative<pages::Box>(item);
        lines += std::holds_alternative<pages::Line>(item);
        texts += std::holds_alternative<pages::TextRun>(item);
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(lines, 6);  // four sides, then the right and the bottom one
    EXPECT_GE(texts, 3);  // the title and the words over two lines at least
    // Compares the page built in memory with the one the engine wrote to a file, so writing and
    // reading a page file must not change an item either.
    EXPECT_EQ(test[0], *printed);
}

// The test print needs its own layout of the frame, with a line taller than its band of 6 units.
// The test checks that this work leaves no trace: the frame's lines and the band's extra height
// must be afterwards what the desk had before.
TEST_F(TestPrintTest, FormulasShowAsWrittenOrAsTheirPictureAndTheDeskKeepsItsLayout) {
    ReportBand& band = addBand(*f, BandType::Detail, 0, 6, QStringLiteral("=VES:SUMMA"), 300);
    ReportFrame& frame = *f->OBJECTS.back();
    frame.PICTURE = QStringLiteral("@n-15.2");
    frame.HEIGHT = 6;
    frame.FONT.SIZE = 20;  // the line reaches below the band

    for (bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "mask shown" : "formulas shown");
        f->LAYOUT.showMask = mask;
        // Brings the desk's lines into step with the changed setting before they are copied. The
        // copy on the next line is by value, so a later change to the frame can't alter it.
        frame.Relayout();
        const std::vector<TextLine> lines = frame.TEXTLINES;
        const auto pages = TestPrintPages(*f, PageScale{});
        ASSERT_EQ(pages.size(), 1u);
        const auto texts = textsOf(pages[0]);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text,
                  mask ? PictureSampleOf(QStringLiteral("@n-15.2")) : QStringLiteral("=VES:SUMMA"));
        // What the desk shows stays as the desk laid it out.
        EXPECT_EQ(frame.TEXTLINES.size(), lines.size());
        // Bounded by both sizes, since the EXPECT above doesn't stop the test when they differ.
        for (size_t i = 0; i < lines.size() && i < frame.TEXTLINES.size(); ++i) {
            EXPECT_EQ(frame.TEXTLINES[i].text, lines[i].text);
            EXPECT_EQ(frame.TEXTLINES[i].dx, lines[i].dx);
        }
        EXPECT_EQ(band.EXTRAHEIGHT, 0);
    }
    f->LAYOUT.showMask = false;
}

// The file is saved as logo.bmp directly in the search folder, while the frame asks for
// `.\Template\LOGO.BMP`. It is found by its bare name, whatever the case of its letters and
// whatever folder was written before it.
TEST_F(TestPrintTest, APictureFrameShowsItsPictureFoundInTheTemplateFolder) {
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(config_.filePath(QStringLiteral("logo.bmp"))));
    f->SEARCHPATH = config_.path();
    ReportBand& band = addBand(*f, BandType::PageHeader, 0, 40, {}, 300);
    ReportFrame& frame = f->AddFrame(band);
    frame.XPOSITION = 5;
    frame.YPOSITION = 2;
    frame.WIDTH = 100;
    frame.HEIGHT = 30;
    frame.IMAGEFRAME = 1;
    frame.ALIGNMENTH = frame.ALIGNMENTV = 4;  // stretched over the frame
    frame.CONTENTS = QStringLiteral(".\\Template\\LOGO.BMP");
    const auto pages = TestPrintPages(*f, PageScale{});
    ASSERT_EQ(pages.size(), 1u);
    const pages::Image* image = nullptr;
    for (const pages::PageItem& item : pages[0].items)
        if (const auto* i = std::get_if<pages::Image>(&item)) image = i;
    ASSERT_NE(image, nullptr);
    // Margin, band and frame offsets add up before scaling: (40 + 5) * 20 = 900 across and (20 +
    // 2) * 20 = 440 down. The stretching shows in this rectangle alone; the image data keeps its
    // own 8 x 4 pixels, as the next check says.
    EXPECT_EQ(image->rect, QRect((40 + 5) * 20, (20 + 2) * 20, 100 * 20, 30 * 20));
    EXPECT_EQ(QImage::fromData(image->data).size(), QSize(8, 4));
}

TEST_F(TestPrintTest, ThePrinterScaleFollowsTheOrientation) {
    // 110 % across a portrait sheet is down a landscape one.
    const QString printer = QStringLiteral("Принтер");
    // The factors are looked up under the printer's name and written here to the user's profile
    // file. 100 % stands for 20 and 110 % for 22, and they differ so that exchanged axes can be
    // told apart.
    putIni(u"KeladReportBuilder", u"Принтер:Xpercent", u"100", userProfileFile());
    putIni(u"KeladReportBuilder", u"Принтер:Ypercent", u"110", userProfileFile());
    addBand(*f, BandType::ReportHeader, 0, 30, QStringLiteral("Заголовок"), 200);
    addBand(*f, BandType::Detail, 0, 10, QStringLiteral("Тело"), 200, 10);
    struct Case {
        int landscape;
        int h, v;
    };
    // The body text stands at 40 + 10 + 1 = 51 across and 20 + 30 = 50 down. Portrait gives 1020,
    // 1100; landscape exchanges the factors and gives 1122, 1000.
    for (const Case c : {Case{0, 20, 22}, Case{1, 22, 20}}) {
        SCOPED_TRACE(c.landscape);
        f->LANDSCAPEFLAG = std::uint8_t(c.landscape);
        f->calls = 0;
        TestPrint(*f, printer);
        ASSERT_EQ(f->calls, 1);
        ASSERT_EQ(f->pages.size(), 1u);
        EXPECT_EQ(f->pages[0].landscape, c.landscape == 1);
        const auto texts = textsOf(f->pages[0]);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, QStringLiteral("Тело"));
        EXPECT_EQ(texts[1].at, QPoint(51 * c.h, 50 * c.v));
    }
}

TEST_F(TestPrintTest, PagesReachThePreviewAndAreRemovedHoweverItEnds) {
    // Two bands of 400 can't share a sheet of 594, so there are two page files. With a single one,
    // a clean-up that misses some of the files could go unnoticed.
    addBand(*f, BandType::Detail, 0, 400, QStringLiteral("Первая"));
    addBand(*f, BandType::Detail, 0, 400, QStringLiteral("Вторая"));
    struct Case {
        const char* name;
        std::function<void(Recorder&)> preview;
        bool throws;
    };
    const Case cases[] = {
        {"the preview is closed", nullptr, false},
        // The preview's print dialog rewrites the list of pages it prints.
        {"the preview rewrites the queue",
         [](Recorder& r) { r.PRINTPREVIEWQUEUE = QStringList{r.PRINTPREVIEWQUEUE.back()}; }, false},
        {"the preview fails", [](Recorder&) { throw std::runtime_error("preview failed"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->calls = 0;
        // RESPONSE and the queue start with leftovers on purpose. The preview must see 1 instead
        // of 2, and the stale name may not appear among the two files it receives.
        f->RESPONSE = 2;
        f->PRINTPREVIEWQUEUE = QStringList{QStringLiteral("stale.vpg")};
        // Runs inside PagesReady(), while the test print is still waiting, and so is the one place
        // where the files can be seen to exist. It captures the current case by reference, so it
        // is set anew in each round.
        f->onPagesReady = [&](Recorder& r) {
            for (const QString& file : r.files) EXPECT_TRUE(QFileInfo::exists(file));
            if (c.preview) c.preview(r);
        };
        if (c.throws)
            EXPECT_THROW(TestPrint(*f, QString()), std::runtime_error);
        else
            TestPrint(*f, QString());
        EXPECT_EQ(f->calls, 1);
        EXPECT_EQ(f->responseSeen, 1);
        ASSERT_EQ(f->files.size(), 2);
        ASSERT_EQ(f->pages.size(), 2u);
        EXPECT_EQ(textsOf(f->pages[0]).at(0).text, QStringLiteral("Первая"));
        EXPECT_EQ(textsOf(f->pages[1]).at(0).text, QStringLiteral("Вторая"));
        // Goes by the recorded list, not by the queue, which the second case cuts down to its last
        // page. A clean-up that relied on the queue would leave the first file behind. The folder
        // that held the pages has to go as well.
        for (const QString& file : f->files) {
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
        }
        EXPECT_TRUE(f->PRINTPREVIEWQUEUE.isEmpty());
    }
}

TEST_F(TestPrintTest, APageThatCannotBeWrittenIsSaidAndNothingIsShown) {
    addBand(*f, BandType::Detail, 0, 10, QStringLiteral("Тело"));
    // Kept so the variable can be put back right after the print, ahead of the checks: an ASSERT
    // that fails returns from the test, and later tests would then look for temporary files in
    // /proc.
    const QByteArray saved = qgetenv("TMPDIR");
    // A folder where nobody may make a folder, not even the superuser.
    qputenv("TMPDIR", "/proc");
    Answers answers;
    answers.push(Button::OK);
    f->RESPONSE = 2;
    TestPrint(*f, QString());
    if (saved.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    EXPECT_EQ(f->calls, 0);
    // Still the value set before the call: RESPONSE may change only when there are pages to show.
    // The preview isn't called and the queue stays empty, so one message is all the user gets.
    EXPECT_EQ(f->RESPONSE, 2);
    EXPECT_TRUE(f->PRINTPREVIEWQUEUE.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("File Error"));
    EXPECT_TRUE(
        answers.lastShown().text.startsWith(QStringLiteral("Невозможно записать страницу: ")));
}

}  // namespace vesk::test
