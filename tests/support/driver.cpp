/*
 * Plays the user against live widgets. An action looks its control up through inputWindows, which
 * sets the search order, then sends it focus, mouse or key events or calls the widget's own click
 * or trigger, and finally runs the program until idle. That last step matters to the next action,
 * which searches the windows afresh and must see what the previous one opened or closed. Lookups
 * that fail go to one process-wide reporter.
 */
#include "support/driver.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "platform/fiber/scheduler.h"
#include "platform/ui/window.h"

namespace vesk::test {
namespace {

// Drops the mnemonic marks, so "&Save" and "Save" compare equal.
QString plain(QString s) {
    return s.remove(QLatin1Char('&'));
}

// A function-local static is built on first use, so a reporter can be installed even during static
// initialization. It is empty until then, and missed() falls back to a warning.
std::function<void(const QString&)>& reporter() {
    static std::function<void(const QString&)> r;
    return r;
}

// The user's hand missed: the test cannot go on as written.
void missed(const QString& what) {
    if (reporter())
        reporter()(what);
    else
        qWarning().noquote() << what;
}

QList<Window*> inputWindows();

// Reports the miss but still returns nullptr, so callers have to check the result before using it.
QWidget* require(const QString& name) {
    QWidget* w = findControl(name);
    if (!w) missed(QStringLiteral("no control %1 in the windows that take input").arg(name));
    return w;
}

void sendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

// A double click goes out as press, release, double-click, release, the sequence Qt itself
// delivers; widgets therefore see an ordinary click first. The releases carry NoButton because the
// held buttons no longer include the one just let go.
void sendClick(QWidget* target, QPoint at, Qt::MouseButton button, bool dbl) {
    QPointF local(at), global(target->mapToGlobal(at));
    auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
        QMouseEvent e(t, local, local, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (dbl) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// The window is activated first because Qt gives a widget the keyboard focus only while its window
// is active; otherwise setFocus is merely remembered.
void focus(QWidget* w) {
    QWidget* top = w->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    w->setFocus(Qt::MouseFocusReason);
}

// Puts the focus in the control the way a click does, then lets the
// program take the field it leaves (its accept handling and redisplay)
// before anything is typed, as it would between a user's click and keys.
void focusAndSettle(QWidget* w) {
    focus(w);
    runUntilIdle();
}

// The focus and the Enter key may go to different widgets than the text. An editable combo box
// takes the focus itself but gets Enter in its line edit, while a spin box gets both and only the
// text goes to its inner entry. Inserting over the full selection replaces the old text.
void typeInto(QLineEdit* e, const QString& text, QWidget* focusOn, QWidget* enterTo) {
    focusAndSettle(focusOn);
    e->selectAll();
    e->insert(text);
    sendKey(enterTo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

}  // namespace

// Passing an empty function brings the default warning back.
void setMissReporter(std::function<void(const QString&)> report) {
    reporter() = std::move(report);
}

// Stops after two quiet rounds in a row, since work done in one round can post events or wake
// threads for the next. If round 1 runs a thread and rounds 2 and 3 do not, the loop ends after
// round 3. The cap of 100000 rounds keeps a thread that is always ready from hanging the test.
void runUntilIdle() {
    int quiet = 0;
    for (int round = 0; round < 100000 && quiet < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents leaves deleteLater requests alone, so they are flushed by name here;
        // otherwise widgets already given up would still turn up in later searches.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool ran = runReadyThreads();
        quiet = (ran || anyThreadReady()) ? 0 : quiet + 1;
    }
}

// The condition is tested before the clock, so one that already holds gives true even with a
// timeout of 0. The clock is read only between rounds, so a long round can overrun the limit.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;  // wakes the wait below now and then
    tick.start(10);
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents |
                                                           QEventLoop::WaitForMoreEvents);
        runUntilIdle();
    }
    return true;
}

// On return the procedure has normally either ended or reached a wait, so the thread number may
// belong to a thread that is already over.
int runOnNewThread(std::function<void()> procedure, int stackSize) {
    int thread = start(std::move(procedure), stackSize);
    runUntilIdle();
    return thread;
}

namespace {
QList<Window*> inputWindows() {
    // Every window that takes input, boxes too, most recent first.
    QList<Window*> result;
    // Many widgets share one owning window; the set lets each window in once.
    QSet<Window*> seen;
    QList<Window*> all;
    for (QWidget* w : QApplication::allWidgets()) {
        Window* owner = Window::owning(w);
        if (owner && !seen.contains(owner) && owner->isOpen()) {
            seen.insert(owner);
            all.append(owner);
        }
    }
    // Keep opening order: program windows are listed in it; boxes come last.
    QList<Window*> ordered = Window::allOpenWindows();
    // Windows missing from the program's own list, such as boxes, go to the end and so count as
    // the most recent. With program windows A and B open and a box on top, the reversed result is
    // box, B, A, less those that take no input.
    for (Window* w : all)
        if (!ordered.contains(w)) ordered.append(w);
    for (int i = ordered.size() - 1; i >= 0; --i)
        if (ordered[i]->takesInput()) result.append(ordered[i]);
    return result;
}
}  // namespace

Window* activeWindow() {
    QList<Window*> list = inputWindows();
    return list.isEmpty() ? nullptr : list.first();
}

// Searches all open program windows, not just those that take input, so a window blocked by a
// dialog is still found. Names are compared without regard to case, captions exactly.
Window* findWindow(const QString& nameOrCaption) {
    QList<Window*> all = Window::allOpenWindows();
    for (int i = all.size() - 1; i >= 0; --i)
        if (all[i]->name().compare(nameOrCaption, Qt::CaseInsensitive) == 0 ||
            all[i]->caption() == nameOrCaption)
            return all[i];
    return nullptr;
}

// The first match wins: a control in the newest window hides one of the same name in a window
// below it.
QWidget* findControl(const QString& name) {
    for (Window* w : inputWindows())
        if (QWidget* c = w->control(name)) return c;
    return nullptr;
}

void type(const QString& control, const QString& text) {
    QWidget* c = require(control);
    if (!c) return;
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        typeInto(e, text, e, e);
    } else if (auto* x = qobject_cast<QComboBox*>(c)) {
        if (x->isEditable()) {
            typeInto(x->lineEdit(), text, x, x->lineEdit());
        } else {
            focusAndSettle(x);
            // MatchFixedString compares the whole entry without regard to case.
            int i = x->findText(text, Qt::MatchFixedString);
            if (i < 0) missed(QStringLiteral("drop list %1 has no entry %2").arg(control, text));
            x->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
            // user, so handlers connected to it need this.
            Q_EMIT x->activated(i);
        }
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) {
        // The spin box's lineEdit() is protected, so its entry is found as a child.
        if (auto* e = s->findChild<QLineEdit*>()) typeInto(e, text, s, s);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(c)) {
        // A text box completes when the user leaves it: the next action does.
        focusAndSettle(p);
        p->setPlainText(text);
        // setPlainText clears the document's modified flag; it is set again so that the text
        // counts as edited by the user.
        p->document()->setModified(true);
    } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
        focusAndSettle(t);
        t->setPlainText(text);
        t->document()->setModified(true);
    } else {
        missed(QStringLiteral("cannot type into %1").arg(control));
    }
    runUntilIdle();
}

// Each window is tried for a button and then for an action of that name before the search moves on
// to an older window.
void press(const QString& control) {
    for (Window* w : inputWindows()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w->control(control))) {
            // A button that takes the focus on a click takes it at the
            // press: the field left behind completes before the click.
            if (b->isEnabled() && (b->focusPolicy() & Qt::ClickFocus) && !b->hasFocus())
                focusAndSettle(b);
            b->click();
            runUntilIdle();
            return;
        }
        if (QAction* a = w->action(control)) {
            a->trigger();
            runUntilIdle();
            return;
        }
    }
    missed(QStringLiteral("no button %1 in the windows that take input").arg(control));
}

void choose(const QString& menuItem) {
    for (Window* w : inputWindows()) {
        QWidget* top = w->frameWidget();
        for (QAction* a : top->findChildren<QAction*>()) {
            // findChildren also descends into windows nested in this frame, so an action is taken
            // only if its parent belongs to this window or is the frame itself.
            if (Window::owning(qobject_cast<QWidget*>(a->parent())) != w && a->parent() != top)
                continue;
            if (a->objectName() == menuItem ||
                (!a->text().isEmpty() && plain(a->text()) == plain(menuItem))) {
                if (!a->isEnabled())
                    missed(QStringLiteral("menu item %1 is disabled").arg(menuItem));
                a->trigger();
                runUntilIdle();
                return;
            }
        }
    }
    missed(QStringLiteral("no menu item %1 in the windows that take input").arg(menuItem));
}

void selectRow(const QString& control, int row) {
    QWidget* c = require(control);
    if (!c) return;
    if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
        QAbstractItemModel* m = v->model();
        // Rows count from 1 and the model from 0: a list of 3 rows accepts 1 to 3, and row 3
        // becomes model row 2.
        if (!m || row < 1 || row > m->rowCount(v->rootIndex())) {
            missed(QStringLiteral("list %1 has no row %2").arg(control).arg(row));
            return;
        }
        QModelIndex i;
        // A hidden column has no valid rectangle to click in, so the first column that has one is
        // used.
        for (int col = 0; col < m->columnCount(v->rootIndex()); ++col) {
            i = m->index(row - 1, col, v->rootIndex());
            if (v->visualRect(i).isValid()) break;
        }
        focus(v);
        // visualRect is in viewport coordinates, and the viewport is where an item view receives
        // its mouse events.
        sendClick(v->viewport(), v->visualRect(i).center(), Qt::LeftButton, false);
    } else if (auto* x = qobject_cast<QComboBox*>(c)) {
        focus(x);
        x->setCurrentIndex(row - 1);
        Q_EMIT x->activated(row - 1);
    } else if (auto* t = qobject_cast<QTabWidget*>(c)) {
        sendClick(t->tabBar(), t->tabBar()->tabRect(row - 1).center(), Qt::LeftButton, false);
    } else if (auto* t = qobject_cast<QTabBar*>(c)) {
        sendClick(t, t->tabRect(row - 1).center(), Qt::LeftButton, false);
    }
    runUntilIdle();
}

void doubleClickRow(const QString& control, int row) {
    auto* v = qobject_cast<QAbstractItemView*>(require(control));
    if (!v || !v->model()) return;
    QModelIndex i = v->model()->index(row - 1, 0, v->rootIndex());
    focus(v);
    sendClick(v->viewport(), v->visualRect(i).center(), Qt::LeftButton, true);
    runUntilIdle();
}

// With no control named, the target is the active window's focused control, then Qt's focus
// widget, then the window's own widget. If none of these exists, nothing is sent.
void pressKey(const QString& control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = nullptr;
    if (control.isEmpty()) {
        if (Window* w = activeWindow()) target = w->control(w->focusedControl());
        if (!target) target = QApplication::focusWidget();
        if (!target && activeWindow()) target = activeWindow()->widget();
    } else {
        target = require(control);
    }
    if (!target) return;
    focus(target);
    QString text;
    // Qt key codes in this range equal the character codes, with letters in upper case. Key_A
    // gives "a", or "A" with Shift, and no text at all with Ctrl or Alt.
    if (key >= 0x20 && key <= 0x7e && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar ch(key);
        text = (modifiers & Qt::ShiftModifier) ? QString(ch) : QString(ch).toLower();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        text = QStringLiteral("\r");
    }
    // Item views take keys in the view itself, not in the viewport.
    sendKey(target, key, modifiers, text);
    runUntilIdle();
}

void click(const QString& control, Qt::MouseButton button, bool doubleClick) {
    QWidget* c = require(control);
    if (!c) return;
    // The mouse gives the focus to a control that takes it on a click, as
    // the press arrives.
    if (c->isEnabled() && (c->focusPolicy() & Qt::ClickFocus) && !c->hasFocus()) focus(c);
    QWidget* target = c;
    // Scroll areas handle the mouse in their viewport, so a click sent to the outer widget would
    // miss the contents.
    if (auto* a = qobject_cast<QAbstractScrollArea*>(c)) target = a->viewport();
    sendClick(target, target->rect().center(), button, doubleClick);
    runUntilIdle();
}

void activate(Window* window) {
    if (!window) return;
    QWidget* outer = window->frameWidget();
    // An MDI child is not a top-level window, so its area has to make it the active one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(outer)) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        outer->activateWindow();
        QApplication::setActiveWindow(outer);
    }
    runUntilIdle();
}

void closeWindow(Window* window) {
    if (!window) window = activeWindow();
    if (!window) return;
    // close() sends a close event that the window may refuse, so it can still be open afterwards.
    window->frameWidget()->close();
    runUntilIdle();
}

QWidget* shownMessageBox() {
    // Both tests are needed: a program window that merely has this name is not internal and does
    // not count.
    for (Window* w : inputWindows())
        if (w->internal() && w->name() == QLatin1String("MessageBox")) return w->widget();
    return nullptr;
}

void answerMessageBox(const QString& buttonText) {
    QWidget* box = shownMessageBox();
    if (!box) {
        missed(QStringLiteral("no message box is shown"));
        return;
    }
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
        if (plain(b->text()) == plain(buttonText)) {
            b->click();
            runUntilIdle();
            return;
        }
    }
    missed(QStringLiteral("the message box has no button %1").arg(buttonText));
}

}  // namespace vesk::test
