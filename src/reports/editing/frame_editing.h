#pragma once
// Editing on the designer's desk: the selection (one band, or one or more
// frames), the eight sizer handles and the ruler markers, dragging to move
// and resize, nudging with Ctrl+arrows, the one-frame clipboard and the
// thirteen alignments. DeskEditor is a plain model over one formatter; the
// desk window feeds it the user's clicks, keys and pointer moves, paints
// the formatter and enables its commands from commands().
//
//   DeskEditor desk(formatter);
//   desk.ClickSelect({x, y}, ctrl);        // left click
//   desk.Press({x, y});                    // button down ...
//   desk.TrackDrag({x2, y2});              // ... every timer tick while held
//   desk.FinishDrag(overDesk);             // released: kept, or put back

#include <QPoint>
#include <QRect>
#include <Qt>
#include <array>
#include <cstdint>

namespace vesk {

class ReportFormatter;
class ReportBand;
class ReportFrame;
class DeskRectangle;

// Selection states of the formatter's SELECTEDTYPE.
enum class Selection : std::uint8_t { Nothing = 0, Frames = 1, Band = 2 };

// The thirteen alignments of the pop-up for several frames.
enum class Alignment : int {
    Left = 1,
    Right,
    Top,
    Bottom,
    SameSize,
    SameWidth,
    SameHeight,
    SpreadAcross,
    SpreadDown,
    JoinAcross,
    JoinDown,
    CentreAcross,
    CentreDown,
};

// Which of the desk's commands the selection allows.
struct DeskCommands {
    bool newBand = true;          // "&Новая" of "&Секция"
    bool bandProperties = false;  // "&Свойства" of "&Секция"
    bool bandDelete = false;      // "&Удалить" of "&Секция"
    bool frameNew = false;        // "С&оздать"
    bool frameEdit = false;  // frame "&Свойства", "&Удалить", "Вы&резать", "&Копировать"
    bool framePaste = false;  // "&Вставить", tool "Вставить"
    bool font = false;        // tool "Шрифт"
    bool colours = false;  // tools "Цвет заполнения", "Цвет обрамления"
    bool toolGroups = false;  // alignment and border groups (showing the first frame)
    friend bool operator==(const DeskCommands&, const DeskCommands&) = default;
};

// The selection's sizer handles and its edges on the rulers.
struct DeskMarks {
    bool handlesShown = false;
    std::array<QRect, 8> handles{};  // handle 1 top left ... 8 top middle
    bool markersShown = false;
    int left = 0, right = 0, top = 0, bottom = 0;  // desk positions of the edges
};

// What a finished edit needs repainted.
enum class DeskRepaint { None, Frames, Band, Desk };

// Places the paper box and the bands one below the other (8 units apart),
// as the desk shows them, and gives every band and frame its controls.
void ArrangeDesk(ReportFormatter& formatter);

class DeskEditor {
public:
    explicit DeskEditor(ReportFormatter& formatter);

    ReportFormatter& formatter() const { return f_; }
    Selection state() const;
    // The current entry of BANDS (the selected one in the band state); null when none.
    ReportBand* currentBand() const;
    void setCurrentBand(const ReportBand* band);
    // The first selected frame (the reference of the alignments), or null.
    ReportFrame* firstSelected() const;

    // --- Selection --------------------------------------------------------
    void ClickSelect(QPoint point, bool ctrl);
    enum class Key { Tab, ShiftTab, CtrlTab, CtrlShiftTab };  // Ctrl+F6 is Ctrl+Tab
    void KeySelect(Key key);
    void ClearSelection();
    // Selects `band` alone (state 2).
    void SelectBand(const ReportBand* band);
    // Places handles and markers and recomputes the commands.
    void EnableCommands();
    const DeskCommands& commands() const { return commands_; }
    const DeskMarks& marks() const { return marks_; }

    // --- Dragging ---------------------------------------------------------
    // The left button went down at `point` (the mouse-down place).
    void Press(QPoint point);
    // The handle under the mouse-down place: 1-8, or 9 (move).
    int HandleAtMouse() const;
    void TrackDrag(QPoint pointer);
    // accepted: released over the desk (a band or a frame), else all goes back.
    DeskRepaint FinishDrag(bool accepted);
    bool dragging() const;
    // Whether a drag let go at `point` is taken: over a band's area, where
    // frames may lie. Anywhere else (the rulers, between the bands, off the
    // paper) everything goes back.
    bool AcceptsDrop(QPoint point) const;

    // The mouse pointer over `point`: a resize pointer on a sizer handle,
    // none while dragging, and while a band is picked one pointer over a
    // band that can be picked and another elsewhere.
    Qt::CursorShape PointerAt(QPoint point) const;

    // --- Frame commands ---------------------------------------------------
    // Ctrl+arrow: dx, dy of -1, 0 or 1.
    void NudgeFrames(int dx, int dy);
    // A frame with the new-frame defaults in the selected band, at `point`
    // (a pop-up's place) or at the area's top left; null when not allowed.
    ReportFrame* NewFrame(QPoint point, bool atOrigin);
    ReportFrame* PasteFrame(QPoint point, bool atOrigin);
    void CopyFrame();
    void CutFrame();
    // Deletes the frame selected last; nothing stays selected.
    void DeleteFrame();
    // False when the frames cannot be joined (the caller beeps).
    bool AlignFrames(Alignment k);

private:
    ReportFrame* frameAt(QPoint point) const;
    ReportBand* bandAt(QPoint point) const;
    void selectFrame(ReportFrame* frame);
    void placeMarks();
    ReportFrame* addFrameToDesk(ReportBand& band, QPoint point, bool atOrigin,
                                const ReportFrame& attributes);

    ReportFormatter& f_;
    int currentBand_ = -1;  // index into BANDS
    int currentFrame_ = 0;  // index into OBJECTS
    DeskCommands commands_;
    DeskMarks marks_;
    QPoint press_;
    int pressHandle_ = 9;
    QPoint lastPointer_;
    std::int32_t dragBandHeight_ = 0;
    QRect dragFrameBefore_;
};

}  // namespace vesk
