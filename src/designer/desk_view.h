#pragma once
// The desk's one painted surface: the ruler over the paper, then the bands
// and frames as PaintDesk draws them, 1:1 in template units. Mouse input
// goes to the window's procedure as posted events on the control "desk".
#include <QWidget>

namespace vesk {
class ReportFormatter;

namespace DeskInput {
// Accepted events of the control "desk" with Event::point set.
inline const QString Move = QStringLiteral("desk:move");        // the left button held
inline const QString Release = QStringLiteral("desk:release");  // the left button let go
}  // namespace DeskInput

class DeskView : public QWidget {
public:
    explicit DeskView(ReportFormatter& formatter, QWidget* parent = nullptr);
    // Sizes the surface to the paper: PAPERWIDTH + 20 across, 2 x PAPERHEIGHT + 8 down.
    void resizeToPaper();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void send(const QString& control, int key, QPoint point);
    void paintRuler(QPainter& p);
    ReportFormatter& f_;
};

}  // namespace vesk
