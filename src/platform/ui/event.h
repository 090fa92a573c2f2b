#pragma once
// Events of a window, as its procedure takes them one at a time.

#include <QPoint>
#include <QString>
#include <Qt>

namespace vesk {

struct Event {
    enum Kind {
        None,          // no event: the window is closed
        Opened,        // the window has opened (always its first event)
        Timer,         // the window's timer fired
        Accepted,      // a button pressed, a menu item chosen, an entry completed
        NewSelection,  // another row, tab or item was chosen
        ScrollUp,      // page-scrolled lists: the user asked to move one row up
        ScrollDown,
        PageUp,
        PageDown,
        ScrollTop,
        ScrollBottom,
        AlertKey,      // an alerted key or mouse action; `key` says which
        CloseRequest,  // the user closed the window, or a close request was posted
        CloseDown,     // the program is ending
        GainedFocus,   // the window became the active one
        LostFocus,
        Selected,  // a control got the input focus
        Rejected,  // a control refused what was typed
        Drop,      // something was dropped on a control; `text` is the drop id
        Resized,
    };
    static constexpr Kind CloseWindow = CloseRequest;

    Event() = default;
    Event(Kind k, const QString& control = {}, int key = 0, const QString& text = {})
        : kind(k), control(control), key(key), text(text) {}

    Kind kind = None;
    QString control;  // object name of the control, empty for the window itself
    int key = 0;      // AlertKey: the key code (see keys below)
    QString text;     // AlertKey: the typed character for Key::Printable; Drop: the drop id
    QString source;   // Drop: the control it was dragged from
    QPoint point;     // mouse alerts and Drop: position in the control

    bool is(Kind k) const { return kind == k; }
    bool is(Kind k, const QString& name) const { return kind == k && control == name; }
};

// Key codes for alerts: a Qt key combined with its modifiers
// (QKeyCombination::toCombined), plus the mouse actions below.
namespace Key {
constexpr int code(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return int(modifiers.toInt()) | int(key);
}
inline constexpr int MouseLeft = 0x01fff001;
inline constexpr int MouseRight = 0x01fff002;
inline constexpr int MouseLeftDouble = 0x01fff003;
inline constexpr int MouseRightDouble = 0x01fff004;
// Any printable character typed without Ctrl or Alt; Event::text holds it.
inline constexpr int Printable = 0x01fff010;
}  // namespace Key

}  // namespace vesk
