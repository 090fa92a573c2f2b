/*
 * Tests a wizard that builds display pictures page by page, and the functions that turn a picture
 * into choices and back. The rules tests walk the pages and check the limits between numbers; the
 * round-trip test builds pictures from many combinations of choices and parses them again. The
 * window tests open PictureWizard, press its controls and read the caller's string after it
 * closes. An accepted change returns 1 and rewrites that string, while a cancel returns 0 and
 * leaves it alone.
 */
#include "designer/picture_wizard.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <vector>

#include "designer_fixture.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::DesignerTest;

// One route through the wizard. The separator matters only for the scientific kind, where it
// decides whether page 11 is visited.
struct Walk {
    const char* name;
    int kind;
    int scientificSeparator;
    std::vector<int> forward;  // pages "Дальше" passes through, from page 1
};

class PictureWizardWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(PictureWizardWalk, NextReachesTheKindsLastPageAndBackReturnsTheSameWay) {
    const Walk& w = GetParam();
    PictureWizardRules r(QString{});
    r.setKind(w.kind);
    r.setScientificDecimalSeparator(w.scientificSeparator);
    // The starting page is recorded before the first step, so a kind without further pages still
    // yields {1}.
    std::vector<int> forward{r.page()};
    while (r.nextEnabled()) {
        r.next();
        forward.push_back(r.page());
    }
    EXPECT_EQ(forward, w.forward);
    // The None kind stays on page 1, where there is nothing to go back to; every other kind in the
    // table ends on a later page.
    EXPECT_EQ(r.backEnabled(), w.kind != PictureChoices::None);
    std::vector<int> backward{r.page()};
    while (r.backEnabled()) {
        r.back();
        backward.push_back(r.page());
    }
    // Going back must visit the same pages in reverse, so a page skipped on the way forward is
    // skipped here too. The scientific route with separator 2 returns as 12, 10, 9, 1.
    EXPECT_EQ(backward, std::vector<int>(w.forward.rbegin(), w.forward.rend()));
    EXPECT_EQ(r.nextEnabled(), w.kind != PictureChoices::None);
}

// Each kind owns a run of neighbouring pages after the shared page 1, for example 13 to 16 for
// dates and 17 to 20 for times. Moving or adding a page changes these numbers, and the window
// tests that check the sheet's row depend on them as well.
INSTANTIATE_TEST_SUITE_P(
    EachKind, PictureWizardWalk,
    ::testing::Values(Walk{"None", PictureChoices::None, 1, {1}},
                      Walk{"Numeric", PictureChoices::Numeric, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
                      Walk{"ScientificPeriod", PictureChoices::Scientific, 1, {1, 9, 10, 11, 12}},
                      Walk{"ScientificComma", PictureChoices::Scientific, 2, {1, 9, 10, 12}},
                      Walk{"Date", PictureChoices::Date, 1, {1, 13, 14, 15, 16}},
                      Walk{"Time", PictureChoices::Time, 1, {1, 17, 18, 19, 20}},
                      Walk{"Pattern", PictureChoices::Pattern, 1, {1, 21, 22}},
                      Walk{"String", PictureChoices::String, 1, {1, 23}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureWizardRules, LeadingDigitsStayWithinTotalLessSeven) {
    PictureWizardRules r(QStringLiteral("@E12.3"));
    ASSERT_TRUE(r.parsed());
    // Seven places of the total are reserved, so a total of 12 leaves at most 5 leading digits.
    EXPECT_EQ(r.scientificLeadingMaximum(), 5);
    // Raising the total only widens the limit, to 15 - 7 = 8, and the 3 read from the picture
    // stays.
    r.setScientificTotal(15);
    EXPECT_EQ(r.choices().scientificLeading, 3);
    EXPECT_EQ(r.scientificLeadingMaximum(), 8);
    // Lowering the total to 8 leaves room for one, so the 3 is cut to 1 at once, and the later
    // request for 4 is held to 1 too.
    r.setScientificTotal(8);
    EXPECT_EQ(r.choices().scientificLeading, 1);
    r.setScientificLeading(4);
    EXPECT_EQ(r.choices().scientificLeading, 1);
    // Below its least total the spin cannot go, and the leading digits never
    // go below zero.
    r.setScientificTotal(3);
    EXPECT_EQ(r.choices().scientificTotal, 7);
    EXPECT_EQ(r.choices().scientificLeading, 0);
    r.setScientificLeading(-2);
    EXPECT_EQ(r.choices().scientificLeading, 0);
}

TEST(PictureWizardRules, CommaDecimalsTakePeriodGroupingAndPeriodTakesComma) {
    PictureWizardRules r(QString{});
    // Choosing the decimal separator also sets the grouping, so the two cannot be left on the same
    // character.
    r.setScientificDecimalSeparator(2);
    EXPECT_EQ(r.choices().scientificGrouping, 2);
    r.setScientificDecimalSeparator(1);
    EXPECT_EQ(r.choices().scientificGrouping, 1);
}

// Every picture the wizard's pages can put together reads back into the
// choices it was built from.
TEST(PictureWizardRules, EveryBuiltPictureParsesBackToItsChoices) {
    // The combinations are collected first and checked in one loop at the end. They come to 1152
    // numeric, 24 scientific, 360 date and 160 time choices, plus one pattern and one string.
    std::vector<PictureChoices> all;
    PictureChoices c;
    c.kind = PictureChoices::Numeric;
    for (int minus = 1; minus <= 4; ++minus)
        for (int grouping = 1; grouping <= 4; ++grouping)
            for (int decimal = 1; decimal <= 2; ++decimal)
                for (int leading = 1; leading <= 4; ++leading)
                    for (int currency = 1; currency <= 3; ++currency)
                        for (int blank = 0; blank <= 1; ++blank)
                            for (int decimals : {0, 2}) {
                                // Grouping 2 is built only together with decimal separator 2; the
                                // other pairing is left out of the round trip.
                                if (grouping == 2 && decimal == 1) continue;
                                // Without decimals "@N14-" reads either as hyphen
                                // grouping or as a trailing minus: the picture
                                // text itself cannot tell them apart.
                                if (grouping == 3 && decimals == 0) continue;
                                c.minusSign = quint8(minus);
                                c.grouping = quint8(grouping);
                                c.decimalSeparator = quint8(decimal);
                                c.leadingZeros = quint8(leading);
                                c.currencyPosition = quint8(currency);
                                c.currencySymbol = QStringLiteral("руб");
                                c.numericBlankWhenZero = quint8(blank);
                                c.numericDecimals = quint8(decimals);
                                all.push_back(c);
                            }
    // Starting from fresh choices keeps the settings of the previous kind from leaking into the
    // next set.
    c = {};
    c.kind = PictureChoices::Scientific;
    for (auto [grouping, decimal] : {std::pair{1, 1}, {2, 1}, {3, 1}, {2, 2}})
        for (int total : {7, 12, 20})
            for (int blank = 0; blank <= 1; ++blank) {
                c.scientificGrouping = quint8(grouping);
                c.scientificDecimalSeparator = quint8(decimal);
                c.scientificTotal = quint8(total);
                // The leading digits take the largest value their total allows: 0, 5 and 13 for
                // totals of 7, 12 and 20.
                c.scientificLeading = quint8(total - 7);
                c.scientificBlankWhenZero = quint8(blank);
                all.push_back(c);
            }
    for (int kind : {PictureChoices::Date, PictureChoices::Time}) {
        c = {};
        c.kind = quint8(kind);
        // The two kinds have different numbers of formats, and the loops below share everything
        // else by picking the date or time member of each pair.
        const int formats = kind == PictureChoices::Date ? 18 : 8;
        for (int format = 1; format <= formats; ++format)
            for (int separator = 1; separator <= 5; ++separator)
                for (int leading = 1; leading <= 2; ++leading)
                    for (int blank = 0; blank <= 1; ++blank) {
                        (kind == PictureChoices::Date ? c.dateFormat : c.timeFormat) =
                            quint8(format);
                        (kind == PictureChoices::Date ? c.dateSeparator : c.timeSeparator) =
                            quint8(separator);
                        (kind == PictureChoices::Date ? c.dateLeadingZeros : c.timeLeadingZeros) =
                            quint8(leading);
                        (kind == PictureChoices::Date ? c.dateBlankWhenZero : c.timeBlankWhenZero) =
                            quint8(blank);
                        all.push_back(c);
                    }
    }
    c = {};
    c.kind = PictureChoices::Pattern;
    c.pattern = QStringLiteral("###-###-###<<");
    c.patternBlankWhenZero = 1;
    all.push_back(c);
    c = {};
    c.kind = PictureChoices::String;
    c.stringLength = 40;
    all.push_back(c);

    for (const PictureChoices& built : all) {
        const QString picture = BuildPicture(built);
        PictureChoices read;
        // A picture that cannot be read ends the test here, because comparing the choices left in
        // "read" would tell nothing.
        ASSERT_EQ(ParsePicture(picture, read), 1) << picture.toStdString();
        // The texts are compared rather than the single choices, since a picture need not record
        // every setting. The kind and the sample are then checked separately, so that a picture
        // read back as something else still shows up.
        EXPECT_EQ(BuildPicture(read), picture);
        EXPECT_EQ(read.kind, built.kind) << picture.toStdString();
        EXPECT_EQ(PictureSample(read), PictureSample(built)) << picture.toStdString();
    }
}

class PictureWizardWindow : public DesignerTest {};

TEST_F(PictureWizardWindow, BuildsADatePictureAndShowsItsSampleInTheCaption) {
    test::Answers answers;
    QString picture;
    int result = -1;
    // The first argument is the longest picture the caller's field can hold, and the empty string
    // makes the wizard start on the first kind.
    test::runOnNewThread([&] { result = PictureWizard(20, picture); });
    Window* w = test::findWindow("PictureWizard");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->checked("kind1"));
    EXPECT_FALSE(w->enabled("back"));
    // With no kind chosen there is no page to go to; pressing another kind enables the button.
    EXPECT_FALSE(w->enabled("next"));
    test::press("kind4");
    EXPECT_TRUE(w->enabled("next"));
    test::press("next");
    EXPECT_EQ(w->selectedRow("sheet"), 13);
    test::selectRow("dateFormat", 6);
    // The caption follows each choice right away, before anything is written to the caller's
    // picture.
    EXPECT_EQ(w->caption(), "Маска  <#/##/####");
    look(w->frameWidget(), "picture_wizard_date");
    test::press("next");
    test::press("dateSeparator2");
    test::press("next");
    test::press("dateLeading1");
    test::press("next");
    EXPECT_EQ(w->selectedRow("sheet"), 16);
    EXPECT_FALSE(w->enabled("next"));
    look(w->frameWidget(), "picture_wizard");
    test::press("finish");
    EXPECT_EQ(result, 1);
    // Each page adds its part: format 6 from the list, the leading zero from the third date page
    // and the period from the separator page, giving "@D06.".
    EXPECT_EQ(picture, "@D06.");
}

TEST_F(PictureWizardWindow, CommaSkipsTheGroupingPageBothWays) {
    test::Answers answers;
    QString picture = QStringLiteral("@E12.1");
    int result = -1;
    test::runOnNewThread([&] { result = PictureWizard(20, picture); });
    Window* w = test::findWindow("PictureWizard");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->checked("kind3"));
    test::press("next");
    EXPECT_EQ(w->selectedRow("sheet"), 9);
    // Lowering the total pulls the leading digits down with it.
    test::type("sciLeading", "5");
    // The limit falls to 9 - 7 = 2, so the 5 typed before becomes 2.
    test::type("sciTotal", "9");
    EXPECT_EQ(w->value("sciLeading").toInt(), 2);
    test::press("next");
    test::press("sciDecimal2");
    test::press("next");
    EXPECT_EQ(w->selectedRow("sheet"), 12);
    // Page 11 must be passed over on the way back as well, so one step leads from 12 to 10.
    test::press("back");
    EXPECT_EQ(w->selectedRow("sheet"), 10);
    test::press("cancel");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(picture, "@E12.1");
}

TEST_F(PictureWizardWindow, APictureLongerThanTheFieldIsRefusedNotCut) {
    test::Answers answers;
    // This picture is exactly 10 characters long and just fits the limit given below.
    QString picture = QStringLiteral("@P###-###P");
    int result = -1;
    test::runOnNewThread([&] { result = PictureWizard(10, picture); });
    Window* w = test::findWindow("PictureWizard");
    ASSERT_NE(w, nullptr);
    test::press("next");
    test::type("pattern", "###-###-###");
    // The new pattern would make "@P###-###-###P", 14 characters against a limit of 10. The queued
    // OK closes the message about it, and the wizard has to stay open so that the pattern can be
    // shortened. "@P##-##P" is 8 characters long and passes.
    answers.push(Button::OK);
    test::press("finish");
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(w->isOpen());
    test::type("pattern", "##-##");
    test::press("finish");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picture, "@P##-##P");
}

TEST_F(PictureWizardWindow, AnUnreadablePictureStartsWithNoneAndCancelKeepsIt) {
    test::Answers answers;
    // The parser does not know this picture, so the wizard falls back to the first kind, but the
    // text itself must survive a cancel.
    QString picture = QStringLiteral("@Q12");
    int result = -1;
    test::runOnNewThread([&] { result = PictureWizard(20, picture); });
    Window* w = test::findWindow("PictureWizard");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->checked("kind1"));
    test::pressKey("", Qt::Key_Escape);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(picture, "@Q12");
}

// Two wizards open at once (the property box's and a window's) each keep
// their own choices; the one closed last leaves its choices for the next.
TEST_F(PictureWizardWindow, TwoOpenWizardsNeverShareTheirChoices) {
    test::Answers answers;
    QString first = QStringLiteral("@N-12.2"), second = QStringLiteral("@D6");
    int firstResult = -1, secondResult = -1;
    test::runOnNewThread([&] { firstResult = PictureWizard(20, first); });
    // Both windows are the same kind of wizard, so each one is remembered as the active window
    // right after it opens instead of being looked up by name.
    Window* a = test::activeWindow();
    test::runOnNewThread([&] { secondResult = PictureWizard(20, second); });
    Window* b = test::activeWindow();
    ASSERT_NE(a, b);
    // These presses go to the second wizard, which is the active one; the first must not notice
    // them.
    test::press("next");
    test::selectRow("dateFormat", 2);
    test::press("finish");
    EXPECT_EQ(secondResult, 1);
    EXPECT_EQ(second, "@D2");

    test::activate(a);
    // The first wizard still shows its numeric kind and sample, although the second has meanwhile
    // finished with a date.
    EXPECT_TRUE(a->checked("kind2"));
    EXPECT_EQ(a->caption(), "Маска  " + PictureSampleOf(u"@N-12.2"));
    test::press("finish");
    // Finishing with the picture unchanged counts as no change, so the result is 0.
    EXPECT_EQ(firstResult, 0);
    EXPECT_EQ(first, "@N-12.2");

    // The numeric choices of the last use are kept for a date picture.
    PictureWizardRules next(QStringLiteral("@D1"));
    // The size 12 was left behind by "@N-12.2", whose wizard closed last, while the date format
    // comes from the new picture "@D1" and not from the format 2 chosen earlier.
    EXPECT_EQ(next.choices().numericSize, 12);
    EXPECT_EQ(next.choices().dateFormat, 1);
}

}  // namespace
}  // namespace vesk
