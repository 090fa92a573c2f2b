// The desk's tool-button groups, its help items and about window, and Open
// of a template of another report kind, driven on the real desk window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "designer/about_window.h"
#include "designer/desk_top.h"
#include "designer_fixture.h"
#include "platform/storage/open_mode.h"
#include "platform/ui/window.h"
#include "reports/editing/frame_editing.h"
#include "reports/file/template_file.h"
#include "reports/model/report_formatter.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::Answers;

// The order matters: shown() writes one mark per name in this order and puts a blank after four
// marks, so the names must stay in groups of four. The groups are horizontal alignment, vertical
// alignment and borders, and the expected strings below are read by position.
const QStringList kTools = {"toolAlignLeft",   "toolAlignCentre", "toolAlignRight",
                            "toolAlignBoth",   "toolAlignTop",    "toolAlignMiddle",
                            "toolAlignBottom", "toolAlignSpread", "toolBorderLeft",
                            "toolBorderRight", "toolBorderTop",   "toolBorderBottom"};

// The kind the desk runs with here. The last template test compares the formatter, the window
// caption and the saved file with it.
const QString kOrderKind = QStringLiteral("Платежное поручение");

class DeskToolsTest : public test::DeskTopTestBase<> {
protected:
    void prepare(ReportFormatter& formatter) override { formatter.REPORTTYPE = kOrderKind; }
    // Looks the action up on the current desk at each call, so the desk must be open.
    static QAction* tool(const QString& name) { return desk()->action(name); }
    // The tool bar's button of `name`, as the user sees it.
    static QWidget* button(const QString& name) {
        // QToolBar::widgetForAction gives null for an action the bar does not hold, so the bars
        // are tried in turn until one has a button for it.
        for (auto* bar : desk()->widget()->findChildren<QToolBar*>())
            if (QWidget* b = bar->widgetForAction(tool(name))) return b;
        return nullptr;
    }
    // Clicks the button's widget instead of triggering its action, so a disabled button ignores
    // the click as it would for the user. A failed assertion here ends this helper but not the
    // calling test.
    void clickTool(const QString& name) {
        QWidget* b = button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        test::runUntilIdle();
    }
    // The point is in the view's own coordinates, the same ones a frame's Region() is given in.
    // Events are run to the end so that the selection has settled when the caller looks.
    void clickAt(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view(), Qt::LeftButton, modifiers, at);
        test::runUntilIdle();
    }
    // A detail band with a frame of some text, as the user makes them; selected.
    ReportFrame* addFrame() {
        // The first call makes the detail band and later calls go back to it, so the frames of one
        // test share a single band.
        if (f.BANDS.empty())
            test::choose(QStringLiteral("bandDetail"));
        else
            test::pressKey(QStringLiteral("desk"), Qt::Key_Tab, Qt::ControlModifier);  // the band
        test::choose(QStringLiteral("frameCreate"));
        // A gtest ASSERT cannot stand in a function that returns a value, so failure is told by
        // null and the callers assert on the result.
        if (f.OBJECTS.empty()) return nullptr;
        // The new frame is the last in OBJECTS, which keeps owning it; the pointer handed out is
        // good only while the frame stays there.
        ReportFrame* frame = f.OBJECTS.back().get();
        frame->CONTENTS = QStringLiteral("Итого");
        // The text was written straight into the frame, so its lines have to be laid out again by
        // hand; the alignment test reads TEXTLINES.
        frame->Relayout();
        return frame;
    }
    // "1" checked, "0" not, "~" disabled, for every button in order, a blank between the groups.
    static std::string shown() {
        std::string s;
        for (const QString& name : kTools) {
            // Four marks and a blank take five characters, so a length of 4 or 9 means that a
            // group has just been filled: twelve marks become "0010 010~ 0110".
            if (!s.empty() && s.size() % 5 == 4) s += ' ';
            // Disabled is tested first, so a button that is disabled shows "~" whether or not it
            // is checked.
            s += !tool(name)->isEnabled() ? '~' : tool(name)->isChecked() ? '1' : '0';
        }
        return s;
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    // Removed with its files when the test object goes, so the templates saved by one test are not
    // seen by another.
    QTemporaryDir dir;
};

// Two frames with different settings share a band, and the button states are read after each
// change of selection. The settings are written directly into the frames; the clicks that follow
// make the buttons show them.
TEST_F(DeskToolsTest, TheGroupsShowTheFirstSelectedFrame) {
    open();
    EXPECT_EQ(shown(), "~~~~ ~~~~ ~~~~");  // nothing selected
    ReportFrame* first = addFrame();
    ASSERT_NE(first, nullptr);
    // Traced to the expected string: horizontal 3 presses the third button, "0010"; vertical 2
    // presses the second, and without split lines spread is disabled, "010~"; the left and bottom
    // borders are off, "0110".
    first->ALIGNMENTH = 3;
    first->ALIGNMENTV = 2;
    first->LEFTBORDER = 0;
    first->BOTTOMBORDER = 0;
    ReportFrame* second = addFrame();
    ASSERT_NE(second, nullptr);
    // Moved down so that the two frames have different centres and a click can pick one or the
    // other.
    second->YPOSITION = 12;
    second->Move(second->XPOSITION, second->YPOSITION);
    // Split lines enable the spread button, and vertical 4 presses it: "0001" in the middle group,
    // where the first frame has "010~".
    second->SPLITENABLE = 1;
    second->ALIGNMENTV = 4;

    struct Case {
        const char* what;
        std::function<void()> select;
        const char* expected;
    };
    // The cases run in order and build on each other's selection. The Ctrl+click adds the first
    // frame while the second is still selected, and the buttons change from the second frame's
    // "1000 0001 1111" to the first frame's string.
    const Case cases[] = {
        {"one frame, its text on one line: no spread", [&] { clickAt(first->Region().center()); },
         "0010 010~ 0110"},
        {"a split frame spreads its lines", [&] { clickAt(second->Region().center()); },
         "1000 0001 1111"},
        {"several frames: the one added last",
         [&] { clickAt(first->Region().center(), Qt::ControlModifier); }, "0010 010~ 0110"},
        {"a band",
         [&] { test::pressKey(QStringLiteral("desk"), Qt::Key_Tab, Qt::ControlModifier); },
         "~~~~ ~~~~ ~~~~"},
        {"nothing",
         [&] {
             // A point near the view's corner, outside the band and the frames, so the click
             // leaves nothing selected.
             clickAt({2, 2});
         },
         "~~~~ ~~~~ ~~~~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        EXPECT_EQ(shown(), c.expected);
    }

    // Each state shows its own picture: normal, pressed, disabled.
    clickAt(first->Region().center());
    // Reads the picture's name from the action's property, since an icon itself does not tell
    // which picture it was made from.
    auto image = [](const char* name) {
        return tool(QString::fromLatin1(name))->property("toolImage").toString().toStdString();
    };
    // The first frame is aligned right and not split, which gives one button in each state: left
    // is enabled but not pressed, right is pressed (suffix "Down") and spread is disabled (suffix
    // "Off").
    EXPECT_EQ(image("toolAlignLeft"), "ToolAlignLeft");
    EXPECT_EQ(image("toolAlignRight"), "ToolAlignRightDown");
    EXPECT_EQ(image("toolAlignSpread"), "ToolAlignSpreadOff");
    // The name alone would pass even if the picture could not be loaded; a usable icon must also
    // yield a pixmap.
    EXPECT_FALSE(tool("toolAlignRight")->icon().pixmap(16, 16).isNull());
}

// Each case puts one field of the same frame to a known value, clicks one button, and checks the
// field, the change flag, the button and the laid-out lines. A click that changes nothing must
// leave the flag at 0, or the user would later be asked to save an unchanged template.
TEST_F(DeskToolsTest, AClickChangesTheSelectedFrameOnlyWhenItChangesSomething) {
    Answers answers;
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    // Gives the one line of text spare height. Without it top, middle and bottom could place the
    // line at the same dy, and the check that it moved would fail.
    frame->HEIGHT = 30;
    frame->Relayout();

    struct Case {
        const char* button;
        int split;  // the frame's SPLITENABLE
        // A pointer to member, so one loop can set and read whichever field the case is about.
        std::uint8_t ReportFrame::*field;
        std::uint8_t before, after;
        bool modified;
        // Differs from "modified": clicking the pressed left button changes nothing yet must leave
        // it pressed, while clicking a border that is on changes the frame and releases the
        // button.
        bool pressed;  // how the button shows afterwards
    };
    using F = ReportFrame;
    // Alignment buttons set a fixed value, 1 to 4 in the order of their group, while border
    // buttons flip between 0 and 1. Fields a case does not name keep what earlier cases left in
    // them.
    const Case cases[] = {
        {"toolAlignCentre", 0, &F::ALIGNMENTH, 1, 2, true, true},
        {"toolAlignRight", 0, &F::ALIGNMENTH, 2, 3, true, true},
        {"toolAlignBoth", 0, &F::ALIGNMENTH, 3, 4, true, true},
        {"toolAlignLeft", 0, &F::ALIGNMENTH, 3, 1, true, true},
        {"toolAlignLeft", 0, &F::ALIGNMENTH, 1, 1, false, true},  // pressed already
        {"toolAlignMiddle", 0, &F::ALIGNMENTV, 1, 2, true, true},
        {"toolAlignBottom", 0, &F::ALIGNMENTV, 2, 3, true, true},
        {"toolAlignTop", 0, &F::ALIGNMENTV, 3, 1, true, true},
        {"toolAlignTop", 0, &F::ALIGNMENTV, 1, 1, false, true},
        {"toolAlignSpread", 1, &F::ALIGNMENTV, 1, 4, true, true},
        {"toolAlignSpread", 0, &F::ALIGNMENTV, 1, 1, false, false},  // disabled: no split lines
        {"toolBorderLeft", 0, &F::LEFTBORDER, 1, 0, true, false},
        {"toolBorderRight", 0, &F::RIGHTBORDER, 1, 0, true, false},
        {"toolBorderTop", 0, &F::TOPBORDER, 0, 1, true, true},
        {"toolBorderBottom", 0, &F::BOTTOMBORDER, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.modified ? " changes" : " changes nothing"));
        frame->SPLITENABLE = c.split;
        frame->*c.field = c.before;
        frame->Relayout();
        // Making the frame and the earlier cases have set the flag, so it is cleared before the
        // click that is being measured.
        f.MODIFIEDFLAG = 0;
        clickAt(frame->Region().center());  // the desk shows the frame as it is now
        // A copy by value taken before the click; its TEXTLINES give the old place of the text for
        // the comparisons below.
        const ReportFrame untouched = *frame;

        clickTool(QString::fromLatin1(c.button));
        EXPECT_EQ(frame->*c.field, c.after);
        EXPECT_EQ(f.MODIFIEDFLAG, c.modified ? 1 : 0);
        // The button shows what the frame now holds, whatever Qt's own toggle did.
        EXPECT_EQ(tool(QString::fromLatin1(c.button))->isChecked(), c.pressed);
        // The lines stand where the new alignment puts them.
        ReportFrame laidOut = *frame;
        // Laying out a copy afresh gives the expected lines. If the click had set the field
        // without a new layout, the frame's own lines would still have the old offsets and differ
        // from these.
        laidOut.LayoutText();
        // Fatal on purpose: the loop indexes both lists with the same i, so their lengths must
        // agree first.
        ASSERT_EQ(laidOut.TEXTLINES.size(), frame->TEXTLINES.size());
        for (std::size_t i = 0; i < frame->TEXTLINES.size(); ++i) {
            EXPECT_EQ(frame->TEXTLINES[i].dx, laidOut.TEXTLINES[i].dx) << i;
            EXPECT_EQ(frame->TEXTLINES[i].dy, laidOut.TEXTLINES[i].dy) << i;
        }
        // Matching a fresh layout is not enough, as that would also hold if alignment had no
        // effect on the lines; the text must really have moved from where it stood.
        if (c.modified && c.field == &F::ALIGNMENTH) {
            EXPECT_NE(frame->TEXTLINES[0].dx, untouched.TEXTLINES[0].dx);
        }
        if (c.modified && c.field == &F::ALIGNMENTV) {
            EXPECT_NE(frame->TEXTLINES[0].dy, untouched.TEXTLINES[0].dy);
        }
    }
}

TEST_F(DeskToolsTest, WhatTheButtonsSetIsSavedAndLoaded) {
    Answers answers;
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    // Set before the frame is clicked, because the spread button is disabled for a frame without
    // split lines and its click would be lost.
    frame->SPLITENABLE = 1;
    clickAt(frame->Region().center());
    for (const char* name :
         {"toolAlignRight", "toolAlignSpread", "toolBorderLeft", "toolBorderBottom"})
        clickTool(QString::fromLatin1(name));
    // The path is queued before the command, since the file question comes up and is answered
    // while the command runs.
    answers.pushPath(file(QStringLiteral("tools.rpt")));
    test::choose(QStringLiteral("fileSave"));
    ASSERT_EQ(f.MODIFIEDFLAG, 0);

    // A second formatter reads the file, so the values checked below come from disk and not from
    // the frame still on the desk.
    ReportFormatter loaded;
    loaded.InitFormatter();
    loaded.FILENAME = file(QStringLiteral("tools.rpt"));
    ASSERT_TRUE(OpenReportFiles(loaded, storage::SharedReadOnly));
    ASSERT_TRUE(LoadReport(loaded));
    CloseReportFiles(loaded);
    ASSERT_EQ(loaded.OBJECTS.size(), 1u);
    const ReportFrame& back = *loaded.OBJECTS[0];
    EXPECT_EQ(back.ALIGNMENTH, 3);
    EXPECT_EQ(back.ALIGNMENTV, 4);
    // The clicks turned the left and bottom borders from 1 to 0; right and top were not clicked
    // and must come back as 1.
    EXPECT_EQ(back.LEFTBORDER, 0);
    EXPECT_EQ(back.RIGHTBORDER, 1);
    EXPECT_EQ(back.TOPBORDER, 1);
    EXPECT_EQ(back.BOTTOMBORDER, 0);
}

TEST_F(DeskToolsTest, TheHelpItemsTellThatHelpIsNotInstalled) {
    Answers answers;
    open();
    // Three menu items and the F1 key are expected to lead to the same message.
    const std::function<void()> asks[] = {
        [] { test::choose(QStringLiteral("helpContents")); },
        [] { test::choose(QStringLiteral("helpSearch")); },
        [] { test::choose(QStringLiteral("helpOnHelp")); },
        [] { test::pressKey(QStringLiteral("desk"), Qt::Key_F1); },
    };
    for (const auto& ask : asks) {
        // Queued first because the message is answered inside ask(). The clear() at the end of the
        // round empties the record, so the count of one holds again in the next.
        answers.push(Button::OK);
        ask();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.lastShown().text, QStringLiteral("Справочная система не установлена."));
        EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Справка"));
        EXPECT_EQ(answers.lastShown().icon, Icon::Information);
        answers.clear();
        EXPECT_NE(desk(), nullptr);
    }
}

TEST_F(DeskToolsTest, TheAboutWindowStaysUntilItsTimerOrAClick) {
    open();
    // Searched for anew at each call: the window is made again in each round and the result is
    // null once it has gone.
    auto about = [] { return test::findWindow(QStringLiteral("AboutDesigner")); };
    // Each way out: a click of either button in it, or its timer.
    const std::function<void()> ends[] = {
        [&] { QTest::mouseClick(about()->widget(), Qt::LeftButton); },
        [&] { QTest::mouseClick(about()->widget(), Qt::RightButton); },
        [&] { about()->post(Event::Timer); },
    };
    // The timer's end is posted as an event instead of waited for; the interval is therefore
    // checked separately, through timer().
    for (const auto& end : ends) {
        test::choose(QStringLiteral("helpAbout"));
        ASSERT_NE(about(), nullptr);
        EXPECT_EQ(about()->timer(), AboutShowMs);
        // The texts of the labels are joined, so the checks do not depend on which label holds the
        // name or the version.
        QString texts;
        for (auto* label : about()->widget()->findChildren<QLabel*>())
            texts += label->text() + u' ';
        EXPECT_TRUE(texts.contains(QStringLiteral("Зорвел!!!"))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("3.0434"))) << texts.toStdString();
        // Meanwhile the designer takes no input.
        EXPECT_FALSE(desk()->takesInput());
        end();
        test::runUntilIdle();
        EXPECT_EQ(about(), nullptr);
        ASSERT_NE(desk(), nullptr);
        EXPECT_TRUE(desk()->takesInput());
    }
}

// The desk runs with the order kind and opens a file of the request kind. The contents are taken
// over but the file's name is not, so that saving cannot replace the request template with one of
// another kind.
TEST_F(DeskToolsTest, ATemplateOfAnotherKindIsKeptWithoutItsNameAndSavedUnderANewOne) {
    Answers answers;
    // A request template with one frame.
    const QString requestKind = QStringLiteral("Платежное требование");
    const QString other = file(QStringLiteral("treb.rpt"));
    {
        // Built and saved by a formatter of its own, which is gone before the desk opens; the desk
        // can know the template only from the file.
        ReportFormatter g;
        g.InitFormatter();
        g.REPORTTYPE = requestKind;
        g.NewTemplate();
        g.REPORTNAME = QStringLiteral("Требование");
        ReportFrame& frame = g.AddFrame(g.AddBand(BandType::Detail));
        frame.CONTENTS = QStringLiteral("Получатель");
        answers.pushPath(other);
        ASSERT_TRUE(SaveReportAs(g));
        // Forgets the question asked while the template was prepared, so the count of two below
        // covers just the desk's Open.
        answers.clear();
    }
    open();
    // Answers are used in the order they were pushed: first the file to open, then OK for the
    // warning about its kind.
    answers.pushPath(other);
    answers.push(Button::OK);
    test::choose(QStringLiteral("fileOpen"));
    ASSERT_EQ(answers.shown().size(), 2);
    const Question& warning = answers.lastShown();
    EXPECT_EQ(warning.caption, QStringLiteral("Внимание"));
    EXPECT_EQ(warning.icon, Icon::Exclamation);
    EXPECT_EQ(warning.text,
              other + QStringLiteral("  файл содержит отчет вида \"Платежное требование\" . "
                                     "Вы можете его отредактировать и сохранить как отчет вида "
                                     "\"Платежное поручение\""));
    // On the desk, as the run's kind, without a name.
    ASSERT_EQ(f.OBJECTS.size(), 1u);
    EXPECT_EQ(f.OBJECTS[0]->CONTENTS, QStringLiteral("Получатель"));
    EXPECT_EQ(f.REPORTNAME, QStringLiteral("Требование"));
    // With no file name, the next Save has to ask for one; with the name kept it would write over
    // treb.rpt.
    EXPECT_TRUE(f.FILENAME.isEmpty());
    EXPECT_EQ(f.REPORTTYPE, kOrderKind);
    // Taking over the template with the run's kind does not count as a change by the user.
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
    EXPECT_TRUE(desk()->caption().contains(u'"' + kOrderKind + u'"'))
        << desk()->caption().toStdString();

    // Save asks for a name; the request template stays as it was.
    answers.clear();
    const QString saved = file(QStringLiteral("vesk.rpt"));
    answers.pushPath(saved);
    test::choose(QStringLiteral("fileSave"));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastShown().kind, Question::SaveFile);
    EXPECT_EQ(f.FILENAME, saved);
    // Both files are read back from disk: the new one must carry the order kind, and the opened
    // one must still carry the request kind.
    for (const auto& [path, kind] : {std::pair{saved, kOrderKind}, std::pair{other, requestKind}}) {
        SCOPED_TRACE(path.toStdString());
        ProRecord pro;
        TemplatePropertiesReader reader;
        ASSERT_TRUE(reader.read(path, pro));
        EXPECT_EQ(pro.REPORTTYPE.trimmed(), kind);
    }
}

TEST_F(DeskToolsTest, ToolTipsGoThroughTheTextLookup) {
    // Chosen before open(), so the desk is built with the language already set.
    ReportLanguage = QStringLiteral("English");
    open();
    EXPECT_EQ(tool("toolOpen")->toolTip(), QStringLiteral("Open file"));
    EXPECT_EQ(tool("toolBorder")->toolTip(), QStringLiteral("Border color"));
    // The groups' buttons keep the window's own tips.
    EXPECT_EQ(tool("toolAlignLeft")->toolTip(), QStringLiteral("По левому краю"));
}

}  // namespace
}  // namespace vesk
