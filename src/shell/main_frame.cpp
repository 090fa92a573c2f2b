#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/window_position.h"
#include "designer/designer_frame.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "printing/shipped_templates.h"
#include "reports/preview/print_pages.h"
#include "shell/delete_all_documents.h"
#include "shell/frame_tables.h"
#include "shell/help_viewer.h"
#include "shell/setup_data.h"
#include "shell/splash.h"
#include "shell/svg_pixmap.h"
#include "ui_Main.h"

namespace vesk {
namespace {

constexpr int kStackSize = 25000;
constexpr int kClockMs = 1000;

const QString kStatusDate = QStringLiteral("statusDate");
const QString kStatusTime = QStringLiteral("statusTime");

void readPreviewSetting() {
    PreviewBeforePrint = quint8(getIni(u"Print", u"Preview", u"1", ProgramIniPath).toInt());
}

void togglePreview(Window& w) {
    PreviewBeforePrint = PreviewBeforePrint ? 0 : 1;
    w.action(QStringLiteral("actionPreview"))->setChecked(PreviewBeforePrint != 0);
    putIni(u"Print", u"Preview", QString::number(PreviewBeforePrint), ProgramIniPath);
}

void updateClock(Window& w) {
    w.setText(kStatusDate, statusDateText(todayDay()));
    w.setText(kStatusTime, statusTimeText(clockNow()));
}

// The status bar: the first zone shows the message of the item under the
// mouse; the date and the time stand in zones of their own at the right.
void buildStatusBar(QMainWindow* frame) {
    QStatusBar* bar = frame->statusBar();
    auto zone = [bar](const QString& name, int minimumWidth) {
        auto* label = new QLabel(bar);
        label->setObjectName(name);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(minimumWidth);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(6, 0, 6, 0);
        bar->addPermanentWidget(label);
    };
    const QFontMetrics metrics(bar->font());
    zone(kStatusDate,
         metrics.horizontalAdvance(QStringLiteral("Воскресенье, 30 сентября 2000 г.")) + 16);
    zone(kStatusTime, metrics.horizontalAdvance(QStringLiteral("00:00")) + 16);
}

void prepareFrame(Window& w) {
    auto* frame = static_cast<QMainWindow*>(w.widget());
    Ui::Main& ui = w.ui<Ui::Main>();
    // Menu titles carry their message in the .ui as the menu's status tip.
    for (QMenu* menu : frame->findChildren<QMenu*>())
        menu->menuAction()->setStatusTip(menu->statusTip());
    ui.mdiArea->setBackground(QBrush(svgPixmap(QStringLiteral(":/pictures/BkGnd6.svg"))));
    buildStatusBar(frame);
    ui.actionPreview->setChecked(PreviewBeforePrint != 0);
    // The frame's designed place: 5, 5 and 311 x 191 dialog units. The lists
    // and forms inside it are larger than that on today's screens, so a
    // first start takes most of the screen instead.
    const QFontMetrics metrics(frame->font());
    const int unitX = metrics.horizontalAdvance(
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      52;
    const int unitY = metrics.height();
    QRect place(5 * unitX / 4, 5 * unitY / 8, 311 * unitX / 4, 191 * unitY / 8);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        place.moveTopLeft(available.topLeft() + place.topLeft());
        place.setSize(place.size().expandedTo(available.size() * 0.85));
    }
    frame->setGeometry(place);
}

// Cut, copy and paste act on the control that holds the input focus.
void clipboardCommand(const char* slot) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    if (QMetaObject::invokeMethod(focus, slot)) return;
    // Spin boxes and editable drop lists edit through an inner entry.
    if (auto* entry = focus->findChild<QLineEdit*>()) QMetaObject::invokeMethod(entry, slot);
}

// Minimized windows are lined up along the bottom edge of the frame.
void arrangeIcons(QMdiArea* area) {
    int x = 0;
    int y = area->viewport()->height();
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area->viewport()->width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height());
        x += size.width();
    }
}

// The launcher panel's window inside the frame, when it is open.
QMdiSubWindow* launcherPanel() {
    for (Window* w : Window::allOpenWindows())
        if (w->name() == kToolbar) return qobject_cast<QMdiSubWindow*>(w->frameWidget());
    return nullptr;
}

// Tiling and cascading arrange the windows below the launcher panel while it
// stands at the top of the frame, and leave the panel where it is.
void arrangeBelowLauncher(QMdiArea* area, void (QMdiArea::*arrange)()) {
    QMdiSubWindow* panel = launcherPanel();
    const bool panelShown = panel && panel->isVisible();
    if (panelShown) panel->hide();
    (area->*arrange)();
    if (!panelShown) return;
    panel->show();
    panel->raise();
    const int strip =
        panel->geometry().top() < panel->height() ? panel->geometry().bottom() + 1 : 0;
    const int height = area->viewport()->height();
    if (strip <= 0 || strip >= height) return;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub == panel || sub->isMinimized() || sub->isMaximized() || !sub->isVisible()) continue;
        const QRect r = sub->geometry();
        const int top = strip + r.top() * (height - strip) / height;
        const int bottom = strip + (r.bottom() + 1) * (height - strip) / height;
        sub->setGeometry(r.left(), top, r.width(), bottom - top);
    }
}

// Lets the threads woken so far run until each waits again.
void letOtherThreadsRun() {
    const int self = currentThread();
    for (int round = 0; round < 1000 && anyThreadReady(); ++round) {
        QTimer::singleShot(0, [self] { wake(self); });
        suspendCurrent();
    }
}

void dispatch(Window& w, const QString& item) {
    const QString procedure = procedureOfMenuItem(item);
    if (!procedure.isEmpty()) {
        StartProcedureOrSay(procedure, kStackSize);
        return;
    }
    Ui::Main& ui = w.ui<Ui::Main>();
    if (item == u"actionPreview") {
        togglePreview(w);
    } else if (item == u"actionPrinter") {
        choosePrinter(reportPrinter(), QStringLiteral("Выбор принтера"));
    } else if (item == u"actionExit") {
        w.post(Event::CloseRequest);
    } else if (item == u"actionCut") {
        clipboardCommand("cut");
    } else if (item == u"actionCopy") {
        clipboardCommand("copy");
    } else if (item == u"actionPaste") {
        clipboardCommand("paste");
    } else if (item == u"actionTile") {
        arrangeBelowLauncher(ui.mdiArea, &QMdiArea::tileSubWindows);
    } else if (item == u"actionCascade") {
        arrangeBelowLauncher(ui.mdiArea, &QMdiArea::cascadeSubWindows);
    } else if (item == u"actionArrangeIcons") {
        arrangeIcons(ui.mdiArea);
    } else if (item == u"actionHelpContents") {
        showHelp(QStringLiteral("contents"));
    } else if (item == u"actionHelpSearch") {
        showHelp(QStringLiteral("search"));
    } else if (item == u"actionHelpOnHelp") {
        showHelp(QStringLiteral("help"));
    } else if (item == u"actionDeleteAll") {
        DeleteAllDocuments();
    }
}

bool startupCheck = false;

void closeOtherThreads() {
    for (int thread = MaxThreads; thread >= 2; --thread)
        if (threadAlive(thread)) post(Event::CloseDown, QString(), thread);
    letOtherThreadsRun();
}

}  // namespace

void setStartupCheck(bool on) {
    startupCheck = on;
}
bool startupCheckRequested() {
    return startupCheck;
}

void closeAllChildWindows() {
    for (int thread = 63; thread >= 2; --thread) post(Event::CloseRequest, QString(), thread);
    letOtherThreadsRun();
    if (QMdiArea* area = mdiArea()) area->window()->update();
}

bool refuseFrameClose(Window& frame) {
    if (DesignerThread == 0) return false;
    // The designer alone: a list on its thread stays until the designer is done.
    tellDesigner(Event::CloseDown, DesignerThread);
    frame.refuseClose();
    return true;
}

void Main() {
    readPreviewSetting();
    SetupData();
    // A new user prints at once: an empty template folder gets one template of each kind.
    WriteShippedTemplates(QStringLiteral(".\\Template"));
    useFrameTables();

    Window w(Ui::Main{}, QStringLiteral("Main"));
    w.setTopLevel(true);
    prepareFrame(w);
    setMdiArea(w.ui<Ui::Main>().mdiArea);
    w.open();
    RestoreWindowPosition(w, LayoutIniPath, QStringLiteral("Main"));
    updateClock(w);  // the date and time stand there while the splash shows

    startProcedure(kToolbar, kStackSize);
    Splash(w.widget());

    if (w.timer() < 10 || w.timer() > 1000) w.setTimer(kClockMs);
    updateClock(w);
    if (startupCheck) {
        std::fputs(qPrintable(w.caption() + u'\n'), stdout);
        std::fflush(stdout);
        w.post(Event::CloseRequest);
    }

    for (const Event& e : w.events()) {
        switch (e.kind) {
            case Event::Timer:
                updateClock(w);
                break;
            case Event::Accepted:
                dispatch(w, e.control);
                break;
            case Event::CloseRequest:
                refuseFrameClose(w);
                break;
            case Event::Rejected:
                beep();
                if (QWidget* control = w.control(e.control)) control->update();
                w.setFocusTo(e.control);
                break;
            default:
                break;
        }
    }

    releaseFrameTables();
    SaveWindowPosition(w, LayoutIniPath, QStringLiteral("Main"));
    // The other windows live inside the frame: they close before it does.
    closeOtherThreads();
    w.close();
    setMdiArea(nullptr);
    *ActionOutcome = Outcome::Cancelled;
}

}  // namespace vesk
