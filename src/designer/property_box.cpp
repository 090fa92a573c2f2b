/*
 * Runs a small editing window on the caller's thread and keeps it and the designer in step by
 * posted events. Opened posts Load or Clear; Load fetches the selected frame into the rules, and
 * show() copies its text into the controls. Typing goes the other way: the edit signals write into
 * the frame at once and mark a change, and the timer turns marked changes into paced Refresh
 * events. Changed frames and the forwarded key pass to the designer through the shared variables
 * below, so they are stored before the event that announces them is posted.
 */
#include "designer/property_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "designer/designer_frame.h"
#include "designer/name_search.h"
#include "designer/picture_wizard.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "reports/model/report_frame.h"
#include "ui_PropertyBox.h"

namespace vesk {

ReportFormatter* DesignedFormatter = nullptr;
int ForwardedKey = 0;
std::vector<ReportFrame*> BoxChangedFrames;

ReportFrame* PropertyBoxRules::load() {
    // With several frames selected, or none, this gives null, and from then on contentsTyped() and
    // pictureTyped() drop what is typed.
    frame_ =
        formatter_ && formatter_->SELOBJECTS.size() == 1 ? formatter_->SELOBJECTS.front() : nullptr;
    // A change not yet redrawn is still redrawn and still marks the template.
    return frame_;
}

// Both callers have checked frame_ before, so no null pointer enters the list. The flag serves the
// pacing in tick(); the list tells which frames to lay out again.
void PropertyBoxRules::changed() {
    changed_ = true;
    // Remembered by frame: one selected meanwhile does not take its place.
    if (std::find(BoxChangedFrames.begin(), BoxChangedFrames.end(), frame_) ==
        BoxChangedFrames.end())
        BoxChangedFrames.push_back(frame_);
}

void PropertyBoxRules::contentsTyped(const QString& contents) {
    if (!frame_) return;
    frame_->CONTENTS = contents.left(255);
    changed();
}

void PropertyBoxRules::pictureTyped(const QString& picture, bool mark) {
    if (!frame_) return;
    frame_->PICTURE = picture.left(20);
    if (mark) changed();
}

// The pause is counted down before it is tested: after a redraw at tick 0 a waiting change goes
// out at tick 10, and a change after a longer quiet time goes out at the next tick. Changes made
// in between are gathered into one redraw.
bool PropertyBoxRules::tick() {
    if (pause_ > 0) --pause_;
    if (!changed_ || pause_ > 0) return false;
    if (formatter_) formatter_->MODIFIEDFLAG = 1;
    changed_ = false;
    pause_ = Pause;
    return true;
}

// Edges are x + width, since QRect::right() would be one less. A box at x 1900, 200 wide, ends at
// 2100; on a screen reaching from 0 to 1920 it moves to 1920 - 200 = 1720. The tests for > 0 also
// keep the divisor from being zero.
QRect keepOnScreen(QRect box, const QRect& screen) {
    const int right = box.x() + box.width(), bottom = box.y() + box.height();
    const int screenRight = screen.x() + screen.width(),
              screenBottom = screen.y() + screen.height();
    if (screenRight < right && right > 0) box.moveLeft(right * screenRight / right - box.width());
    if (screenBottom < bottom && bottom > 0)
        box.moveTop(bottom * screenBottom / bottom - box.height());
    return box;
}

namespace {

const QString kSection = QStringLiteral("PropertyBoxWindow");
const QString kBuilder = QStringLiteral("KeladReportBuilder");

// Moving the mouse with the button held on the title moves the box.
class TitleDrag : public QObject {
public:
    explicit TitleDrag(QWidget* box) : box_(box) {}

protected:
    // The box moves by the difference of two global mouse positions, so it does not matter that
    // pos() of a child window counts from its parent. Returning false lets the title handle the
    // event as well.
    bool eventFilter(QObject*, QEvent* e) override {
        if (!box_) return false;
        if (e->type() == QEvent::MouseButtonPress) {
            start_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            origin_ = box_->pos();
            dragging_ = true;
        } else if (e->type() == QEvent::MouseMove && dragging_) {
            box_->move(origin_ + static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - start_);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            dragging_ = false;
        }
        return false;
    }

private:
    QPointer<QWidget> box_;
    QPoint start_, origin_;
    bool dragging_ = false;
};

// The area raises the desk when the user goes to it: the box goes over it
// again at once, so it never hides behind the desk it belongs to. Windows
// opened later stay over the box.
class FollowDesk : public QObject {
public:
    explicit FollowDesk(QWidget* box) : QObject(box), box_(box) {}

protected:
    // raise() sends its own z-order event to the box, not to the desk this filter is installed on,
    // so the two do not set each other off.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange && box_) box_->raise();
        return false;
    }

private:
    QPointer<QWidget> box_;
};

// Keys the designer takes from the box: everything but the editing keys.
constexpr int kForwarded[] = {
    Key::code(Qt::Key_F1),
    Key::code(Qt::Key_F3),
    Key::code(Qt::Key_F5),
    Key::code(Qt::Key_F6),
    Key::code(Qt::Key_F7),
    Key::code(Qt::Key_F8),
    Key::code(Qt::Key_F9),
    Key::code(Qt::Key_F10),
    Key::code(Qt::Key_F11),
    Key::code(Qt::Key_F12),
    Key::code(Qt::Key_S, Qt::ControlModifier),
    Key::code(Qt::Key_O, Qt::ControlModifier),
    Key::code(Qt::Key_N, Qt::ControlModifier),
    Key::code(Qt::Key_P, Qt::ControlModifier),
    Key::code(Qt::Key_Delete, Qt::ControlModifier),
};

}  // namespace

void PropertyBox(int designerThread, const QRect& besideDesk) {
    // Declared before the window and so destroyed after it: the signal handlers below hold the
    // rules by reference.
    PropertyBoxRules rules(DesignedFormatter);
    // A child window of the frame's area like the desk, so that what the
    // designer opens later (the test print's preview) lies over it.
    Window w(Ui::PropertyBox{}, QStringLiteral("PropertyBox"));
    QWidget* root = w.widget();
    auto* title = w.control<QLabel>(QStringLiteral("title"));
    title->setText(LocalText(QStringLiteral("Properties"), title->text(),
                             QStringLiteral("CaptionText"), kSection));
    QPalette pal = title->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    title->setPalette(pal);
    auto* sheet = w.control<QTabWidget>(QStringLiteral("sheet"));
    sheet->setTabText(0, LocalText(QStringLiteral("&Contents"), sheet->tabText(0),
                                   QStringLiteral("PBoxTab1"), kSection));
    sheet->setTabText(1, LocalText(QStringLiteral("&Picture"), sheet->tabText(1),
                                   QStringLiteral("PBoxTab2"), kSection));
    QWidget* search = w.control(QStringLiteral("search"));
    search->setToolTip(LocalText(QStringLiteral("Name search - F2"), search->toolTip(),
                                 QStringLiteral("PBoxNameSearch"), kSection));
    QWidget* wizard = w.control(QStringLiteral("wizard"));
    wizard->setToolTip(LocalText(QStringLiteral("Picture wizard"), wizard->toolTip(),
                                 QStringLiteral("PBoxPictureButton"), kSection));
    auto* contents = w.control<QPlainTextEdit>(QStringLiteral("contents"));
    auto* picture = w.control<QLineEdit>(QStringLiteral("picture"));
    // Typing goes straight into the frame the box holds now: an event that
    // arrives after another frame was selected cannot reach the wrong one.
    QObject::connect(contents, &QPlainTextEdit::textChanged, contents,
                     [&] { rules.contentsTyped(contents->toPlainText()); });
    // textEdited is sent for the user's typing but not for setText(); textChanged above is sent
    // for both, which is why show() blocks signals.
    QObject::connect(picture, &QLineEdit::textEdited, picture,
                     [&](const QString& t) { rules.pictureTyped(t); });

    const QString profile = userProfileFile();
    const int readX = getIni(kBuilder, u"PropertyBoxXpos", u"0", profile).toInt();
    const int readY = getIni(kBuilder, u"PropertyBoxYpos", u"0", profile).toInt();
    // Writes a coordinate only where it differs from the one read at opening.
    const auto savePosition = [&] {
        const QRect r = w.geometry();
        if (r.x() != readX) putIni(kBuilder, u"PropertyBoxXpos", QString::number(r.x()), profile);
        if (r.y() != readY) putIni(kBuilder, u"PropertyBoxYpos", QString::number(r.y()), profile);
    };
    const auto show = [&](bool on) {
        // Without the blockers, filling the contents would count as typing: the frame just loaded
        // would be marked changed and its template modified.
        QSignalBlocker a(contents), b(picture);
        ReportFrame* f = rules.frame();
        // What the box shows already stays as it is, with the user's cursor in it.
        for (const auto& [control, value] :
             {std::pair{QStringLiteral("contents"), on && f ? f->CONTENTS : QString()},
              std::pair{QStringLiteral("picture"), on && f ? f->PICTURE : QString()}})
            if (w.text(control) != value) w.setText(control, value);
        for (const char* c : {"contents", "search", "picture", "wizard"})
            w.setEnabled(QString::fromLatin1(c), on && f);
    };
    // F2 is kept out of kForwarded because the box handles it itself, as the name search.
    w.alert(Key::code(Qt::Key_F2));
    for (int key : kForwarded) w.alert(key);
    // Drives rules.tick(); without it typed text would reach the frame, but the designer would not
    // be asked to redraw.
    w.setTimer(50);
    // The frame's area maximizes whatever is activated after a maximized
    // window: going into the box would unmaximize the desk and fill the area
    // with the box.
    const QPointer<QMdiArea> area = mdiArea();
    const bool areaMaximizes =
        area && !area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Set before open(), which may already activate the box, and put back after the event loop if
    // it was changed here.
    if (areaMaximizes) area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    w.open();
    QWidget* outer = w.frameWidget();
    if (outer != root) {
        // Changing the window flags hides a widget, so it has to be shown again.
        outer->setWindowFlags(outer->windowFlags() | Qt::FramelessWindowHint);
        outer->show();
    }
    if (outer != root)
        for (Window* d : Window::openWindows(designerThread))
            if (d->name() == u"DeskTop")
                d->frameWidget()->installEventFilter(new FollowDesk(outer));
    // The constructor sets no parent, so ownership is given to root here; the filter then lives as
    // long as the title's window.
    auto* drag = new TitleDrag(outer);
    drag->setParent(root);
    title->installEventFilter(drag);
    {
        // At the desk's top right at first; where the user left it afterwards.
        QRect r = w.geometry();
        // With a port from 10 to 609 a box 250 wide starts at 609 - 250 - 8 = 351. One 700 wide
        // would start at -99, so the port's left edge, 10, is taken.
        if (!besideDesk.isEmpty())
            r.moveTopLeft(QPoint(std::max(besideDesk.left(), besideDesk.right() - r.width() - 8),
                                 besideDesk.top() + 8));
        // 0 is also what a missing entry reads as, so it leaves the corner position in place. Each
        // axis is decided by itself.
        if (readX > 0) r.moveLeft(readX);
        if (readY > 0) r.moveTop(readY);
        QRect bounds;
        if (outer->parentWidget())
            bounds = outer->parentWidget()->rect();
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            bounds = screen->availableGeometry();
        // Comes last, so that a position saved in a larger area is pulled back too.
        if (!bounds.isEmpty()) r = keepOnScreen(r, bounds);
        w.setGeometry(r);
    }

    for (const Event& e : w.events()) {
        if (e.is(Event::CloseRequest)) {
            // The user's Alt+F4 ends the designer; the designer closes the box
            // with its own event.
            tellDesigner(Event::CloseDown, designerThread);
            w.refuseClose();
            continue;
        }
        // Unlike Close below, this end is reported to the designer as well.
        if (e.is(Event::CloseDown)) {
            savePosition();
            tellDesigner(Event::CloseRequest, designerThread);
            break;
        }
        if (e.is(Event::Accepted, PropertyBoxEvent::Close)) {
            savePosition();
            break;
        }
        if (e.is(Event::Opened)) {
            if (DesignedFormatter && !DesignedFormatter->SELOBJECTS.empty()) {
                // Load goes first, so that the controls are filled and enabled before the cursor
                // is placed in them.
                w.post(Event(Event::Accepted, PropertyBoxEvent::Load));
                w.post(Event(Event::Accepted, PropertyBoxEvent::FocusContents));
            } else {
                w.post(Event(Event::Accepted, PropertyBoxEvent::Clear));
            }
        } else if (e.is(Event::Accepted, PropertyBoxEvent::Load)) {
            rules.load();
            show(true);
        } else if (e.is(Event::Accepted, PropertyBoxEvent::Clear)) {
            // Drops the frame but not a pending change: tick() still reports that one.
            rules.clear();
            show(false);
        } else if (e.is(Event::Accepted, PropertyBoxEvent::FocusContents)) {
            sheet->setCurrentIndex(0);
            w.setFocusTo(QStringLiteral("contents"));
            QTextCursor c = contents->textCursor();
            // In a formula the cursor goes behind the equals sign: "=A" gives position 1, "A" or
            // an empty text gives 0.
            c.setPosition(contents->toPlainText().startsWith(u'=') ? 1 : 0);
            contents->setTextCursor(c);
        } else if (e.is(Event::Timer)) {
            if (rules.tick())
                post(Event(Event::Accepted, PropertyBoxEvent::Refresh), designerThread);
        } else if (e.is(Event::NewSelection, QStringLiteral("sheet"))) {
            if (sheet->currentIndex() == 1) w.setFocusTo(QStringLiteral("picture"));
        } else if ((e.is(Event::AlertKey) && e.key == Key::code(Qt::Key_F2)) ||
                   e.is(Event::Accepted, QStringLiteral("search"))) {
            ReportFrame* f = rules.frame();
            if (!f || !DesignedFormatter) continue;
            QString boxPicture = w.text(QStringLiteral("picture"));
            NameTarget target;
            // The search works on the frame's contents directly but on a copy of the picture. On
            // success pictureTyped() stores the copy and marks the frame, which covers the new
            // contents too, and show() brings both into the box.
            target.text = &f->CONTENTS;
            target.cursor = contents->textCursor().selectionStart();
            target.selectionEnd = contents->textCursor().selectionEnd();
            target.tip = contents->toolTip();
            target.image = f->IMAGEFRAME;
            target.picture = &boxPicture;
            target.formula = true;
            if (NameSearch(DesignedFormatter->LEVELQUEUE, target, false,
                           DesignedFormatter->MODIFIEDFLAG, DesignedFormatter->SAVECHOICE)) {
                rules.pictureTyped(boxPicture);
                show(true);
            }
        } else if (e.is(Event::AlertKey)) {
            // Stored before posting, because the event names only DeskKey and not the key itself.
            ForwardedKey = e.key;
            post(Event(Event::Accepted, PropertyBoxEvent::DeskKey), designerThread);
        } else if (e.is(Event::Accepted, QStringLiteral("picture"))) {
            // Typed characters were already marked by the textEdited handler, so this stores the
            // text without asking for another redraw.
            rules.pictureTyped(w.text(QStringLiteral("picture")), false);
        } else if (e.is(Event::Accepted, QStringLiteral("wizard"))) {
            QString boxPicture = w.text(QStringLiteral("picture"));
            // 20 is the length pictureTyped() keeps, so a picture the wizard accepts is not cut.
            // The wizard edits a copy; the frame is touched only when it reports a change.
            if (rules.frame() && PictureWizard(20, boxPicture)) {
                rules.pictureTyped(boxPicture);
                show(true);
            }
        }
    }
    w.close();
    if (areaMaximizes && area) area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
}

}  // namespace vesk
