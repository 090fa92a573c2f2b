// Input of the windows: which window may take it, alert keys, mnemonics,
// the keys of forms, page scrolling, dragging between controls, close boxes,
// focus with its status text, and resizing.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QWheelEvent>

#include "platform/fiber/scheduler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_private.h"

namespace vesk {
namespace {

bool isInput(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

bool isStrictAncestor(const QWidget* a, const QWidget* b) {
    for (const QWidget* w = b ? b->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w == a) return true;
    return false;
}

// A field of one line, where Enter in a form moves on.
bool singleLine(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    auto* c = qobject_cast<const QComboBox*>(w);
    return c && c->isEditable();
}

// The status text of a control: its own, else that of the nearest part of
// its window around it that has one.
QString statusTextOf(const Window* w, const QWidget* control) {
    for (const QWidget* p = control; p; p = p->parentWidget()) {
        if (!p->statusTip().isEmpty()) return p->statusTip();
        if (p == w->widget() || p->isWindow()) break;
    }
    return {};
}

bool stillOpen(const Window* w) {
    return w && Window::Private::openList().contains(const_cast<Window*>(w));
}

}  // namespace

class InputFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool key(Window* w, QWidget* r, QKeyEvent* k);
    bool alerted(Window* w, QWidget* r, QKeyEvent* k);
    bool formKey(Window* w, QWidget* r, QKeyEvent* k);
    bool statusTip(QWidget* r, QStatusTipEvent* e);
    void showStatusText(QWidget* control, const QString& text);
    bool mouse(Window* w, QWidget* r, QMouseEvent* m);
    bool wheel(Window* w, QWidget* r, QWheelEvent* e);
    bool firstSight(QWidget* r, QEvent* ev);

    // The same key event travels up to the parents; mouse and wheel events
    // are rebuilt for every parent. Handle each only where it first lands.
    QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyAt_;
    QEvent::Type lastMouseType_ = QEvent::None;
    QPointF lastMousePos_;
    quint64 lastMouseTime_ = 0;
    QPointer<QWidget> lastMouseAt_;
    // Set while this filter hands an event on itself.
    bool passingKey_ = false;
    bool sendingTip_ = false;

    // Dragging between controls, done here: Qt's own drag runs a loop of its own.
    Window* dragWindow_ = nullptr;
    QString dragControl_;
    QString dragId_;
    QPoint dragStart_;
    bool dragging_ = false;
};

bool InputFilter::firstSight(QWidget* r, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease ||
        ev->type() == QEvent::ShortcutOverride) {
        bool again = ev == lastKey_ && lastKeyAt_ && isStrictAncestor(r, lastKeyAt_.data());
        lastKey_ = ev;
        lastKeyAt_ = r;
        return !again;
    }
    auto* in = static_cast<QSinglePointEvent*>(ev);
    bool again = ev->type() == lastMouseType_ && in->globalPosition() == lastMousePos_ &&
                 in->timestamp() == lastMouseTime_ && lastMouseAt_ &&
                 isStrictAncestor(r, lastMouseAt_.data());
    lastMouseType_ = ev->type();
    lastMousePos_ = in->globalPosition();
    lastMouseTime_ = in->timestamp();
    lastMouseAt_ = r;
    return !again;
}

bool InputFilter::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::ChildAdded || ev->type() == QEvent::ChildPolished) {
        if (Window* w = Window::Private::ownerOf(obj); w && w->isOpen())
            Window::Private::childAdded(w, static_cast<QChildEvent*>(ev)->child());
        return false;
    }
    if (ev->type() == QEvent::StatusTip && obj->isWidgetType())
        return statusTip(static_cast<QWidget*>(obj), static_cast<QStatusTipEvent*>(ev));
    QWidget* r = nullptr;
    if (obj->isWidgetType())
        r = static_cast<QWidget*>(obj);
    else if (auto* a = qobject_cast<QAction*>(obj); a && (ev->type() == QEvent::Shortcut))
        r = qobject_cast<QWidget*>(a->parent());
    if (!r) return false;
    Window* w = Window::owning(r);
    if (!w || !w->isOpen()) return false;
    QEvent::Type t = ev->type();
    if (passingKey_ && (t == QEvent::KeyPress || t == QEvent::KeyRelease)) return false;

    if (isInput(t) && !w->takesInput()) {
        // Another window of this thread is open over it: that one is asked.
        if (t == QEvent::MouseButtonPress) {
            for (Window* top : Window::Private::openList())
                if (top->thread() == w->thread() && top->takesInput()) {
                    top->frameWidget()->raise();
                    top->frameWidget()->activateWindow();
                }
            beep();
        }
        return true;
    }

    if (t == QEvent::Close && (r == w->frameWidget() || r == w->widget())) {
        if (w->d_->closingByProgram || w->widget()->property(OwnCloseProperty).toBool())
            return false;
        // The window closes when its procedure says so; a window with
        // another one open over it cannot be closed at all.
        static_cast<QCloseEvent*>(ev)->ignore();
        if (w->takesInput()) Window::Private::queue(w, {Event::CloseRequest});
        return true;
    }

    switch (t) {
        case QEvent::KeyPress:
            if (!firstSight(r, ev)) return false;
            return key(w, r, static_cast<QKeyEvent*>(ev));
        case QEvent::ShortcutOverride:
            // The window with the focus takes its own mnemonics: the key
            // then comes to it as a key press instead of a shortcut of the
            // frame's menu.
            if (firstSight(r, ev) && (takeMnemonic(w, static_cast<QKeyEvent*>(ev), false) ||
                                      alerted(w, r, static_cast<QKeyEvent*>(ev)))) {
                ev->accept();
                return true;
            }
            return false;
        case QEvent::KeyRelease:
            firstSight(r, ev);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (!firstSight(r, ev)) return false;
            return mouse(w, r, static_cast<QMouseEvent*>(ev));
        case QEvent::Wheel:
            if (!firstSight(r, ev)) return false;
            return wheel(w, r, static_cast<QWheelEvent*>(ev));
        case QEvent::FocusIn: {
            QString name = Window::Private::controlName(w, r);
            if (!name.isEmpty()) Window::Private::fromUser(w, {Event::Selected, name});
            showStatusText(r, statusTextOf(w, r));
            return false;
        }
        case QEvent::FocusOut: {
            // Text boxes complete when the user leaves them after a change.
            QTextDocument* doc = nullptr;
            if (auto* p = qobject_cast<QPlainTextEdit*>(r)) doc = p->document();
            if (auto* e = qobject_cast<QTextEdit*>(r)) doc = e->document();
            if (doc && doc->isModified()) {
                doc->setModified(false);
                Window::Private::fromUser(w, {Event::Accepted, Window::Private::controlName(w, r)});
            }
            return false;
        }
        case QEvent::Resize:
            if (r == w->frameWidget()) Window::Private::fromUser(w, {Event::Resized});
            return false;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (r == w->frameWidget() && !w->d_->sub)
                Window::Private::fromUser(
                    w, {t == QEvent::WindowActivate ? Event::GainedFocus : Event::LostFocus});
            return false;
        default:
            return false;
    }
}

// An alerted key belongs to its window: no shortcut (the MDI sub-window's
// Ctrl+F4) takes it first.
bool InputFilter::alerted(Window* w, QWidget* r, QKeyEvent* k) {
    const int code = alertKeyCode(k);
    const QString name = Window::Private::controlName(w, r);
    for (const QString& where : {name, QString()}) {
        auto it = w->d_->alerts.constFind(where);
        if (it != w->d_->alerts.constEnd() && it->contains(code)) return true;
    }
    return false;
}

bool InputFilter::key(Window* w, QWidget* r, QKeyEvent* k) {
    QString name = Window::Private::controlName(w, r);
    int code = alertKeyCode(k);
    auto& alerts = w->d_->alerts;
    bool printable = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                     !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    for (const QString& where : {name, QString()}) {
        auto it = alerts.constFind(where);
        if (it == alerts.constEnd()) continue;
        if (it->contains(code)) {
            Window::Private::fromUser(w, Event{Event::AlertKey, name, code});
            return true;
        }
        if (printable && it->contains(Key::Printable)) {
            Window::Private::fromUser(w, Event{Event::AlertKey, name, Key::Printable, k->text()});
            return true;
        }
    }
    if (takeMnemonic(w, k, true)) return true;
    if (!w->d_->cancelButton.isEmpty() && formKey(w, r, k)) return true;
    if (w->d_->pageScroll.contains(name) && !name.isEmpty()) {
        bool ctrl = k->modifiers() & Qt::ControlModifier;
        Event::Kind kind = Event::None;
        switch (k->key()) {
            case Qt::Key_Up:
                kind = Event::ScrollUp;
                break;
            case Qt::Key_Down:
                kind = Event::ScrollDown;
                break;
            case Qt::Key_PageUp:
                kind = ctrl ? Event::ScrollTop : Event::PageUp;
                break;
            case Qt::Key_PageDown:
                kind = ctrl ? Event::ScrollBottom : Event::PageDown;
                break;
            case Qt::Key_Home:
                kind = Event::ScrollTop;
                break;
            case Qt::Key_End:
                kind = Event::ScrollBottom;
                break;
            default:
                break;
        }
        if (kind != Event::None) {
            Window::Private::fromUser(w, {kind, name});
            return true;
        }
    }
    return false;
}

bool InputFilter::formKey(Window* w, QWidget* r, QKeyEvent* k) {
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier || r->window()->windowType() == Qt::Popup) return false;
    if (k->key() == Qt::Key_Escape) {
        auto* cancel = w->control<QAbstractButton>(w->d_->cancelButton);
        if (!cancel || !cancel->isVisible() || !cancel->isEnabled()) return false;
        cancel->click();
        return true;
    }
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || !singleLine(r)) return false;
    // The field completes on Enter as it always does, then the focus moves on.
    QPointer<QWidget> field(r);
    passingKey_ = true;
    QCoreApplication::sendEvent(r, k);
    passingKey_ = false;
    if (field && field->hasFocus()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &tab);
    }
    return true;
}

// Status texts follow the focus: hovering over a control that takes the
// focus shows nothing of its own, and when the mouse or a menu leaves the
// status zone, the focused control's text comes back. Controls that never
// take the focus (the launcher's buttons) and menu items show theirs while
// the mouse is over them.
bool InputFilter::statusTip(QWidget* r, QStatusTipEvent* e) {
    if (sendingTip_) return false;
    if (!e->tip().isEmpty()) {
        // Only a control's own text, not one on its way up from a child.
        const Window* w = Window::owning(r);
        const bool menu = qobject_cast<QMenu*>(r) || qobject_cast<QMenuBar*>(r);
        return w && w->isOpen() && !menu && e->tip() == r->statusTip() &&
               r->focusPolicy() != Qt::NoFocus;
    }
    QWidget* focus = QApplication::focusWidget();
    Window* owner = focus ? Window::owning(focus) : nullptr;
    if (!owner || !owner->isOpen()) return false;
    showStatusText(focus, statusTextOf(owner, focus));
    return true;
}

void InputFilter::showStatusText(QWidget* control, const QString& text) {
    QStatusTipEvent tip(text);
    sendingTip_ = true;
    QCoreApplication::sendEvent(control, &tip);
    sendingTip_ = false;
}

bool InputFilter::mouse(Window* w, QWidget* r, QMouseEvent* m) {
    QString name = Window::Private::controlName(w, r);
    QEvent::Type t = m->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
        bool dbl = t == QEvent::MouseButtonDblClick;
        int code = 0;
        if (m->button() == Qt::LeftButton) code = dbl ? Key::MouseLeftDouble : Key::MouseLeft;
        if (m->button() == Qt::RightButton) code = dbl ? Key::MouseRightDouble : Key::MouseRight;
        for (const QString& where : {name, QString()}) {
            auto it = w->d_->alerts.constFind(where);
            if (code && it != w->d_->alerts.constEnd() && it->contains(code)) {
                Event e{Event::AlertKey, name, code};
                e.point = m->position().toPoint();
                Window::Private::fromUser(w, e);
                break;  // the control still reacts (a click selects the row)
            }
        }
        if (t == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            auto id = w->d_->dragIds.constFind(name);
            if (id != w->d_->dragIds.constEnd() && !id->isEmpty()) {
                dragWindow_ = w;
                dragControl_ = name;
                dragId_ = *id;
                dragStart_ = m->globalPosition().toPoint();
                dragging_ = false;
            }
        }
        return false;
    }
    if (dragWindow_ && !stillOpen(dragWindow_)) dragWindow_ = nullptr;
    if (t == QEvent::MouseMove && dragWindow_ && !dragging_ && (m->buttons() & Qt::LeftButton) &&
        (m->globalPosition().toPoint() - dragStart_).manhattanLength() >=
            QApplication::startDragDistance()) {
        dragging_ = true;
        QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
        return false;
    }
    if (t == QEvent::MouseButtonRelease && dragWindow_ && m->button() == Qt::LeftButton) {
        bool was = dragging_;
        QString id = dragId_, source = dragControl_;
        dragWindow_ = nullptr;
        dragging_ = false;
        if (!was) return false;
        QGuiApplication::restoreOverrideCursor();
        QPoint at = m->globalPosition().toPoint();
        QWidget* under = QApplication::widgetAt(at);
        Window* target = under ? Window::owning(under) : nullptr;
        if (!target || !target->takesInput()) return false;
        QString where = Window::Private::controlName(target, under);
        if (target->d_->dropIds.value(where) != id) return false;
        Event e{Event::Drop, where};
        e.text = id;
        e.source = source;
        QWidget* c = target->control(where);
        e.point = c ? c->mapFromGlobal(at) : at;
        Window::Private::fromUser(target, e);
        return false;
    }
    return false;
}

bool InputFilter::wheel(Window* w, QWidget* r, QWheelEvent* e) {
    QString name = Window::Private::controlName(w, r);
    if (name.isEmpty() || !w->d_->pageScroll.contains(name)) return false;
    int steps = e->angleDelta().y() / 120;
    if (steps == 0) steps = e->angleDelta().y() > 0 ? 1 : (e->angleDelta().y() < 0 ? -1 : 0);
    for (int i = 0; i < std::abs(steps); ++i)
        Window::Private::fromUser(w, {steps > 0 ? Event::ScrollUp : Event::ScrollDown, name});
    return true;
}

void closeThreadWindows(int thread);  // below
void installDialogHandlers();         // dialogs.cpp

namespace {
QPointer<InputFilter> theInputFilter;
}  // namespace

// An MDI area filters the whole application for Ctrl+Tab; the windows'
// own keys (the desk's Ctrl+Tab) come before it, so our filter is put in
// front again whenever a child window opens in an area.
void putInputFilterFirst() {
    if (theInputFilter) QCoreApplication::instance()->installEventFilter(theInputFilter);
}

void Window::Private::installOnce() {
    static bool done = false;
    if (done || !QCoreApplication::instance()) return;
    done = true;
    // Owned by the application, so it goes with it.
    theInputFilter = new InputFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(theInputFilter);
    // The program ends with its last thread, not with its last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setCloseDownHandler([](int thread) {
        for (Window* w : Window::openWindows(thread)) w->post(Event::CloseDown);
    });
    atThreadEnd(closeThreadWindows);
    installDialogHandlers();
}

// A thread that ended leaves no window behind.
void closeThreadWindows(int thread) {
    QList<Window*> left;
    for (Window* w : Window::Private::openList())
        if (w->thread() == thread) left.append(w);
    for (int i = left.size() - 1; i >= 0; --i) left[i]->close();
}

}  // namespace vesk
