/*
 * Shows that the program is busy while the thread keeps working and does not return to the event
 * loop. The wait window is a plain frame rather than a Window, so it has no event queue; each
 * change of its text is followed by flushDisplay(), which paints it at once.
 */
#include "platform/ui/wait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QVBoxLayout>

#include "platform/fiber/scheduler.h"
#include "platform/ui/window.h"

namespace vesk {

WaitWindow::WaitWindow(const QString& text, const QString& caption) {
    QWidget* parent = mdiArea() ? mdiArea()->window() : nullptr;
    Qt::WindowFlags flags = Qt::Dialog;
    if (caption.isEmpty()) flags |= Qt::FramelessWindowHint;
    box_ = new QFrame(parent, flags);
    box_->setObjectName(QStringLiteral("WaitWindow"));
    static_cast<QFrame*>(box_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box_->setWindowTitle(caption);
    auto* label = new QLabel(text, box_);
    label->setObjectName(QStringLiteral("text"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(260);
    auto* layout = new QVBoxLayout(box_);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(label);
    box_->show();
    box_->raise();
    flushDisplay();
}

WaitWindow::~WaitWindow() {
    box_->hide();
    // The frame vanishes at once; its deletion waits for the event loop.
    box_->deleteLater();
}

void WaitWindow::setText(const QString& text) {
    box_->findChild<QLabel*>(QStringLiteral("text"))->setText(text);
    flushDisplay();
}

QString WaitWindow::text() const {
    return box_->findChild<QLabel*>(QStringLiteral("text"))->text();
}

QWidget* WaitWindow::widget() const {
    return box_;
}

// Override cursors form a stack, so the destructor must pop only what this object pushed; shown_
// records that.
WaitCursor::WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
}

void flushDisplay() {
    // Paint and layout only: no input is taken and no other thread resumed
    // (the scheduler keeps woken threads for later while one runs).
    HoldThreads hold;
    // Layout goes first, so a longer text is painted at its new size. Excluded user input stays
    // queued and is handled later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

}  // namespace vesk
