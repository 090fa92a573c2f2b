/*
 * Turns clicks, keys and drags on the desk into changes of the formatter's bands and frames. The
 * selection is shared: its kind and frames live in the formatter, the current band and frame
 * indices here, and after a change EnableCommands rebuilds both the marks and the command set from
 * them. A drag runs from Press through repeated TrackDrag calls to FinishDrag, with DRAGGINGMODE
 * nonzero in between. Rectangles carry a place relative to their parent and one on the desk, and
 * the steps below keep the two in agreement.
 */
#include "reports/editing/frame_editing.h"

#include <algorithm>

#include "reports/editing/band_editing.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

bool isBreak(const ReportBand& b) {
    return b.BANDTYPE == std::uint8_t(BandType::GroupBreak);
}
bool isDetail(const ReportBand& b) {
    return b.BANDTYPE == std::uint8_t(BandType::Detail);
}

// Holds no desk coordinates, so comparing two of these tells whether an edit really changed the
// geometry and the report counts as modified.
QRect relative(const DeskRectangle& r) {
    return QRect(r.XPOSITION, r.YPOSITION, r.WIDTH, r.HEIGHT);
}

// Gives the frame this geometry, kept inside its band's area.
void placeInBand(ReportFrame& f, int x, int y, int w, int h) {
    if (f.PARENTBAND && f.PARENTBAND->HasArea()) {
        const DeskRectangle& a = *f.PARENTBAND->RECTANGLE;
        // The size is settled first because the room left for the position depends on it: in an
        // area 200 wide, a frame 50 wide asked to x 180 ends at 150. Taking the smaller of the
        // minimum and the area's size keeps the lower bound below the upper, which std::clamp
        // requires.
        w = std::clamp(w, std::min(f.MINWIDTH, a.WIDTH), std::max(a.WIDTH, 1));
        h = std::clamp(h, std::min(f.MINHEIGHT, a.HEIGHT), std::max(a.HEIGHT, 1));
        x = std::clamp(x, 0, std::max(a.WIDTH - w, 0));
        y = std::clamp(y, 0, std::max(a.HEIGHT - h, 0));
    }
    if (x == f.XPOSITION && y == f.YPOSITION && w == f.WIDTH && h == f.HEIGHT) return;
    f.WIDTH = w;
    f.HEIGHT = h;
    f.Move(x, y);
}

}  // namespace

void ArrangeDesk(ReportFormatter& f) {
    // The desktop is the printable width of the paper, set in by the 10 units of the left ruler.
    // Paper 827 wide with indents of 50 and 30 gives x 60 and width 747.
    f.DESKTOP.Move(f.LEFTINDENT + 10, 10);
    f.DESKTOP.WIDTH = f.PAPERWIDTH - f.LEFTINDENT - f.RIGHTINDENT;
    f.DESKTOP.HEIGHT = 2 * f.PAPERHEIGHT - f.TOPINDENT - f.BOTTOMINDENT + 8;
    f.HRULELENGTH = f.PAPERWIDTH;
    std::int32_t y = 0;
    for (const auto& band : f.BANDS) {
        if (!band->CONTROLSCREATED) {
            // The start position has to be there before the controls are created; a band that
            // already has them is moved instead.
            band->STARTPOSITION = y;
            band->ShowControls();
        } else {
            band->SetStartPosition(y);
        }
        // Bands stack in list order with 8 units between them: heights 100 and 50 start at 0 and
        // 108, and the next band at 166.
        y += band->RECTANGLE->HEIGHT + 8;
    }
    // Frames come after the bands, since their desk place follows from that of their band.
    for (const auto& frame : f.OBJECTS) {
        if (!frame->CONTROLSCREATED) {
            frame->ShowOnDesk();
            frame->Relayout();
        } else {
            frame->ToAbsolute();
        }
    }
}

DeskEditor::DeskEditor(ReportFormatter& formatter) : f_(formatter) {
    EnableCommands();
}

Selection DeskEditor::state() const {
    return Selection(f_.SELECTEDTYPE);
}

ReportBand* DeskEditor::currentBand() const {
    // The index can outlast a change in the number of bands, so one out of range counts as no
    // current band.
    if (currentBand_ < 0 || currentBand_ >= int(f_.BANDS.size())) return nullptr;
    return f_.BANDS[currentBand_].get();
}

// Null, or a band that is not in the list, leaves no current band.
void DeskEditor::setCurrentBand(const ReportBand* band) {
    currentBand_ = -1;
    for (int i = 0; i < int(f_.BANDS.size()); ++i)
        if (f_.BANDS[i].get() == band) currentBand_ = i;
}

// The front of the list is the frame selected last. It is the reference for alignment and markers
// and the one that copy, delete and resize act on.
ReportFrame* DeskEditor::firstSelected() const {
    return f_.SELOBJECTS.empty() ? nullptr : f_.SELOBJECTS.front();
}

// Where frames overlap, the first in list order wins.
ReportFrame* DeskEditor::frameAt(QPoint p) const {
    for (int i = 0; i < int(f_.OBJECTS.size()); ++i)
        if (f_.OBJECTS[i]->HitTest(p.x(), p.y())) return f_.OBJECTS[i].get();
    return nullptr;
}

ReportBand* DeskEditor::bandAt(QPoint p) const {
    for (const auto& b : f_.BANDS)
        if (b->HitTest(p.x(), p.y())) return b.get();
    return nullptr;
}

// Puts the frame in front of those already selected, making it the reference, and remembers its
// index for a later Tab. It neither clears the old selection nor updates the commands; the callers
// do that around it.
void DeskEditor::selectFrame(ReportFrame* frame) {
    f_.SELOBJECTS.insert(f_.SELOBJECTS.begin(), frame);
    frame->Highlight();
    for (int i = 0; i < int(f_.OBJECTS.size()); ++i)
        if (f_.OBJECTS[i].get() == frame) currentFrame_ = i;
    f_.SELECTEDTYPE = std::uint8_t(Selection::Frames);
}

// Leaves SELECTEDTYPE and the current indices alone, so a caller has to set the new state itself.
// The selected frames are still touched here and must not have been destroyed yet.
void DeskEditor::ClearSelection() {
    for (ReportFrame* fr : f_.SELOBJECTS) fr->Unhighlight();
    f_.SELOBJECTS.clear();
    for (const auto& b : f_.BANDS) b->RECTANGLE->Unhighlight();
    marks_ = DeskMarks{};
}

void DeskEditor::SelectBand(const ReportBand* band) {
    ClearSelection();
    setCurrentBand(band);
    f_.SELECTEDTYPE = std::uint8_t(currentBand() ? Selection::Band : Selection::Nothing);
    EnableCommands();
}

// A plain click on a frame already selected changes nothing, so a group stays together for the
// drag that may follow.
void DeskEditor::ClickSelect(QPoint p, bool ctrl) {
    auto& sel = f_.SELOBJECTS;
    for (auto it = sel.begin(); it != sel.end(); ++it) {
        if (!(*it)->HitTest(p.x(), p.y())) continue;
        // A Ctrl+click takes a frame out of a selection of several; the
        // only selected frame stays selected.
        if (ctrl && sel.size() > 1) {
            (*it)->Unhighlight();
            // Erasing invalidates the iterator; the loop must be left right after it.
            sel.erase(it);
            f_.SELECTEDTYPE = std::uint8_t(Selection::Frames);
            EnableCommands();
        }
        return;
    }
    if (!ctrl) ClearSelection();
    if (ReportFrame* frame = frameAt(p)) {
        selectFrame(frame);
        EnableCommands();
        return;
    }
    // Bands do not join a selection by Ctrl+click; with Ctrl held, a click outside the frames
    // falls through to clearing everything.
    if (!ctrl) {
        if (ReportBand* band = bandAt(p)) {
            setCurrentBand(band);
            f_.SELECTEDTYPE = std::uint8_t(Selection::Band);
            EnableCommands();
            return;
        }
    }
    // Nothing under the pointer: nothing stays selected, not even frames
    // Ctrl+clicked before, so the state and the handles agree.
    ClearSelection();
    f_.SELECTEDTYPE = std::uint8_t(Selection::Nothing);
    EnableCommands();
}

void DeskEditor::KeySelect(Key key) {
    const int frames = int(f_.OBJECTS.size());
    const int bands = int(f_.BANDS.size());
    switch (key) {
        case Key::Tab:
        case Key::ShiftTab: {
            const bool one = state() == Selection::Frames && f_.SELOBJECTS.size() == 1;
            const bool none = f_.SELOBJECTS.empty();
            if (one) {
                const ReportFrame* was = f_.SELOBJECTS.front();
                int i = 0;
                while (i < frames && f_.OBJECTS[i].get() != was) ++i;
                // Wraps at both ends: of 3 frames, Tab goes from 2 to 0 and Shift+Tab from 0 to (0
                // + 3 - 1) % 3 = 2. Adding the count keeps the left side of % from going negative.
                i = key == Key::Tab ? (i + 1) % frames : (i + frames - 1) % frames;
                ClearSelection();
                selectFrame(f_.OBJECTS[i].get());
            } else if (none && frames > 0) {
                // With no frame selected, Tab returns to the one selected last; the clamp covers a
                // list that has become shorter. With several selected, Tab only drops the
                // selection.
                ClearSelection();
                selectFrame(f_.OBJECTS[std::clamp(currentFrame_, 0, frames - 1)].get());
            } else {
                ClearSelection();
                f_.SELECTEDTYPE = std::uint8_t(Selection::Nothing);
            }
            break;
        }
        case Key::CtrlTab:
        case Key::CtrlShiftTab:
            ClearSelection();
            if (bands == 0) {
                f_.SELECTEDTYPE = std::uint8_t(Selection::Nothing);
                break;
            }
            // With no current band (-1), Ctrl+Tab starts at the first band and Ctrl+Shift+Tab at
            // the last.
            if (key == Key::CtrlTab)
                currentBand_ = currentBand_ < 0 ? 0 : (currentBand_ + 1) % bands;
            else
                currentBand_ = currentBand_ <= 0 ? bands - 1 : currentBand_ - 1;
            f_.SELECTEDTYPE = std::uint8_t(Selection::Band);
            break;
    }
    EnableCommands();
}

// Rebuilds the marks from nothing on each call. Only one rectangle gets them: the reference frame,
// or the current band's area.
void DeskEditor::placeMarks() {
    marks_ = DeskMarks{};
    const bool drag = f_.DRAGGINGMODE != 0;
    const ReportBand* band = state() == Selection::Band ? currentBand() : nullptr;
    for (const auto& b : f_.BANDS)
        if (b.get() != band || drag) b->RECTANGLE->Unhighlight();
    const DeskRectangle* target = nullptr;
    if (state() == Selection::Frames && firstSelected())
        target = firstSelected();
    else if (band)
        target = band->RECTANGLE.get();
    if (!target) return;
    if (band && !drag) band->RECTANGLE->Highlight();
    // While dragged, a rectangle's desk place is the one the drag gave it.
    QRect r = target->Region();
    if (!target->DRAGGING) r.moveTopLeft(target->AbsolutePosition());
    // During a drag the handles go but the ruler markers stay, so they follow the moving
    // rectangle.
    marks_.handlesShown = !drag;
    for (int i = 1; i <= 8; ++i)
        marks_.handles[i - 1] = QRect(DeskRectangle::HandleX(i, r.x(), r.width()),
                                      DeskRectangle::HandleY(i, r.y(), r.height()), 2, 2);
    marks_.markersShown = true;
    marks_.left = r.x();
    marks_.right = r.x() + r.width();
    marks_.top = r.y();
    marks_.bottom = r.y() + r.height();
}

// Starts from a fresh command set and switches on only what the present state allows, so nothing
// lingers from the selection before.
void DeskEditor::EnableCommands() {
    placeMarks();
    DeskCommands c;
    switch (state()) {
        case Selection::Nothing:
            break;
        case Selection::Frames:
            c.frameEdit = true;
            c.font = true;
            c.colours = true;
            c.toolGroups = true;
            break;
        case Selection::Band: {
            const ReportBand* band = currentBand();
            if (!band) break;
            c.bandProperties = true;
            c.bandDelete = true;
            if (isDetail(*band)) {
                // The only detail band of its run cannot go.
                const int i = currentBand_;
                // Only direct neighbours count. Of two adjacent detail bands either can be
                // deleted; once one is gone, the other has no detail neighbour and stays.
                const bool before = i > 0 && isDetail(*f_.BANDS[i - 1]);
                const bool after = i + 1 < int(f_.BANDS.size()) && isDetail(*f_.BANDS[i + 1]);
                c.bandDelete = before || after;
            }
            // A group break never prints: a frame put there would be lost.
            c.frameNew = !isBreak(*band);
            c.framePaste = !isBreak(*band) && !f_.BUFFEREMPTY;
            c.font = true;
            break;
        }
    }
    commands_ = c;
}

// The handle is fixed here, while the marks still show where the user pressed; TrackDrag relies on
// it later, when the handles are hidden.
void DeskEditor::Press(QPoint point) {
    press_ = point;
    lastPointer_ = point;
    pressHandle_ = HandleAtMouse();
}

// Gives 1 to 8 for a handle, one more than its index in the marks. A press anywhere else counts as
// a move.
int DeskEditor::HandleAtMouse() const {
    if (marks_.handlesShown)
        for (int i = 0; i < 8; ++i)
            if (marks_.handles[i].contains(press_)) return i + 1;
    return DeskRectangle::MoveHandle;
}

bool DeskEditor::dragging() const {
    return f_.DRAGGINGMODE != 0;
}

bool DeskEditor::AcceptsDrop(QPoint p) const {
    // The region is widened by one unit because QRect leaves out x + width and y + height, where
    // the closing border lines run.
    for (const auto& b : f_.BANDS)
        if (b->HasArea() && b->RECTANGLE->Region().adjusted(0, 0, 1, 1).contains(p)) return true;
    return false;
}

Qt::CursorShape DeskEditor::PointerAt(QPoint p) const {
    if (f_.FINDTARGETMODE) return TargetAt(f_, p) ? Qt::PointingHandCursor : Qt::ForbiddenCursor;
    if (f_.DRAGGINGMODE != 0) return Qt::BlankCursor;
    // Handles 1 to 8 from the top left round: each corner and side its own way.
    static constexpr Qt::CursorShape handle[8] = {
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor};
    if (marks_.handlesShown)
        for (int i = 0; i < 8; ++i)
            if (marks_.handles[i].contains(p)) return handle[i];
    return Qt::ArrowCursor;
}

// The first call after Press starts the drag, and that same call already moves the rectangles if
// the pointer has left the press point. Until FinishDrag, DRAGGINGMODE holds the handle in use, so
// zero can stand for no drag.
void DeskEditor::TrackDrag(QPoint pointer) {
    if (f_.DRAGGINGMODE == 0) {
        const int handle = pressHandle_;
        if (state() == Selection::Frames) {
            if (f_.SELOBJECTS.empty()) return;
            f_.DRAGGINGMODE = std::uint8_t(handle);
            dragFrameBefore_ = relative(*firstSelected());
            // A move takes the whole selection along; a resize concerns only the reference frame,
            // the one that shows handles.
            if (handle == DeskRectangle::MoveHandle)
                for (ReportFrame* fr : f_.SELOBJECTS) fr->BeginDrag(press_);
            else
                firstSelected()->BeginDrag(press_);
            for (ReportFrame* fr : f_.SELOBJECTS) fr->Unhighlight();
        } else if (state() == Selection::Band && currentBand() && currentBand()->HasArea()) {
            ReportBand& band = *currentBand();
            DeskRectangle& area = *band.RECTANGLE;
            // Kept so that FinishDrag can tell whether the bands need stacking anew.
            dragBandHeight_ = area.HEIGHT;
            f_.DRAGGINGMODE = std::uint8_t(handle);
            dragFrameBefore_ = relative(area);
            area.ToAbsolute();
            if (handle != DeskRectangle::MoveHandle) {
                // The band keeps every one of its frames whole.
                area.MINWIDTH = area.MINHEIGHT = 6;
                const bool leftSide = handle >= 1 && handle <= 3;
                const bool rightSide = handle >= 5 && handle <= 7;
                const bool topSide = handle == 7 || handle == 8 || handle == 1;
                const bool bottomSide = handle >= 3 && handle <= 5;
                for (const ReportFrame* fr : f_.FramesOf(band)) {
                    // The side opposite the dragged one stands still. With an area 200 wide and a
                    // frame at x 30, the left side may come in until the width is 170; from the
                    // right side, a frame at 30 that is 50 wide needs at least 80.
                    if (leftSide)
                        area.MINWIDTH = std::max(area.MINWIDTH, area.WIDTH - fr->XPOSITION);
                    if (rightSide)
                        area.MINWIDTH = std::max(area.MINWIDTH, fr->XPOSITION + fr->WIDTH);
                    if (topSide)
                        area.MINHEIGHT = std::max(area.MINHEIGHT, area.HEIGHT - fr->YPOSITION);
                    if (bottomSide)
                        area.MINHEIGHT = std::max(area.MINHEIGHT, fr->YPOSITION + fr->HEIGHT);
                }
            } else {
                // A band moves only sideways, inside the paper.
                const QPoint paper = f_.DESKTOP.AbsolutePosition();
                // The allowed area is exactly as high as the band, which leaves no room up or
                // down. FinishDrag removes it again.
                area.VALIDAREA = {paper.x(), area.ABSYPOSITION, f_.DESKTOP.WIDTH, area.HEIGHT};
            }
            area.BeginDrag(press_);
            area.Unhighlight();
        } else {
            return;
        }
    }
    if (pointer == lastPointer_) return;
    lastPointer_ = pointer;
    if (state() == Selection::Frames) {
        // In a resize only the reference frame was begun; the others are passed over.
        for (ReportFrame* fr : f_.SELOBJECTS)
            if (fr->DRAGGING) fr->Drag(f_.DRAGGINGMODE, pointer);
    } else if (ReportBand* band = currentBand()) {
        band->RECTANGLE->Drag(f_.DRAGGINGMODE, pointer);
    }
    placeMarks();
}

// Ends the drag and reports how much has to be repainted. Dropping a rectangle back where it
// started does not mark the report as modified.
DeskRepaint DeskEditor::FinishDrag(bool accepted) {
    if (f_.DRAGGINGMODE == 0) return DeskRepaint::None;
    DeskRepaint repaint = DeskRepaint::Frames;
    if (state() == Selection::Frames) {
        for (ReportFrame* fr : f_.SELOBJECTS)
            if (fr->DRAGGING) fr->EndDrag(accepted);
        if (firstSelected() && relative(*firstSelected()) != dragFrameBefore_) f_.MODIFIEDFLAG = 1;
        for (ReportFrame* fr : f_.SELOBJECTS) fr->Highlight();
    } else if (ReportBand* band = currentBand()) {
        DeskRectangle& area = *band->RECTANGLE;
        // Dragging moved only the desk place; the relative one is still the old.
        const QPoint before = area.AbsolutePosition();
        area.VALIDAREA = {};
        area.EndDrag(accepted);
        if (relative(area) != dragFrameBefore_) f_.MODIFIEDFLAG = 1;
        if (f_.DRAGGINGMODE != DeskRectangle::MoveHandle) {
            // The frames keep their place on the desk.
            const QPoint shift = area.AbsolutePosition() - before;
            // If the left side is dragged 20 to the right, a frame at x 50 becomes 30 within the
            // band and so stays put on the desk. The minimum size set in TrackDrag keeps this from
            // going below zero.
            for (ReportFrame* fr : f_.FramesOf(*band))
                if (!shift.isNull()) fr->Move(fr->XPOSITION - shift.x(), fr->YPOSITION - shift.y());
            // A new height shifts the bands below, so the whole desk is arranged and repainted;
            // otherwise the band alone is enough.
            if (area.HEIGHT != dragBandHeight_) {
                ArrangeDesk(f_);
                repaint = DeskRepaint::Desk;
            } else {
                repaint = DeskRepaint::Band;
            }
        } else {
            // After a move the frames' relative places still hold; only their desk places need to
            // follow the band.
            for (ReportFrame* fr : f_.FramesOf(*band)) fr->ToAbsolute();
            repaint = DeskRepaint::Band;
        }
    }
    // Must be reset before placeMarks, which would otherwise take the drag as still running and
    // hide the handles.
    f_.DRAGGINGMODE = 0;
    placeMarks();
    return repaint;
}

void DeskEditor::NudgeFrames(int dx, int dy) {
    if (state() != Selection::Frames || f_.SELOBJECTS.empty()) return;
    for (auto it = f_.SELOBJECTS.rbegin(); it != f_.SELOBJECTS.rend(); ++it) {
        ReportFrame& fr = **it;
        fr.YPOSITION += dy;
        fr.XPOSITION += dx;
        // The new place goes to desk coordinates, is corrected there by Constrain, and comes back
        // by ToRelative. Without the way back, the relative place would keep the uncorrected step.
        fr.ToAbsolute();
        fr.Constrain(DeskRectangle::MoveHandle);
        fr.ToRelative();
        fr.Move(fr.XPOSITION, fr.YPOSITION);
    }
    placeMarks();
    f_.MODIFIEDFLAG = 1;
}

ReportFrame* DeskEditor::addFrameToDesk(ReportBand& band, QPoint point, bool atOrigin,
                                        const ReportFrame& attributes) {
    auto frame = std::make_unique<ReportFrame>();
    const QPoint origin = band.RECTANGLE->AbsolutePosition();
    const QPoint at = atOrigin ? origin : point;
    // The pointer is in desk coordinates: with the area at (60, 118), a point at (100, 130) puts
    // the frame at (40, 12). With atOrigin the frame lands at (0, 0).
    frame->XPOSITION = at.x() - origin.x();
    frame->YPOSITION = at.y() - origin.y();
    frame->WIDTH = 50;
    frame->HEIGHT = 10;
    // Copied after the starting size is set, so whatever the attributes bring along wins.
    frame->CopyAttributesFrom(attributes);
    // The formatter takes ownership here and `frame` is empty afterwards; the rest works on the
    // reference it returns.
    ReportFrame& added = f_.AddFrame(band, std::move(frame));
    added.ShowOnDesk();
    added.Relayout();
    ClearSelection();
    selectFrame(&added);
    EnableCommands();
    f_.MODIFIEDFLAG = 1;
    return &added;
}

// Needs a selected band that is not a group break; null means that no frame was made.
ReportFrame* DeskEditor::NewFrame(QPoint point, bool atOrigin) {
    ReportBand* band = state() == Selection::Band ? currentBand() : nullptr;
    if (!band || isBreak(*band) || !f_.DEFAULTOBJECT) return nullptr;
    return addFrameToDesk(*band, point, atOrigin, *f_.DEFAULTOBJECT);
}

ReportFrame* DeskEditor::PasteFrame(QPoint point, bool atOrigin) {
    ReportBand* band = state() == Selection::Band ? currentBand() : nullptr;
    if (!band || isBreak(*band) || f_.BUFFEREMPTY || !f_.BUFFEROBJECT) return nullptr;
    return addFrameToDesk(*band, point, atOrigin, *f_.BUFFEROBJECT);
}

void DeskEditor::CopyFrame() {
    if (state() != Selection::Frames || !firstSelected() || !f_.BUFFEROBJECT) return;
    // The attributes are copied into the buffer's own frame, so they remain available for pasting
    // after the original is deleted. Of several selected frames only the reference is taken.
    f_.BUFFEROBJECT->CopyAttributesFrom(*firstSelected());
    f_.BUFFEREMPTY = 0;
}

void DeskEditor::CutFrame() {
    if (state() != Selection::Frames || !firstSelected()) return;
    CopyFrame();
    DeleteFrame();
}

void DeskEditor::DeleteFrame() {
    if (state() != Selection::Frames || !firstSelected()) return;
    ReportFrame* gone = firstSelected();
    // Has to come before the erase: SELOBJECTS holds plain pointers into OBJECTS, and
    // unhighlighting a destroyed frame would be undefined. The other selected frames are
    // deselected but stay in the report.
    ClearSelection();
    std::erase_if(f_.OBJECTS, [gone](const auto& fr) { return fr.get() == gone; });
    currentFrame_ = std::clamp(currentFrame_, 0, std::max(int(f_.OBJECTS.size()) - 1, 0));
    f_.SELECTEDTYPE = std::uint8_t(Selection::Nothing);
    EnableCommands();
    f_.MODIFIEDFLAG = 1;
}

// Relies on the numeric order of Alignment: up to 4 edges, up to 7 sizes, then spacing, packing
// and centring, where even values work across and odd ones down. False comes back only when
// packing does not fit; having nothing to do counts as success.
bool DeskEditor::AlignFrames(Alignment k) {
    if (state() != Selection::Frames || !firstSelected()) return true;
    const ReportFrame& R = *firstSelected();
    // Copied because the reference is itself among the frames placed below.
    const int rx = R.XPOSITION, ry = R.YPOSITION, rw = R.WIDTH, rh = R.HEIGHT;
    const int kind = int(k);

    // Edge alignments line up every selected frame; the others need the
    // reference's size or its band's area and act on the frames of its band.
    std::vector<ReportFrame*> frames;
    for (ReportFrame* fr : f_.SELOBJECTS)
        if (kind <= 4 || fr->PARENTBAND == R.PARENTBAND) frames.push_back(fr);

    std::vector<std::pair<ReportFrame*, QRect>> before;
    for (ReportFrame* fr : frames) before.emplace_back(fr, relative(*fr));
    const auto done = [&] {
        for (const auto& [fr, was] : before)
            if (relative(*fr) != was) f_.MODIFIEDFLAG = 1;
        placeMarks();
    };

    if (kind <= 7) {
        for (ReportFrame* fr : frames) {
            int x = fr->XPOSITION, y = fr->YPOSITION, w = fr->WIDTH, h = fr->HEIGHT;
            switch (k) {
                case Alignment::Left:
                    x = rx;
                    break;
                case Alignment::Right:
                    // A reference at x 20 with width 100 ends at 120, so a frame 30 wide goes to
                    // 90.
                    x = rx + rw - w;
                    break;
                case Alignment::Top:
                    y = ry;
                    break;
                case Alignment::Bottom:
                    y = ry + rh - h;
                    break;
                case Alignment::SameSize:
                    w = rw;
                    h = rh;
                    break;
                case Alignment::SameWidth:
                    w = rw;
                    break;
                case Alignment::SameHeight:
                    h = rh;
                    break;
                default:
                    break;
            }
            placeInBand(*fr, x, y, w, h);
        }
        done();
        return true;
    }

    const int n = int(frames.size());
    if (n < 2) return true;
    const bool across = kind == 8 || kind == 10 || kind == 12;
    const auto pos = [across](const ReportFrame* fr) {
        return across ? fr->XPOSITION : fr->YPOSITION;
    };
    const auto size = [across](const ReportFrame* fr) { return across ? fr->WIDTH : fr->HEIGHT; };
    const auto setPos = [across](ReportFrame* fr, int v) {
        if (across)
            placeInBand(*fr, v, fr->YPOSITION, fr->WIDTH, fr->HEIGHT);
        else
            placeInBand(*fr, fr->XPOSITION, v, fr->WIDTH, fr->HEIGHT);
    };
    // Spacing, packing and centring go by place on the desk, not by order of selection; frames at
    // the same position keep their selection order.
    std::stable_sort(frames.begin(), frames.end(),
                     [&](const ReportFrame* a, const ReportFrame* b) { return pos(a) < pos(b); });
    int total = 0;
    for (const ReportFrame* fr : frames) total += size(fr);
    const ReportFrame* first = frames.front();
    const ReportFrame* last = frames.back();
    const DeskRectangle* area = first->PARENTBAND ? first->PARENTBAND->RECTANGLE.get() : nullptr;
    const int span = area ? (across ? area->WIDTH : area->HEIGHT) : 0;

    switch (kind) {
        case 8:
        case 9: {
            // The outer frames stay. Positions 0, 30 and 100 with widths 20, 10 and 20 span 120
            // and fill 50, so the gap is 35 and the middle frame goes to 55. Overlapping frames
            // can make the gap negative, and a division remainder ends up before the last frame.
            const int gap = (pos(last) + size(last) - pos(first) - total) / (n - 1);
            for (int i = 1; i + 1 < n; ++i)
                setPos(frames[i], pos(frames[i - 1]) + size(frames[i - 1]) + gap);
            break;
        }
        case 10:
        case 11:
            // Tested before anything moves, so a refusal leaves the frames as they were: starting
            // at 50 with a total of 160 does not fit into 200.
            if (pos(first) + total > span) return false;
            for (int i = 1; i < n; ++i) setPos(frames[i], pos(frames[i - 1]) + size(frames[i - 1]));
            break;
        default: {
            // Moves the group as a whole, keeping the distances within it. A group from 20 to 80
            // in an area of 200 gets (200 + 20 - 80) / 2 - 20 = 50 and then lies from 70 to 130.
            const int shift = (span + pos(first) - (pos(last) + size(last))) / 2 - pos(first);
            std::vector<int> start;
            for (const ReportFrame* fr : frames) start.push_back(pos(fr));
            for (int i = 0; i < n; ++i) setPos(frames[i], start[i] + shift);
            break;
        }
    }
    done();
    return true;
}

}  // namespace vesk
