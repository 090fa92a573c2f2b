/*
 * Checks report bands in two ways: as objects whose caption, title bar, hit areas and ruler are
 * computed from their fields, and through the rules behind the properties window.
 * BandPropertiesRules takes its ticks from a band, clears those the type forbids, keeps exclusive
 * ones apart and writes back in save(). The last test drives the real window on a thread of its
 * own and sees the same rules at work. Warnings are answered from a queue of replies, filled
 * before the call that asks.
 */
#include "reports/model/report_band.h"

#include <QPixmap>
#include <QPlainTextEdit>

#include "platform/ui/window.h"
#include "report_fixture.h"
#include "reports/editing/band_properties.h"
#include "reports/model/expression_check.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

class BandTest : public test::ReportTest {};

TEST_F(BandTest, CaptionShowsTypeLevelTrailingTextAndCondition) {
    // A level number appears for group bands only, so the detail band with level 2 shows none.
    // Trailing blanks of both texts are cut, and the condition comes last in brackets: level 2,
    // expression A and trailing text B give `... = B (A)`.
    struct Case {
        BandType type;
        int level;
        const char* expression;
        const char* trailing;
        const char* caption;
    } cases[] = {
        {BandType::PageHeader, 0, "", "", "Шапка страницы"},
        {BandType::GroupHeader, 1, "VES:SUMMA > 0  ", "", "Шапка группы 1 (VES:SUMMA > 0)"},
        {BandType::Detail, 2, "", "", "Тело отчета"},
        {BandType::ReportFooter, 0, "", "'Итого'  ",
         "Итоги общие         Последующий текст = 'Итого'"},
        {BandType::GroupFooter, 2, "A", "B", "Итоги группы 2         Последующий текст = B (A)"},
    };
    for (const Case& c : cases) {
        ReportBand b;
        b.BANDTYPE = std::uint8_t(c.type);
        b.BREAKLEVEL = std::uint8_t(c.level);
        b.BANDEXPRESSION = c.expression;
        b.TRAILINGTEXT = c.trailing;
        EXPECT_EQ(b.Caption().toStdString(), c.caption);
    }
}

TEST_F(BandTest, AGroupBreakShowsOnlyItsDarkTitleBar) {
    ReportFormatter f;
    f.ReportInit();
    f.DESKTOP.Move(10, 10);
    ReportBand& detail = f.AddBand(BandType::Detail);
    ReportBand& group = f.AddBand(BandType::GroupBreak);
    detail.RECTANGLE->HEIGHT = 40;
    group.RECTANGLE->HEIGHT = 40;
    detail.STARTPOSITION = 0;
    group.STARTPOSITION = 60;
    detail.ShowControls();
    group.ShowControls();
    EXPECT_EQ(group.RECTANGLE->HEIGHT, 0);
    EXPECT_FALSE(group.HasArea());
    EXPECT_EQ(group.TitleBarColour(), 0x808080);
    EXPECT_EQ(group.CaptionColour(), 0xFFFFFF);
    EXPECT_EQ(detail.TitleBarColour(), 0xC0C0C0);
    // The title bar ends at the paper's right edge; the area starts below it.
    EXPECT_EQ(detail.TitleBar(), QRect(10, 10, 10 + f.PAPERWIDTH - 10, 8));
    // The desktop starts at y 10 and the title bar is 8 high, so the area begins at 18. In the hit
    // tests y 12 is in the title bar, 40 in the area and 80 below both.
    EXPECT_EQ(detail.RECTANGLE->Region().topLeft(), QPoint(10, 18));
    EXPECT_EQ(detail.HitTest(15, 12), 1);
    EXPECT_EQ(detail.HitTest(15, 40), 1);
    EXPECT_EQ(detail.HitTest(15, 80), 0);
}

TEST_F(BandTest, RulerTicksInCentimetresOrInches) {
    ReportBand b;
    b.RECTANGLE->HEIGHT = 48;
    b.STARTPOSITION = 100;
    const auto metric = b.Ruler(true);
    // Metric ticks are 2 units apart and both ends count: 48 / 2 + 1 = 25. Tick 10 is at 20 units,
    // one centimetre, and takes the label 1.
    EXPECT_EQ(metric.size(), 25u);
    EXPECT_EQ(metric[0].y, 118);
    EXPECT_EQ(metric[0].length, 8);
    EXPECT_TRUE(metric[0].label.isEmpty());
    EXPECT_EQ(metric[5].length, 4);  // 10 units: half a centimetre
    EXPECT_EQ(metric[10].label, "1");
    EXPECT_EQ(metric[1].length, 2);
    const auto inch = b.Ruler(false);
    // Here a tick comes every 3 units, 48 / 3 + 1 = 17, and 48 units make an inch. Lengths grow
    // with the fraction: 2 for a sixteenth, 3 for an eighth, 5 for a quarter, 7 for a half and 9
    // for the whole.
    EXPECT_EQ(inch.size(), 17u);
    const int lengths[] = {9, 2, 3, 2, 5, 2, 3, 2, 7};  // 0, 3, 6 ... 24 units
    for (int i = 0; i < 9; ++i) EXPECT_EQ(inch[i].length, lengths[i]) << i;
    EXPECT_EQ(inch[16].label, "1");
}

// ---- The page rules of the properties window -----------------------------------

TEST_F(BandTest, PageRulesByBandType) {
    using R = BandPropertiesRules;
    struct Case {
        BandType type;
        bool before, after, prior, next, trailing;  // enabled
    } cases[] = {
        {BandType::PageHeader, false, false, false, false, false},
        {BandType::PageFooter, false, false, false, false, false},
        {BandType::ReportHeader, false, true, false, false, true},
        {BandType::GroupHeader, true, true, true, true, true},
        {BandType::Detail, true, true, true, true, true},
        {BandType::ReportFooter, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        ReportBand b;
        b.BANDTYPE = std::uint8_t(c.type);
        // Both page breaks are ticked for every type, also where the type doesn't allow them, to
        // see the constructor clear those.
        b.PAGEBEFORE = b.PAGEAFTER = 1;
        const R r(b);
        SCOPED_TRACE(int(c.type));
        // Page rules the type forbids are cleared; the others exclude their partners.
        EXPECT_EQ(r.checked(R::PageBefore), c.before);
        EXPECT_EQ(r.checked(R::PageAfter), c.after);
        EXPECT_EQ(r.enabled(R::PageBefore), c.before);
        EXPECT_EQ(r.enabled(R::PageAfter), c.after);
        EXPECT_FALSE(r.enabled(R::WithPrior) && r.checked(R::PageBefore));
        EXPECT_EQ(r.enabled(R::TrailingText), c.trailing);
        R fresh(ReportBand{});
        // The ticks set above can block WithPrior and WithNext, so what the type alone allows is
        // read from a second band without ticks.
        ReportBand clear;
        clear.BANDTYPE = std::uint8_t(c.type);
        const R open(clear);
        EXPECT_EQ(open.enabled(R::WithPrior), c.prior);
        EXPECT_EQ(open.enabled(R::WithNext), c.next);
    }
}

TEST_F(BandTest, TickingAPageRuleDisablesItsPartnerUntilCleared) {
    using R = BandPropertiesRules;
    ReportBand b;
    b.BANDTYPE = std::uint8_t(BandType::Detail);
    // WithPrior and PageBefore exclude each other; a tick read from the band blocks its partner
    // from the start, before anything is clicked.
    b.WITHPRIOR = 1;
    R r(b);
    EXPECT_FALSE(r.enabled(R::PageBefore));
    r.setChecked(R::WithPrior, false);
    EXPECT_TRUE(r.enabled(R::PageBefore));
    r.setChecked(R::PageBefore, true);
    EXPECT_FALSE(r.checked(R::WithPrior));
    EXPECT_FALSE(r.enabled(R::WithPrior));
    r.setChecked(R::WithPrior, true);  // disabled: no effect
    EXPECT_FALSE(r.checked(R::WithPrior));
    r.setChecked(R::PageBefore, false);
    EXPECT_TRUE(r.enabled(R::WithPrior));
    r.setChecked(R::WithNext, true);
    EXPECT_FALSE(r.enabled(R::PageAfter));
}

TEST_F(BandTest, SavingChecksTheCombinedLength) {
    using R = BandPropertiesRules;
    test::Answers answers;
    struct Case {
        int expression, trailing;
        bool saved;
    } cases[] = {{200, 54, true}, {200, 55, false}, {255, 0, true}};
    // A single text may fill all 255 places, but two texts must stay under 255 together: 200 + 54
    // is saved and 200 + 55 is refused.
    for (const Case& c : cases) {
        ReportBand b;
        b.BANDTYPE = std::uint8_t(BandType::Detail);
        R r(b);
        // Texts that evaluate without error: quoted texts of the wanted length.
        r.expression = QString("'") + QString(c.expression - 2, u'в') + "'";
        r.trailing = c.trailing ? QString("'") + QString(c.trailing - 2, u'т') + "'" : QString();
        std::int32_t modified = 0;
        if (!c.saved) answers.push(Button::OK);
        const auto outcome = r.save(b, modified);
        EXPECT_EQ(outcome == R::Outcome::Saved, c.saved) << c.expression << "+" << c.trailing;
        EXPECT_EQ(modified, c.saved ? 1 : 0);
        EXPECT_EQ(b.BANDEXPRESSION.isEmpty(), !c.saved);
        if (!c.saved) {
            EXPECT_EQ(outcome, R::Outcome::FixTrailingText);
            EXPECT_EQ(answers.lastShown().caption, "Warning");
            EXPECT_TRUE(answers.lastShown().text.startsWith(
                "The total length of two expressions exceed the limit of 255 bytes: \""));
        }
    }
}

TEST_F(BandTest, AnExpressionThatFailsCanBeSavedAsTyped) {
    using R = BandPropertiesRules;
    test::Answers answers;
    ReportBand b;
    b.BANDTYPE = std::uint8_t(BandType::Detail);
    R r(b);
    r.expression = "VES:SUMMA >";
    std::int32_t modified = 0;
    answers.push(Button::Abort);
    // Abort returns to the window with nothing written to the band. Ignore, below, stores the
    // faulty text unchanged, and the same rules object can be saved again.
    EXPECT_EQ(r.save(b, modified), R::Outcome::StayOpen);
    EXPECT_TRUE(b.BANDEXPRESSION.isEmpty());
    answers.push(Button::Ignore);
    EXPECT_EQ(r.save(b, modified), R::Outcome::Saved);
    EXPECT_EQ(b.BANDEXPRESSION, "VES:SUMMA >");
}

TEST_F(BandTest, TheWindowEditsTheBandAndCancelLeavesItAlone) {
    ReportBand band;
    band.BANDTYPE = std::uint8_t(BandType::ReportFooter);
    // Not allowed for a report footer: the window opens with it unticked and disabled, and saving
    // stores 0.
    band.PAGEAFTER = 1;
    LevelQueue dictionary;
    std::int32_t selection = 0, modified = 0;
    int result = -1;
    int searches = 0;
    const NameSearchHook hook = [&](QString& target, int& cursor) {
        ++searches;
        target.insert(cursor, "Page_Counter");
    };
    // BandPropertiesWindow returns only when the window closes, so it runs on another thread while
    // the test operates it; `result` stays -1 until then.
    test::runOnNewThread(
        [&] { result = BandPropertiesWindow(band, dictionary, selection, modified, hook); });
    Window* w = test::findWindow("BandProperties");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Свойства секции");
    EXPECT_FALSE(w->enabled("pageAfter"));
    EXPECT_FALSE(w->checked("pageAfter"));
    EXPECT_TRUE(w->enabled("samePage"));
    EXPECT_FALSE(w->enabled("withNext"));
    // Saves a picture of the window for a person to look at, only if the variable is set. No check
    // depends on it.
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      "/band_properties.png");
    test::press("pageBefore");
    EXPECT_FALSE(w->enabled("withPrior"));
    test::press("trailingSearch");
    EXPECT_EQ(w->text("trailingText"), "Page_Counter");
    auto* expression = w->control<QPlainTextEdit>("expression");
    ASSERT_NE(expression, nullptr);
    expression->setPlainText("1 = 1");
    // Enter in the entry presses the default button, " Сохранить".
    test::type("trailingText", "'Лист ' & 1");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(band.BANDEXPRESSION, "1 = 1");
    EXPECT_EQ(band.TRAILINGTEXT, "'Лист ' & 1");
    EXPECT_EQ(band.PAGEBEFORE, 1);
    EXPECT_EQ(band.PAGEAFTER, 0);

    ReportBand groupBreak;
    groupBreak.BANDTYPE = std::uint8_t(BandType::GroupBreak);
    groupBreak.BANDEXPRESSION = "VES:DATE";
    modified = 0;
    test::runOnNewThread(
        [&] { result = BandPropertiesWindow(groupBreak, dictionary, selection, modified); });
    // The same call opens a different window for a group break.
    w = test::findWindow("BreakProperties");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Выражение сортировки");
    EXPECT_EQ(w->text("expression"), "VES:DATE");
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      "/break_properties.png");
    test::press("cancel");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(modified, 0);
}

}  // namespace
}  // namespace vesk
