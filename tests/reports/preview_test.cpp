// The preview "Общий вид отчета" on page files made in the test, driven as
// the user drives it.
#include "reports/preview/preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>

#include "platform/ui/window.h"
#include "print_fixture.h"
#include "reports/preview/preview_pages.h"
#include "reports/preview/print_pages.h"
#include "support/answers.h"
#include "support/data_folder.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Runs PreviewReport on a thread of its own over a queue of page files, works its window through
// the support driver, and checks the status texts, the returned number and the queue it leaves
// behind. open() comes first in each test: it makes the files, starts the call and stores the
// window in preview_, which the small helpers then read. The preview shares queue_ and printer_
// with the test, so what it prints shows up as a changed queue_. A test has to print or leave
// before it ends, since TearDown expects the window to be gone.
class PreviewTest : public ::testing::Test {
protected:
    // The call on the other thread writes outcome_ through the fixture's pointer. A preview still
    // open here would outlive the members it uses, so a window left behind fails the test.
    void TearDown() override { EXPECT_EQ(findWindow(QStringLiteral("PreviewReport")), nullptr); }
    // wholePages and startZoom are handed on as they are. With the defaults 1 and 0 the preview
    // starts on step zoom1; with 0 and 8 it starts on zoom8, shown as 300%. The function returns
    // void because ASSERT_NE can be used only in such a function.
    void open(int pages, quint8 wholePages = 1, quint8 startZoom = 0) {
        queue_ = makePageFiles(folder_.path(), pages);
        // The copy is taken before the preview starts, because printing rewrites queue_. Tests
        // name the expected files by their place in original_, where page n has index n - 1.
        original_ = queue_;
        outcome_ = 0;
        // The two numbers are captured by value: open() returns while PreviewReport is still
        // running, and references to its parameters would dangle. The queue, the printer and the
        // outcome are reached through this and live as long as the fixture.
        runOnNewThread([this, wholePages, startZoom] {
            outcome_ =
                PreviewReport(queue_, 1, 0, 1, wholePages, startZoom, 1, 0, QString(), printer_);
        });
        preview_ = findWindow(QStringLiteral("PreviewReport"));
        ASSERT_NE(preview_, nullptr);
        // A fixed frame size keeps the checks on fit to width and on scrolling independent of the
        // size the window opens with. The resize is then worked off before a test reads any
        // geometry.
        preview_->frameWidget()->resize(900, 700);
        runUntilIdle();
    }
    QString status(const char* zone) const {
        return preview_->control<QLabel>(QString::fromLatin1(zone))->text();
    }
    bool actionEnabled(const char* name) const {
        return preview_->action(QString::fromLatin1(name))->isEnabled();
    }
    // Menus are looked up by object name among the children of the window's widget; findChild
    // searches at any depth.
    bool menuEnabled(const char* name) const {
        return preview_->widget()->findChild<QMenu*>(QString::fromLatin1(name))->isEnabled();
    }
    PreviewPagesView* view() const {
        return preview_->control<PreviewPagesView>(QStringLiteral("pages"));
    }
    // k counts the tiles from 0: with pages 1-4 in a grid, tile 2 is page 3. The events go to the
    // viewport, where a scroll area gets its mouse input and whose coordinates the tile rectangles
    // are taken to be in.
    void clickTile(int k) {
        QWidget* area = view()->viewport();
        const QPointF at = view()->tileRects().at(k).center();
        const QPointF global = area->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &press);
        // The buttons argument of a mouse event is the state after the event. It is therefore
        // empty for the release, while the press names the left button in both places.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(area, &release);
        runUntilIdle();
    }

    DataFolder folder_;
    Answers answers_;
    QPrinter printer_{QPrinter::HighResolution};
    QStringList queue_, original_;
    Window* preview_ = nullptr;
    // 0 while the preview runs, 1 once it has printed, 2 when it was left by Exit or Escape.
    int outcome_ = 0;
};

TEST_F(PreviewTest, LooksThroughZoomsMarksAndPrintsTheCurrentPageThreeTimes) {
    open(5);
    EXPECT_EQ(preview_->caption(), QStringLiteral("Общий вид отчета"));
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 1 из 5"));
    EXPECT_EQ(status("markZone"), QStringLiteral("Отмечено страниц: 5 из 5"));
    EXPECT_FALSE(actionEnabled("actionPrevious"));
    EXPECT_FALSE(menuEnabled("menuArchive"));
    EXPECT_TRUE(preview_->action(QStringLiteral("zoom1"))->isChecked());

    // From page 1 the action goes to page 2 and Page Down to page 3, so one check covers both
    // steps.
    choose(QStringLiteral("actionNext"));
    pressKey(QStringLiteral("pages"), Qt::Key_PageDown);
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 3 из 5"));
    pressKey(QStringLiteral("pages"), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 5 из 5"));
    EXPECT_FALSE(actionEnabled("actionNext"));
    choose(QStringLiteral("actionFirst"));
    // Page 4 stays the current page through the zooming and marking below, which is why the print
    // at the end yields original_[3].
    type(QStringLiteral("pageSpin"), QStringLiteral("4"));
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 4 из 5"));

    // Zoom from the menu, the list and the keys, within the eight steps.
    choose(QStringLiteral("zoom5"));
    EXPECT_DOUBLE_EQ(view()->factor(), 1.0);
    // Rows count from 1, so row 8 is the step zoom8 with factor 3.0. It is the last step: Plus
    // stays there, and Minus goes down one step to 2.0.
    selectRow(QStringLiteral("zoomList"), 8);
    EXPECT_DOUBLE_EQ(view()->factor(), 3.0);
    pressKey(QStringLiteral("pages"), Qt::Key_Plus);
    EXPECT_TRUE(preview_->action(QStringLiteral("zoom8"))->isChecked());
    pressKey(QStringLiteral("pages"), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view()->factor(), 2.0);
    // Picked by its menu text, not by an object name. The factor times the unscaled page width has
    // to come within 20 of the viewport's width.
    choose(QStringLiteral("На ширину страницы"));
    EXPECT_NEAR(view()->factor() * view()->naturalSize().width(), view()->viewport()->width(), 20);

    // Marks: the current page by Insert and the box, all at once by the buttons.
    pressKey(QStringLiteral("pages"), Qt::Key_Insert);
    EXPECT_EQ(status("markZone"), QStringLiteral("Отмечено страниц: 4 из 5"));
    EXPECT_EQ(preview_->control<QWidget>(QStringLiteral("mark"))->toolTip(),
              QStringLiteral("Страница исключена из печати"));
    press(QStringLiteral("mark"));
    EXPECT_EQ(status("markZone"), QStringLiteral("Отмечено страниц: 5 из 5"));
    // Leaves no page marked for the print dialog opened next, where choosing the marked pages then
    // has to disable printing.
    press(QStringLiteral("unmarkAll"));
    EXPECT_EQ(status("markZone"), QStringLiteral("Отмечено страниц: 0 из 5"));

    choose(QStringLiteral("actionPrint"));
    Window* dialog = findWindow(QStringLiteral("PreviewPrintDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption(), QStringLiteral("Печать отчета"));
    // Cyrillic throughout, the first letter too.
    EXPECT_EQ(dialog->control<QGroupBox>(QStringLiteral("pagesOption"))->title(),
              QString::fromUtf8("\xD0\xA1траницы"));
    EXPECT_FALSE(dialog->enabled(QStringLiteral("collate")));
    press(QStringLiteral("option3"));  // "Отмеченные": none is marked
    EXPECT_FALSE(dialog->enabled(QStringLiteral("print")));
    press(QStringLiteral("option2"));  // "Текущая"
    EXPECT_TRUE(dialog->enabled(QStringLiteral("print")));
    // Collation becomes available with three copies although one page is chosen. In a report of a
    // single page it stays disabled even with two copies.
    type(QStringLiteral("copies"), QStringLiteral("3"));
    EXPECT_TRUE(dialog->enabled(QStringLiteral("collate")));
    press(QStringLiteral("print"));

    EXPECT_EQ(outcome_, 1);
    // Copies are written out as repeated entries: three copies of page 4 make a queue of three
    // equal file names.
    EXPECT_EQ(queue_, (QStringList{original_[3], original_[3], original_[3]}));
}

// Takes the queue through both halves of printing: the preview rewrites the list, then
// printPageFiles prints it as it stands. Of six pages the odd ones are 1, 3 and 5, and two
// uncollated copies put equal pages side by side; collated they would be 1, 3, 5, 1, 3, 5.
TEST_F(PreviewTest, TheRewrittenListPrintsTheChosenPagesInOrder) {
    open(6);
    choose(QStringLiteral("actionPrint"));
    press(QStringLiteral("option7"));  // "Нечетные"
    type(QStringLiteral("copies"), QStringLiteral("2"));
    // Collation is on when the dialog opens, so one press turns it off.
    press(QStringLiteral("collate"));  // off: 1, 1, 3, 3, 5, 5
    press(QStringLiteral("print"));
    ASSERT_EQ(outcome_, 1);
    // The .pdf ending makes QPrinter write a PDF, so no real printer is needed.
    printer_.setOutputFileName(folder_.file(QStringLiteral("preview.pdf")));
    QString error;
    ASSERT_TRUE(printPageFiles(queue_, printer_, &error)) << error.toStdString();
    EXPECT_EQ(pdfPageNumbers(printer_.outputFileName()), (QList<int>{1, 1, 3, 3, 5, 5}));
}

// The two spin boxes limit each other so that the range cannot run backwards. With 4 typed as the
// upper bound the lower one goes no higher than 4; with 3 typed as the lower bound the upper one
// goes no lower than 3. Printing 3-4 leaves the files at indexes 2 and 3.
TEST_F(PreviewTest, ARangeFollowsItsBounds) {
    open(6);
    choose(QStringLiteral("actionPrint"));
    Window* dialog = findWindow(QStringLiteral("PreviewPrintDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->enabled(QStringLiteral("rangeFrom")));
    press(QStringLiteral("option5"));  // "Диапазон"
    EXPECT_TRUE(dialog->enabled(QStringLiteral("rangeFrom")));
    auto* from = dialog->control<QSpinBox>(QStringLiteral("rangeFrom"));
    auto* to = dialog->control<QSpinBox>(QStringLiteral("rangeTo"));
    EXPECT_EQ(to->maximum(), 6);
    type(QStringLiteral("rangeTo"), QStringLiteral("4"));
    EXPECT_EQ(from->maximum(), 4);
    type(QStringLiteral("rangeFrom"), QStringLiteral("3"));
    EXPECT_EQ(to->minimum(), 3);
    press(QStringLiteral("print"));
    EXPECT_EQ(outcome_, 1);
    EXPECT_EQ(queue_, (QStringList{original_[2], original_[3]}));
}

TEST_F(PreviewTest, AGridMovesByItsTilesAndAClickZoomsATile) {
    open(5);
    choose(QStringLiteral("actionLayout"));
    Window* layout = findWindow(QStringLiteral("PreviewLayout"));
    ASSERT_NE(layout, nullptr);
    type(QStringLiteral("columns"), QStringLiteral("2"));
    type(QStringLiteral("rows"), QStringLiteral("2"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страницы 1-4 из 5"));
    // With several pages in view there is no single page to mark, so the box is disabled.
    EXPECT_FALSE(preview_->enabled(QStringLiteral("mark")));
    // Next moves by the whole grid of four, from pages 1-4 to page 5 alone, and Previous goes back
    // to 1-4.
    choose(QStringLiteral("actionNext"));
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 5 из 5"));
    choose(QStringLiteral("actionPrevious"));
    clickTile(2);
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 3 из 5"));
    EXPECT_TRUE(preview_->action(QStringLiteral("zoom2"))->isChecked());
    // A click on the zoomed page returns to the grid, which now starts at the page that was
    // zoomed: 3-5, not the earlier 1-4.
    click(QStringLiteral("pages"));
    EXPECT_TRUE(preview_->action(QStringLiteral("zoom1"))->isChecked());
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страницы 3-5 из 5"));
    pressKey(QStringLiteral("pages"), Qt::Key_Escape);
    EXPECT_EQ(outcome_, 2);
    // Leaving without printing keeps the queue as it was handed in.
    EXPECT_EQ(queue_, original_);
}

TEST_F(PreviewTest, StartsOnTheStepAskedAndTheArrowsScrollTheZoomedPage) {
    open(2, 0, 8);
    EXPECT_TRUE(preview_->action(QStringLiteral("zoom8"))->isChecked());
    EXPECT_EQ(preview_->text(QStringLiteral("zoomList")), QStringLiteral("300%"));
    QScrollBar* down = view()->verticalScrollBar();
    QScrollBar* across = view()->horizontalScrollBar();
    // Without room to scroll the arrow keys could not move anything, and the checks after them
    // would say nothing about the keys.
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    pressKey(QStringLiteral("pages"), Qt::Key_Down);
    pressKey(QStringLiteral("pages"), Qt::Key_Right);
    EXPECT_GT(down->value(), 0);
    EXPECT_GT(across->value(), 0);
    // In the page spin the arrows are the spin box's own.
    pressKey(QStringLiteral("pageSpin"), Qt::Key_Up);
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 2 из 2"));
    // Closes the preview, as TearDown requires.
    choose(QStringLiteral("actionExit"));
}

TEST_F(PreviewTest, JumpGoesToThePageChosenAndCancelStays) {
    open(7);
    choose(QStringLiteral("actionJump"));
    Window* jump = findWindow(QStringLiteral("JumpToPage"));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->caption(), QStringLiteral("Перейти к странице отчета"));
    type(QStringLiteral("page"), QStringLiteral("6"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 6 из 7"));
    // Page 2 is typed and then cancelled, so a jump made in spite of the cancel would show as page
    // 2 and not 6.
    choose(QStringLiteral("actionJump"));
    type(QStringLiteral("page"), QStringLiteral("2"));
    press(QStringLiteral("cancel"));
    EXPECT_EQ(status("pageZone"), QStringLiteral("Страница 6 из 7"));
    choose(QStringLiteral("actionExit"));
    EXPECT_EQ(outcome_, 2);
}

TEST_F(PreviewTest, OnePageHasNoNavigationOrMarksAndPrints) {
    open(1);
    EXPECT_FALSE(menuEnabled("menuView"));
    EXPECT_FALSE(actionEnabled("actionNext"));
    EXPECT_FALSE(actionEnabled("markAll"));
    EXPECT_FALSE(preview_->enabled(QStringLiteral("mark")));
    EXPECT_FALSE(preview_->enabled(QStringLiteral("pageSpin")));
    choose(QStringLiteral("actionPrint"));
    Window* dialog = findWindow(QStringLiteral("PreviewPrintDialog"));
    ASSERT_NE(dialog, nullptr);
    // The whole group of page choices is disabled, as a single page leaves nothing to choose. The
    // number of copies can still be set, and two copies make two queue entries of the one page.
    EXPECT_FALSE(dialog->enabled(QStringLiteral("pagesOption")));
    type(QStringLiteral("copies"), QStringLiteral("2"));
    EXPECT_FALSE(dialog->enabled(QStringLiteral("collate")));  // one page: nothing to sort
    press(QStringLiteral("print"));
    EXPECT_EQ(outcome_, 1);
    EXPECT_EQ(queue_.size(), 2);
}

TEST_F(PreviewTest, WithoutPagesOnlyExitWorks) {
    open(0);
    EXPECT_FALSE(actionEnabled("actionPrint"));
    EXPECT_FALSE(menuEnabled("menuZoom"));
    EXPECT_FALSE(menuEnabled("menuView"));
    EXPECT_FALSE(preview_->enabled(QStringLiteral("zoomList")));
    EXPECT_TRUE(status("pageZone").isEmpty());
    // These reach the view directly, past the disabled menus. With no page to zoom, mark or click,
    // the preview has to stay usable enough to be left with 2 and an empty queue.
    pressKey(QStringLiteral("pages"), Qt::Key_Plus);
    pressKey(QStringLiteral("pages"), Qt::Key_Insert);
    click(QStringLiteral("pages"));
    choose(QStringLiteral("actionExit"));
    EXPECT_EQ(outcome_, 2);
    EXPECT_TRUE(queue_.isEmpty());
}

}  // namespace
}  // namespace vesk::test
