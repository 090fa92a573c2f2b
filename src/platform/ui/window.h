#pragma once
// A window of a program thread.
//
// A window is built from a Qt Designer form (Ui::X), a setup callable or a
// plain widget. It opens as an MDI child of the frame's area once the frame
// has registered one (dialogs and windows marked top-level stay separate).
// Its procedure takes events one at a time with accept() (or a range-for
// over events()); meanwhile the thread is suspended and other threads run.
//
// Signals and input of its controls become events. Changes the owning
// thread makes itself (setText, selecting a row, focusing) raise none.
// While a thread has several windows open, only the last one takes input.

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/ui/event.h"

class QMdiArea;
class QAction;

namespace vesk {

class Value;
class InputFilter;

namespace detail {
template <class>
struct SetupTarget;
template <class U, class W>
struct SetupTarget<void (U::*)(W*)> {
    using type = W;
};
}  // namespace detail

class Window {
public:
    // From a Designer form: `Window w(Ui::UpdateVal{}, "UPDATE:VAL");`
    template <class UiClass>
    requires requires { &UiClass::setupUi; }
    explicit Window(UiClass ui, const QString& name = {}) : Window(name, 0) {
        using Base = typename detail::SetupTarget<decltype(&UiClass::setupUi)>::type;
        auto holder = std::make_shared<UiClass>(std::move(ui));
        Base* root = new Base;
        holder->setupUi(root);
        adopt(root, holder);
    }
    // From a callable that fills a fresh QWidget.
    explicit Window(const std::function<void(QWidget*)>& setup, const QString& name = {});
    // Takes ownership of `root`.
    explicit Window(QWidget* root, const QString& name = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The procedure name the window was made under ("UPDATE:VAL").
    QString name() const { return name_; }
    int thread() const { return thread_; }
    // The Designer form it was built from.
    template <class UiClass>
    UiClass& ui() const {
        return *static_cast<UiClass*>(ui_.get());
    }
    QWidget* widget() const { return root_; }
    // The outermost widget: the MDI sub-window or the top-level window.
    QWidget* frameWidget() const;

    // Keep out of the frame's MDI area (must be set before open()).
    void setTopLevel(bool on);
    // Shows the window; its first event is Opened. accept() opens it too.
    void open();
    // Closes the window; further accept() returns Event::None.
    void close();
    bool isOpen() const { return state_ == State::Open; }

    // Waits for the next event of this window.
    Event accept();
    // Takes the next event only when one is already queued.
    bool takeQueued(Event& e);
    // During a close request or close-down: keep the window open. Without
    // it the events() loop ends after such an event.
    void refuseClose() { closeRefused_ = true; }

    class EventRange;
    EventRange events();

    // Queues an event for this window (the program's own "post").
    void post(Event::Kind kind, const QString& control = {});
    void post(const Event& e);

    // --- Controls, by object name ---------------------------------------
    QWidget* control(const QString& name) const;
    template <class T>
    T* control(const QString& name) const {
        return qobject_cast<T*>(control(name));
    }
    QAction* action(const QString& name) const;
    bool hasControl(const QString& name) const;

    QString text(const QString& control) const;
    void setText(const QString& control, const QString& text);
    // Spin boxes give numbers, check boxes 1 or 0, date and time edits day
    // numbers and time values, lists, drop lists and tabs their choice
    // (1 first, 0 none), everything else its text.
    Value value(const QString& control) const;
    void setValue(const QString& control, const Value& value);
    bool enabled(const QString& control) const;
    void setEnabled(const QString& control, bool on);
    bool hidden(const QString& control) const;
    void setHidden(const QString& control, bool on);
    bool checked(const QString& control) const;
    void setChecked(const QString& control, bool on);
    // Row of a list, entry of a drop list, tab of a tab control: 1 first, 0 none.
    int selectedRow(const QString& control) const;
    void setSelectedRow(const QString& control, int row);
    void setFocusTo(const QString& control);
    // Object name of the control holding the focus; empty when none.
    QString focusedControl() const;

    QString caption() const;
    void setCaption(const QString& caption);

    // Timer events every `ms` milliseconds; 0 stops it.
    void setTimer(int ms);
    int timer() const { return timerMs_; }

    // Alert keys: the key raises AlertKey (and does nothing else) when
    // pressed in `control`, or anywhere in the window when `control` is empty.
    void alert(int key, const QString& control = {});
    void unalert(int key, const QString& control = {});
    // Page-scrolled list: row and page keys and the wheel raise the scroll
    // events instead of moving the selection; the program fills the rows.
    void setPageScrolling(const QString& control, bool on = true);
    // The keys of a form: Esc presses `cancelButton`, and Enter in a
    // single-line field completes it and moves on as Tab does.
    void setFormKeys(const QString& cancelButton);
    // Dragging from `control` carries `dropId`; a control whose drop id
    // matches receives Event::Drop.
    void setDragId(const QString& control, const QString& dropId);
    void setDropId(const QString& control, const QString& dropId);

    // --- Geometry (the data layer keeps it between runs) ----------------
    QRect geometry() const;  // position and size of the outer window
    void setGeometry(const QRect& r);
    void move(const QPoint& p);
    bool isMaximized() const;
    bool isMinimized() const;
    void setMaximized(bool on);
    void showNormal();
    bool resizable() const;

    // Windows open on `thread`, oldest first (program windows only).
    static QList<Window*> openWindows(int thread);
    // Every open program window, oldest first.
    static QList<Window*> allOpenWindows();
    // The window that owns `widget` (any widget inside it), or nullptr.
    static Window* owning(const QWidget* widget);

    // For the platform's own boxes: not counted among the thread's windows
    // for posted events (a box is answered before the posted events run).
    void setInternal(bool on) { internal_ = on; }
    bool internal() const { return internal_; }
    // Whether this window takes input now (it is its thread's last one).
    bool takesInput() const;

    struct Private;

private:
    enum class State { Built, Open, Closed };
    Window(const QString& name, int);
    void adopt(QWidget* root, std::shared_ptr<void> ui);

    friend struct Private;
    friend class InputFilter;
    QString name_;
    int thread_ = 0;
    std::shared_ptr<void> ui_;
    QPointer<QWidget> root_;  // the frame may take it down with its area
    State state_ = State::Built;
    bool topLevel_ = false;
    bool internal_ = false;
    bool closeRefused_ = false;
    int timerMs_ = 0;
    std::deque<Event> queue_;
    std::unique_ptr<Private> d_;
};

class Window::EventRange {
public:
    class iterator {
    public:
        using value_type = Event;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Window* w) : w_(w) { next(); }
        const Event& operator*() const { return e_; }
        const Event* operator->() const { return &e_; }
        iterator& operator++();
        bool operator==(const iterator& o) const { return w_ == o.w_; }

    private:
        void next();
        Window* w_ = nullptr;
        Event e_;
    };
    explicit EventRange(Window* w) : w_(w) {}
    iterator begin() { return iterator(w_); }
    iterator end() { return iterator(); }

private:
    Window* w_;
};

inline Window::EventRange Window::events() {
    return EventRange(this);
}

// The frame's MDI area; windows opened afterwards become its children.
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// Queues an event for every window of `thread` (the frame posts close
// requests to threads 63 down to 2 this way). A thread with no window
// ignores it.
void post(Event::Kind kind, const QString& control, int thread);
void post(const Event& e, int thread);

}  // namespace vesk
