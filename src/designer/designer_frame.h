#pragma once
// What surrounds the desk top while a template is designed. In the
// program's frame the other child windows are moved into view, covered by
// the overlay and kept out of reach, and the frame's caption shows the
// designer's; at the end everything goes back where it was. Without a
// frame the designer opens one of its own and the desk lives inside it.

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/ui/event.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace vesk {

class OverlayGuard;
class Window;

// A child window of the frame as it was when the designer started.
struct RecordedWindow {
    int thread = 0;  // 0 for a window that is not the program's
    QPointer<QMdiSubWindow> window;
    QPoint position;  // its normal position before anything moved it
    bool maximized = false;
    bool moved = false;
};

class DeskSurroundings {
public:
    DeskSurroundings();
    ~DeskSurroundings();  // finishes when finish() was not called
    DeskSurroundings(const DeskSurroundings&) = delete;
    DeskSurroundings& operator=(const DeskSurroundings&) = delete;

    // Before the desk's window is built, on the designer's thread.
    void start();
    // The desk's window: it stays in reach and its caption is the frame's.
    void hold(Window& desk);
    // When the desk's loop has ended: everything back as it was.
    void finish();

    const QList<RecordedWindow>& recorded() const { return recorded_; }

private:
    void recordOtherWindows(QMdiArea* area);
    void showCaption();
    void waitForTheWindow(int thread);

    bool started_ = false;
    bool finished_ = false;
    bool inProgramFrame_ = false;  // else in the designer's own frame
    QPointer<QWidget> frame_;
    QString frameCaption_;
    QList<RecordedWindow> recorded_;
    QPointer<QWidget> desk_;
    std::unique_ptr<OverlayGuard> guard_;
    std::unique_ptr<QObject> captionWatch_;
};

// The shared values of the designer's surroundings, 0 when none.
int FrameThread();
int OwnFrameThread();
int OverlayThread();
// Left, top, right and bottom of the area the recorded windows occupy.
QRect CoveredArea();

// Posts `kind` to the designer on `designerThread`: to its desk once the
// desk is open, else to the thread's last window (the wait window while
// the surroundings start). The thread's other windows (a list the print
// run was called from) never see it.
void tellDesigner(Event::Kind kind, int designerThread);

// The designer's own application frame, on a thread of its own. When it
// has opened, and when the user or the program closes it, it asks the
// designer to close; it closes when the designer has ended.
void DesignerFrame(int designerThread);

// The own frame's window while it is open, else null.
QWidget* designerFrameWindow();

}  // namespace vesk
