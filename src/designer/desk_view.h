#pragma once
// The desk's one painted surface: the ruler over the paper, then the bands
// and frames as PaintDesk draws them, 1:1 in template units, and the
// selection's markers on the rulers. Mouse input goes to the window's
// procedure as posted events on the control "desk"; the pointer's shape
// follows the editor as the mouse moves.
#include <QWidget>

namespace vesk {
class DeskEditor;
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
    // The editor whose selection marks the rulers and whose state picks the
    // mouse pointer.
    void setEditor(const DeskEditor* editor) { editor_ = editor; }
    // The pointer for where the mouse is now (after the editor's state changed).
    void updatePointer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void send(const QString& control, int key, QPoint point);
    void paintRuler(QPainter& p);
    void pointAt(QPoint point);
    ReportFormatter& f_;
    const DeskEditor* editor_ = nullptr;
};

}  // namespace vesk
