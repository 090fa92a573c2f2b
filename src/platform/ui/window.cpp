/*
 * Takes a window from built through open to closed and turns the signals of its Qt controls into
 * events of one queue. Those signals pass through fromUser(), which drops what the program itself
 * caused, while posted events and the timer go straight to the queue. The owning thread sleeps in
 * accept() until the queue has an event or the window closes. Static registries map widgets to
 * their windows and keep the open windows in opening order, the last of a thread being the one
 * that takes input.
 */
#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include "platform/fiber/scheduler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_private.h"

namespace vesk {

void installInputFilter();   // window_input.cpp
void putInputFilterFirst();  // window_input.cpp

namespace {

// Holds the root widget of each window and, for an MDI child, its subwindow as well, so a click on
// the title bar finds the window too.
QHash<const QWidget*, Window*>& byWidget() {
    static QHash<const QWidget*, Window*> map;
    return map;
}

QPointer<QMdiArea>& area() {
    static QPointer<QMdiArea> a;
    return a;
}

const char* const HookedProperty = "_vesk_hooked";

// Widgets of closed windows that still hold other windows (the frame's
// area holds the child windows): deleted once those are gone.
QList<QPointer<QWidget>>& holding() {
    static QList<QPointer<QWidget>> list;
    return list;
}

QSet<Window*>& liveWindows() {
    static QSet<Window*> set;
    return set;
}

}  // namespace

// Climbs from an object that is no widget, such as an action, to the nearest widget above it
// before asking owning().
Window* Window::Private::ownerOf(QObject* o) {
    for (; o; o = o->parent())
        if (o->isWidgetType()) return Window::owning(static_cast<QWidget*>(o));
    return nullptr;
}

QList<Window*>& Window::Private::openList() {
    static QList<Window*> list;
    return list;
}

void setMdiArea(QMdiArea* a) {
    area() = a;
}
QMdiArea* mdiArea() {
    return area();
}

// --- Construction ---------------------------------------------------------

Window::Window(const QString& name, int)
    : name_(name), thread_(currentThread()), d_(std::make_unique<Private>()) {
    Private::installOnce();
    // The receiver of this window's signal connections: deleting it cuts them all at once.
    d_->context = std::make_unique<QObject>();
    liveWindows().insert(this);
}

Window::Window(const std::function<void(QWidget*)>& setup, const QString& name) : Window(name, 0) {
    auto* root = new QWidget;
    if (setup) setup(root);
    adopt(root, nullptr);
}

Window::Window(QWidget* root, const QString& name) : Window(name, 0) {
    adopt(root ? root : new QWidget, nullptr);
}

void Window::adopt(QWidget* root, std::shared_ptr<void> ui) {
    root_ = root;
    ui_ = std::move(ui);
    d_->outer = root;
    byWidget().insert(root, this);
}

bool Window::Private::holdsWindows(const QWidget* widget) {
    for (Window* other : liveWindows()) {
        const QWidget* r = other->root_.data();
        if (r && r != widget && widget->isAncestorOf(r)) return true;
    }
    return false;
}

namespace {

void deleteWhenFree() {
    // Runs backwards because entries are removed on the way. A closed frame stays in the list
    // while child windows live inside it and goes when the last of them is destroyed; widgets Qt
    // has already deleted just drop out.
    for (int i = holding().size() - 1; i >= 0; --i) {
        QPointer<QWidget> w = holding()[i];
        if (w && Window::Private::holdsWindows(w)) continue;
        holding().removeAt(i);
        if (w) w->deleteLater();
    }
}

}  // namespace

Window::~Window() {
    close();
    // Must precede deleteWhenFree(): the subwindow contains this window's root and would otherwise
    // count as still holding a window.
    liveWindows().remove(this);
    for (auto it = byWidget().begin(); it != byWidget().end();)
        it = it.value() == this ? byWidget().erase(it) : std::next(it);
    d_->context.reset();  // no signal reaches this window any more
    d_->timer.reset();
    if (QWidget* outer = frameWidget()) {
        outer->hide();
        holding().append(outer);
    }
    deleteWhenFree();
}

QWidget* Window::frameWidget() const {
    return d_->outer ? d_->outer.data() : root_.data();
}

void Window::setTopLevel(bool on) {
    topLevel_ = on;
}

// --- Opening and closing --------------------------------------------------

void Window::open() {
    if (state_ != State::Built || !root_) return;
    QMdiArea* a = area();
    // A child of the MDI area unless it is marked top level, is a dialog or is the frame that
    // holds the area.
    bool child = a && !topLevel_ && !qobject_cast<QDialog*>(root_) && a->window() != root_;
    // The window this one is opened over, to hand input back when it closes.
    if (child) {
        if (QMdiSubWindow* under = a->activeSubWindow(); under && under->isMaximized())
            d_->maximizedUnder = under;
        QMdiSubWindow* sub = a->addSubWindow(root_);
        putInputFilterFirst();
        // addSubWindow() sets this flag on the subwindow it makes; left on, closing would delete a
        // widget that the destructor disposes of itself.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        d_->sub = sub;
        d_->outer = sub;
        byWidget().insert(sub, this);
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, d_->context.get(),
                         [this](Qt::WindowStates before, Qt::WindowStates now) {
                             // The signal also reports maximising and restoring; only a change of
                             // the active bit counts, so maximising the active window gives no
                             // event.
                             bool was = before & Qt::WindowActive, is = now & Qt::WindowActive;
                             if (was != is)
                                 Private::fromUser(this,
                                                   {is ? Event::GainedFocus : Event::LostFocus});
                         });
    } else if (a && a->window() != root_ && !root_->parentWidget()) {
        // Separate windows stay above the frame.
        Qt::WindowFlags flags = root_->windowFlags();
        if (!(flags & Qt::Window)) flags |= Qt::Window;
        root_->setParent(a->window(), flags);
    }
    state_ = State::Open;
    Private::openList().append(this);
    // Put in front because events may be posted to a window that is only built: an Accepted posted
    // before open() is taken second, after Opened.
    queue_.push_front(Event{Event::Opened});
    Private::hookControls(this);
    QWidget* outer = frameWidget();
    outer->show();
    outer->raise();
    if (d_->sub && a) a->setActiveSubWindow(d_->sub);
    outer->activateWindow();
    // A timer set before opening was only remembered; it starts here.
    if (timerMs_ > 0) setTimer(timerMs_);
    wake(thread_);
}

// Pending events are dropped and accept() returns None from now on; a second call does nothing.
void Window::close() {
    if (state_ == State::Built) {
        state_ = State::Closed;
        return;
    }
    if (state_ != State::Open) return;
    state_ = State::Closed;
    queue_.clear();
    if (d_->timer) d_->timer->stop();
    Private::openList().removeAll(this);
    d_->closingByProgram = true;
    QWidget* outer = frameWidget();
    if (outer) {
        outer->hide();
        if (d_->sub && area()) area()->removeSubWindow(d_->sub);
    }
    d_->closingByProgram = false;
    // The window below was maximised when this one opened; it is maximised again only if it is
    // still in the area.
    if (QMdiSubWindow* under = d_->maximizedUnder;
        under && area() && area()->subWindowList().contains(under) && !under->isMaximized())
        under->showMaximized();
    // The thread's previous window takes input again.
    QList<Window*> left;
    // Goes through openList() and not openWindows(), so an internal box that is still open gets
    // the input back as well.
    for (Window* w : Private::openList())
        if (w->thread_ == thread_) left.append(w);
    if (!left.isEmpty()) {
        Window* back = left.last();
        QWidget* o = back->frameWidget();
        if (back->d_->sub && area()) area()->setActiveSubWindow(back->d_->sub);
        o->raise();
        o->activateWindow();
    }
}

// Only the window its thread opened last takes input: with A and then B of one thread open, A
// gives false until B closes.
bool Window::takesInput() const {
    if (state_ != State::Open) return false;
    const QList<Window*>& list = Private::openList();
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i]->thread_ == thread_) return list[i] == this;
    return false;
}

QList<Window*> Window::openWindows(int thread) {
    QList<Window*> result;
    for (Window* w : Private::openList())
        if (w->thread_ == thread && !w->internal_) result.append(w);
    return result;
}

QList<Window*> Window::allOpenWindows() {
    QList<Window*> result;
    for (Window* w : Private::openList())
        if (!w->internal_) result.append(w);
    return result;
}

// The nearest registered widget wins, so a control of an MDI child yields that child and not the
// frame around it.
Window* Window::owning(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = byWidget().constFind(w);
        if (it != byWidget().constEnd()) return *it;
    }
    return nullptr;
}

// --- Events -----------------------------------------------------------------

void Window::Private::queue(Window* w, Event e) {
    // A window that is only built already collects events; a closed one drops them.
    if (w->state_ == State::Closed) return;
    if (e.kind == Event::Timer || e.kind == Event::Resized) {
        for (const Event& q : w->queue_)
            if (q.kind == e.kind) return;  // one pending is enough
    }
    w->queue_.push_back(std::move(e));
    wake(w->thread_);
}

// Thread 0 is the main thread, which counts as current even while it merely waits, so it needs the
// second test.
bool Window::Private::programRunning(const Window* w) {
    if (w->thread_ > 0) return currentThread() == w->thread_;
    return currentThread() == 0 && !mainThreadWaiting();
}

// A tab switched in code raises the same signal as a click. While the window's own thread runs,
// the signal is taken as its own doing and dropped; what the program wants delivered goes through
// post().
void Window::Private::fromUser(Window* w, Event e) {
    if (w->state_ != State::Open || programRunning(w)) return;
    queue(w, std::move(e));
}

Event Window::accept() {
    if (state_ == State::Built) open();
    // A refusal holds only for the event just handled, so a later close request must be refused
    // anew.
    closeRefused_ = false;
    // Being woken does not mean that an event came for this window, hence the loop. Children the
    // program has just made are hooked before each sleep, so their first use is not missed.
    while (state_ == State::Open && queue_.empty()) {
        Private::hookAdded(this);
        suspendCurrent();
    }
    if (state_ != State::Open) return {};
    Event e = std::move(queue_.front());
    queue_.pop_front();
    return e;
}

bool Window::takeQueued(Event& e) {
    if (state_ != State::Open || queue_.empty()) return false;
    e = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void Window::EventRange::iterator::next() {
    if (!w_) return;
    // Runs after the loop body, so a refusal made there is seen. Otherwise CloseRequest or
    // CloseDown is the last event of the loop, though the window itself stays open until it is
    // closed.
    if ((e_.kind == Event::CloseRequest || e_.kind == Event::CloseDown) && !w_->closeRefused_) {
        w_ = nullptr;  // the close was not refused: the loop ends
        return;
    }
    e_ = w_->accept();
    if (e_.kind == Event::None) w_ = nullptr;
}

Window::EventRange::iterator& Window::EventRange::iterator::operator++() {
    next();
    return *this;
}

void Window::post(Event::Kind kind, const QString& control) {
    post(Event{kind, control});
}

void Window::post(const Event& e) {
    Private::queue(this, e);
}

void post(Event::Kind kind, const QString& control, int thread) {
    post(Event{kind, control}, thread);
}

void post(const Event& e, int thread) {
    // Internal windows such as message boxes are skipped.
    for (Window* w : Window::openWindows(thread)) w->post(e);
}

void Window::setTimer(int ms) {
    // Zero or less stops the timer; a new interval on an open window restarts it from now.
    timerMs_ = ms > 0 ? ms : 0;
    if (!d_->timer) {
        d_->timer = std::make_unique<QTimer>();
        QObject::connect(d_->timer.get(), &QTimer::timeout, d_->context.get(),
                         [this] { Private::queue(this, {Event::Timer}); });
    }
    if (timerMs_ > 0 && state_ == State::Open)
        d_->timer->start(timerMs_);
    else
        d_->timer->stop();
}

void Window::alert(int key, const QString& control) {
    d_->alerts[control].insert(key);
}

void Window::unalert(int key, const QString& control) {
    d_->alerts[control].remove(key);
}

void Window::setPageScrolling(const QString& control, bool on) {
    if (on)
        d_->pageScroll.insert(control);
    else
        d_->pageScroll.remove(control);
}

void Window::setFormKeys(const QString& cancelButton) {
    d_->cancelButton = cancelButton;
}

void Window::setDragId(const QString& control, const QString& dropId) {
    d_->dragIds[control] = dropId;
}

void Window::setDropId(const QString& control, const QString& dropId) {
    d_->dropIds[control] = dropId;
}

// --- Signals of the controls ----------------------------------------------

QString Window::Private::controlName(const Window* w, const QObject* o) {
    const QObject* stop = w->root_;
    // The nearest name below the root counts, and "qt_" names belong to Qt's own inner parts. The
    // viewport "qt_scrollarea_viewport" of a table "items" gives "items"; with no name on the way
    // the result is empty, which means the window itself.
    for (; o && o != stop; o = o->parent()) {
        if (qobject_cast<const QWidget*>(o) && static_cast<const QWidget*>(o) == w->frameWidget())
            break;
        QString n = o->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_"))) continue;
        // The entry inside a drop list or spin box is that control.
        if (qobject_cast<const QLineEdit*>(o) &&
            (qobject_cast<const QComboBox*>(o->parent()) ||
             qobject_cast<const QAbstractSpinBox*>(o->parent())))
            continue;
        return n;
    }
    return {};
}

// A drop list completes by a choice or, when editable, by its entry: one
// event for both.
std::function<void()> Window::Private::completeDropList(Window* w, QComboBox* c) {
    QPointer<QComboBox> p(c);
    return [w, p] {
        if (!p) return;
        const QString n = Window::Private::controlName(w, p);
        // Choosing from an editable list can raise both activated and editingFinished; the second
        // is dropped while the first is still last in the queue.
        if (!w->queue_.empty() && w->queue_.back().is(Event::Accepted, n)) return;
        Window::Private::fromUser(w, {Event::Accepted, n});
    };
}

// Connects the signals of one control so that they become its events.
void Window::Private::hookOne(Window* w, QObject* o) {
    if (o->property(HookedProperty).isValid()) return;
    // Set before the type is looked at, so objects that raise nothing are not examined again and a
    // repeated walk connects no signal twice.
    o->setProperty(HookedProperty, true);
    using P = Window::Private;
    QObject* ctx = w->d_->context.get();
    auto accepted = [w](QObject* obj) {
        QPointer<QObject> p(obj);
        return [w, p] {
            if (p) P::fromUser(w, {Event::Accepted, P::controlName(w, p)});
        };
    };
    auto newSelection = [w](QObject* obj) {
        QPointer<QObject> p(obj);
        return [w, p] {
            if (p) P::fromUser(w, {Event::NewSelection, P::controlName(w, p)});
        };
    };
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        auto* tool = qobject_cast<QToolButton*>(b);
        if (tool && tool->defaultAction()) return;  // the action raises it
        QObject::connect(b, &QAbstractButton::clicked, ctx, accepted(b));
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        if (a->menu()) return;  // a submenu's own item chooses nothing
        QObject::connect(a, &QAction::triggered, ctx, accepted(a));
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        QObject::connect(c, &QComboBox::activated, ctx, completeDropList(w, c));
    } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        // An editable drop list completes through its entry too.
        if (auto* c = qobject_cast<QComboBox*>(e->parent())) {
            if (c->lineEdit() == e)
                QObject::connect(e, &QLineEdit::editingFinished, ctx, completeDropList(w, c));
            return;
        }
        // The spin box reports editingFinished itself; hooking its entry would double the event.
        if (qobject_cast<QAbstractSpinBox*>(e->parent())) return;
        QObject::connect(e, &QLineEdit::editingFinished, ctx, accepted(e));
        QPointer<QObject> p(e);
        QObject::connect(e, &QLineEdit::inputRejected, ctx, [w, p] {
            if (p) P::fromUser(w, {Event::Rejected, P::controlName(w, p)});
        });
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(o)) {
        QObject::connect(s, &QAbstractSpinBox::editingFinished, ctx, accepted(s));
    } else if (auto* t = qobject_cast<QTabWidget*>(o)) {
        QObject::connect(t, &QTabWidget::currentChanged, ctx, newSelection(t));
    } else if (auto* t = qobject_cast<QTabBar*>(o)) {
        if (qobject_cast<QTabWidget*>(t->parent())) return;
        QObject::connect(t, &QTabBar::currentChanged, ctx, newSelection(t));
    } else if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
        // The popup list of a drop list sits two levels below it; its choice arrives as the drop
        // list's activated signal.
        if (qobject_cast<QComboBox*>(v->parentWidget() ? v->parentWidget()->parentWidget()
                                                       : nullptr))
            return;
        // A table's headers share its selection: one event, from the table.
        if (qobject_cast<QHeaderView*>(v)) return;
        // Only noted here; followViews() makes the connection, since the selection model can
        // change later.
        w->d_->views.append({QPointer<QAbstractItemView>(v), QPointer<QItemSelectionModel>()});
    }
}

// Hooks `o` and everything below it, except what belongs to another window
// (a dialog or an MDI child opened over this one hooks its own).
void Window::Private::hookTree(Window* w, QObject* o) {
    if (o != w->widget() && o->isWidgetType()) {
        Window* own = Window::owning(static_cast<QWidget*>(o));
        if (own && own != w) return;
    }
    hookOne(w, o);
    for (QObject* child : o->children()) hookTree(w, child);
}

// A view gets a new selection model with every new model: follow it.
void Window::Private::followViews(Window* w) {
    w->d_->views.removeIf([](const auto& v) { return v.first.isNull(); });
    // Collects the models already connected before looking at views whose model has changed. If a
    // table and a list both receive model M, the first connects and the other only records M, so
    // one move makes one NewSelection.
    QSet<QItemSelectionModel*> followed;
    for (auto& [view, model] : w->d_->views)
        if (view && view->selectionModel() == model) followed.insert(model);
    for (auto& [view, model] : w->d_->views) {
        if (!view || view->selectionModel() == model) continue;
        model = view->selectionModel();
        // Views sharing one selection (a table and its headers, columns laid
        // over a list) make one new selection, not one each.
        if (!model || followed.contains(model)) continue;
        followed.insert(model);
        QPointer<QAbstractItemView> p(view);
        // Follows the current row: moving across the columns of one row gives no event.
        QObject::connect(model, &QItemSelectionModel::currentRowChanged, w->d_->context.get(),
                         [w, p] {
                             if (p)
                                 Window::Private::fromUser(
                                     w, {Event::NewSelection, Window::Private::controlName(w, p)});
                         });
    }
}

namespace {

bool below(const QObject* o, const QObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}

}  // namespace

void Window::Private::hookControls(Window* w) {
    if (!w->root_) return;
    w->d_->added.clear();
    hookTree(w, w->root_);
    followViews(w);
}

void Window::Private::childAdded(Window* w, QObject* child) {
    // A child shown for the first time is polished: nothing new when hooked.
    if (w->state_ != State::Open || child->property(HookedProperty).isValid()) return;
    // Hooked later in one batch; hookPosted holds a form that adds fifty controls at once to a
    // single posted call.
    w->d_->added.append(child);
    if (w->d_->hookPosted) return;
    w->d_->hookPosted = true;
    // Also from the event loop, for children made while no thread waits
    // in accept (a thread waiting for a box over this window).
    QTimer::singleShot(0, w->d_->context.get(), [w] { hookAdded(w); });
}

void Window::Private::hookAdded(Window* w) {
    w->d_->hookPosted = false;
    if (!w->root_) return;
    // Taken out first, so that children reported during the walk start a new list.
    const QList<QPointer<QObject>> added = std::exchange(w->d_->added, {});
    // By now a child may be deleted, moved elsewhere or part of another window; such children are
    // passed over.
    for (const QPointer<QObject>& o : added)
        if (o && below(o, w->root_) && ownerOf(o) == w) hookTree(w, o);
    // Done even when nothing was added, as the program may have given a view a new model.
    followViews(w);
}

}  // namespace vesk
