#pragma once
// While a template is designed, the program's other child windows are out
// of reach: the overlay window lies over them, and OverlayGuard keeps the
// keyboard (Ctrl+Tab, the frame's window list) and the mouse from reaching
// them around it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

namespace vesk {

class OverlayGuard : public QObject {
public:
    // The `covered` sub-windows of `area` (or the sub-windows holding those
    // widgets) are out of reach while the guard lives. Windows opened later
    // (the desk, the designer's dialogs) stay in reach.
    OverlayGuard(QMdiArea* area, QList<QWidget*> covered);
    ~OverlayGuard() override;

    // The window that takes the activation back from a covered one.
    void allow(QWidget* window);
    // Whether `widget` lies in a sub-window that is out of reach.
    bool covered(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QMdiSubWindow* window);
    void restack();
    QPointer<QMdiArea> area_;
    QList<QPointer<QWidget>> covered_;
    QPointer<QWidget> allowed_;
    QPointer<QMdiSubWindow> lastAllowed_;
};

// The overlay's thread procedure: a child window without caption over
// `covered` (in the frame area's coordinates). When it has opened, and on
// the close-down request, it asks the designer on `designerThread` to close
// (tellDesigner); a close request closes it; every other event is ignored.
void DesignerOverlay(QRect covered, int designerThread);

// The overlay window while it is open, else null.
QWidget* designerOverlayWindow();

}  // namespace vesk
