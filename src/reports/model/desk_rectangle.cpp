/*
 * Keeps the geometry of a rectangle that may sit inside a parent, and lets the pointer move or
 * resize it. The position is held twice, relative to the parent and absolute; outside a drag the
 * relative one leads and the absolute one is recomputed from it. During a drag it is the other way
 * round: BeginDrag saves the start, each Drag works out new absolute geometry and constrains it,
 * and EndDrag converts back to relative or restores the start.
 */
#include "reports/model/desk_rectangle.h"

#include <algorithm>

namespace vesk {

namespace {

// Which sides of the rectangle a resize handle moves: 1 is the top-left corner, then round the
// frame (2 left, 3 bottom-left, 4 bottom, 5 bottom-right, 6 right, 7 top-right, 8 top). Any other
// number is no handle: the whole rectangle moves.
struct HandleSides {
    bool top = false, left = false, bottom = false, right = false;
};

HandleSides SidesOf(int handle) {
    switch (handle) {
        case 1:
            return {.top = true, .left = true};
        case 2:
            return {.left = true};
        case 3:
            return {.left = true, .bottom = true};
        case 4:
            return {.bottom = true};
        case 5:
            return {.bottom = true, .right = true};
        case 6:
            return {.right = true};
        case 7:
            return {.top = true, .right = true};
        case 8:
            return {.top = true};
        default:
            return {};
    }
}

// Callers test this first, because ForSides runs no rule for any other number, while such a number
// means moving the whole rectangle.
bool IsHandle(int handle) {
    return handle >= 1 && handle <= 8;
}

// Runs the rule of every side the handle moves. Top and bottom never come together, nor left and
// right, so no two rules of one handle write the same value and their order does not matter.
template <typename Top, typename Left, typename Bottom, typename Right>
void ForSides(int handle, Top top, Left left, Bottom bottom, Right right) {
    const HandleSides sides = SidesOf(handle);
    if (sides.top) top();
    if (sides.left) left();
    if (sides.bottom) bottom();
    if (sides.right) right();
}

}  // namespace

void DeskRectangle::Init() {
    XPOSITION = 0;
    YPOSITION = 0;
    WIDTH = 100;
    HEIGHT = 10;
    MINWIDTH = 6;
    MINHEIGHT = 6;
    FILLCOLOR = -1;
    BORDERCOLOR = 0;
    HIGHLIGHTED = 0;
    TOPBORDER = BOTTOMBORDER = LEFTBORDER = RIGHTBORDER = 1;
    LINEWIDTH.clear();
    CONTROLSCREATED = 0;
    // An area of zero size sets no limit, so a parent alone then bounds the rectangle.
    VALIDAREA = {};
    DRAGGING = 0;
    // Comes after the position is reset. The parent is left as it was, so the absolute position
    // still includes it.
    ToAbsolute();
}

void DeskRectangle::ShowControls() {
    CONTROLSCREATED = 1;
    BaseMove(XPOSITION, YPOSITION);
}

void DeskRectangle::HideControls() {
    Unhighlight();
    CONTROLSCREATED = 0;
}

void DeskRectangle::BaseMove(std::int32_t x, std::int32_t y) {
    XPOSITION = x;
    YPOSITION = y;
    ToAbsolute();
}

void DeskRectangle::Move(std::int32_t x, std::int32_t y) {
    BaseMove(x, y);
}

// Sums the relative positions up the parent chain and never reads a cached absolute one, so a
// parent that has moved is accounted for.
QPoint DeskRectangle::AbsolutePosition() const {
    QPoint p(XPOSITION, YPOSITION);
    for (const DeskRectangle* r = PARENTCONTROL; r; r = r->PARENTCONTROL)
        p += QPoint(r->XPOSITION, r->YPOSITION);
    return p;
}

void DeskRectangle::ToAbsolute() {
    const QPoint p = AbsolutePosition();
    ABSXPOSITION = p.x();
    ABSYPOSITION = p.y();
}

// Inverse of ToAbsolute: with the parent at 40, an absolute 65 becomes a relative 25.
void DeskRectangle::ToRelative() {
    const QPoint parent = PARENTCONTROL ? PARENTCONTROL->AbsolutePosition() : QPoint();
    XPOSITION = ABSXPOSITION - parent.x();
    YPOSITION = ABSYPOSITION - parent.y();
}

int DeskRectangle::HitTest(int x, int y) {
    // The parent may have moved since the last call, so the absolute position is refreshed before
    // the comparison, which counts all four edges as hits.
    ToAbsolute();
    return ABSXPOSITION <= x && x <= ABSXPOSITION + WIDTH && ABSYPOSITION <= y &&
           y <= ABSYPOSITION + HEIGHT;
}

void DeskRectangle::Highlight() {
    if (HIGHLIGHTED) return;
    HIGHLIGHTED = 1;
    BaseMove(XPOSITION, YPOSITION);
}

void DeskRectangle::Unhighlight() {
    HIGHLIGHTED = 0;
}

int DeskRectangle::HandleX(int i, int x, int w) {
    switch (i) {
        case 1:
        case 2:
        case 3:
            return x;
        case 4:
        case 8:
            // Centres the two-unit handle on the middle: with x 10 and w 100 it starts at 59 and
            // covers 59 and 60.
            return x + w / 2 - 1;
        case 5:
        case 6:
        case 7:
            return x + w - 2;
        default:
            return 0;
    }
}

int DeskRectangle::HandleY(int i, int y, int h) {
    switch (i) {
        case 1:
        case 7:
        case 8:
            return y;
        case 2:
        case 6:
            return y + h / 2 - 1;
        case 3:
        case 4:
        case 5:
            return y + h - 2;
        default:
            return 0;
    }
}

QRect DeskRectangle::HandleRect(int i) const {
    return QRect(HandleX(i, ABSXPOSITION, WIDTH), HandleY(i, ABSYPOSITION, HEIGHT), 2, 2);
}

void DeskRectangle::BeginDrag(QPoint press) {
    OLDXPOSITION = XPOSITION;
    OLDYPOSITION = YPOSITION;
    OLDWIDTH = WIDTH;
    OLDHEIGHT = HEIGHT;
    ToAbsolute();
    PRESSPOINT = press;
    // The grip offset is measured from the absolute corner, so that corner must be refreshed
    // first. Drag subtracts the offset to keep the same spot under the pointer.
    DRAGOFFSETX = press.x() - ABSXPOSITION;
    DRAGOFFSETY = press.y() - ABSYPOSITION;
    DRAGGING = 1;
}

void DeskRectangle::Drag(int handle, QPoint pointer) {
    const int px = pointer.x(), py = pointer.y();
    const int sx = PRESSPOINT.x(), sy = PRESSPOINT.y();
    // Position and width change by opposite amounts, so the right edge stays put: from x 20, width
    // 100, moving the pointer 15 to the right gives x 35, width 85. Sizes start from the saved
    // ones, so repeated calls don't add up.
    const auto left = [&] {
        ABSXPOSITION = px - DRAGOFFSETX;
        WIDTH = OLDWIDTH + sx - px;
    };
    const auto top = [&] {
        ABSYPOSITION = py - DRAGOFFSETY;
        HEIGHT = OLDHEIGHT + sy - py;
    };
    const auto bottom = [&] { HEIGHT = py + OLDHEIGHT - sy; };
    const auto right = [&] { WIDTH = px + OLDWIDTH - sx; };
    if (IsHandle(handle)) {
        ForSides(handle, top, left, bottom, right);
    } else {
        ABSXPOSITION = px - DRAGOFFSETX;
        ABSYPOSITION = py - DRAGOFFSETY;
    }
    Constrain(handle);
}

QRect DeskRectangle::PermittedArea() const {
    int ax = VALIDAREA[0], ay = VALIDAREA[1], aw = VALIDAREA[2], ah = VALIDAREA[3];
    if (PARENTCONTROL) {
        const QPoint p = PARENTCONTROL->AbsolutePosition();
        const int px = p.x(), py = p.y(), pw = PARENTCONTROL->WIDTH, ph = PARENTCONTROL->HEIGHT;
        // With both a valid area and a parent, the limit is their overlap: an area from 0 to 100
        // and a parent from 40 to 240 leave 40 to 100, a width of 60.
        if (aw != 0 && ah != 0) {
            const int l = std::max(ax, px), t = std::max(ay, py);
            const int r = std::min(ax + aw, px + pw), b = std::min(ay + ah, py + ph);
            ax = l;
            ay = t;
            aw = r - l;
            ah = b - t;
        } else {
            ax = px;
            ay = py;
            aw = pw;
            ah = ph;
        }
    }
    // Areas that don't overlap give a negative size, cut to 0 here; Constrain takes an empty area
    // as no bounds.
    return QRect(ax, ay, std::max(aw, 0), std::max(ah, 0));
}

void DeskRectangle::Constrain(int handle) {
    const QRect area = PermittedArea();
    const int ax = area.x(), ay = area.y(), aw = area.width(), ah = area.height();
    const bool bounded = aw > 0 && ah > 0;
    // Every rule looks at the geometry as it came in; the results land together.
    const int x = ABSXPOSITION, y = ABSYPOSITION, w = WIDTH, h = HEIGHT;
    int nx = x, ny = y, nw = w, nh = h;

    const auto top = [&] {
        // Moves the top edge down to the area and shortens the height by as much, so the bottom
        // edge stays where it was.
        if (bounded && ay > y) {
            ny = ay;
            nh = y + h - ay;
        }
        // Also covers a height gone negative by dragging past the bottom: y 50, h -4 and a minimum
        // of 6 give y 40, keeping the bottom at 46.
        if (h < MINHEIGHT) {
            nh = MINHEIGHT;
            ny = y + h - MINHEIGHT;
        }
    };
    const auto left = [&] {
        if (bounded && ax > x) {
            nx = ax;
            nw = x + w - ax;
        }
        if (w < MINWIDTH) {
            nw = MINWIDTH;
            nx = x + w - MINWIDTH;
        }
    };
    const auto bottom = [&] {
        if (bounded && ay + ah < y + h) nh = ay + ah - y;
        if (h < MINHEIGHT) nh = MINHEIGHT;
    };
    const auto right = [&] {
        // Only the size gives way here: in an area from 0 to 200, x 150 with w 80 is cut to w 50.
        if (bounded && ax + aw < x + w) nw = ax + aw - x;
        if (w < MINWIDTH) nw = MINWIDTH;
    };

    if (IsHandle(handle)) {
        ForSides(handle, top, left, bottom, right);
    } else if (bounded) {
        // A plain move keeps the size and shifts the position instead: x 150 with w 80 in an area
        // from 0 to 200 goes back to 120.
        if (x < ax) nx = ax;
        if (y < ay) ny = ay;
        if (ax + aw < x + w) nx = ax + aw - w;
        if (ay + ah < y + h) ny = ay + ah - h;
    }
    ABSXPOSITION = nx;
    ABSYPOSITION = ny;
    WIDTH = nw;
    HEIGHT = nh;
}

void DeskRectangle::EndDrag(bool overAcceptor) {
    DRAGGING = 0;
    // Move takes a relative position, so the dragged absolute one is converted first.
    ToRelative();
    if (overAcceptor) {
        Move(XPOSITION, YPOSITION);
    } else {
        // A refused drop brings back the saved size and position, and Move then recomputes the
        // absolute position from them.
        WIDTH = OLDWIDTH;
        HEIGHT = OLDHEIGHT;
        Move(OLDXPOSITION, OLDYPOSITION);
    }
}

}  // namespace vesk
