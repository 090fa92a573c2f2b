#pragma once
// A rectangle on the designer's desk: a band's area or a frame. It keeps its
// geometry relative to a parent rectangle, tells whether a point lies in it,
// and carries out moving and resizing by one of its eight sizer handles
// inside a permitted area, above a minimum size.
//
// The model knows nothing of widgets: the desk is one painted widget that
// draws every rectangle from these fields and routes its mouse events here.
// The flags ControlsShown / Highlighted / Dragging say what the desk draws
// (the area, the sizer handles, the red drag outline).
//
//   r.BeginDrag(press);            // left button pressed on the rectangle
//   r.Drag(handle, pointer);       // every move while the button is down
//   r.EndDrag(overAcceptor);       // released: kept, or put back

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

namespace vesk {

class DeskRectangle {
public:
    // Handle number that moves the whole rectangle.
    static constexpr int MoveHandle = 9;

    DeskRectangle() { Init(); }
    virtual ~DeskRectangle() = default;
    DeskRectangle(const DeskRectangle&) = default;
    DeskRectangle& operator=(const DeskRectangle&) = default;

    // The parent rectangle this one lies in; null: positions are desk positions.
    const DeskRectangle* PARENTCONTROL = nullptr;
    std::int32_t ABSXPOSITION = 0, ABSYPOSITION = 0;
    std::int32_t XPOSITION = 0, YPOSITION = 0;
    std::int32_t WIDTH = 100, HEIGHT = 10;
    std::int32_t MINWIDTH = 6, MINHEIGHT = 6;
    std::int32_t FILLCOLOR = -1;  // 0x00BBGGRR, -1 no fill
    std::int32_t BORDERCOLOR = 0;
    std::int32_t HIGHLIGHTED = 0;
    std::uint8_t TOPBORDER = 1, BOTTOMBORDER = 1, LEFTBORDER = 1, RIGHTBORDER = 1;
    QString LINEWIDTH;  // one digit, blank = thinnest
    std::int32_t DRAGOFFSETX = 0, DRAGOFFSETY = 0;
    std::int32_t OLDXPOSITION = 0, OLDYPOSITION = 0, OLDWIDTH = 0, OLDHEIGHT = 0;
    std::array<std::int32_t, 4> VALIDAREA{};  // x, y, width, height; all 0 = none
    std::int32_t CONTROLSCREATED = 0;
    // Pointer position at the press that began the drag.
    QPoint PRESSPOINT;
    // 1 while a drag is under way (the desk outlines the region in red).
    std::int32_t DRAGGING = 0;

    void Init();
    void ShowControls();
    void HideControls();
    // Places the rectangle at (x, y) relative to its parent.
    virtual void Move(std::int32_t x, std::int32_t y);
    void ToAbsolute();
    void ToRelative();
    // 1 when the desk point lies inside (edges included).
    int HitTest(int x, int y);
    void Highlight();
    void Unhighlight();

    void BeginDrag(QPoint press);
    // Follows the pointer with handle 1-8, or moves with any other number.
    void Drag(int handle, QPoint pointer);
    void Constrain(int handle);
    // overAcceptor: the button was released over a place that accepts the
    // rectangle; otherwise its old position and size come back.
    void EndDrag(bool overAcceptor);

    // Desk rectangle of the area and of sizer handle i (1-8, 2 x 2 units).
    QRect Region() const { return QRect(ABSXPOSITION, ABSYPOSITION, WIDTH, HEIGHT); }
    QRect HandleRect(int i) const;
    static int HandleX(int i, int x, int w);
    static int HandleY(int i, int y, int h);

    // The area the rectangle must stay in while dragged (x, y, w, h); 0 x 0 = none.
    QRect PermittedArea() const;

    // The desk position of the rectangle's top left corner, from the
    // parents' current positions (nothing is stored).
    QPoint AbsolutePosition() const;

private:
    void BaseMove(std::int32_t x, std::int32_t y);
};

}  // namespace vesk
