// What the user does on the real desk top shows on the desk at once and is
// never lost: edits in the property box and in the properties windows, the
// mask display, the name search of every window, the pointer over the
// desk, the rulers' markers, drops off the paper, the settings of "Вид",
// and the property box's place among the frame's windows.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QTreeWidget>

#include "designer/property_box.h"
#include "designer_fixture.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "reports/editing/frame_editing.h"
#include "reports/model/report_formatter.h"
#include "support/answers.h"
#include "support/driver.h"
#include "ui_DeskTop.h"

namespace vesk {
namespace {

// The text a frame shows on the desk, line by line.
QString lines(const ReportFrame& frame) {
    // Blank lines are dropped and the others trimmed, so " A ", "" and "B" give "A|B", and a frame
    // without text gives an empty string.
    QStringList out;
    for (const TextLine& line : frame.TEXTLINES)
        if (!line.text.trimmed().isEmpty()) out << line.text.trimmed();
    return out.join(u'|');
}

// The bounds are tested before the pixel is read, so a point outside the image counts as not
// showing the colour. The match is exact, without tolerance for blended edges.
bool shows(const QImage& image, QPoint at, QColor colour) {
    return image.rect().contains(at) && QColor(image.pixel(at)) == colour;
}

class DeskEditsTest : public test::DeskTopTestBase<> {
protected:
    // The box can appear later than the desk, so the test waits for it before using its controls.
    void openWithBox() {
        open();
        ASSERT_TRUE(test::runUntil([] { return box() != nullptr; }));
    }
    // The frame selected and the box showing it.
    void select(ReportFrame& frame) {
        click(frame.Region().center());
        // The click must select this frame and no other, since the box is about to show the
        // selection.
        ASSERT_EQ(f.SELOBJECTS, std::vector<ReportFrame*>{&frame});
        // The contents field becomes enabled once the box has taken up the selection; typing
        // before that could miss the frame.
        ASSERT_TRUE(test::runUntil([&] { return box()->enabled(QStringLiteral("contents")); }));
    }
    QPlainTextEdit* boxContents() {
        return box()->control<QPlainTextEdit>(QStringLiteral("contents"));
    }
    // In the open name search: the row naming `field`, then "Выбрать".
    static void pick(const QString& field) {
        Window* search = test::findWindow(QStringLiteral("NameSearch"));
        ASSERT_NE(search, nullptr);
        auto* tree = search->control<QTreeWidget>(QStringLiteral("tree"));
        // Compares the text of column 1, which holds the field name, and descends into the
        // branches of the tree.
        const auto items = tree->findItems(field, Qt::MatchExactly | Qt::MatchRecursive, 1);
        ASSERT_FALSE(items.isEmpty()) << field.toStdString();
        // The row is made current and the events are handled before the button is pressed, because
        // the button takes the current row.
        tree->setCurrentItem(items.front());
        test::runUntilIdle();
        test::press(QStringLiteral("select"));
    }
    // Empty when no row is current, so a comparison with a name fails instead of following a null
    // item.
    static QString currentName() {
        auto* tree = test::findWindow(QStringLiteral("NameSearch"))
                         ->control<QTreeWidget>(QStringLiteral("tree"));
        return tree->currentItem() ? tree->currentItem()->text(1) : QString();
    }
};

TEST_F(DeskEditsTest, TextTypedInThePropertyBoxShowsOnTheDeskAlsoWhenDeselectedAtOnce) {
    openWithBox();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    select(*frame);
    const QRect place = frame->Region();
    // Taken before typing, as the picture to compare the same place with afterwards.
    const QImage before = shown().copy(place);
    QTest::keyClicks(boxContents(), QStringLiteral("Total"));
    // Nothing selected before the box's next tick: the frame is still laid out.
    click({5, 5});
    // Waits for the layout lines and not just for CONTENTS, since the lines are what the desk
    // draws.
    EXPECT_TRUE(test::runUntil([&] { return lines(*frame) == u"Total"; }))
        << lines(*frame).toStdString();
    EXPECT_NE(shown().copy(place), before);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

TEST_F(DeskEditsTest, ContentsSavedInTheFramePropertiesShowOnTheDeskAndInTheBox) {
    openWithBox();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    select(*frame);
    test::choose(QStringLiteral("frameProperties"));
    ASSERT_NE(test::findWindow(QStringLiteral("FrameProperties")), nullptr);
    test::type(QStringLiteral("contents"), QStringLiteral("=NEW"));
    test::press(QStringLiteral("ok"));
    ASSERT_EQ(frame->CONTENTS, u"=NEW");
    // Read without waiting: the new layout must be there as soon as the window has saved.
    EXPECT_EQ(lines(*frame), u"=NEW");
    // The box shows the saved text: what is typed there goes on from it.
    EXPECT_TRUE(test::runUntil([&] { return box()->text(QStringLiteral("contents")) == u"=NEW"; }));
    // Puts the typed character after the saved text, so "=NEW" and "1" make "=NEW1". A box still
    // holding the older text would write something else into the frame.
    boxContents()->moveCursor(QTextCursor::End);
    QTest::keyClicks(boxContents(), QStringLiteral("1"));
    EXPECT_EQ(frame->CONTENTS, u"=NEW1");
}

TEST_F(DeskEditsTest, SwitchingTheMaskDisplayLaysTheFramesOutAgain) {
    // The formatter is filled before the desk top opens on it.
    buildTemplate(f);
    open();
    ReportFrame& amount = *f.OBJECTS[0];
    ASSERT_EQ(amount.CONTENTS, u"=VES:SUMMA");
    // With the display as it starts, the frame shows a sample value in place of its expression;
    // the text is kept to compare with after switching twice.
    const QString sample = lines(amount);
    ASSERT_NE(sample, u"=VES:SUMMA");
    test::choose(QStringLiteral("optionShowMask"));
    EXPECT_EQ(lines(amount), u"=VES:SUMMA");
    // A frame with fixed text reads the same in either display.
    EXPECT_EQ(lines(*f.OBJECTS[1]), u"Платеж");
    test::choose(QStringLiteral("optionShowMask"));
    EXPECT_EQ(lines(amount), sample);
}

TEST_F(DeskEditsTest, TheReportAndBandPropertiesSearchTheDictionary) {
    buildTemplate(f);
    open();
    test::choose(QStringLiteral("reportProperties"));
    ASSERT_NE(test::findWindow(QStringLiteral("ReportProperties")), nullptr);
    test::press(QStringLiteral("filterSearch"));
    pick(QStringLiteral("VES:NOM"));
    EXPECT_EQ(test::findWindow(QStringLiteral("ReportProperties"))->text(QStringLiteral("filter")),
              u"VES:NOM");
    // The key opens the same search as the button, this time with a name already in the field.
    test::pressKey(QStringLiteral("filter"), Qt::Key_F2);
    pick(QStringLiteral("VES:DATE"));
    test::press(QStringLiteral("ok"));
    // Checks that both names are present but not how they are joined, so the separator between
    // them is left open.
    EXPECT_TRUE(f.FILTER.contains(u"VES:NOM")) << f.FILTER.toStdString();
    EXPECT_TRUE(f.FILTER.contains(u"VES:DATE")) << f.FILTER.toStdString();

    // The first band, a group break: its sort expression.
    test::pressKey(QStringLiteral("desk"), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.SELECTEDTYPE, std::uint8_t(Selection::Band));
    test::choose(QStringLiteral("bandProperties"));
    ASSERT_NE(test::findWindow(QStringLiteral("BreakProperties")), nullptr);
    // Clears the template's own expression, so the field must equal the picked name exactly.
    test::type(QStringLiteral("expression"), QString());
    test::press(QStringLiteral("expressionSearch"));
    pick(QStringLiteral("VES:SUMMA"));
    EXPECT_EQ(
        test::findWindow(QStringLiteral("BreakProperties"))->text(QStringLiteral("expression")),
        u"VES:SUMMA");
    test::press(QStringLiteral("cancel"));
}

TEST_F(DeskEditsTest, TheNameSearchShowsTheRowChosenLastInTheNextWindow) {
    buildTemplate(f);
    open();
    ReportFrame* frame = addFrame();  // blank: the name goes in after "="
    ASSERT_NE(frame, nullptr);
    click(frame->Region().center());
    test::choose(QStringLiteral("frameProperties"));
    test::press(QStringLiteral("search"));
    pick(QStringLiteral("VES:NOM"));
    // A blank frame gets an equals sign before the name and a space after it, unlike the filter
    // field, which takes the bare name.
    EXPECT_EQ(test::findWindow(QStringLiteral("FrameProperties"))->text(QStringLiteral("contents")),
              u"=VES:NOM ");
    // The frame's edit is dropped, yet the search must still remember the row chosen in it.
    test::press(QStringLiteral("cancel"));

    test::choose(QStringLiteral("frameProperties"));
    test::press(QStringLiteral("search"));
    EXPECT_EQ(currentName(), u"VES:NOM");
    // Closes the search without choosing; the properties window beneath it stays open and takes
    // the next press.
    test::closeWindow(test::findWindow(QStringLiteral("NameSearch")));
    test::press(QStringLiteral("cancel"));

    test::choose(QStringLiteral("reportProperties"));
    test::press(QStringLiteral("filterSearch"));
    // The remembered row is shared between kinds of window: it was chosen from a frame and shows
    // for the report.
    EXPECT_EQ(currentName(), u"VES:NOM");
    test::closeWindow(test::findWindow(QStringLiteral("NameSearch")));
    test::press(QStringLiteral("cancel"));
}

TEST_F(DeskEditsTest, ANewGroupBreakAsksForItsExpression) {
    open();
    test::choose(QStringLiteral("bandDetail"));
    test::choose(QStringLiteral("bandGroupBreak"));
    // The menu item adds nothing yet; it puts the desk into the mode that waits for a band to be
    // clicked.
    ASSERT_EQ(f.FINDTARGETMODE, 3);
    click(f.BANDS[0]->RECTANGLE->Region().center());
    // The click puts the group break before the picked band, so the detail band moves from index 0
    // to 1.
    ASSERT_EQ(f.BANDS.size(), 2u);
    ASSERT_EQ(f.BANDS[0]->BANDTYPE, std::uint8_t(BandType::GroupBreak));
    ASSERT_NE(test::findWindow(QStringLiteral("BreakProperties")), nullptr);
    test::type(QStringLiteral("expression"), QStringLiteral("1"));
    test::press(QStringLiteral("ok"));
    EXPECT_EQ(test::findWindow(QStringLiteral("BreakProperties")), nullptr);
    EXPECT_EQ(f.BANDS[0]->BANDEXPRESSION, u"1");
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

TEST_F(DeskEditsTest, TheViewSettingsAreKeptWhenTheDesignerIsLeftByItsMenu) {
    for (auto [item, setting] : {std::pair{"optionPropertyBox", "ShowPropertyBox"},
                                 std::pair{"optionShowMask", "ShowMask"}}) {
        SCOPED_TRACE(setting);
        // Opened anew on each pass, because leaving by the menu closes the desk top.
        open();
        test::choose(QString::fromLatin1(item));
        // With the changes flag cleared, leaving does not stop at the save question.
        f.MODIFIEDFLAG = 0;
        test::choose(QStringLiteral("fileExit"));
        ASSERT_EQ(desk(), nullptr);
        // The fallback is 1, so a setting that was never written fails the check just as one
        // written as on does.
        EXPECT_EQ(
            getIni(u"KeladReportBuilder", QString::fromLatin1(setting), u"1", userProfileFile()),
            u"0");
    }
}

TEST_F(DeskEditsTest, TheRulersMarkTheSelectionsEdges) {
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    frame->Move(30, 12);
    click(frame->Region().center());
    const QRect r = frame->Region();
    const QImage desk = shown();
    const QColor red(Qt::red);
    EXPECT_TRUE(shows(desk, {r.left(), 5}, red));
    // The mark lies at left plus width, one past QRect::right(): with a left of 30 and a width of
    // 60 it is at 90, while right() gives 89.
    EXPECT_TRUE(shows(desk, {r.left() + r.width(), 5}, red));
    for (int y : {r.top(), r.top() + r.height()}) {
        EXPECT_TRUE(shows(desk, {5, y}, red)) << y;
        // A second vertical ruler lies beyond the paper, so with a paper width of 420 its marks
        // are looked for at x = 435.
        EXPECT_TRUE(shows(desk, {f.PAPERWIDTH + 15, y}, red)) << y;
    }
    // Nothing selected: no marks.
    click({5, 5});
    // Needs a new picture, as the earlier one still holds the marks. The same point was red
    // before, so its absence now means the mark went away.
    EXPECT_FALSE(shows(shown(), {r.left(), 5}, red));
}

TEST_F(DeskEditsTest, ThePointerShowsWhatAPressWouldDo) {
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    // Sets the frame apart from its default size, so the eight handles and the centre are separate
    // places to point at.
    frame->WIDTH = 60;
    frame->HEIGHT = 20;
    frame->Move(30, 12);
    click(frame->Region().center());
    const QRect r = frame->Region();
    struct Case {
        int handle;
        Qt::CursorShape shape;
    };
    // Handles four apart lie opposite each other and share a shape, as 1 and 5 or 2 and 6 do.
    const Case cases[] = {{1, Qt::SizeFDiagCursor}, {2, Qt::SizeHorCursor},
                          {3, Qt::SizeBDiagCursor}, {4, Qt::SizeVerCursor},
                          {5, Qt::SizeFDiagCursor}, {6, Qt::SizeHorCursor},
                          {7, Qt::SizeBDiagCursor}, {8, Qt::SizeVerCursor}};
    for (const Case& c : cases) {
        // The points come from the same functions that place the handles, so the test follows a
        // change in their layout.
        const QPoint at(DeskRectangle::HandleX(c.handle, r.x(), r.width()),
                        DeskRectangle::HandleY(c.handle, r.y(), r.height()));
        movePointer(at);
        EXPECT_EQ(view()->cursor().shape(), c.shape) << c.handle;
    }
    movePointer(r.center());
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    // While the frame is dragged the pointer is hidden; afterwards it is back.
    QTest::mousePress(view(), Qt::LeftButton, {}, r.center());
    test::runUntilIdle();
    movePointer(r.center() + QPoint(3, 1), Qt::LeftButton);
    movePointer(r.center() + QPoint(4, 1), Qt::LeftButton);
    // Checked with the button still held, since letting go brings the pointer back.
    EXPECT_EQ(view()->cursor().shape(), Qt::BlankCursor);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, r.center() + QPoint(4, 1));
    test::runUntilIdle();
    // Asks only for a visible pointer, whichever shape belongs to the place where it was let go.
    EXPECT_NE(view()->cursor().shape(), Qt::BlankCursor);

    // Picking the band of a group break: one pointer over a band that can
    // take it, another elsewhere.
    test::choose(QStringLiteral("bandGroupBreak"));
    ASSERT_EQ(f.FINDTARGETMODE, 3);
    const QRect area = f.BANDS[0]->RECTANGLE->Region();
    movePointer(area.center());
    EXPECT_EQ(view()->cursor().shape(), Qt::PointingHandCursor);
    movePointer({3, 3});
    EXPECT_EQ(view()->cursor().shape(), Qt::ForbiddenCursor);
    // Escape ends the picking without a band chosen; the same point that gave a hand must give the
    // plain arrow again.
    test::pressKey(QStringLiteral("desk"), Qt::Key_Escape);
    movePointer(area.center());
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DeskEditsTest, AFrameLetGoOffThePaperGoesBack) {
    test::Answers answers;
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    click(frame->Region().center());
    // Cleared after the frame was made and selected, so the flag tells about the drags alone.
    f.MODIFIEDFLAG = 0;
    const QRect before = frame->Region();
    const std::int32_t x = frame->XPOSITION, y = frame->YPOSITION;
    // Past the paper's right edge, onto the grey strip beside it.
    drag(before.center(), QPoint(f.PAPERWIDTH + 15, before.center().y()));
    EXPECT_EQ(frame->XPOSITION, x);
    EXPECT_EQ(frame->YPOSITION, y);
    EXPECT_EQ(frame->Region(), before);
    // A refused drop must leave no trace: position, drawn region and changes flag are all as
    // before.
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
    // Let go inside the band: kept.
    drag(before.center(), before.center() + QPoint(20, 0));
    // The second drag starts from the same centre, which works because the first one put the frame
    // back. A move of 20 desk units adds exactly 20 to the position.
    EXPECT_EQ(frame->XPOSITION, x + 20);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

TEST_F(DeskEditsTest, TheHandlesGoWhenABandIsToBePicked) {
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    click(frame->Region().center());
    // Taken while the frame is selected, so the same pixel can be looked at after the handles have
    // gone.
    const QRect handle = frame->HandleRect(1);
    const QColor blue(0, 0, 0xFF);
    // Proves that the handle is drawn at this point; without it the later check for its absence
    // would say little.
    ASSERT_TRUE(shows(shown(), handle.topLeft(), blue));
    test::choose(QStringLiteral("bandGroupBreak"));
    ASSERT_EQ(f.FINDTARGETMODE, 3);
    EXPECT_FALSE(shows(shown(), handle.topLeft(), blue));
}

TEST_F(DeskEditsTest, TheFontOfAFrameComesWithItsColour) {
    test::Answers answers;
    open();
    ReportFrame* frame = addFrame();
    ASSERT_NE(frame, nullptr);
    frame->CONTENTS = QStringLiteral("Плательщик");
    // CONTENTS was set directly, so the text lines have to be laid out again before the desk can
    // draw them.
    frame->Relayout();
    click(frame->Region().center());
    // The answers are queued before the menu item is chosen, because the font and colour questions
    // come up while it runs.
    answers.pushFont(QFont(QStringLiteral("Liberation Sans"), 12));
    answers.pushColour(QColor(0xFF, 0, 0));
    test::choose(QStringLiteral("toolFont"));
    EXPECT_EQ(answers.lastShown().kind, Question::Colour);
    EXPECT_EQ(frame->FONT.NAME, u"Liberation Sans");
    // Red is kept in the lowest byte, so QColor(0xFF, 0, 0) is stored as 0x0000FF.
    EXPECT_EQ(frame->FONT.COLOR, 0x0000FF);
    // The desk draws the text in it.
    const QImage text = shown().copy(frame->Region());
    bool red = false;
    for (int y = 0; y < text.height() && !red; ++y)
        for (int x = 0; x < text.width() && !red; ++x) {
            // Smoothed text has few pure pixels, so a range is accepted. White paper fails on
            // green and blue, and the blue handles, with red at 0, fail on red.
            const QColor c(text.pixel(x, y));
            red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_TRUE(red);
}

// The run's preview, as a window of the frame opened over the desk.
class PreviewWindowFormatter : public ReportFormatter {
public:
    // Keeps its own event loop running until a close is requested, so the window stays open while
    // the test looks at the stacking, and PagesReady returns only afterwards.
    void PagesReady() override {
        Window w(new QWidget, QStringLiteral("TestPreview"));
        w.open();
        for (const Event& e : w.events())
            if (e.is(Event::CloseRequest)) break;
        w.close();
    }
};

// Runs the same desk top with a formatter whose print run opens the preview window above.
class PropertyBoxPlaceTest : public test::DeskTopTestBase<PreviewWindowFormatter> {};

TEST_F(PropertyBoxPlaceTest, TheBoxLiesBesideTheDeskInTheFramesAreaBelowWhatOpensOverIt) {
    test::Answers answers;
    open();
    ASSERT_TRUE(test::runUntil([] { return box() != nullptr; }));
    auto* boxWindow = qobject_cast<QMdiSubWindow*>(box()->frameWidget());
    auto* deskWindow = qobject_cast<QMdiSubWindow*>(desk()->frameWidget());
    ASSERT_NE(boxWindow, nullptr);
    ASSERT_NE(deskWindow, nullptr);
    QMdiArea* area = deskWindow->mdiArea();
    ASSERT_EQ(boxWindow->mdiArea(), area);
    EXPECT_TRUE(area->viewport()->rect().contains(boxWindow->geometry()));
    // Clear of the designer's menu and tool bars, over the desk's paper port.
    const auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); };
    // The box, the bars and the paper port have different parents, so they are compared in screen
    // coordinates.
    const QRect boxRect = global(boxWindow);
    for (const QWidget* bar : desk()->widget()->findChildren<QWidget*>())
        if (qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)) {
            EXPECT_FALSE(boxRect.intersects(global(bar))) << bar->objectName().toStdString();
        }
    // At the port's top right, beside the paper.
    const QRect port = global(desk()->ui<Ui::DeskTop>().deskArea->viewport());
    EXPECT_TRUE(port.contains(boxRect.topRight())) << boxRect.x() << "," << boxRect.y();
    // The right edge may be at most 19 pixels short of the port's: with the port ending at 1000,
    // 981 passes and 980 does not.
    EXPECT_GT(boxRect.right(), port.right() - 20);
    // The box must begin to the right of desk unit 441, which is the paper's 420 and 21 more for
    // the strip beside it.
    EXPECT_GT(boxRect.left(), view()->mapToGlobal(QPoint(f.PAPERWIDTH + 21, 0)).x());

    // The test print's preview lies over the box, and the box over the desk afterwards.
    test::choose(QStringLiteral("filePrint"));
    Window* preview = test::findWindow(QStringLiteral("TestPreview"));
    ASSERT_NE(preview, nullptr);
    // Stacking order runs from the bottom window to the top one, so a greater index lies above a
    // smaller one.
    QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(qobject_cast<QMdiSubWindow*>(preview->frameWidget())),
              order.indexOf(boxWindow));
    // The user goes to the desk while the preview is open: the box comes with it.
    area->setActiveSubWindow(deskWindow);
    test::runUntilIdle();
    // The list is a snapshot, so it is fetched again after every change of window.
    order = area->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(boxWindow), order.indexOf(deskWindow));
    test::closeWindow(preview);
    test::click(QStringLiteral("desk"));
    order = area->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(boxWindow), order.indexOf(deskWindow));
}

TEST_F(PropertyBoxPlaceTest, AMaximizedDeskStaysSoWhileTheBoxIsUsed) {
    open();
    auto* deskWindow = qobject_cast<QMdiSubWindow*>(desk()->frameWidget());
    ASSERT_NE(deskWindow, nullptr);
    // The box is closed first, so that the desk can be maximized alone and the box then opened
    // over it.
    test::choose(QStringLiteral("optionPropertyBox"));  // off
    ASSERT_TRUE(test::runUntil([] { return box() == nullptr; }));
    deskWindow->showMaximized();
    test::choose(QStringLiteral("optionPropertyBox"));  // on again, over the maximized desk
    ASSERT_TRUE(test::runUntil([] { return box() != nullptr; }));
    auto* boxWindow = qobject_cast<QMdiSubWindow*>(box()->frameWidget());
    ASSERT_NE(boxWindow, nullptr);
    test::click(QStringLiteral("contents"));
    // Activated directly as well as by the click: by default QMdiArea would maximize the window
    // activated after a maximized one.
    deskWindow->mdiArea()->setActiveSubWindow(boxWindow);
    test::runUntilIdle();
    EXPECT_TRUE(deskWindow->isMaximized());
    // Neither window may take over the other's state: the desk stays maximized and the box keeps
    // its own size.
    EXPECT_FALSE(boxWindow->isMaximized());
    test::click(QStringLiteral("desk"));
    EXPECT_TRUE(deskWindow->isMaximized());
    const QList<QMdiSubWindow*> order =
        deskWindow->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    // Even after a click on the maximized desk the box must stay above it, or it would be covered
    // completely.
    EXPECT_GT(order.indexOf(boxWindow), order.indexOf(deskWindow));
}

}  // namespace
}  // namespace vesk
