#include "data/window_position.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <optional>

#include "platform/fiber/thread_local.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"

namespace vesk {

namespace {

Window* currentWindow() {
    const QList<Window*> windows = Window::openWindows(currentThread());
    return windows.isEmpty() ? nullptr : windows.last();
}

// A stored number; nullopt when the key is missing or holds no number.
// `zeroIsAbsent`: a width or height of 0 means nothing was stored.
std::optional<int> readNumber(const QString& ini, const QString& section, const QString& key,
                              bool zeroIsAbsent) {
    const QString text = getIni(section, key, QString(), ini).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || (zeroIsAbsent && value == 0)) return std::nullopt;
    return value;
}

// The frame's client area a child window lives in; invalid for a window
// of its own.
QSize clientArea(const Window& window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window.frameWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    return area ? area->viewport()->size() : QSize();
}

// A window inside the frame is never larger than the frame's client area:
// its buttons stay in reach.
void fitIntoFrame(Window& window) {
    const QSize area = clientArea(window);
    QWidget* outer = window.frameWidget();
    if (!area.isValid() || !outer) return;
    if (outer->minimumWidth() > area.width() || outer->minimumHeight() > area.height())
        outer->setMinimumSize(outer->minimumSize().boundedTo(area));
    if (outer->width() > area.width() || outer->height() > area.height())
        outer->resize(outer->size().boundedTo(area));
}

}  // namespace

void KeepOpenedSizeAsMinimum(Window& window) {
    QWidget* outer = window.frameWidget();
    if (!outer) return;
    // The frame's area maximizes a window opened over a maximized one; its
    // own size is the one it has as a normal window.
    const bool maximized = window.isMaximized();
    if (maximized) window.showNormal();
    QSize size = outer->size();
    if (const QSize area = clientArea(window); area.isValid()) size = size.boundedTo(area);
    outer->setMinimumSize(size);
    outer->resize(size);
    if (maximized) window.setMaximized(true);
}

void SaveWindowPosition(Window& window, const QString& iniFile, const QString& section) {
    const bool maximized = window.isMaximized();
    if (maximized) window.showNormal();
    if (window.isMinimized()) return;  // the values of the last normal close stay
    const QRect r = window.geometry();
    // Only what changed is written: each write takes the file's lock.
    const auto put = [&](const QString& key, const QString& value) {
        if (getIni(section, key, QString(), iniFile) != value) putIni(section, key, value, iniFile);
    };
    put(QStringLiteral("Maximize"), maximized ? QStringLiteral("Yes") : QStringLiteral("No"));
    put(QStringLiteral("XPosit"), QString::number(r.x()));
    put(QStringLiteral("YPosit"), QString::number(r.y()));
    put(QStringLiteral("Width"), QString::number(r.width()));
    put(QStringLiteral("Height"), QString::number(r.height()));
}

void RestoreWindowPosition(Window& window, const QString& iniFile, const QString& section) {
    // A window at the very left or top edge is at 0: that is a position too.
    const std::optional<int> x = readNumber(iniFile, section, QStringLiteral("XPosit"), false);
    if (!x) {
        fitIntoFrame(window);
        return;
    }
    if (!window.isMaximized()) {
        const std::optional<int> y = readNumber(iniFile, section, QStringLiteral("YPosit"), false);
        if (y) {
            if (window.resizable()) {
                const std::optional<int> w =
                    readNumber(iniFile, section, QStringLiteral("Width"), true);
                const std::optional<int> h =
                    readNumber(iniFile, section, QStringLiteral("Height"), true);
                if (w && h) window.setGeometry(QRect(*x, *y, *w, *h));
            } else {
                window.move(QPoint(*x, *y));
            }
        }
    }
    // Also the normal size under a maximized window: it shows when the
    // user restores it.
    fitIntoFrame(window);
    window.setMaximized(getIni(section, u"Maximize", QString(), iniFile)
                            .trimmed()
                            .compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0);
}

void SaveWindowPosition(const QString& iniFile, const QString& section) {
    if (Window* w = currentWindow()) SaveWindowPosition(*w, iniFile, section);
}

void RestoreWindowPosition(const QString& iniFile, const QString& section) {
    if (Window* w = currentWindow()) RestoreWindowPosition(*w, iniFile, section);
}

}  // namespace vesk
