/*
 * Puts a box on the screen while the data layer works. Each constructor builds its box from a
 * form, fills in the texts and shows it; each destructor takes it away, so the box stays up as
 * long as the C++ object lives. Every change ends in flushDisplay(), so it need not wait for the
 * caller to return to the event loop.
 */
#include "data/wait_windows.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QStyle>

#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "platform/ui/wait.h"
#include "platform/ui/window.h"
#include "platform/values/value.h"
#include "ui_RebuildKeys.h"
#include "ui_UpgradeProgress.h"

namespace vesk {

namespace {

// Above the frame when there is one, a separate small window otherwise.
QWidget* parentForBox() {
    return mdiArea() ? mdiArea()->window() : nullptr;
}

void showBox(QWidget* box) {
    box->adjustSize();
    box->show();
    box->raise();
    flushDisplay();
}

void dropBox(QWidget* box) {
    box->hide();
    // Deletion waits for the event loop. The form object goes first, but it only points to the
    // child widgets and frees none of them.
    box->deleteLater();
    flushDisplay();
}

}  // namespace

RebuildKeysWindow::RebuildKeysWindow(const QString& fileName)
    : box_(new QWidget(parentForBox(), Qt::Dialog)), ui_(std::make_unique<Ui::RebuildKeys>()) {
    ui_->setupUi(box_);
    const int iconSize = box_->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    ui_->icon->setPixmap(
        box_->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize));
    ui_->fileName->setText(fileName);
    showBox(box_);
}

RebuildKeysWindow::~RebuildKeysWindow() {
    dropBox(box_);
}

UpgradeProgressWindow::UpgradeProgressWindow(int fromVersion, int toVersion,
                                             const QString& fileName)
    : box_(new QFrame(parentForBox(), Qt::Dialog | Qt::FramelessWindowHint)),
      ui_(std::make_unique<Ui::UpgradeProgress>()) {
    // The constructor made box_ a QFrame, so this cast holds.
    ui_->setupUi(static_cast<QFrame*>(box_));
    ui_->fromVersion->setText(format(Value(qint64(fromVersion)), u"@N04"));
    ui_->toVersion->setText(format(Value(qint64(toVersion)), u"@N04"));
    ui_->fileName->setText(toLowerRu(fileName));
    showBox(box_);
}

UpgradeProgressWindow::~UpgradeProgressWindow() {
    dropBox(box_);
}

// QProgressBar ignores a value outside its range: the bar then stays as it was.
void UpgradeProgressWindow::setProgress(int percent) {
    ui_->progress->setValue(percent);
    flushDisplay();
}

}  // namespace vesk
