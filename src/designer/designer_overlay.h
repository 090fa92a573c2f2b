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
    // Every sub-window of `area` but the allowed ones is out of reach while
    // the guard lives.
    OverlayGuard(QMdiArea* area, QList<QWidget*> allowed);
    ~OverlayGuard() override;

    void allow(QWidget* window);
    // Whether `widget` lies in a sub-window that is out of reach.
    bool covered(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QMdiSubWindow* window);
    QPointer<QMdiArea> area_;
    QList<QPointer<QWidget>> allowed_;
    QPointer<QMdiSubWindow> lastAllowed_;
};

// The overlay's thread procedure: a child window without caption over
// `covered` (in the frame area's coordinates). When it has opened, and on
// the close-down request, it posts the close request to `designerThread`;
// a close request closes it; every other event is ignored.
void DesignerOverlay(QRect covered, int designerThread);

// The overlay window while it is open, else null.
QWidget* designerOverlayWindow();

}  // namespace vesk
