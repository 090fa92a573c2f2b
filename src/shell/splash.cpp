#include "shell/splash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "data/globals.h"
#include "platform/picture/picture.h"
#include "platform/ui/window.h"
#include "platform/values/value.h"
#include "shell/main_frame.h"
#include "shell/svg_pixmap.h"
#include "ui_Splash.h"

namespace vesk {
namespace {

constexpr int kBuildDay = 73103;  // the build date, 20 February 2001
constexpr int kShowMs = 10000;    // ten seconds

// The background picture stretched inside the splash's one-pixel border.
// Drawn here rather than by the style sheet, whose pictures go through the
// image plugins: loading those cost the start more than drawing.
class Background : public QObject {
public:
    explicit Background(QWidget* splash)
        : QObject(splash), picture_(svgPixmap(QStringLiteral(":/pictures/BkGnd2.svg"))) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* splash = static_cast<QWidget*>(watched);
            QPainter painter(splash);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(splash->rect().adjusted(1, 1, -1, -1), picture_);
        }
        return false;
    }

private:
    QPixmap picture_;
};

// Centres on the visible frame, else on the primary screen, else on a fixed area. In the 800 by
// 600 fallback a splash of 200 by 100 lands at (300, 250).
void placeOver(QWidget* splash, QWidget* frame) {
    const QRect area = frame && frame->isVisible() ? frame->frameGeometry()
                       : QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 800, 600);
    QRect r(QPoint(), splash->size());
    r.moveCenter(area.center());
    splash->move(r.topLeft());
}

}  // namespace

void Splash(QWidget* frame) {
    Window w(Ui::Splash{});
    w.setTopLevel(true);
    QWidget* splash = w.widget();
    // A window of its own without caption, kept above the frame it belongs to.
    splash->setParent(frame, Qt::Dialog | Qt::FramelessWindowHint);
    splash->installEventFilter(new Background(splash));
    w.ui<Ui::Splash>().picture->setPixmap(svgPixmap(QStringLiteral(":/pictures/splash.svg")));
    w.setText(QStringLiteral("buildWord"), BuildWord);
    w.setText(QStringLiteral("buildDate"), format(Value(kBuildDay), u"d6"));
    // 226 x 108 dialog units.
    const QFontMetrics metrics(splash->font());
    const int unitX = metrics.horizontalAdvance(
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      52;
    splash->resize(
        QSize(226 * unitX / 4, 108 * metrics.height() / 8).expandedTo(splash->sizeHint()));
    placeOver(splash, frame);

    w.open();
    w.setTimer(kShowMs);
    w.alert(Key::MouseLeft);
    w.alert(Key::MouseRight);
    w.alert(Key::MouseLeftDouble);
    if (startupCheckRequested()) w.post(Event::CloseRequest);
    for (const Event& e : w.events()) {
        if (e.is(Event::Timer) || e.is(Event::AlertKey)) w.post(Event::CloseRequest);
    }
    w.close();
}

}  // namespace vesk
