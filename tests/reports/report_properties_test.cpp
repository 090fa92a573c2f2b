/*
 * Checks how page sizes are typed, shown and stored, what saving a report's properties changes,
 * and how chosen fonts and colours reach the selected object. ReportPropertiesRules takes its
 * sizes from a formatter, accepts typed text, and writes back on save once check has returned an
 * empty message. The window test makes the same edits through controls, with the dialog on a
 * thread of its own. The last test queues dialog answers and works on a DeskEditor. MODIFIEDFLAG
 * is cleared ahead of many steps so that a step's own effect can be read from it.
 */
#include "reports/editing/report_properties.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "platform/ui/window.h"
#include "report_fixture.h"
#include "reports/editing/frame_editing.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using R = ReportPropertiesRules;

TEST(ReportUnitsTest, TypedSizesInStoredUnits) {
    const struct {
        const char* typed;
        bool metric;
        std::optional<int> stored;
    } cases[] = {
        {"17.5", true, 35},
        {"17.6", true, 35},  // doubled, the fraction dropped
        {"17,6", true, 35},
        {"210", true, 420},
        {"0", true, 0},
        {"-5", true, std::nullopt},
        {"abc", true, std::nullopt},
        {"", true, std::nullopt},
        {"804", false, 388},  // 8 inches and 4/48
        {"8  4/48\"", false, 388},
        {"8 4/48", false, 388},
        {"847", false, 431},
        {"848", false, std::nullopt},  // 48ths below 48 only
        {"8  48/48\"", false, std::nullopt},
        {"-100", false, std::nullopt},
        {"x/48", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // In inches, a plain number is inches times 100 plus 48ths: 804 gives 8 * 48 + 4 = 388,
        // while 848 is refused because its 48ths would make a full inch. Metric values are stored
        // in half millimetres, so 210 gives 420.
        EXPECT_EQ(ParseSize(QString::fromUtf8(c.typed), c.metric), c.stored);
    }
    EXPECT_EQ(SizeText(35, true), "17.5");
    EXPECT_EQ(SizeText(420, true), "210");
    EXPECT_EQ(SizeText(388, false), "8  4/48\"");
    EXPECT_EQ(InchEntry(388), 804);
    EXPECT_EQ(FromInchEntry(804), 388);
    EXPECT_EQ(FromInchEntry(860), std::nullopt);
    // Text shown for a stored value must parse back to that value, or saving a field nobody edited
    // would alter the report.
    for (int v : {0, 1, 35, 47, 48, 388, 595})
        EXPECT_EQ(ParseSize(SizeText(v, false), false), v) << v;
    for (int v : {0, 1, 35, 420, 595}) EXPECT_EQ(ParseSize(SizeText(v, true), true), v) << v;
}

class ReportPropertiesTest : public test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        f.ReportInit();
        reset();
    }
    // Repeated before each case of the saving table, because save writes into f and would leave
    // its sizes and MODIFIEDFLAG to the next case. The paper is 210 by 297 mm, kept as 420 by 594.
    void reset() {
        f.MODIFIEDFLAG = 0;
        f.REPORTTYPE = QStringLiteral("F:Vesk");
        f.REPORTNAME = QStringLiteral("Платежное поручение");
        f.FILENAME = QStringLiteral("/tmp/forms/vesk.rpt");
        f.PAPERWIDTH = 420;
        f.PAPERHEIGHT = 594;
        f.LEFTINDENT = 35;
        f.RIGHTINDENT = 30;
        f.TOPINDENT = 20;
        f.BOTTOMINDENT = 20;
        f.LANDSCAPEFLAG = 0;
    }
    ReportFormatter f;
};

TEST_F(ReportPropertiesTest, SavingDecidesTheRedraw) {
    struct Case {
        const char* what;
        std::function<void(R&)> edit;
        // The return value of save: 1 when the page needs a redraw, else 0. MODIFIEDFLAG is judged
        // separately, so a new name alone gives 0 here and 1 there.
        int result;
        int modified;
        std::array<int, 7> page;  // landscape, width, height, left, right, top, bottom
    };
    const Case cases[] = {
        {"nothing changed", [](R&) {}, 0, 0, {0, 420, 594, 35, 30, 20, 20}},
        {"a margin shown unchanged keeps its value",
         [](R& r) { r.setText(R::Left, "17.5"); },
         0,
         0,
         {0, 420, 594, 35, 30, 20, 20}},
        {"17.6 mm is 35 units",
         [](R& r) { r.setText(R::Left, "17.6"); },
         0,
         0,
         {0, 420, 594, 35, 30, 20, 20}},
        {"only the name: no redraw, but changed",
         [](R& r) { r.name = "Требование"; },
         0,
         1,
         {0, 420, 594, 35, 30, 20, 20}},
        {"a margin", [](R& r) { r.setText(R::Top, "15"); }, 1, 1, {0, 420, 594, 35, 30, 30, 20}},
        {"landscape swaps width and height",
         [](R& r) {
             r.setLandscape(true);
             EXPECT_EQ(r.text(R::Width), "297");
             EXPECT_EQ(r.text(R::Height), "210");
         },
         1,
         1,
         {1, 594, 420, 35, 30, 20, 20}},
        {"typed while turned, saved as shown",
         [](R& r) {
             // The typed 300 stays with its edge of the paper: width while turned, height when
             // upright, width again after the last call. Saving then stores 600 half millimetres
             // beside the untouched 420.
             r.setLandscape(true);
             r.setText(R::Width, "300");
             r.setLandscape(false);
             EXPECT_EQ(r.text(R::Height), "300");
             r.setLandscape(true);
         },
         1,
         1,
         {1, 600, 420, 35, 30, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        R rules(f, true);
        c.edit(rules);
        EXPECT_EQ(rules.check(), "");
        EXPECT_EQ(rules.save(f), c.result);
        EXPECT_EQ(f.MODIFIEDFLAG, c.modified);
        EXPECT_EQ((std::array<int, 7>{f.LANDSCAPEFLAG, f.PAPERWIDTH, f.PAPERHEIGHT, f.LEFTINDENT,
                                      f.RIGHTINDENT, f.TOPINDENT, f.BOTTOMINDENT}),
                  c.page);
    }
}

TEST_F(ReportPropertiesTest, InvalidPagesAreRefused) {
    const struct {
        const char* what;
        bool metric;
        R::Size size;
        const char* typed;
    } cases[] = {
        {"zero width", true, R::Width, "0"},
        {"negative height", true, R::Height, "-1"},
        {"no number", true, R::Left, "десять"},
        {"margins wider than the paper", true, R::Right, "200"},
        {"margins taller than the paper", true, R::Bottom, "290"},
        {"48ths of 48", false, R::Top, "0  48/48\""},
        {"an entry of 48ths", false, R::Width, "850"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        R rules(f, c.metric);
        // One field is replaced and the others stay valid, so a refusal is due to that field.
        // Right 200 plus left 17.5 exceeds 210 mm, and bottom 290 plus top 10 exceeds 297.
        rules.setText(c.size, QString::fromUtf8(c.typed));
        EXPECT_NE(rules.check(), "");
    }
    // The stored 420 is now read as 48ths of an inch: 420 = 8 * 48 + 36, shown as 8 and 36/48.
    R inches(f, false);
    EXPECT_EQ(inches.text(R::Width), "8  36/48\"");
    inches.setText(R::Width, "804");
    EXPECT_EQ(inches.check(), "");
    EXPECT_EQ(inches.save(f), 1);
    EXPECT_EQ(f.PAPERWIDTH, 388);
}

TEST_F(ReportPropertiesTest, TheWindowEditsNameFilterAndPaper) {
    f.MetricUnits = true;
    test::Answers answers;
    // Stays -1 until ReportProperties returns, which later proves that a refused OK left the
    // window open.
    int result = -1;
    const FilterSearchHook hook = [](QString& filter, int& cursor) {
        filter.insert(cursor, "VES:SUMMA");
    };
    // ReportProperties returns once its window is closed, so it runs on another thread while this
    // one presses the buttons. It works on result, f and hook by reference, and they have to
    // outlive the call.
    test::runOnNewThread([&] { result = ReportProperties(f, hook); });
    Window* w = test::findWindow("ReportProperties");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Свойства отчета");
    EXPECT_EQ(w->text("reportName"), "Платежное поручение");
    EXPECT_EQ(w->text("width"), "210");
    EXPECT_EQ(w->text("left"), "17.5");
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      "/report_properties.png");
    test::press("filterSearch");
    EXPECT_EQ(w->text("filter"), "VES:SUMMA");
    test::press("landscape");
    EXPECT_EQ(w->text("width"), "297");
    EXPECT_EQ(w->text("height"), "210");
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR")) {
        w->setSelectedRow("tabs", 2);
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      "/report_properties_page.png");
    }
    // Margins that leave no paper are refused; the window stays.
    w->setText("right", "300");
    // Queued before the press, because the message comes up while OK is being handled. Right 300
    // plus left 17.5 exceeds even the turned paper's 297 mm.
    answers.push(Button::OK);
    test::press("ok");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(answers.lastShown().text, "Отступы должны помещаться на листе бумаги.");
    w->setText("right", "15");
    w->setText("reportName", "Поручение");
    test::press("ok");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(f.LANDSCAPEFLAG, 1);
    EXPECT_EQ(f.PAPERWIDTH, 594);
    EXPECT_EQ(f.RIGHTINDENT, 30);
    EXPECT_EQ(f.FILTER, "VES:SUMMA");
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    // The designer's caption follows the new name.
    EXPECT_EQ(DeskCaption(f), "Редактор отчетов \"F:Vesk\" (VESK.RPT) - Поручение");

    // Cancel changes nothing.
    f.MODIFIEDFLAG = 0;
    test::runOnNewThread([&] { result = ReportProperties(f); });
    w = test::findWindow("ReportProperties");
    ASSERT_NE(w, nullptr);
    w->setText("reportName", "Другое");
    test::press("cancel");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f.REPORTNAME, "Поручение");
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
}

TEST_F(ReportPropertiesTest, ColoursAndFontsOfTheSelection) {
    ReportBand& band = f.AddBand(BandType::Detail);
    band.RECTANGLE->WIDTH = 300;
    band.RECTANGLE->HEIGHT = 40;
    ReportFrame& frame = f.AddFrame(band);
    frame.WIDTH = 50;
    // The desk is arranged before the editor is created and before AbsolutePosition() supplies the
    // point for the click further down.
    ArrangeDesk(f);
    DeskEditor desk(f);
    test::Answers answers;

    // Nothing selected: no frame colour; the font is the report's.
    EXPECT_FALSE(FillColour(desk));
    answers.pushFont(QFont("Liberation Serif", 12, QFont::Bold));
    // Answers are used up in the order queued: ChooseFont asks for the font, then the colour.
    // Cancelling the colour still returns true and keeps the font, and the font question is then
    // the last but one shown.
    answers.pushCancel();  // the colour stays
    EXPECT_TRUE(ChooseFont(desk));
    EXPECT_EQ(answers.shown().at(answers.shown().size() - 2).caption, "Выбор шрифта отчета");
    EXPECT_EQ(answers.lastShown().caption, "Цвет шрифта");
    EXPECT_EQ(f.FONT.NAME, "Liberation Serif");
    EXPECT_EQ(f.FONT.SIZE, 12);
    EXPECT_EQ(f.FONT.STYLE, 700);

    desk.ClickSelect(frame.AbsolutePosition() + QPoint(2, 2), false);
    f.MODIFIEDFLAG = 0;
    answers.pushColour(QColor(0x11, 0x22, 0x33));
    EXPECT_TRUE(FillColour(desk));
    EXPECT_EQ(answers.lastShown().caption, "Цвет заполнения");
    // Red goes in the lowest byte, so red 0x11, green 0x22 and blue 0x33 are stored as 0x332211.
    EXPECT_EQ(frame.FILLCOLOR, 0x332211);  // 0x00BBGGRR
    answers.pushColour(QColor(0xFF, 0, 0));
    EXPECT_TRUE(BorderColour(desk));
    EXPECT_EQ(answers.lastShown().caption, "Цвет обрамления");
    EXPECT_EQ(frame.BORDERCOLOR, 0x0000FF);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);

    // A cancelled dialog changes nothing.
    f.MODIFIEDFLAG = 0;
    answers.pushCancel();
    EXPECT_FALSE(BorderColour(desk));
    EXPECT_EQ(frame.BORDERCOLOR, 0x0000FF);
    EXPECT_EQ(f.MODIFIEDFLAG, 0);

    // With a frame selected: the frame's font and colour, proposed as they
    // show; the report font from the file menu even so.
    frame.FONT.COLOR = 0x00FF00;
    answers.pushFont(QFont("Liberation Mono", 9));
    answers.pushColour(QColor(0xFF, 0, 0));
    EXPECT_TRUE(ChooseFont(desk));
    const Question font = answers.shown().at(answers.shown().size() - 2);
    EXPECT_EQ(font.caption, "Выбор шрифта кадра");
    // The frame has no font name of its own yet, so the dialog proposes the one inherited from the
    // report, chosen earlier in this test.
    EXPECT_EQ(font.font.family(), "Liberation Serif");
    EXPECT_EQ(answers.lastShown().colour, QColor(0, 0xFF, 0));
    EXPECT_EQ(frame.FONT.NAME, "Liberation Mono");
    EXPECT_EQ(frame.FONT.COLOR, 0x0000FF);
    // A cancelled font dialog asks no colour.
    answers.clear();
    answers.pushCancel();
    EXPECT_FALSE(ChooseFont(desk));
    EXPECT_EQ(answers.shown().size(), 1);
    answers.pushFont(QFont("Liberation Sans", 10));
    answers.pushCancel();
    // With true the report's font is changed although a frame is selected, and the frame keeps its
    // own.
    EXPECT_TRUE(ChooseFont(desk, true));
    EXPECT_EQ(f.FONT.NAME, "Liberation Sans");
    EXPECT_EQ(frame.FONT.NAME, "Liberation Mono");

    desk.SelectBand(&band);
    answers.pushFont(QFont("Liberation Sans", 8));
    answers.pushCancel();
    EXPECT_TRUE(ChooseFont(desk));
    EXPECT_EQ(answers.shown().at(answers.shown().size() - 2).caption, "Выбор шрифта группы");
    EXPECT_EQ(band.FONT.SIZE, 8);
}

}  // namespace
}  // namespace vesk
