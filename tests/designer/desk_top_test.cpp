/*
 * Drives the real desk window by mouse, keys and menu commands and checks what becomes of the
 * template, its change flag and the windows. The desk edits the fixture's formatter f in place, so
 * the tests can set up state in it and read results from it directly. Questions and file dialogs
 * are answered from a queue, which must be filled before the command that asks. Input is followed
 * by a run of the event loop, because selection and menus settle there. Where saving matters, the
 * file is loaded again into a second formatter.
 */
#include "designer/desk_top.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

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

// popup() and trigger() work as a pair: the first opens the pop-up and remembers it in menu, the
// second chooses from that same menu and closes it. trigger() therefore needs a popup() before it
// that found a menu.
class DeskTopTest : public test::DeskTopTestBase<> {
protected:
    // Right click at `at`: the pop-up's items as "text" or "~text" (disabled).
    QStringList popup(QPoint at) {
        QTest::mouseClick(view(), Qt::RightButton, {}, at);
        test::runUntilIdle();
        // Found by object name among the view's children; if the click opened no pop-up, the list
        // stays empty and the comparison in the test fails.
        menu = view()->findChild<QMenu*>(QStringLiteral("deskPopup"));
        QStringList items;
        if (!menu) return items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items << (a->isEnabled() ? QString() : QStringLiteral("~")) + a->text();
        return items;
    }
    void trigger(const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) a->trigger();
        // Triggering an action from code does not close the menu it belongs to, so it is closed
        // here before the next click goes to the view.
        menu->close();
        test::runUntilIdle();
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // A QPointer turns null by itself when the menu is deleted, so no dangling pointer is left
    // from one pop-up to the next.
    QPointer<QMenu> menu;
};

TEST_F(DeskTopTest, NewEditSaveAndCloseKeepTheMovedFrame) {
    Answers answers;
    open();
    // While the desk is open DeskTopThread() gives the window's thread; after closing it gives 0,
    // as checked further down.
    ASSERT_EQ(DeskTopThread(), desk()->thread());
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    const QRect before = frame->Region();
    // A drag from the centre by 12 and 3 must move the whole frame by exactly that much, without
    // snapping to other positions.
    drag(before.center(), before.center() + QPoint(12, 3));
    EXPECT_EQ(frame->Region().topLeft(), before.topLeft() + QPoint(12, 3));
    // Kept aside to compare with the file. These are the stored position fields, which is what
    // loading gives back.
    const std::int32_t x = frame->XPOSITION, y = frame->YPOSITION;

    answers.pushPath(file(QStringLiteral("new.rpt")));
    test::choose(QStringLiteral("fileSave"));
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
    // The caption shows the file name in capitals: new.rpt appears as NEW.RPT.
    EXPECT_TRUE(desk()->caption().contains(QStringLiteral("NEW.RPT")))
        << desk()->caption().toStdString();

    // Saved: closing asks nothing.
    test::closeWindow(desk());
    EXPECT_EQ(desk(), nullptr);
    EXPECT_EQ(DeskTopThread(), 0);

    // Loaded independently of the closed desk, so the position compared below has gone through the
    // file.
    ReportFormatter loaded;
    loaded.InitFormatter();
    loaded.FILENAME = file(QStringLiteral("new.rpt"));
    ASSERT_TRUE(OpenReportFiles(loaded, storage::SharedReadOnly));
    ASSERT_TRUE(LoadReport(loaded));
    CloseReportFiles(loaded);
    ASSERT_EQ(loaded.OBJECTS.size(), 1u);
    EXPECT_EQ(loaded.OBJECTS[0]->XPOSITION, x);
    EXPECT_EQ(loaded.OBJECTS[0]->YPOSITION, y);
}

TEST_F(DeskTopTest, EscAndCtrlF4DoNotClose) {
    open();
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_F4, Qt::ControlModifier}}) {
        // Escape closes an ordinary dialog and Ctrl+F4 an ordinary child window; the desk must
        // survive both, since they are easily pressed while editing.
        test::pressKey(QStringLiteral("desk"), key, modifiers);
        EXPECT_NE(desk(), nullptr);
    }
}

TEST_F(DeskTopTest, TheSaveQuestionOnNewOpenAndClose) {
    // Cancel keeps everything as it is; No gives the changes up.
    struct Case {
        const char* command;
        int answer;
        // Whether the template in f still has its frames afterwards. Leaving with No keeps them
        // although the desk is gone, because closing the window does not empty the formatter.
        bool keepsFrame;
        bool stillOpen;
    };
    const Case cases[] = {
        {"fileNew", Button::Cancel, true, true},  {"fileNew", Button::No, false, true},
        {"fileOpen", Button::Cancel, true, true}, {"fileExit", Button::Cancel, true, true},
        {"fileExit", Button::No, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A fresh record for each case, so the count of questions starts from zero.
        Answers answers;
        // Opens the desk on the first pass, and would open it again for a case that follows one
        // that closed it.
        if (!desk()) open();
        ASSERT_NE(addFrame(), nullptr);
        // Counted in each case, since frames from a cancelled case stay on the desk and the next
        // case adds one more.
        const std::size_t frames = f.OBJECTS.size();
        answers.push(c.answer);
        test::choose(QString::fromLatin1(c.command));
        EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Выход из редактора"));
        // Only the end of the text is compared, leaving room for whatever the message puts before
        // the question.
        EXPECT_TRUE(answers.lastShown().text.endsWith(
            QStringLiteral("Файл был изменен. Хотите ли Вы сохранить изменения?")));
        // Open asks before its file dialog: Cancel there shows no dialog.
        EXPECT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(f.OBJECTS.size() == frames && frames > 0, c.keepsFrame);
        EXPECT_EQ(desk() != nullptr, c.stillOpen);
        if (!c.keepsFrame) {
            EXPECT_EQ(f.MODIFIEDFLAG, 0);
        }
    }
}

TEST_F(DeskTopTest, AFailedSaveKeepsTheDesignerOpenWithItsChanges) {
    Answers answers;
    open();
    ASSERT_NE(addFrame(), nullptr);
    // A folder where the file should be: the template cannot be written there.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.rpt")));
    // The queue follows the order of the questions: Yes to saving, then the path, then OK to the
    // message that saving failed.
    answers.push(Button::Yes);
    answers.pushPath(file(QStringLiteral("taken.rpt")));
    answers.push(Button::OK);  // the failure is told
    test::choose(QStringLiteral("fileExit"));
    EXPECT_TRUE(answers.lastShown().text.contains(QStringLiteral("taken.rpt")));
    // The failed save calls off the exit; had the desk closed here, the changes would have been
    // lost after the user asked to keep them.
    ASSERT_NE(desk(), nullptr);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    EXPECT_EQ(f.OBJECTS.size(), 1u);
}

TEST_F(DeskTopTest, AFailedOpenLeavesNothingToSaveOverTheFile) {
    Answers answers;
    open();
    QFile bad(file(QStringLiteral("bad.rpt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a template at all");
    bad.close();
    ASSERT_NE(addFrame(), nullptr);
    // Without this the save question would come first and the queued path would meet the wrong
    // question.
    f.MODIFIEDFLAG = 0;
    answers.pushPath(bad.fileName());
    answers.push(Button::OK);  // the failure is told
    test::choose(QStringLiteral("fileOpen"));
    // The name of the unreadable file is not kept, so a later Save has to ask for a name and
    // cannot quietly write over it.
    EXPECT_TRUE(f.FILENAME.isEmpty());
    // The template that was on the desk before is gone too, while the run's report kind stays.
    EXPECT_TRUE(f.BANDS.empty());
    EXPECT_EQ(f.REPORTTYPE, QStringLiteral("Платежное поручение"));
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
}

TEST_F(DeskTopTest, PopUpsFollowTheSelection) {
    open();
    EXPECT_EQ(popup({5, 5}), (QStringList{"&Свойства отчета", "&Шрифт отчета", "&Новая секция"}));
    trigger(QString());  // closed without a choice

    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    const QPoint onFrame = frame->Region().center();
    QTest::mouseClick(view(), Qt::LeftButton, {}, onFrame);
    test::runUntilIdle();
    EXPECT_EQ(popup(onFrame),
              (QStringList{"&Свойства", "&Шрифт", "&Вырезать", "&Копировать", "&Удалить"}));
    // Copying fills the clipboard, which the band's pop-up needs further down to offer its paste
    // item enabled.
    trigger(QStringLiteral("&Копировать"));

    // The band: its area below the frame.
    const ReportBand& band = *f.BANDS[0];
    const QPoint inBand(band.RECTANGLE->Region().left() + 200, band.RECTANGLE->Region().top() + 20);
    // Moves the selection from the frame to its band, so the right click brings up the band's
    // items.
    test::pressKey(QStringLiteral("desk"), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.SELECTEDTYPE, std::uint8_t(Selection::Band));
    const QStringList items = popup(inBand);
    // Compared as a whole item, so a disabled entry, listed as "~&Вставить кадр", would not match.
    EXPECT_TRUE(items.contains(QStringLiteral("&Вставить кадр"))) << items.join(u'|').toStdString();
    trigger(QStringLiteral("&Вставить кадр"));
    ASSERT_EQ(f.OBJECTS.size(), 2u);
    // The pasted frame must not lie exactly on the copied one, where the user could not tell them
    // apart.
    EXPECT_NE(f.OBJECTS[1]->Region().topLeft(), frame->Region().topLeft());
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

TEST_F(DeskTopTest, NoPasteIntoAGroupBreak) {
    // Built before open(), so the desk starts with a template whose first band is a group break
    // without an area of its own.
    buildTemplate(f);
    open();
    ASSERT_NE(addFrame(), nullptr);
    QTest::mouseClick(view(), Qt::LeftButton, {}, f.OBJECTS.back()->Region().center());
    test::runUntilIdle();
    test::choose(QStringLiteral("frameCopy"));
    // Makes sure there is something to paste; otherwise the disabled item below could be due to an
    // empty clipboard instead of the band.
    ASSERT_EQ(f.BUFFEREMPTY, 0);
    ReportBand& groupBreak = *f.BANDS[0];
    ASSERT_FALSE(groupBreak.HasArea());
    QTest::mouseClick(view(), Qt::LeftButton, {}, groupBreak.RECTANGLE->Region().center());
    test::runUntilIdle();
    ASSERT_EQ(f.SELECTEDTYPE, std::uint8_t(Selection::Band));
    const QStringList items = popup(groupBreak.RECTANGLE->Region().center());
    EXPECT_TRUE(items.contains(QStringLiteral("~&Вставить кадр")))
        << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("~&Новый кадр")));
    // The main menu's command must agree with the pop-up, as both lead to the same action on the
    // band.
    EXPECT_FALSE(desk()->enabled(QStringLiteral("framePaste")));
    trigger(QString());  // closed without a choice
}

// The menu's frame items and the tool bar's buttons for them edit the
// selected frame alike ("band": a click on the frame's band beside it).
TEST_F(DeskTopTest, TheFrameItemsAndTheirToolButtonsEditTheSelectedFrame) {
    struct Case {
        std::vector<const char*> commands;
        // Worked through: deleting or cutting leaves 0 of the case's frames, copying leaves 1, and
        // copying, selecting the band and pasting leaves 2.
        int frames;      // of the case's own, on the desk after them
        bool clipboard;  // a frame to paste
    } cases[] = {
        {{"frameDelete"}, 0, false},
        {{"frameCut"}, 0, true},
        {{"toolCut"}, 0, true},
        {{"frameCopy"}, 1, true},
        {{"toolCopy"}, 1, true},
        {{"frameCopy", "band", "framePaste"}, 2, true},
        {{"toolCopy", "band", "toolPaste"}, 2, true},
    };
    open();
    for (const Case& c : cases) {
        const std::string name =
            QStringList(c.commands.begin(), c.commands.end()).join(u' ').toStdString();
        // Each case's frame beside the frames the cases before it left.
        const int others = int(f.OBJECTS.size());
        ReportFrame* frame = addFrame();
        ASSERT_NE(frame, nullptr) << name;
        const QRect region = frame->Region();
        QTest::mouseClick(view(), Qt::LeftButton, {}, region.center());
        test::runUntilIdle();
        f.MODIFIEDFLAG = 0;
        // Marks the clipboard empty, so a frame from an earlier case cannot pass for one cut or
        // copied by this case.
        f.BUFFEREMPTY = 1;
        for (const char* command : c.commands) {
            // "band" is no menu command but a step of the test: a click 20 to the right of the
            // frame at the same height, which selects the band for the paste.
            if (QLatin1String(command) == "band") {
                QTest::mouseClick(view(), Qt::LeftButton, {},
                                  QPoint(region.right() + 20, region.center().y()));
                test::runUntilIdle();
                ASSERT_EQ(f.SELECTEDTYPE, std::uint8_t(Selection::Band)) << name;
            } else {
                test::choose(QString::fromLatin1(command));
            }
        }
        EXPECT_EQ(int(f.OBJECTS.size()) - others, c.frames) << name;
        EXPECT_EQ(f.BUFFEREMPTY == 0, c.clipboard) << name;
        // One frame means the case only copied, which leaves the template unchanged; deleting,
        // cutting and pasting must set the flag.
        EXPECT_EQ(f.MODIFIEDFLAG, c.frames == 1 ? 0 : 1) << name;
    }
}

// A band the menu inserts is deleted by the band item, and only the band.
TEST_F(DeskTopTest, TheBandItemsInsertAndDeleteTheBand) {
    open();
    const auto bands = [&] { return int(f.BANDS.size()); };
    const int before = bands();
    test::choose(QStringLiteral("bandPageHeader"));
    ASSERT_EQ(bands(), before + 1);
    ReportBand* header = nullptr;
    // Looked up by its type, as the new band's place in BANDS is not taken for granted.
    for (const auto& b : f.BANDS)
        if (b->BANDTYPE == 1) header = b.get();
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(view(), Qt::LeftButton, {}, header->RECTANGLE->Region().center());
    test::runUntilIdle();
    ASSERT_EQ(f.SELECTEDTYPE, std::uint8_t(Selection::Band));
    // Inserting the band has set the flag already, so it is cleared to see that deleting sets it
    // by itself.
    f.MODIFIEDFLAG = 0;
    test::choose(QStringLiteral("bandDelete"));
    EXPECT_EQ(bands(), before);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    // The count alone would also fit if another band had been deleted; this shows that the page
    // header is the one that went.
    for (const auto& b : f.BANDS) EXPECT_NE(b->BANDTYPE, 1);
}

TEST_F(DeskTopTest, ThePropertyBoxFollowsTheDesk) {
    open();
    auto box = [] { return test::findWindow(QStringLiteral("PropertyBox")); };
    // The box does not have to be there as soon as the desk is, so the test waits for it instead
    // of checking once.
    ASSERT_TRUE(test::runUntil([&] { return box() != nullptr; }));
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    frame->CONTENTS = QStringLiteral("Плательщик");
    // Clears the selection, so the click on the frame afterwards is a real change of selection and
    // the box has to read the new text.
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(5, 5));  // nothing
    test::runUntilIdle();
    EXPECT_TRUE(test::runUntil([&] { return box()->text(QStringLiteral("contents")).isEmpty(); }));
    QTest::mouseClick(view(), Qt::LeftButton, {}, frame->Region().center());
    EXPECT_TRUE(
        test::runUntil([&] { return box()->text(QStringLiteral("contents")) == frame->CONTENTS; }));

    test::choose(QStringLiteral("optionPropertyBox"));
    EXPECT_TRUE(test::runUntil([&] { return box() == nullptr; }));
    test::choose(QStringLiteral("optionPropertyBox"));
    ASSERT_TRUE(test::runUntil([&] { return box() != nullptr; }));

    // Clears the flag so that closing asks no save question; this test has queued no answer for
    // one.
    f.MODIFIEDFLAG = 0;
    test::closeWindow(desk());
    EXPECT_TRUE(test::runUntil([&] { return box() == nullptr && desk() == nullptr; }));
}

TEST_F(DeskTopTest, OnlyOneDeskTopAtATime) {
    open();
    const int first = DeskTopThread();
    ReportFormatter other;
    other.InitFormatter();
    bool returned = false;
    // DeskTop() runs on a thread of its own, so if it did open a second desk, the wait for
    // returned would fail instead of blocking the test.
    test::runOnNewThread([&] {
        DeskTop(other);
        returned = true;
    });
    EXPECT_TRUE(test::runUntil([&] { return returned; }));
    // The refused second call must not disturb the record of the desk that is already open.
    EXPECT_EQ(DeskTopThread(), first);
}

}  // namespace
}  // namespace vesk
