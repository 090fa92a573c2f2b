#pragma once
// Driving real windows from tests: the user's hand, through real Qt
// signals and input events. Every action runs the scheduler afterwards
// until every thread waits again. Controls are looked up by object name in
// the windows that take input, the most recently opened first.

#include <QString>
#include <Qt>
#include <functional>

class QWidget;

namespace vesk {
class Window;
}

namespace vesk::test {

// Where a missed action is reported (a control not found, a disabled menu
// item, no such row): the test support makes it a test failure; the
// default writes a warning.
void setMissReporter(std::function<void(const QString& what)> report);

// Runs posted events and woken threads until nothing is left to do.
void runUntilIdle();
// Keeps the event loop turning (timers too) until `done()` or the timeout;
// returns whether `done()` held.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Starts `procedure` on a new thread, runs until idle; returns the thread.
int runOnNewThread(std::function<void()> procedure, int stackSize = 25000);

// The window that would take the user's input: the last opened among those
// that take input; nullptr when none.
Window* activeWindow();
// The last opened window whose name or caption is `nameOrCaption`.
Window* findWindow(const QString& nameOrCaption);
// The control named `name` in the windows that take input; nullptr when none.
QWidget* findControl(const QString& name);

// Puts the focus in the entry and lets the program run until idle (the
// field left behind completes and redisplays), then replaces its text and
// presses Enter (drop lists: chooses the entry with that text, or types it
// when editable). Text boxes are left with the focus: they complete when
// the next action takes it elsewhere, as when the user goes on.
void type(const QString& control, const QString& text);
// Clicks a button (check box, radio button, tool button); one that takes
// the focus on a click gets it first, as under the mouse.
void press(const QString& control);
// Chooses a menu item by object name or text (ampersands ignored).
void choose(const QString& menuItem);
// Clicks row `row` (1 first) of a list, or chooses tab/entry `row`.
void selectRow(const QString& control, int row);
// Double-clicks row `row` of a list.
void doubleClickRow(const QString& control, int row);
// Presses a key in the control (empty: the focused one of the active window).
void pressKey(const QString& control, Qt::Key key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the mouse in the control; one that takes the focus on a click
// gets it first.
void click(const QString& control, Qt::MouseButton button = Qt::LeftButton,
           bool doubleClick = false);
// Makes the window the active one, as the user does by clicking on it.
void activate(Window* window);
// Closes a window as the user does with its close box (default: the active one).
void closeWindow(Window* window = nullptr);
// The message box shown now (not through an answerer), or nullptr.
QWidget* shownMessageBox();
// Presses the button with `text` (ampersands ignored) in the shown message box.
void answerMessageBox(const QString& buttonText);

}  // namespace vesk::test
