/*
 * Draws the template with its ruler and turns mouse input into events for the window that owns the
 * widget. Nothing here changes the template: presses, drags and releases are only posted through
 * send. Painting reads the formatter and the editor afresh each time, but the size is set only by
 * resizeToPaper, so a changed paper needs that call again. Without an editor the pointer is an
 * arrow and no markers are drawn.
 */
#include "designer/desk_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/window.h"
#include "reports/editing/desk_painter.h"
#include "reports/editing/frame_editing.h"
#include "reports/model/report_formatter.h"

namespace vesk {

DeskView::DeskView(ReportFormatter& formatter, QWidget* parent) : QWidget(parent), f_(formatter) {
    setObjectName(QStringLiteral("desk"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // The pointer changes over the handles without a button held.
    setMouseTracking(true);
    resizeToPaper();
}

void DeskView::pointAt(QPoint point) {
    const Qt::CursorShape shape = editor_ ? editor_->PointerAt(point) : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
}

void DeskView::updatePointer() {
    pointAt(mapFromGlobal(QCursor::pos()));
}

void DeskView::resizeToPaper() {
    // Adds the ruler's 10 units on either side: a paper 400 wide and 560 high gives 420 by 1148.
    // The floor of 100 keeps a visible surface when the paper size is zero.
    resize(std::max(100, f_.PAPERWIDTH + 20), std::max(100, 2 * f_.PAPERHEIGHT + 8 + 20));
}

void DeskView::paintRuler(QPainter& p) {
    const QColor grey(0xC0, 0xC0, 0xC0);
    const int height = 2 * f_.PAPERHEIGHT + 18;
    p.fillRect(QRect(0, 0, 10, height), grey);
    p.fillRect(QRect(f_.PAPERWIDTH + 10, 0, 11, height), grey);
    p.fillRect(QRect(10, 0, f_.PAPERWIDTH, 10), grey);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(10, 0, f_.PAPERWIDTH + 10, 0);
    QFont small = font();
    small.setPixelSize(7);
    p.setFont(small);
    // Metric units are half millimetres (a centimetre is 20), inches 48ths.
    const bool metric = f_.MetricUnits;
    const int step = metric ? 2 : 3;
    for (int x = 0; x <= f_.PAPERWIDTH; x += step) {
        int length = 2;
        QString label;
        // Marks are tested from coarse to fine, since a multiple of 20 is also one of 10: x = 40
        // gives length 8 and label 2, x = 30 length 4, x = 32 the default 2.
        if (metric) {
            if (x % 20 == 0)
                length = 8, label = QString::number(x / 20);
            else if (x % 10 == 0)
                length = 4;
        } else {
            if (x % 48 == 0)
                length = 9, label = QString::number(x / 48);
            else if (x % 24 == 0)
                length = 7;
            else if (x % 12 == 0)
                length = 5;
            else if (x % 6 == 0)
                length = 3;
        }
        p.drawLine(x + 10, 0, x + 10, length);
        if (!label.isEmpty() && x > 0) p.drawText(x + 12, 8, label);
    }
}

void DeskView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    paintRuler(p);
    PaintDesk(p, f_, event->rect());
    if (editor_) PaintMarkers(p, f_, editor_->marks());
}

void DeskView::send(const QString& control, int key, QPoint point) {
    Window* w = Window::owning(this);
    if (!w) return;
    // Key 0 makes an accepted event, any other key an alert key. Move and Release pass 0 and are
    // told apart by the control name.
    Event e(key ? Event::AlertKey : Event::Accepted, control, key);
    e.point = point;
    w->post(e);
}

void DeskView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() == Qt::LeftButton)
        send(objectName(), Key::MouseLeft, event->position().toPoint());
    if (event->button() == Qt::RightButton)
        send(objectName(), Key::MouseRight, event->position().toPoint());
}

// Qt sends an ordinary press first, so the window gets MouseLeft and then MouseLeftDouble.
void DeskView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send(objectName(), Key::MouseLeftDouble, event->position().toPoint());
}

void DeskView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    pointAt(point);
    // Qt reports no single button() for a move, so the held ones are tested.
    if (event->buttons() & Qt::LeftButton) send(DeskInput::Move, 0, point);
}

void DeskView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) send(DeskInput::Release, 0, event->position().toPoint());
}

}  // namespace vesk
