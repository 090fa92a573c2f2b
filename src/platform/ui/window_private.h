#pragma once
// Inside of Window, shared by the files of the windows layer.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/ui/window.h"

class QComboBox;
class QKeyEvent;
class QMdiSubWindow;
class QAbstractItemView;
class QItemSelectionModel;

namespace vesk {

// Set on a window's widget whose close events it handles itself.
inline constexpr char OwnCloseProperty[] = "_vesk_own_close";

struct Window::Private {
    QPointer<QWidget> outer;
    QPointer<QMdiSubWindow> sub;
    // The sub-window this one was opened over while it was maximized: it is
    // maximized again when this one closes (the area keeps only one so).
    QPointer<QMdiSubWindow> maximizedUnder;
    std::unique_ptr<QObject> context;  // owns the signal connections
    std::unique_ptr<QTimer> timer;
    QHash<QString, QSet<int>> alerts;  // "" = the whole window
    QSet<QString> pageScroll;
    QHash<QString, QString> dragIds;
    QHash<QString, QString> dropIds;
    QList<QPair<QPointer<QAbstractItemView>, QPointer<QItemSelectionModel>>> views;
    QList<QPointer<QObject>> added;  // children added since they were last hooked
    bool hookPosted = false;
    QString cancelButton;  // set for a form: Esc presses it, Enter moves on
    bool closingByProgram = false;

    // Queues an event and wakes the window's thread.
    static void queue(Window* w, Event e);
    // Queues an event caused by the user: dropped while the window's own
    // thread is running (then it is the program's own change).
    static void fromUser(Window* w, Event e);
    // Connects the signals of every control of the window (when it opens).
    static void hookControls(Window* w);
    // A child was added below one of the window's objects: it is hooked
    // once the code that made it has finished (the next wait of a thread).
    static void childAdded(Window* w, QObject* child);
    // Hooks the children added since the last time, and follows the item
    // views to their current selection models.
    static void hookAdded(Window* w);
    // The window an object belongs to: the nearest window up its parents.
    static Window* ownerOf(QObject* o);
    static void hookOne(Window* w, QObject* o);
    static void hookTree(Window* w, QObject* o);
    static void followViews(Window* w);
    static std::function<void()> completeDropList(Window* w, QComboBox* c);
    // Object name of the control `o` belongs to; empty for the window.
    static QString controlName(const Window* w, const QObject* o);
    static bool programRunning(const Window* w);
    // Every open window, the platform's boxes included, oldest first.
    static QList<Window*>& openList();
    static void installOnce();
    // Whether another window's widgets live inside `widget`.
    static bool holdsWindows(const QWidget* widget);
};

// The code an alert matches for a key event: the Qt key with its modifiers;
// with Ctrl or Alt held on a non-Latin layout, the key its place has on a
// US keyboard.
int alertKeyCode(const QKeyEvent* k);
// Alt with a letter: the control of `w` whose mnemonic it is takes it (with
// `press`), before the frame's menu does. False when `w` has none.
bool takeMnemonic(Window* w, const QKeyEvent* k, bool press);

}  // namespace vesk
