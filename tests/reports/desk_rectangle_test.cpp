/*
 * Checks how a desk rectangle is dragged, limited and placed relative to its parent, and how tool
 * buttons follow the bytes they are bound to. The rectangle tests press with BeginDrag, pull with
 * Drag and read the result with Region; EndDrag then keeps or undoes it. The button tests add
 * buttons to a group, enable and refresh them, then feed event names to TakeEvent and compare
 * bytes and button states.
 */
#include "reports/model/desk_rectangle.h"

#include <gtest/gtest.h>

#include "reports/model/tool_buttons.h"

namespace vesk {
namespace {

// A band area at (10, 20), 200 x 100 on the desk, and a frame in it at
// (20, 10) relative, 50 x 10: the frame's desk rectangle is (30, 30, 50, 10).
struct Desk {
    DeskRectangle area;
    DeskRectangle frame;
    Desk() {
        area.Move(10, 20);
        area.WIDTH = 200;
        area.HEIGHT = 100;
        // The parent is set before Move, so that the relative (20, 10) is counted from the area's
        // origin (10, 20).
        frame.PARENTCONTROL = &area;
        frame.WIDTH = 50;
        frame.HEIGHT = 10;
        frame.Move(20, 10);
    }
};

struct DragCase {
    const char* what;
    int handle;
    QPoint press, pointer;
    QRect expected;  // desk rectangle after the drag
    int width = 50;
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTest, StaysInItsAreaAboveTheMinimumSize) {
    const DragCase& c = GetParam();
    Desk d;
    // Set before BeginDrag, since the drag starts from the rectangle as it stands at the press.
    d.frame.WIDTH = c.width;
    d.frame.BeginDrag(c.press);
    d.frame.Drag(c.handle, c.pointer);
    EXPECT_EQ(d.frame.Region(), c.expected) << c.what;
}

// The area spans 10 to 210 across and 20 to 120 down, and the minimum size is 6. A right edge
// pulled to 300 stops at 210, which gives width 180. A left edge pulled to 78 would leave 2, so it
// stops at 80 - 6 = 74. Test names use the index because GoogleTest accepts no blanks in them, and
// the texts in `what` have some.
INSTANTIATE_TEST_SUITE_P(
    ByHandle, DragTest,
    ::testing::Values(
        DragCase{"right edge past the area", 6, {80, 35}, {300, 35}, {30, 30, 180, 10}},
        DragCase{"left edge below the minimum keeps the right edge",
                 2,
                 {30, 35},
                 {78, 35},
                 {74, 30, 6, 10}},
        DragCase{"left edge past the area", 2, {30, 35}, {0, 35}, {10, 30, 70, 10}},
        DragCase{"top edge past the area", 8, {55, 30}, {55, 0}, {30, 20, 50, 20}},
        DragCase{"bottom edge past the area", 4, {55, 40}, {55, 500}, {30, 30, 50, 90}},
        DragCase{"bottom edge below the minimum", 4, {55, 40}, {55, 32}, {30, 30, 50, 6}},
        DragCase{"bottom right corner", 5, {80, 40}, {90, 45}, {30, 30, 60, 15}},
        DragCase{"top left corner past both edges", 1, {30, 30}, {5, 5}, {10, 20, 70, 20}},
        DragCase{"top right corner", 7, {80, 30}, {90, 25}, {30, 25, 60, 15}},
        DragCase{"bottom left corner", 3, {30, 40}, {25, 50}, {25, 30, 55, 20}},
        DragCase{"move past the right edge", 9, {40, 35}, {200, 35}, {160, 30, 50, 10}},
        DragCase{"move past the top left corner", 9, {40, 35}, {0, 0}, {10, 20, 50, 10}},
        DragCase{"move wider than the area: the right edge wins",
                 9,
                 {40, 35},
                 {40, 35},
                 {-90, 30, 300, 10},
                 300}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DeskRectangle, PermittedAreaIsTheParentCutByTheValidArea) {
    Desk d;
    EXPECT_EQ(d.frame.PermittedArea(), QRect(10, 20, 200, 100));
    d.frame.VALIDAREA = {0, 25, 1000, 1000};
    // The parent's 20 to 120 cut by an area starting at 25 leaves 25 to 120, a height of 95.
    EXPECT_EQ(d.frame.PermittedArea(), QRect(10, 25, 200, 95));
    d.frame.VALIDAREA = {500, 500, 10, 10};  // outside the parent: nothing is left
    EXPECT_EQ(d.frame.PermittedArea().size(), QSize(0, 0));

    DeskRectangle alone;
    alone.VALIDAREA = {1, 2, 3, 4};
    EXPECT_EQ(alone.PermittedArea(), QRect(1, 2, 3, 4));
}

TEST(DeskRectangle, WithoutParentOrAreaOnlyTheMinimumSizeHolds) {
    DeskRectangle r;
    r.Move(100, 100);
    // One press serves all three drags, because Drag counts from the press point and not from the
    // previous pointer: the last one shifts x by -1000 - 200 = -1200, from 100 to -1100.
    r.BeginDrag({200, 105});
    r.Drag(6, {5000, 105});
    EXPECT_EQ(r.Region(), QRect(100, 100, 4900, 10));
    r.Drag(6, {0, 105});
    EXPECT_EQ(r.Region(), QRect(100, 100, 6, 10));
    r.Drag(9, {-1000, -1000});
    EXPECT_EQ(r.Region().topLeft(), QPoint(-1100, -1005));
}

TEST(DeskRectangle, ReleaseWithoutAcceptorPutsItBack) {
    Desk d;
    d.frame.BeginDrag({80, 40});
    d.frame.Drag(5, {120, 60});
    ASSERT_EQ(d.frame.DRAGGING, 1);
    d.frame.EndDrag(false);
    EXPECT_EQ(d.frame.Region(), QRect(30, 30, 50, 10));
    EXPECT_EQ(d.frame.XPOSITION, 20);
    EXPECT_EQ(d.frame.YPOSITION, 10);
    EXPECT_EQ(d.frame.DRAGGING, 0);
}

TEST(DeskRectangle, ReleaseOverAcceptorKeepsTheNewPlaceRelativeToTheParent) {
    Desk d;
    d.frame.BeginDrag({40, 35});
    d.frame.Drag(9, {60, 45});
    d.frame.EndDrag(true);
    // The drag shifts the frame by (20, 10) to (50, 40) on the desk; less the area's origin (10,
    // 20) that is (40, 20).
    EXPECT_EQ(d.frame.XPOSITION, 40);
    EXPECT_EQ(d.frame.YPOSITION, 20);
    // The parent moves: the frame moves with it.
    d.area.Move(0, 0);
    d.frame.ToAbsolute();
    EXPECT_EQ(d.frame.Region().topLeft(), QPoint(40, 20));
}

// Right and bottom edges are inside: 30 + 50 = 80 hits, 81 does not. QRect::contains would already
// leave out 80.
TEST(DeskRectangle, HitTestCountsTheEdges) {
    Desk d;
    struct {
        QPoint p;
        int inside;
    } cases[] = {{{30, 30}, 1}, {{80, 40}, 1}, {{55, 40}, 1}, {{29, 35}, 0},
                 {{81, 35}, 0}, {{55, 41}, 0}, {{55, 29}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(d.frame.HitTest(c.p.x(), c.p.y()), c.inside) << c.p.x() << "," << c.p.y();
}

// Handles run from the top left corner down, along the bottom, up the right side and back along
// the top. Far ones start 2 before the edge (80 - 2 = 78), middle ones at 30 + (50 - 2) / 2 = 54.
TEST(DeskRectangle, SizerHandlesSitOnTheCornersAndMiddles) {
    Desk d;  // (30, 30, 50, 10)
    const QPoint expected[] = {{30, 30}, {30, 34}, {30, 38}, {54, 38},
                               {78, 38}, {78, 34}, {78, 30}, {54, 30}};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(d.frame.HandleRect(i).topLeft(), expected[i - 1]) << i;
    EXPECT_EQ(DeskRectangle::HandleX(0, 30, 50), 0);
    EXPECT_EQ(DeskRectangle::HandleY(9, 30, 10), 0);
}

// The buttons share one byte through CHOICE, and the button whose value equals it is shown down.
// STATUS reads 1 for up, 2 for down and 3 for disabled.
TEST(ToolButtonGroup, RadioButtonsFollowTheChoice) {
    std::uint8_t alignment = 2;
    ToolButtonGroup g;
    g.Init();
    g.CHOICE = &alignment;
    for (int i = 1; i <= 4; ++i)
        g.AddButton(QString("align%1").arg(i), QString("image%1").arg(i), std::uint8_t(i), "up.ico",
                    "down.ico", "off.ico");
    g.Refresh();
    for (auto& t : g.BTRIGGERS) EXPECT_EQ(t.button->STATUS, 3);  // still disabled

    g.EnableAll();
    g.Refresh();
    EXPECT_EQ(g.BTRIGGERS[1].button->ImageShown(), "down.ico");
    EXPECT_EQ(g.BTRIGGERS[0].button->ImageShown(), "up.ico");

    EXPECT_EQ(g.TakeEvent(std::nullopt), 1);
    EXPECT_EQ(alignment, 2);
    EXPECT_EQ(g.TakeEvent(QString("align4")), 1);
    EXPECT_EQ(alignment, 4);
    const int shown[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.BTRIGGERS[i].button->STATUS, shown[i]);

    // A disabled button refuses its event: the result is 0, and byte and states stay as they were.
    g.BTRIGGERS[2].button->DISABLE = 1;
    EXPECT_EQ(g.TakeEvent(QString("align3")), 0);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(g.BTRIGGERS[3].button->STATUS, 2);
    g.Kill();
    EXPECT_TRUE(g.BTRIGGERS.empty());
}

// With INDEPENDENT set, each button toggles its own USEDVARIABLE byte. Only 1 counts as down, so 7
// is shown up at first.
TEST(ToolButtonGroup, IndependentButtonsToggleTheirOwnBytes) {
    std::uint8_t left = 1, right = 7;
    ToolButtonGroup g;
    g.Init();
    g.INDEPENDENT = 1;
    g.AddButton("left", "leftImage", 0, "a", "b", "c").USEDVARIABLE = &left;
    g.AddButton("right", "rightImage", 0, "a", "b", "c").USEDVARIABLE = &right;
    g.EnableAll();
    g.Refresh();
    EXPECT_EQ(g.BTRIGGERS[0].button->STATUS, 2);
    EXPECT_EQ(g.BTRIGGERS[1].button->STATUS, 1);
    g.TakeEvent(QString("left"));
    g.TakeEvent(QString("right"));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);  // anything but 1 becomes 1
    EXPECT_EQ(g.BTRIGGERS[1].button->STATUS, 2);
}

}  // namespace
}  // namespace vesk
