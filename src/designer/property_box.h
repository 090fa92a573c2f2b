#pragma once
// The property box: a small floating window beside the designer in which the
// user edits the selected frame's contents and picture as he types. It runs
// on a thread of its own and talks to the designer by posted events.
// PropertyBoxRules holds the frame it was loaded with and the redraw pacing.

#include <QRect>
#include <QString>
#include <vector>

namespace vesk {

class ReportFormatter;
class ReportFrame;

// Events the box and the designer post each other (Event::Accepted with
// these control names).
namespace PropertyBoxEvent {
inline const QString Load = QStringLiteral("PropertyBox:Load");    // to the box
inline const QString Clear = QStringLiteral("PropertyBox:Clear");  // to the box
inline const QString FocusContents = QStringLiteral("PropertyBox:FocusContents");
inline const QString Close = QStringLiteral("PropertyBox:Close");      // to the box
inline const QString Refresh = QStringLiteral("PropertyBox:Refresh");  // to the designer
inline const QString DeskKey = QStringLiteral("PropertyBox:DeskKey");  // to the designer
}  // namespace PropertyBoxEvent

// Shared values: the formatter the designer edits (set by the designer) and
// the key the box hands on to the designer.
extern ReportFormatter* DesignedFormatter;
extern int ForwardedKey;
// The frames whose contents or picture the box changed since the designer
// last laid them out (the designer takes them on Refresh). A frame may have
// left the desk meanwhile: the designer looks each one up before using it.
extern std::vector<ReportFrame*> BoxChangedFrames;

class PropertyBoxRules {
public:
    static constexpr int Pause = 10;  // timer ticks between redraws

    explicit PropertyBoxRules(ReportFormatter* formatter) : formatter_(formatter) {}

    // The designer's one selected frame, or none (several or none selected).
    ReportFrame* load();
    void clear() { frame_ = nullptr; }
    ReportFrame* frame() const { return frame_; }

    // What the user typed goes into the frame the box was loaded with.
    void contentsTyped(const QString& contents);
    void pictureTyped(const QString& picture, bool markChanged = true);

    // One timer tick: true when the designer is to redraw the frame now (the
    // template is then marked modified).
    bool tick();

private:
    void changed();
    ReportFormatter* formatter_;
    ReportFrame* frame_ = nullptr;
    bool changed_ = false;
    int pause_ = 0;
};

// Pulls a box that lies beyond the screen's right or bottom edge back on it.
QRect keepOnScreen(QRect box, const QRect& screen);

// The box's thread procedure; `designerThread` gets its events. It opens in
// the frame's area, at the top right of `besideDesk` (the desk's paper port,
// in the area's coordinates) unless the user placed it elsewhere before.
void PropertyBox(int designerThread, const QRect& besideDesk = QRect());

}  // namespace vesk
