/*
 * Keeps the covered child windows of a frame out of reach while the desk is in use. OverlayGuard
 * swallows mouse and key events aimed at them and hands activation back to the last allowed
 * sub-window. DesignerOverlay lays a plain window over their area and runs its loop until it is
 * asked to close. The two meet in overlayWindow, which the guard raises when it restores the
 * stacking order.
 */
#include "designer/designer_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "designer/designer_frame.h"
#include "platform/ui/window.h"

namespace vesk {

namespace {

QPointer<QWidget> overlayWindow;

// Climbs from the widget itself through its parents, so a button deep inside a child window leads
// to that window. Null when the widget lies outside this area.
QMdiSubWindow* subWindowOf(const QWidget* w, const QMdiArea* area) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w))
            if (sub->mdiArea() == area) return const_cast<QMdiSubWindow*>(sub);
    return nullptr;
}

}  // namespace

OverlayGuard::OverlayGuard(QMdiArea* area, QList<QWidget*> covered) : area_(area) {
    for (QWidget* w : covered)
        if (w) covered_.append(w);
    // A filter on the application object sees events before their target widgets do, so the
    // covered windows need no filters of their own.
    qApp->installEventFilter(this);
    if (area_) {
        connect(area_, &QMdiArea::subWindowActivated, this, &OverlayGuard::activated);
        if (QMdiSubWindow* active = area_->activeSubWindow(); active && !this->covered(active))
            lastAllowed_ = active;
    }
}

OverlayGuard::~OverlayGuard() {
    qApp->removeEventFilter(this);
}

void OverlayGuard::allow(QWidget* window) {
    if (!window) return;
    allowed_ = window;
    if (QMdiSubWindow* sub = subWindowOf(window, area_)) lastAllowed_ = sub;
}

bool OverlayGuard::covered(const QWidget* widget) const {
    if (!area_) return false;
    QMdiSubWindow* sub = subWindowOf(widget, area_);
    if (!sub) return false;
    // An entry may be the sub-window or a widget inside it. Entries whose widget has been
    // destroyed read as null and are skipped.
    for (const auto& c : covered_)
        if (c && (c == sub || sub->isAncestorOf(c))) return true;
    return false;
}

// Ctrl+Tab and the frame's window list activate another sub-window: the
// allowed one takes the activation straight back.
void OverlayGuard::activated(QMdiSubWindow* window) {
    if (!window) return;
    if (!covered(window)) {
        lastAllowed_ = window;
        return;
    }
    if (allowed_)
        if (QMdiSubWindow* sub = subWindowOf(allowed_, area_)) lastAllowed_ = sub;
    if (lastAllowed_ && lastAllowed_->mdiArea() == area_ && lastAllowed_->isVisible()) {
        restack();
        // This signals activated() again, now for the allowed window, which returns early there as
        // long as that window is not covered.
        area_->setActiveSubWindow(lastAllowed_);
        // The area raises the window it activated after telling us: the
        // order is put right again once it is done.
        QMetaObject::invokeMethod(
            this, [this] { restack(); }, Qt::QueuedConnection);
    }
}

// The covered windows under the overlay, the allowed one over it.
void OverlayGuard::restack() {
    // The order counts: the window raised last ends on top, so the allowed one follows the
    // overlay.
    if (QWidget* o = overlayWindow) o->raise();
    if (lastAllowed_ && lastAllowed_->mdiArea() == area_) lastAllowed_->raise();
}

bool OverlayGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            if (watched->isWidgetType() && covered(static_cast<QWidget*>(watched))) return true;
            break;
        default:
            break;
    }
    return false;
}

void DesignerOverlay(QRect covered, int designerThread) {
    auto* root = new QWidget;
    root->setAutoFillBackground(true);
    Window w(root, QStringLiteral("DesignerOverlay"));
    w.open();
    if (QWidget* frame = w.frameWidget()) {
        frame->setWindowFlags(frame->windowFlags() | Qt::FramelessWindowHint);
        // setWindowFlags() hides a widget, so it has to be shown again.
        frame->show();
    }
    w.setGeometry(covered);
    // Set before the loop handles Opened: the designer asks for this window as soon as its wait
    // has ended.
    overlayWindow = w.frameWidget();
    for (;;) {
        const Event e = w.accept();
        if (e.is(Event::None) || e.is(Event::CloseRequest)) break;
        if (e.is(Event::Opened) || e.is(Event::CloseDown)) {
            // On Opened this ends the designer's wait window; once the desk is held, a close-down
            // reaches the desk instead.
            tellDesigner(Event::CloseRequest, designerThread);
            // The close-down is answered, not obeyed: the designer closes us.
            w.refuseClose();
        }
    }
    overlayWindow = nullptr;
    w.close();
}

QWidget* designerOverlayWindow() {
    return overlayWindow;
}

}  // namespace vesk
