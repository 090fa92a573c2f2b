/*
 * Checks the frame properties first as bare rules, applied to a frame without a window, and then
 * through the real window. The rules tests change one setting and look at what it drags along,
 * such as choices that disappear or values held in range. The window tests run the editor on
 * another thread, work its controls, and compare the frame before and after OK or Cancel. The
 * window edits a copy, so the frame and the change flag must stay as they were until OK.
 */
#include "designer/frame_properties.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>

#include "designer_fixture.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::DesignerTest;

// The choices are separated by "|" and numbered from 1, matching the alignment values stored in
// the frame: row 4 is 4.
const QString kH = QStringLiteral("Влево|По центру|Вправо|По краям");
const QString kV = QStringLiteral("Вверху|Посередине|Внизу|Равномерно");

TEST(FramePropertiesRules, APictureFileSplitsAndLosesItsPicture) {
    ReportFrame f;
    f.PICTURE = QStringLiteral("@n12.2");
    FramePropertiesRules r(f, kH, kV);
    EXPECT_TRUE(r.pictureEnabled());
    r.setImage(true);
    EXPECT_EQ(f.SPLITENABLE, 1);
    EXPECT_FALSE(r.pictureEnabled());
    EXPECT_FALSE(r.splitEnabled());
    r.setSplit(false);  // the check is disabled: nothing changes
    EXPECT_EQ(f.SPLITENABLE, 1);
    std::int32_t modified = 0;
    // The picture text is still held after setImage(); it is dropped on saving, which also raises
    // the change flag.
    r.save(modified);
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(f.PICTURE.isEmpty());
    r.setImage(false);
    EXPECT_EQ(f.SPLITENABLE, 0);
}

TEST(FramePropertiesRules, SplittingOffWhileSpreadIsChosenMovesToMiddle) {
    ReportFrame f;
    f.SPLITENABLE = 1;
    f.ALIGNMENTV = 4;
    FramePropertiesRules r(f, kH, kV);
    EXPECT_EQ(r.verticalChoices().size(), 4);
    EXPECT_EQ(r.verticalRow(), 4);
    r.setSplit(false);
    EXPECT_EQ(f.ALIGNMENTV, 2);
    EXPECT_EQ(r.verticalChoices(), QStringList({"Вверху", "Посередине", "Внизу"}));
    // The list now has three rows, so row 4 is out of range and is ignored.
    r.setVerticalRow(4);
    EXPECT_EQ(f.ALIGNMENTV, 2);
}

TEST(FramePropertiesRules, FillMarginsWidthAndShortOverrideLists) {
    ReportFrame f;
    f.ALIGNMENTH = 4;
    // With two names in the list the stored value 4 has no row, so the last one, 2, is shown.
    FramePropertiesRules r(f, QStringLiteral("Left|Right"), kV);
    EXPECT_EQ(r.horizontalRow(), 2);
    EXPECT_FALSE(r.fillEnabled());
    r.setFill(true);
    EXPECT_TRUE(r.fillEnabled());
    // -1 stands for no fill colour. Switching fill on enables the colour choice but picks no
    // colour; switching it off puts -1 back.
    EXPECT_EQ(f.FILLCOLOR, -1);
    f.FILLCOLOR = 0x112233;
    r.setFill(false);
    EXPECT_EQ(f.FILLCOLOR, -1);
    // Margins are held between 0 and 999: -3 becomes 0 and 1000 becomes 999, while 5 passes
    // unchanged.
    r.setMargins(-3, 2, 0, 1000, 5);
    EXPECT_EQ(f.OFFSETLEFT, 0);
    EXPECT_EQ(f.OFFSETBOTTOM, 999);
    EXPECT_EQ(f.OFFSETBETWEEN, 5);
    // The cases build on each other: "3" is accepted, "x" and "12" are refused and leave "3" in
    // place, and an empty text clears the width.
    for (auto [typed, kept] : {std::pair{"3", "3"}, {"x", "3"}, {"12", "3"}, {"", ""}}) {
        r.setLineWidth(QString::fromLatin1(typed));
        EXPECT_EQ(f.LINEWIDTH, QString::fromLatin1(kept)) << typed;
    }
}

TEST(FramePropertiesRules, ColoursAndFontsConvertBothWays) {
    // Red sits in the lowest byte and blue in the highest, so 0x0000FF is pure red, and red 0x12,
    // green 0x34, blue 0x56 become 0x563412.
    EXPECT_EQ(colourFromBgr(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colourFromBgr(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(bgrFromColour(QColor(0x12, 0x34, 0x56)), 0x563412);
    ReportFont f{QStringLiteral("Arial"), 11, 0x0000FF, 700 | ReportFont::Italic};
    ReportFont back = f;
    fontToReport(fontFromReport(f), back);
    EXPECT_EQ(back, f);
}

class FramePropertiesWindowTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        buildTemplate(f);
        frame = f.FramesOf(*f.BANDS[2]).front();
    }
    int open() {
        // The editor returns only when its window closes, so it runs on another thread while the
        // test works the controls; result is filled in then.
        test::runOnNewThread([&] {
            result = EditFrameProperties(*frame, f.LEVELQUEUE, f.SAVECHOICE, f.MODIFIEDFLAG);
        });
        w = test::findWindow("FrameProperties");
        return w != nullptr;
    }
    ReportFormatter f;
    ReportFrame* frame = nullptr;
    Window* w = nullptr;
    // Neither 0 (cancelled) nor 1 (saved), so an editor that has not returned cannot be mistaken
    // for either.
    int result = -1;
};

TEST_F(FramePropertiesWindowTest, SavingAdoptsTheCopy) {
    test::Answers answers;
    ASSERT_TRUE(open());
    EXPECT_EQ(w->caption(), "Свойства кадра");
    EXPECT_FALSE(w->checked("fill"));
    EXPECT_FALSE(w->enabled("fillColour"));
    EXPECT_EQ(w->text("alignV"), "Вверху");
    EXPECT_EQ(w->control<QComboBox>("alignV")->count(), 3);
    test::press("fill");
    EXPECT_TRUE(w->enabled("fillColour"));
    answers.pushColour(QColor(0x10, 0x20, 0x30));
    test::press("fillColour");
    EXPECT_EQ(answers.lastShown().caption, "Выбор цвета заполнения");
    answers.pushColour(QColor(0, 0, 255));
    test::press("borderColour");
    // Splitting adds the fourth vertical choice, so it has to come before row 4 can be selected.
    test::press("splitEnable");
    EXPECT_EQ(w->control<QComboBox>("alignV")->count(), 4);
    test::selectRow("alignV", 4);
    test::selectRow("alignH", 3);
    w->control<QSpinBox>("offsetLeft")->setValue(4);
    w->setText("lineWidth", "2");
    // Nothing reaches the frame before it is saved.
    EXPECT_EQ(frame->FILLCOLOR, -1);
    look(w->frameWidget(), "frame_properties");
    test::press("ok");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    // The chosen colour 0x10, 0x20, 0x30 is stored with its bytes reversed, as 0x302010; pure blue
    // becomes 0xFF0000.
    EXPECT_EQ(frame->FILLCOLOR, 0x302010);
    EXPECT_EQ(frame->BORDERCOLOR, 0xFF0000);
    EXPECT_EQ(frame->SPLITENABLE, 1);
    EXPECT_EQ(frame->ALIGNMENTV, 4);
    EXPECT_EQ(frame->ALIGNMENTH, 3);
    EXPECT_EQ(frame->OFFSETLEFT, 4);
    EXPECT_EQ(frame->LINEWIDTH, "2");
    EXPECT_EQ(frame->PICTURE, "@n-15.2");
}

TEST_F(FramePropertiesWindowTest, CancelLeavesTheFrameUntouched) {
    test::Answers answers;
    const ReportFont font = frame->FONT;
    ASSERT_TRUE(open());
    // A cancelled font dialog keeps all four values of the font.
    answers.pushCancel();
    test::press("font");
    EXPECT_EQ(answers.lastShown().kind, Question::Font);
    EXPECT_EQ(answers.lastShown().caption, "Выбор шрифта");
    // An image frame is split by rule, so the split check turns on and is locked, and the picture
    // field is disabled.
    test::press("imageFrame");
    EXPECT_TRUE(w->checked("splitEnable"));
    EXPECT_FALSE(w->enabled("splitEnable"));
    EXPECT_FALSE(w->enabled("picture"));
    QFont chosen(QStringLiteral("Liberation Serif"), 14);
    chosen.setBold(true);
    // One press of the font button asks twice, first for the font and then for its colour, so two
    // answers are queued.
    answers.pushFont(chosen);
    answers.pushColour(QColor(0, 0xFF, 0));
    test::press("font");
    test::press("cancel");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(frame->FONT, font);
    EXPECT_EQ(frame->IMAGEFRAME, 0);
    EXPECT_EQ(frame->PICTURE, "@n-15.2");
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
}

TEST_F(FramePropertiesWindowTest, FontDialogCancelRestoresWhatAChoiceChanged) {
    test::Answers answers;
    ASSERT_TRUE(open());
    QFont chosen(QStringLiteral("Liberation Serif"), 14);
    chosen.setItalic(true);
    answers.pushFont(chosen);
    answers.pushCancel();  // the colour: the frame's stays
    test::press("font");
    EXPECT_EQ(answers.lastShown().caption, "Выбор цвета шрифта");
    EXPECT_EQ(answers.lastShown().colour, QColor(0xFF, 0, 0));
    answers.pushFont(chosen);
    answers.pushColour(QColor(0, 0x80, 0));
    test::press("font");
    // This cancel meets the font dialog of the third press; the font and colour accepted in the
    // second must remain.
    answers.pushCancel();
    test::press("font");
    test::press("imageFrame");
    test::press("ok");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(frame->FONT.NAME, "Liberation Serif");
    EXPECT_EQ(frame->FONT.SIZE, 14);
    EXPECT_EQ(frame->FONT.COLOR, 0x008000);
    // The style holds the weight with flags added: 400 for normal weight, combined with the italic
    // flag.
    EXPECT_EQ(frame->FONT.STYLE, 400 | ReportFont::Italic);
    EXPECT_EQ(frame->IMAGEFRAME, 1);
    EXPECT_TRUE(frame->PICTURE.isEmpty());
}

}  // namespace
}  // namespace vesk
