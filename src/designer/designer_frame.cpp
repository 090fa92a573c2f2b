#include "designer/designer_frame.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "designer/designer_overlay.h"
#include "platform/fiber/scheduler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace vesk {

namespace {

int frameThread = 0;
int ownFrameThread = 0;
int overlayThread = 0;
int coveredLeft = 0, coveredTop = 0, coveredRight = 0, coveredBottom = 0;
QPointer<QWidget> heldDesk;  // the desk's window while the surroundings hold it
bool deskHeld = false;
QPointer<QWidget> ownFrameWindow;

// Calls `changed` whenever the caption of one of the watched widgets changes.
class CaptionWatch : public QObject {
public:
    explicit CaptionWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
    void watch(QWidget* w) {
        if (w) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange && !busy_) {
            busy_ = true;
            changed_();
            busy_ = false;
        }
        return false;
    }

private:
    std::function<void()> changed_;
    bool busy_ = false;
};

// The frame's caption without what a maximized child adds (" - [child]").
QString ownCaption(const QString& caption) {
    if (!caption.endsWith(u']')) return caption;
    const qsizetype at = caption.indexOf(QStringLiteral(" - ["));
    return at < 0 ? caption : caption.left(at);
}

// Shows "Wait..." on this thread, starts `procedure` on a new thread and
// waits until that thread's window has opened (it closes this one). Returns
// the new thread, 0 when none could be started.
int startBehindWaitWindow(std::function<void()> procedure, int stackSize) {
    Window wait(
        [](QWidget* root) {
            root->setObjectName(QStringLiteral("DesignerWait"));
            root->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
            auto* label = new QLabel(QStringLiteral("Wait..."), root);
            label->setObjectName(QStringLiteral("text"));
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(160);
            label->setFrameStyle(QFrame::Panel | QFrame::Raised);
            auto* layout = new QVBoxLayout(root);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(label);
        },
        QStringLiteral("Wait..."));
    wait.setTopLevel(true);
    wait.open();
    const int thread = start(std::move(procedure), stackSize);
    if (thread != 0)
        for (const Event& e : wait.events()) (void)e;  // the new window's close request ends it
    wait.close();
    return thread;
}

}  // namespace

int FrameThread() {
    return frameThread;
}
int OwnFrameThread() {
    return ownFrameThread;
}
int OverlayThread() {
    return overlayThread;
}
QRect CoveredArea() {
    return QRect(QPoint(coveredLeft, coveredTop),
                 QSize(coveredRight - coveredLeft, coveredBottom - coveredTop));
}

void tellDesigner(Event::Kind kind, int designerThread) {
    if (deskHeld) {
        Window* desk = heldDesk ? Window::owning(heldDesk) : nullptr;
        if (desk && desk->isOpen() && desk->thread() == designerThread) desk->post(kind);
        return;
    }
    const QList<Window*> windows = Window::openWindows(designerThread);
    if (!windows.isEmpty()) windows.last()->post(kind);
}

// --- The surroundings ---------------------------------------------------------

DeskSurroundings::DeskSurroundings() = default;

DeskSurroundings::~DeskSurroundings() {
    finish();
}

void DeskSurroundings::recordOtherWindows(QMdiArea* area) {
    coveredLeft = coveredTop = coveredRight = coveredBottom = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isVisible()) continue;
        RecordedWindow r;
        r.window = sub;
        if (Window* owner = Window::owning(sub)) r.thread = owner->thread();
        if (sub->isMaximized()) {
            r.maximized = true;
            sub->showNormal();
        }
        r.position = sub->pos();
        const QPoint at(std::max(0, r.position.x()), std::max(0, r.position.y()));
        if (at != r.position) {
            sub->move(at);
            r.moved = true;
        }
        coveredRight = std::max(coveredRight, at.x() + sub->width());
        coveredBottom = std::max(coveredBottom, at.y() + sub->height());
        recorded_.append(r);
    }
}

void DeskSurroundings::start() {
    if (started_) return;
    started_ = true;
    const int designer = currentThread();
    if (QMdiArea* area = mdiArea()) {
        // Windows moved out of view while the desk covers them must stay
        // reachable afterwards: the frame has to scroll.
        if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
            area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            stopBox(QStringLiteral("Application Frame window must have HVSCROLL attribute."));
        inProgramFrame_ = true;
        frame_ = area->window();
        if (Window* owner = Window::owning(frame_)) frameThread = owner->thread();
        recordOtherWindows(area);
        // Read after the maximized windows were restored: Qt took their part
        // out of the caption then.
        frameCaption_ = ownCaption(frame_->windowTitle());
        if (recorded_.isEmpty()) return;
        const QRect covered = CoveredArea();
        overlayThread = startBehindWaitWindow(
            [covered, designer] { DesignerOverlay(covered, designer); }, 25000);
        QList<QWidget*> out;
        for (const RecordedWindow& r : recorded_) out.append(r.window);
        if (QWidget* overlay = designerOverlayWindow()) out.append(overlay);
        guard_ = std::make_unique<OverlayGuard>(area, out);
        return;
    }
    ownFrameThread = startBehindWaitWindow([designer] { DesignerFrame(designer); }, 2500);
    frame_ = ownFrameWindow;
    if (frame_) {
        frameCaption_ = frame_->windowTitle();
        frame_->activateWindow();
    }
}

void DeskSurroundings::hold(Window& desk) {
    desk_ = desk.widget();
    heldDesk = desk_;
    deskHeld = true;
    if (guard_) guard_->allow(desk_);
    if (!frame_) return;
    captionWatch_ = std::make_unique<CaptionWatch>([this] { showCaption(); });
    auto* watch = static_cast<CaptionWatch*>(captionWatch_.get());
    watch->watch(desk_);
    // Qt writes a maximized child's caption into the frame's: ours stays.
    watch->watch(frame_);
}

// The frame's caption is the designer's while the desk is open.
void DeskSurroundings::showCaption() {
    if (!frame_ || !desk_) return;
    const QString caption = desk_->windowTitle();
    if (!caption.isEmpty() && frame_->windowTitle() != caption) frame_->setWindowTitle(caption);
}

void DeskSurroundings::finish() {
    if (!started_ || finished_) return;
    finished_ = true;
    captionWatch_.reset();
    guard_.reset();
    deskHeld = false;
    heldDesk = nullptr;
    if (inProgramFrame_) {
        if (const int overlay = std::exchange(overlayThread, 0); overlay != 0)
            post(Event::CloseRequest, QString(), overlay);
        for (const RecordedWindow& r : recorded_)
            if (r.window && r.moved) r.window->move(r.position);
        for (const RecordedWindow& r : recorded_)
            if (r.window && r.maximized) r.window->showMaximized();
        if (frame_) frame_->setWindowTitle(frameCaption_);
    } else if (const int own = std::exchange(ownFrameThread, 0); own != 0) {
        // Windows opened from here on are no longer the own frame's children.
        if (ownFrameWindow && mdiArea() && mdiArea()->window() == ownFrameWindow)
            setMdiArea(nullptr);
        post(Event::CloseRequest, QString(), own);
    }
    frameThread = ownFrameThread = overlayThread = 0;
    coveredLeft = coveredTop = coveredRight = coveredBottom = 0;
}

// --- The own frame ------------------------------------------------------------

void DesignerFrame(int designerThread) {
    auto* root = new QMainWindow;
    root->setObjectName(QStringLiteral("DesignerFrame"));
    auto* area = new QMdiArea(root);
    area->setObjectName(QStringLiteral("mdiArea"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    root->setCentralWidget(area);
    root->resize(1000, 700);
    if (QMdiArea* program = mdiArea()) root->setWindowIcon(program->window()->windowIcon());

    Window w(root, QStringLiteral("DesignerFrame"));
    w.setTopLevel(true);
    w.setCaption(QStringLiteral("Caption"));
    QMdiArea* previous = mdiArea();
    w.open();
    setMdiArea(area);
    ownFrameWindow = root;
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            tellDesigner(Event::CloseRequest, designerThread);  // the wait window
        } else if (e.is(Event::CloseRequest) || e.is(Event::CloseDown)) {
            // While the designer is open, closing the frame closes the designer
            // (its save question first); the designer then closes the frame.
            if (ownFrameThread == w.thread()) {
                tellDesigner(Event::CloseRequest, designerThread);
                w.refuseClose();
            }
        }
    }
    ownFrameWindow = nullptr;
    if (mdiArea() == area) setMdiArea(previous);
    w.close();
}

QWidget* designerFrameWindow() {
    return ownFrameWindow;
}

}  // namespace vesk
