#include "reports/editing/frame_editing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "report_fixture.h"
#include "reports/editing/desk_painter.h"

namespace vesk {
namespace {

// The desk: the paper box at (50, 10), 350 wide. A page header 200 wide
// (area at desk (50, 18), 40 high), a group break (title only), a detail
// band (area at (50, 74), 350 x 60) holding A (10, 5, 80 x 10), B (100, 20,
// 40 x 15) and C (300, 30, 50 x 10, on the area's right edge), and a
// report footer (area at (50, 142), 30 high) holding D (0, 0, 20 x 10).
class DeskTest : public test::ReportTest {
public:
    void SetUp() override {
        ReportTest::SetUp();
        f.ReportInit();
        // The indents leave 420 - 40 - 30 = 350 for the paper box, the width the three full bands
        // below are given.
        f.PAPERWIDTH = 420;
        f.LEFTINDENT = 40;
        f.RIGHTINDENT = 30;
        // The order of this table fixes the indices the tests use: BANDS[0] is the header, 1 the
        // group break, 2 the detail and 3 the footer.
        const struct {
            BandType type;
            int width, height;
        } bands[] = {{BandType::PageHeader, 200, 40},
                     {BandType::GroupBreak, 350, 0},
                     {BandType::Detail, 350, 60},
                     {BandType::ReportFooter, 350, 30}};
        for (const auto& b : bands) {
            ReportBand& band = f.AddBand(b.type);
            band.RECTANGLE->WIDTH = b.width;
            band.RECTANGLE->HEIGHT = b.height;
        }
        frame(*f.BANDS[2], "A", {10, 5, 80, 10});
        frame(*f.BANDS[2], "B", {100, 20, 40, 15});
        frame(*f.BANDS[2], "C", {300, 30, 50, 10});
        frame(*f.BANDS[3], "D", {0, 0, 20, 10});
        // Arranging has to follow the sizes above, since desk positions build on them. Each band
        // starts where the one before ends and has 8 units of title above its area: the header's
        // area runs from 8 to 48, the break takes 48 to 56, the detail's area 64 to 124, the
        // footer's begins at 132. Adding the paper's top at 10 gives the 18, 74 and 142 on the
        // desk.
        ArrangeDesk(f);
        desk = std::make_unique<DeskEditor>(f);
    }

    // Adds a frame to the band, with r relative to the band's area. The fields are written
    // directly, so the desk positions are not settled until ArrangeDesk runs in SetUp.
    void frame(ReportBand& band, const char* name, QRect r) {
        ReportFrame& fr = f.AddFrame(band);
        fr.NAME = QString::fromUtf8(name);
        fr.XPOSITION = r.x();
        fr.YPOSITION = r.y();
        fr.WIDTH = r.width();
        fr.HEIGHT = r.height();
    }
    // Finds a frame by name. A missing name is recorded as a non-fatal failure and the first frame
    // is returned so that the test can go on, which needs at least one frame in OBJECTS.
    ReportFrame& named(const char* name) {
        for (const auto& fr : f.OBJECTS)
            if (fr->NAME == QString::fromUtf8(name)) return *fr;
        ADD_FAILURE() << "no frame " << name;
        return *f.OBJECTS.front();
    }
    // The offset of 3 passes over the 2 x 2 handle in the frame's top left corner, so a press here
    // moves the frame instead of resizing it.
    QPoint inside(const char* name) { return named(name).AbsolutePosition() + QPoint(3, 3); }
    // Gives the geometry relative to the parent: the band's area for a frame, the paper box for a
    // band's rectangle.
    static QRect rel(const DeskRectangle& r) {
        return QRect(r.XPOSITION, r.YPOSITION, r.WIDTH, r.HEIGHT);
    }
    // The names of the selected frames, first (the reference) first.
    std::string selection() const {
        std::string s;
        for (const ReportFrame* fr : f.SELOBJECTS) s += fr->NAME.toStdString();
        return s;
    }
    // Selects the frames in this order with click, then Ctrl+clicks.
    void select(std::initializer_list<const char*> names) {
        // The click beside the paper empties the selection first. Without it, a plain click on a
        // frame that is still selected would keep the old group instead of starting a new one.
        desk->ClickSelect(offDesk, false);
        bool first = true;
        for (const char* n : names) {
            desk->ClickSelect(inside(n), !first);
            first = false;
        }
    }

    // The formatter is declared before the editor built on it, so it is destroyed after the
    // editor.
    ReportFormatter f;
    std::unique_ptr<DeskEditor> desk;
    // Desk points inside the detail's area but clear of its frames, on the title bar of the group
    // break (58 to 66 on the desk), and outside the paper.
    const QPoint detailSpace{300, 130};
    const QPoint breakTitle{300, 60};
    const QPoint offDesk{600, 600};
};

TEST_F(DeskTest, ArrangedBandsFollowOneAnother) {
    EXPECT_EQ(f.DESKTOP.AbsolutePosition(), QPoint(50, 10));
    EXPECT_EQ(f.BANDS[2]->RECTANGLE->Region(), QRect(50, 74, 350, 60));
    EXPECT_EQ(f.BANDS[3]->RECTANGLE->Region(), QRect(50, 142, 350, 30));
    EXPECT_EQ(named("C").Region(), QRect(350, 104, 50, 10));
}

// One row of the selection table: act runs on a freshly reset desk, and the other fields are the
// expected result.
struct SelectCase {
    const char* what;
    std::function<void(DeskTest&)> act;
    Selection state;
    std::string frames;  // selected names, reference first
    int band;            // current band (index) in the band state, else -1
};

TEST_F(DeskTest, SelectionByClickAndKeys) {
    using K = DeskEditor::Key;
    const SelectCase cases[] = {
        {"a click selects the frame", [](DeskTest& t) { t.select({"A"}); }, Selection::Frames, "A",
         -1},
        {"a click on another frame replaces it",
         [](DeskTest& t) {
             t.select({"A"});
             t.select({"B"});
         },
         Selection::Frames, "B", -1},
        {"Ctrl+click adds in front",
         [](DeskTest& t) {
             // A is clicked first and B added with Ctrl, so B becomes the reference and the names
             // read "BA".
             t.select({"A", "B"});
         },
         Selection::Frames, "BA", -1},
        {"frames of several bands",
         [](DeskTest& t) {
             t.select({"A", "D"});
         },
         Selection::Frames, "DA", -1},
        {"Ctrl+click on the only frame keeps it",
         [](DeskTest& t) {
             t.select({"A", "A"});
         },
         Selection::Frames, "A", -1},
        {"Ctrl+click takes one of several out",
         [](DeskTest& t) {
             t.select({"A", "B", "A"});
         },
         Selection::Frames, "B", -1},
        {"a click on a selected frame keeps the group",
         [](DeskTest& t) {
             t.select({"A", "B"});
             t.desk->ClickSelect(t.inside("A"), false);
         },
         Selection::Frames, "BA", -1},
        {"a click on a band's free area selects the band",
         [](DeskTest& t) { t.desk->ClickSelect(t.detailSpace, false); }, Selection::Band, "", 2},
        {"a group break by its title bar",
         [](DeskTest& t) { t.desk->ClickSelect(t.breakTitle, false); }, Selection::Band, "", 1},
        {"Ctrl+click on a band does not select it",
         [](DeskTest& t) {
             t.select({"A"});
             // The frames are dropped as well: a Ctrl+click on free band area ends with neither a
             // band nor a frame selected.
             t.desk->ClickSelect(t.detailSpace, true);
         },
         Selection::Nothing, "", -1},
        {"a click beside the paper selects nothing",
         [](DeskTest& t) {
             t.select({"A", "B"});
             t.desk->ClickSelect(t.offDesk, false);
         },
         Selection::Nothing, "", -1},
        {"Tab with nothing selected takes the current frame",
         [](DeskTest& t) { t.desk->KeySelect(K::Tab); }, Selection::Frames, "A", -1},
        {"Tab goes to the next frame",
         [](DeskTest& t) {
             t.select({"A"});
             t.desk->KeySelect(K::Tab);
         },
         Selection::Frames, "B", -1},
        {"Tab after the last goes to the first",
         [](DeskTest& t) {
             // The tab order runs on across bands: D, in the footer, is the last frame, and A, in
             // the detail, follows it.
             t.select({"D"});
             t.desk->KeySelect(K::Tab);
         },
         Selection::Frames, "A", -1},
        {"Shift+Tab before the first goes to the last",
         [](DeskTest& t) {
             t.select({"A"});
             t.desk->KeySelect(K::ShiftTab);
         },
         Selection::Frames, "D", -1},
        {"Tab with several frames selects nothing",
         [](DeskTest& t) {
             t.select({"A", "B"});
             t.desk->KeySelect(K::Tab);
         },
         Selection::Nothing, "", -1},
        {"Ctrl+Tab from nothing takes the first band",
         [](DeskTest& t) { t.desk->KeySelect(K::CtrlTab); }, Selection::Band, "", 0},
        {"Ctrl+Tab goes to the next band",
         [](DeskTest& t) {
             t.desk->ClickSelect(t.detailSpace, false);
             t.desk->KeySelect(K::CtrlTab);
         },
         Selection::Band, "", 3},
        {"Ctrl+Tab after the last band goes to the first",
         [](DeskTest& t) {
             // Ctrl+Shift+Tab from nothing picks band 3, the last, so the Ctrl+Tab after it has to
             // wrap round to band 0.
             t.desk->KeySelect(K::CtrlShiftTab);
             t.desk->KeySelect(K::CtrlTab);
         },
         Selection::Band, "", 0},
        {"Ctrl+Shift+Tab from nothing takes the last band",
         [](DeskTest& t) { t.desk->KeySelect(K::CtrlShiftTab); }, Selection::Band, "", 3},
        {"Ctrl+Tab leaves the frames",
         [](DeskTest& t) {
             t.select({"A", "B"});
             // The step does not start from the band the frames are in: A and B lie in band 2, yet
             // band 0 is selected, not band 3.
             t.desk->KeySelect(K::CtrlTab);
         },
         Selection::Band, "", 0},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.what);
        desk->ClearSelection();
        f.SELECTEDTYPE = 0;
        // A new editor forgets which frame and band were current in the previous case. The Tab
        // case that starts with nothing selected relies on this to land on A.
        desk = std::make_unique<DeskEditor>(f);
        c.act(*this);
        EXPECT_EQ(desk->state(), c.state);
        EXPECT_EQ(selection(), c.frames);
        // Rows with -1 leave the current band unchecked.
        if (c.band >= 0) {
            EXPECT_EQ(desk->currentBand(), f.BANDS[c.band].get());
        }
        // Exactly the selected frames carry handles.
        for (const auto& fr : f.OBJECTS)
            EXPECT_EQ(fr->HIGHLIGHTED != 0, std::find(f.SELOBJECTS.begin(), f.SELOBJECTS.end(),
                                                      fr.get()) != f.SELOBJECTS.end())
                << fr->NAME.toStdString();
    }
}

TEST_F(DeskTest, CommandsFollowTheSelection) {
    struct Case {
        const char* what;
        std::function<void(DeskTest&)> act;
        DeskCommands expected;
    };
    // These expectations start from a default DeskCommands and switch on what a state adds. None
    // of them sets newBand, so its default value is expected in each case.
    DeskCommands nothing;
    DeskCommands frames;
    frames.frameEdit = frames.font = frames.colours = frames.toolGroups = true;
    // Two flags stay off here: bandDelete, because this is the report's one detail band, and
    // framePaste, because nothing has been copied yet.
    DeskCommands onlyDetail;
    onlyDetail.bandProperties = onlyDetail.frameNew = onlyDetail.font = true;
    DeskCommands footerWithClip = onlyDetail;
    footerWithClip.bandDelete = footerWithClip.framePaste = true;
    // Neither frameNew nor framePaste is set, although the case for this band copies a frame
    // beforehand.
    DeskCommands breakBand;
    breakBand.bandProperties = breakBand.bandDelete = breakBand.font = true;
    const Case cases[] = {
        {"nothing", [](DeskTest&) {}, nothing},
        {"one frame", [](DeskTest& t) { t.select({"A"}); }, frames},
        {"several frames",
         [](DeskTest& t) {
             t.select({"A", "C"});
         },
         frames},
        {"the only detail band cannot be deleted; paste needs a copy first",
         [](DeskTest& t) { t.desk->ClickSelect(t.detailSpace, false); }, onlyDetail},
        {"another band after a copy",
         [](DeskTest& t) {
             t.select({"A"});
             t.desk->CopyFrame();
             // The point is 100 to the right of D's corner. D is 20 wide, so the click lands on
             // the footer's free area and selects the band.
             t.desk->ClickSelect(t.named("D").AbsolutePosition() + QPoint(100, 5), false);
         },
         footerWithClip},
        {"a group break takes no frames, not even pasted ones",
         [](DeskTest& t) {
             t.select({"A"});
             t.desk->CopyFrame();
             t.desk->ClickSelect(t.breakTitle, false);
         },
         breakBand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk->ClearSelection();
        f.SELECTEDTYPE = 0;
        // An earlier case may have left a copied frame, which would switch framePaste on in the
        // cases that follow.
        f.BUFFEREMPTY = 1;
        // The fields of f were just written directly, so the commands are worked out again. The
        // first case takes no action and reads them exactly as they stand here.
        desk->EnableCommands();
        c.act(*this);
        const DeskCommands& got = desk->commands();
        EXPECT_EQ(got.newBand, c.expected.newBand);
        EXPECT_EQ(got.bandProperties, c.expected.bandProperties);
        EXPECT_EQ(got.bandDelete, c.expected.bandDelete);
        EXPECT_EQ(got.frameNew, c.expected.frameNew);
        EXPECT_EQ(got.frameEdit, c.expected.frameEdit);
        EXPECT_EQ(got.framePaste, c.expected.framePaste);
        EXPECT_EQ(got.font, c.expected.font);
        EXPECT_EQ(got.colours, c.expected.colours);
        EXPECT_EQ(got.toolGroups, c.expected.toolGroups);
    }
}

TEST_F(DeskTest, HandlesAndMarkersSitOnTheReference) {
    // B is selected last, so the marks belong to B although A is selected too.
    select({"A", "B"});
    const DeskMarks& m = desk->marks();
    ASSERT_TRUE(m.handlesShown);
    // B on the desk: (150, 94), 40 x 15.
    EXPECT_EQ(m.handles[0], QRect(150, 94, 2, 2));
    // The array counts from 0, so handles[4] is handle 5 in the bottom right corner: 150 + 40 - 2
    // = 188 and 94 + 15 - 2 = 107.
    EXPECT_EQ(m.handles[4], QRect(188, 107, 2, 2));
    EXPECT_EQ(m.handles[7], QRect(169, 94, 2, 2));
    // The right and bottom markers stand at position plus size, 150 + 40 = 190 and 94 + 15 = 109.
    // That is one more than QRect's right() and bottom() would give.
    EXPECT_EQ(std::make_tuple(m.left, m.right, m.top, m.bottom),
              std::make_tuple(150, 190, 94, 109));
    desk->ClickSelect(offDesk, false);
    EXPECT_FALSE(desk->marks().handlesShown);
    EXPECT_FALSE(desk->marks().markersShown);
}

// One drag of B, with press and pointer in desk coordinates. The press point decides between a
// move and one of the eight handles.
struct DragCase {
    const char* what;
    QPoint press, pointer;
    QRect expected;  // B relative to its band afterwards
};

// B sits at desk (150, 94), 40 x 15, in the detail area (50, 74, 350 x 60).
TEST_F(DeskTest, FramesMoveAndResizeWithinTheirBand) {
    // Moves stop where the frame touches its band: 350 - 40 = 310 on the right, 0 at the top. A
    // handle leaves the opposite edge alone, so handle 1 dragged to the corner keeps right 140 and
    // bottom 35 and gives 140 x 35. The smallest size is 6: handle 2 ends at 140 - 6 = 134 and
    // handle 8 at 35 - 6 = 29. Outward, handle 4 stops at height 60 - 20 = 40 and handle 6 at
    // width 350 - 100 = 250.
    const DragCase cases[] = {
        {"move", {160, 100}, {170, 105}, {110, 25, 40, 15}},
        {"move past the right edge", {160, 100}, {900, 100}, {310, 20, 40, 15}},
        {"move past the top", {160, 100}, {160, 0}, {100, 0, 40, 15}},
        {"handle 1 past both edges", {150, 94}, {0, 0}, {0, 0, 140, 35}},
        {"handle 2 below the minimum keeps the right edge",
         {150, 100},
         {300, 100},
         {134, 20, 6, 15}},
        {"handle 3", {150, 107}, {140, 117}, {90, 20, 50, 25}},
        {"handle 4 past the bottom", {169, 107}, {169, 500}, {100, 20, 40, 40}},
        {"handle 5", {188, 107}, {198, 112}, {100, 20, 50, 20}},
        {"handle 6 past the right edge", {188, 100}, {900, 100}, {100, 20, 250, 15}},
        {"handle 7", {188, 94}, {198, 89}, {100, 15, 50, 20}},
        {"handle 8 below the minimum", {169, 94}, {169, 200}, {100, 29, 40, 6}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFrame& b = named("B");
        // SetUp runs once for the whole table, so B is put back to its starting geometry before
        // each drag.
        b.WIDTH = 40;
        b.HEIGHT = 15;
        b.Move(100, 20);
        // Cleared so that the check after the drag proves this case set it.
        f.MODIFIEDFLAG = 0;
        desk->ClickSelect(offDesk, false);
        select({"B"});
        desk->Press(c.press);
        desk->TrackDrag(c.press);  // the first tick, before the pointer moves
        desk->TrackDrag(c.pointer);
        EXPECT_TRUE(desk->dragging());
        EXPECT_FALSE(desk->marks().handlesShown);
        EXPECT_EQ(desk->FinishDrag(true), DeskRepaint::Frames);
        EXPECT_EQ(rel(b), c.expected);
        // The desk region and the position worked out from the parents must agree again once the
        // drag is accepted. While it is running they may differ.
        EXPECT_EQ(b.Region().topLeft(), b.AbsolutePosition());
        EXPECT_EQ(f.MODIFIEDFLAG, 1);
        EXPECT_TRUE(desk->marks().handlesShown);
        EXPECT_FALSE(desk->dragging());
    }
}

TEST_F(DeskTest, ADropOffTheDeskPutsEverythingBack) {
    select({"A", "B"});
    // B is already selected, so pressing on it keeps A in the group and both frames are dragged.
    desk->Press(inside("B"));
    desk->TrackDrag(inside("B"));
    desk->TrackDrag(inside("B") + QPoint(30, 10));
    // Mid-drag, A's region has gone along with the pointer while its absolute position has not
    // followed yet.
    EXPECT_NE(named("A").Region().topLeft(), named("A").AbsolutePosition());
    desk->FinishDrag(false);
    EXPECT_EQ(rel(named("A")), QRect(10, 5, 80, 10));
    EXPECT_EQ(rel(named("B")), QRect(100, 20, 40, 15));
    // A drag that is put back does not count as a change to the report.
    EXPECT_EQ(f.MODIFIEDFLAG, 0);

    // Accepted, both selected frames went together.
    desk->Press(inside("B"));
    desk->TrackDrag(inside("B"));
    desk->TrackDrag(inside("B") + QPoint(30, 10));
    desk->FinishDrag(true);
    // The selection outlived the refused drag, so both frames move by (30, 10) without being
    // selected again.
    EXPECT_EQ(rel(named("A")), QRect(40, 15, 80, 10));
    EXPECT_EQ(rel(named("B")), QRect(130, 30, 40, 15));
}

// A drag step repaints only the places the frame left and went to; the
// desk then looks as if it had been drawn whole.
TEST_F(DeskTest, RepaintingADragStepMatchesAWholeDrawing) {
    // With text in the frame, letters left behind or cut off by a partial repaint would show up in
    // the comparison.
    named("B").CONTENTS = QStringLiteral("Получатель");
    named("B").Relayout();
    // Paints the desk at double size. A null rectangle means the whole desk; otherwise drawing is
    // clipped to dirty and the old pixels are first covered with the grey the images start with.
    // The clip is set after scaling, so dirty is in desk units, and the 900 x 400 image covers 450
    // x 200 of them.
    const auto draw = [&](QImage& image, const QRect& dirty) {
        QPainter p(&image);
        p.scale(2, 2);
        if (!dirty.isNull()) {
            p.setClipRect(dirty);
            p.fillRect(dirty, Qt::darkGray);
        }
        PaintDesk(p, f, dirty);
    };
    QImage partial(900, 400, QImage::Format_RGB32);
    partial.fill(Qt::darkGray);
    select({"B"});
    desk->Press(inside("B"));
    desk->TrackDrag(inside("B"));
    // The first full picture is drawn with the drag already begun, so the only difference the next
    // step makes is B's new place.
    draw(partial, QRect());
    // Taken before the step, because the region changes with it and the old place has to be
    // repainted too.
    const QRect before = named("B").Region();
    desk->TrackDrag(inside("B") + QPoint(25, 12));
    // The margin takes in what is drawn just outside the frame. B goes from (150, 94) to (175,
    // 106), so the union is 65 x 27 at (150, 94) and the repainted part 70 x 32 at (148, 92).
    draw(partial, before.united(named("B").Region()).adjusted(-2, -2, 3, 3));
    QImage whole(900, 400, QImage::Format_RGB32);
    whole.fill(Qt::darkGray);
    draw(whole, QRect());
    EXPECT_TRUE(partial == whole);
    // Saves a picture for viewing by eye when the variable is set. It comes after the comparison,
    // so the changed selection cannot affect the result.
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR")) {
        desk->FinishDrag(true);
        select({"A", "B", "C"});
        QImage look(900, 400, QImage::Format_RGB32);
        look.fill(Qt::darkGray);
        draw(look, QRect());
        look.save(qEnvironmentVariable("VESK_LOOK_DIR") + "/desk_selection.png");
    }
}

TEST_F(DeskTest, AHandleResizesOnlyTheReference) {
    select({"A", "B"});
    desk->Press({188, 100});  // B's handle 6
    desk->TrackDrag({188, 100});
    // The pointer goes 20 to the right, so B grows from 40 to 60 wide. A is selected as well but
    // keeps its size and place.
    desk->TrackDrag({208, 100});
    desk->FinishDrag(true);
    EXPECT_EQ(rel(named("B")), QRect(100, 20, 60, 15));
    EXPECT_EQ(rel(named("A")), QRect(10, 5, 80, 10));
}

TEST_F(DeskTest, BandsResizeAroundTheirFramesAndMoveOnlySideways) {
    ReportBand& detail = *f.BANDS[2];
    ReportBand& footer = *f.BANDS[3];
    desk->ClickSelect(detailSpace, false);
    // Kept from before the drag, to show later that A did not move on the desk.
    const QRect a = named("A").Region();

    // The left edge stops at the leftmost frame (A at 10); the frames stay put on the desk.
    desk->Press({50, 74 + 29});  // handle 2
    desk->TrackDrag({50, 103});
    desk->TrackDrag({300, 103});
    EXPECT_EQ(desk->FinishDrag(true), DeskRepaint::Band);
    // The edge stops at 10, so the width falls to 350 - 10 = 340. The top is the band's start at
    // 56 plus the 8 units of title.
    EXPECT_EQ(rel(*detail.RECTANGLE), QRect(10, 8 + 56, 340, 60));
    // A's offset drops from 10 to 0 to make up for the band's left edge moving right by 10.
    EXPECT_EQ(named("A").XPOSITION, 0);
    EXPECT_EQ(named("A").Region(), a);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);

    // The bottom edge stops below the lowest frame (C ends at 40); the bands below move up.
    desk->Press(desk->marks().handles[3].topLeft());
    // The handle's place is read from the marks because the first drag moved the band's left edge
    // and with it the middle of the bottom edge.
    desk->TrackDrag(desk->marks().handles[3].topLeft());
    desk->TrackDrag({200, 80});
    // A change of height moves the bands below, so the whole desk needs repainting, where the
    // sideways change asked for the band alone.
    EXPECT_EQ(desk->FinishDrag(true), DeskRepaint::Desk);
    EXPECT_EQ(detail.RECTANGLE->HEIGHT, 40);
    // The detail starts at 56 and now takes 8 + 40, so the footer starts at 104 instead of 124.
    EXPECT_EQ(footer.STARTPOSITION, 56 + 40 + 8);
    EXPECT_EQ(footer.RECTANGLE->Region().y(), 10 + 104 + 8);

    // The page header (200 wide) moves only across, inside the paper.
    ReportBand& header = *f.BANDS[0];
    desk->ClickSelect({100, 40}, false);
    ASSERT_EQ(desk->currentBand(), &header);
    desk->Press({100, 40});
    desk->TrackDrag({100, 40});
    desk->TrackDrag({900, 300});
    EXPECT_EQ(desk->FinishDrag(true), DeskRepaint::Band);
    // The pointer went far to the right and down. Across, the header stops at 350 - 200 = 150; its
    // top stays at 8.
    EXPECT_EQ(rel(*header.RECTANGLE), QRect(150, 8, 200, 40));

    // A group break has no area to drag.
    desk->ClickSelect(breakTitle, false);
    desk->Press(breakTitle);
    desk->TrackDrag(breakTitle + QPoint(5, 5));
    EXPECT_FALSE(desk->dragging());
}

TEST_F(DeskTest, NudgesStayInTheBand) {
    // The two frames lie in different bands, and each is held back by its own band without
    // stopping the other.
    select({"D", "C"});
    desk->NudgeFrames(+1, 0);
    EXPECT_EQ(rel(named("C")).topLeft(), QPoint(300, 30));  // already on the right edge
    EXPECT_EQ(rel(named("D")).topLeft(), QPoint(1, 0));
    desk->NudgeFrames(0, -1);
    EXPECT_EQ(rel(named("C")).topLeft(), QPoint(300, 29));
    // D is already at the top of the footer, so the step up that moved C leaves it where it was.
    EXPECT_EQ(rel(named("D")).topLeft(), QPoint(1, 0));
    desk->NudgeFrames(-1, +1);
    EXPECT_EQ(rel(named("D")).topLeft(), QPoint(0, 1));
    EXPECT_EQ(named("D").Region().topLeft(), QPoint(50, 143));
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

// One alignment and where the three frames of the detail band must end up.
struct AlignCase {
    Alignment k;
    QRect a, b, c;  // relative geometry afterwards
};

// C is the reference (selected last); it sits on the area's right edge.
TEST_F(DeskTest, EachAlignmentOnThreeFrames) {
    // Edges follow C, which spans 300 to 350 across and 30 to 40 down, as far as the band allows.
    // Aligned left, B goes to 300, but A is 80 wide and stops at 350 - 80 = 270. Aligned at the
    // bottom, B goes to 40 - 15 = 25.
    const QRect A{10, 5, 80, 10}, B{100, 20, 40, 15}, C{300, 30, 50, 10};
    // Spreading keeps the outer frames: between A's right edge at 90 and C at 300 lie 210 units, B
    // takes 40, and half of the other 170 puts B at 90 + 85 = 175. Joining packs from the first
    // frame: B at 90, C at 90 + 40 = 130. Centring shifts the group as one: it spans 340 of 350,
    // so it starts at 5; downwards it spans 35 of 60, and half of 25 rounds down to 12, which
    // moves each frame by 7.
    const AlignCase cases[] = {
        {Alignment::Left, {270, 5, 80, 10}, {300, 20, 40, 15}, C},
        {Alignment::Right, {270, 5, 80, 10}, {310, 20, 40, 15}, C},
        {Alignment::Top, {10, 30, 80, 10}, {100, 30, 40, 15}, C},
        {Alignment::Bottom, {10, 30, 80, 10}, {100, 25, 40, 15}, C},
        {Alignment::SameSize, {10, 5, 50, 10}, {100, 20, 50, 10}, C},
        {Alignment::SameWidth, {10, 5, 50, 10}, {100, 20, 50, 15}, C},
        {Alignment::SameHeight, {10, 5, 80, 10}, {100, 20, 40, 10}, C},
        {Alignment::SpreadAcross, A, {175, 20, 40, 15}, C},
        {Alignment::SpreadDown, A, {100, 15, 40, 15}, C},
        {Alignment::JoinAcross, A, {90, 20, 40, 15}, {130, 30, 50, 10}},
        {Alignment::JoinDown, A, {100, 15, 40, 15}, C},
        {Alignment::CentreAcross, {5, 5, 80, 10}, {95, 20, 40, 15}, {295, 30, 50, 10}},
        {Alignment::CentreDown, {10, 12, 80, 10}, {100, 27, 40, 15}, {300, 37, 50, 10}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(int(c.k));
        // The frames still hold the previous alignment's result, so sizes and places are all set
        // back first.
        for (auto [n, r] : {std::pair{"A", A}, {"B", B}, {"C", C}}) {
            ReportFrame& fr = named(n);
            fr.WIDTH = r.width();
            fr.HEIGHT = r.height();
            fr.Move(r.x(), r.y());
        }
        f.MODIFIEDFLAG = 0;
        desk->ClickSelect(offDesk, false);
        select({"A", "B", "C"});
        EXPECT_TRUE(desk->AlignFrames(c.k));
        EXPECT_EQ(rel(named("A")), c.a);
        EXPECT_EQ(rel(named("B")), c.b);
        EXPECT_EQ(rel(named("C")), c.c);
        EXPECT_EQ(f.MODIFIEDFLAG, 1);
        EXPECT_EQ(named("A").Region().topLeft(), named("A").AbsolutePosition());
    }
}

TEST_F(DeskTest, AlignmentGuards) {
    // Joining what does not fit in the band refuses and moves nothing.
    named("A").Move(200, 5);
    named("B").Move(250, 20);
    // Joined from A at 200, the row would need 80 + 40 + 50 = 170 units and end at 370, past the
    // band's 350.
    select({"A", "B", "C"});
    EXPECT_FALSE(desk->AlignFrames(Alignment::JoinAcross));
    EXPECT_EQ(rel(named("B")), QRect(250, 20, 40, 15));
    EXPECT_EQ(f.MODIFIEDFLAG, 0);

    // Spacing a single frame of the band changes nothing (D is in another band).
    select({"D", "A"});
    // Having nothing to space out is not a refusal: the calls still return true, unlike the join
    // that did not fit.
    for (Alignment k : {Alignment::SpreadAcross, Alignment::SpreadDown, Alignment::JoinAcross,
                        Alignment::JoinDown, Alignment::CentreAcross, Alignment::CentreDown})
        EXPECT_TRUE(desk->AlignFrames(k));
    EXPECT_EQ(rel(named("D")), QRect(0, 0, 20, 10));
    EXPECT_EQ(rel(named("A")), QRect(200, 5, 80, 10));

    // Sizes come only from the reference's band; edges line up across bands,
    // each frame kept inside its own band.
    select({"D", "A"});  // A is the reference
    desk->AlignFrames(Alignment::SameSize);
    EXPECT_EQ(rel(named("D")), QRect(0, 0, 20, 10));
    desk->AlignFrames(Alignment::Left);
    EXPECT_EQ(rel(named("D")), QRect(200, 0, 20, 10));
    // Tops are compared within each band, not on the desk: A is 5 below the top of its area, so D
    // goes to 5 in the footer.
    desk->AlignFrames(Alignment::Top);
    EXPECT_EQ(rel(named("D")), QRect(200, 5, 20, 10));
    // A's bottom is now at 60. D would need to stand at 60 - 10 = 50, but the footer holds it at
    // 30 - 10 = 20.
    named("A").Move(200, 50);
    desk->AlignFrames(Alignment::Bottom);
    EXPECT_EQ(rel(named("D")), QRect(200, 20, 20, 10));  // the footer is 30 high
}

TEST_F(DeskTest, TheOneFrameClipboard) {
    ReportFrame& a = named("A");
    a.CONTENTS = QStringLiteral("=VES:SUMMA");
    a.FILLCOLOR = 0x00FF00;
    a.FONT.SIZE = 12;
    // Deleting with several selected removes only the frame selected last.
    select({"C", "A", "B"});
    desk->DeleteFrame();
    EXPECT_EQ(f.OBJECTS.size(), 3u);
    for (const auto& fr : f.OBJECTS) EXPECT_NE(fr->NAME, "B");
    EXPECT_EQ(desk->state(), Selection::Nothing);
    EXPECT_TRUE(f.SELOBJECTS.empty());
    EXPECT_EQ(f.MODIFIEDFLAG, 1);

    // Paste is not offered before anything was copied.
    desk->ClickSelect(named("D").AbsolutePosition() + QPoint(100, 5), false);
    // The deletion above did not fill the clipboard, so there is still nothing to paste.
    EXPECT_EQ(desk->PasteFrame({}, true), nullptr);

    select({"A"});
    // Cutting removes the frame and also fills the clipboard, which BUFFEREMPTY shows below.
    desk->CutFrame();
    EXPECT_EQ(f.OBJECTS.size(), 2u);
    EXPECT_EQ(f.BUFFEREMPTY, 0);

    // Paste into the footer at a pop-up's place: the attributes, not the place.
    ReportBand& footer = *f.BANDS[3];
    desk->ClickSelect(footer.RECTANGLE->AbsolutePosition() + QPoint(100, 5), false);
    // With false the given desk point is used, turned into the band's own coordinates, here (60,
    // 7). The size 80 x 10 comes from the cut frame.
    ReportFrame* pasted =
        desk->PasteFrame(footer.RECTANGLE->AbsolutePosition() + QPoint(60, 7), false);
    // Fatal on purpose, since the pointer is dereferenced in the lines that follow.
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->PARENTBAND, &footer);
    EXPECT_EQ(rel(*pasted), QRect(60, 7, 80, 10));
    EXPECT_EQ(pasted->CONTENTS, "=VES:SUMMA");
    EXPECT_EQ(pasted->FILLCOLOR, 0x00FF00);
    EXPECT_EQ(pasted->FONT.SIZE, 12);
    // The name came along with the copy, and the pasted frame is now the one selected.
    EXPECT_EQ(selection(), "A");
    EXPECT_EQ(f.OBJECTS.back().get(), pasted);

    // Never into a group break.
    desk->ClickSelect(breakTitle, false);
    EXPECT_EQ(desk->PasteFrame({}, true), nullptr);
    EXPECT_EQ(desk->NewFrame({}, true), nullptr);
    // Still C, D and the pasted frame: neither refused call left a frame behind.
    EXPECT_EQ(f.OBJECTS.size(), 3u);
}

TEST_F(DeskTest, ANewFrameTakesTheDefaultsAtTheAreaOrigin) {
    // The defaults are changed to values of the test's own, so the new frame can be seen to take
    // its size and colour from DEFAULTOBJECT.
    f.DEFAULTOBJECT->WIDTH = 44;
    f.DEFAULTOBJECT->HEIGHT = 9;
    f.DEFAULTOBJECT->BORDERCOLOR = 0x0000FF;
    desk->ClickSelect(detailSpace, false);
    // With true the point is ignored. (999, 999) lies far off the paper, yet the frame lands at
    // the area's origin.
    ReportFrame* fr = desk->NewFrame({999, 999}, true);
    ASSERT_NE(fr, nullptr);
    EXPECT_EQ(rel(*fr), QRect(0, 0, 44, 9));
    EXPECT_EQ(fr->Region().topLeft(), QPoint(50, 74));
    EXPECT_EQ(fr->BORDERCOLOR, 0x0000FF);
    EXPECT_EQ(desk->state(), Selection::Frames);
    // The new frame is selected at once and becomes the reference, replacing the band selection it
    // was made from.
    EXPECT_EQ(f.SELOBJECTS.front(), fr);
}

}  // namespace
}  // namespace vesk
