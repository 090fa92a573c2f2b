// The property API of a window's controls.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>

#include "platform/ui/window.h"
#include "platform/ui/window_private.h"
#include "platform/values/calendar.h"
#include "platform/values/value.h"

namespace vesk {

QWidget* Window::control(const QString& name) const {
    // A null name would make findChild() return the first widget of any name, so empty names stop
    // here. The root is tested separately because findChild() looks only below it.
    if (!root_ || name.isEmpty()) return nullptr;
    if (root_->objectName() == name) return root_;
    return root_->findChild<QWidget*>(name);
}

QAction* Window::action(const QString& name) const {
    // Actions are no widgets and need their own search, which reaches those parented somewhere
    // below the root. The other methods turn to it only when no widget has the name.
    if (!root_ || name.isEmpty()) return nullptr;
    return root_->findChild<QAction*>(name);
}

bool Window::hasControl(const QString& name) const {
    return control(name) || action(name);
}

QString Window::text(const QString& name) const {
    QWidget* c = control(name);
    if (!c) {
        if (QAction* a = action(name)) return a->text();
        return {};
    }
    // The first matching class decides. A tab page that is itself a text edit therefore gives its
    // contents and not the text of its tab.
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* x = qobject_cast<QComboBox*>(c)) return x->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(c)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(c)) return t->toPlainText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) return s->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
    if (auto* t = qobject_cast<QTabWidget*>(c)) return t->tabText(t->currentIndex());
    if (auto* t = qobject_cast<QTabBar*>(c)) return t->tabText(t->currentIndex());
    if (auto* p = qobject_cast<QProgressBar*>(c)) return p->text();
    // A tab page: its tab's text.
    if (auto* t = qobject_cast<QTabWidget*>(c->parentWidget() ? c->parentWidget()->parentWidget()
                                                              : nullptr))
        if (int i = t->indexOf(c); i >= 0) return t->tabText(i);
    // A plain widget ends up here; for the root this is the window's caption.
    return c->windowTitle();
}

void Window::setText(const QString& name, const QString& text) {
    QWidget* c = control(name);
    if (!c) {
        if (QAction* a = action(name)) a->setText(text);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        // Raises textChanged but not editingFinished, the signal hooked for events, so filling a
        // field completes nothing.
        e->setText(text);
        // A long text shows from its beginning unless the user is at work in it.
        if (e->isReadOnly() || !e->hasFocus()) e->setCursorPosition(0);
    } else if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(text);
    else if (auto* x = qobject_cast<QComboBox*>(c)) {
        // An editable drop list takes any text. A fixed one selects the entry equal to the text,
        // ignoring case; when there is none, findText() gives -1 and the choice is cleared.
        if (x->isEditable())
            x->setEditText(text);
        else
            x->setCurrentIndex(x->findText(text, Qt::MatchFixedString));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(c))
        t->setPlainText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        g->setTitle(text);
    else if (auto* t = qobject_cast<QTabWidget*>(c))
        t->setTabText(t->currentIndex(), text);
    else if (auto* p = qobject_cast<QProgressBar*>(c))
        p->setFormat(text);
    else if (auto* t = qobject_cast<QTabWidget*>(
                 c->parentWidget() ? c->parentWidget()->parentWidget() : nullptr)) {
        // The parent of a page is the stack inside the tab control, and the parent of that stack
        // is the tab control, hence the two steps up.
        if (int i = t->indexOf(c); i >= 0) t->setTabText(i, text);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) {
        // The base class has no setter for its text, so the text goes into the inner entry and
        // interpretText() turns it into the spin box's value.
        if (auto* e = s->findChild<QLineEdit*>()) e->setText(text);
        s->interpretText();
    } else
        c->setWindowTitle(text);
}

Value Window::value(const QString& name) const {
    QWidget* c = control(name);
    if (!c) {
        // An action gives its checked state, so one that cannot be checked gives 0. An unknown
        // name gives a default Value.
        if (QAction* a = action(name)) return Value(qint64(a->isChecked() ? 1 : 0));
        return {};
    }
    if (auto* s = qobject_cast<QSpinBox*>(c)) return Value(qint64(s->value()));
    if (auto* s = qobject_cast<QDoubleSpinBox*>(c)) return Value(s->value());
    // Only the date and time classes themselves match; a plain QDateTimeEdit passes both tests by
    // and gives its text at the end.
    if (auto* d = qobject_cast<QDateEdit*>(c)) return Value(qint64(dayOfDate(d->date())));
    if (auto* t = qobject_cast<QTimeEdit*>(c)) return Value(qint64(timeValueOf(t->time())));
    // A push button that cannot be checked goes on to the last line and gives its label.
    if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable())
        return Value(qint64(b->isChecked() ? 1 : 0));
    if (auto* s = qobject_cast<QAbstractSlider*>(c)) return Value(qint64(s->value()));
    if (auto* p = qobject_cast<QProgressBar*>(c)) return Value(qint64(p->value()));
    // An editable drop list is left out, because its text need not match any entry; it gives the
    // text instead of a position.
    if (qobject_cast<QAbstractItemView*>(c) || qobject_cast<QTabWidget*>(c) ||
        qobject_cast<QTabBar*>(c) || qobject_cast<QStackedWidget*>(c) ||
        (qobject_cast<QComboBox*>(c) && !static_cast<QComboBox*>(c)->isEditable()))
        return Value(qint64(selectedRow(name)));
    return Value(text(name));
}

void Window::setValue(const QString& name, const Value& v) {
    QWidget* c = control(name);
    if (!c) {
        if (QAction* a = action(name)) a->setChecked(v.isTrue());
        return;
    }
    // The same classes in the same order as in value(), so both treat a control as the same kind:
    // where one reads a row number, the other takes one. A class added to one needs its place in
    // the other.
    if (auto* s = qobject_cast<QSpinBox*>(c))
        s->setValue(int(v.toInt()));
    else if (auto* s = qobject_cast<QDoubleSpinBox*>(c))
        s->setValue(v.toDouble());
    else if (auto* d = qobject_cast<QDateEdit*>(c))
        d->setDate(dateOfDay(int(v.toInt())));
    else if (auto* t = qobject_cast<QTimeEdit*>(c))
        t->setTime(timeOf(int(v.toInt())));
    else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable())
        b->setChecked(v.isTrue());
    else if (auto* s = qobject_cast<QAbstractSlider*>(c))
        s->setValue(int(v.toInt()));
    else if (auto* p = qobject_cast<QProgressBar*>(c))
        p->setValue(int(v.toInt()));
    else if (qobject_cast<QAbstractItemView*>(c) || qobject_cast<QTabWidget*>(c) ||
             qobject_cast<QTabBar*>(c) || qobject_cast<QStackedWidget*>(c) ||
             (qobject_cast<QComboBox*>(c) && !static_cast<QComboBox*>(c)->isEditable()))
        setSelectedRow(name, int(v.toInt()));
    else
        setText(name, v.toString());
}

bool Window::enabled(const QString& name) const {
    // A control inside a disabled parent counts as disabled, so this can be false right after
    // setEnabled(name, true).
    if (QWidget* c = control(name)) return c->isEnabled();
    if (QAction* a = action(name)) return a->isEnabled();
    return false;
}

void Window::setEnabled(const QString& name, bool on) {
    if (QWidget* c = control(name))
        c->setEnabled(on);
    else if (QAction* a = action(name))
        a->setEnabled(on);
}

bool Window::hidden(const QString& name) const {
    // Tells whether the control itself is hidden, not whether it can be seen: one inside a hidden
    // group still gives false. An unknown name counts as hidden.
    if (QWidget* c = control(name)) return c->isHidden();
    if (QAction* a = action(name)) return !a->isVisible();
    return true;
}

void Window::setHidden(const QString& name, bool on) {
    if (QWidget* c = control(name))
        c->setHidden(on);
    else if (QAction* a = action(name))
        a->setVisible(!on);
}

bool Window::checked(const QString& name) const {
    QWidget* c = control(name);
    // Casting a null pointer gives null, so a missing control falls through to the action. A
    // control of another kind gives false without looking for an action of that name.
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->isChecked();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->isChecked();
    if (QAction* a = c ? nullptr : action(name)) return a->isChecked();
    return false;
}

void Window::setChecked(const QString& name, bool on) {
    QWidget* c = control(name);
    // Has no effect on a button that cannot be checked. The hooks listen to clicked and triggered,
    // which setChecked() does not emit, so no event follows.
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setChecked(on);
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        g->setChecked(on);
    else if (QAction* a = c ? nullptr : action(name))
        a->setChecked(on);
}

int Window::selectedRow(const QString& name) const {
    QWidget* c = control(name);
    if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
        // The current index counts here, not the selection: in a list with several selected rows
        // this is the row the cursor is on. Index row 2 gives 3, and no current row gives 0.
        QModelIndex i = v->currentIndex();
        return i.isValid() ? i.row() + 1 : 0;
    }
    // Qt gives -1 when nothing is chosen, so adding 1 yields the 0 that stands for none.
    if (auto* x = qobject_cast<QComboBox*>(c)) return x->currentIndex() + 1;
    if (auto* t = qobject_cast<QTabWidget*>(c)) return t->currentIndex() + 1;
    if (auto* t = qobject_cast<QTabBar*>(c)) return t->currentIndex() + 1;
    if (auto* s = qobject_cast<QStackedWidget*>(c)) return s->currentIndex() + 1;
    return 0;
}

void Window::setSelectedRow(const QString& name, int row) {
    QWidget* c = control(name);
    if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
        QAbstractItemModel* m = v->model();
        if (!m) return;
        // In a list of 10 rows, 0 and 11 both clear the selection and the current row, after which
        // selectedRow() gives 0. Row 3 becomes index 2 below.
        if (row < 1 || row > m->rowCount(v->rootIndex())) {
            v->selectionModel()->clear();
            return;
        }
        QModelIndex i = m->index(row - 1, 0, v->rootIndex());
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        // Setting the index through the selection model selects just the cell in column 0; a view
        // that selects by rows needs the flag to mark the full row.
        if (v->selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        v->selectionModel()->setCurrentIndex(i, flags);
        // The row may lie outside the visible part, for instance row 90 of 100.
        v->scrollTo(i);
    } else if (auto* x = qobject_cast<QComboBox*>(c))
        x->setCurrentIndex(row - 1);
    else if (auto* t = qobject_cast<QTabWidget*>(c))
        t->setCurrentIndex(row - 1);
    else if (auto* t = qobject_cast<QTabBar*>(c))
        t->setCurrentIndex(row - 1);
    else if (auto* s = qobject_cast<QStackedWidget*>(c))
        s->setCurrentIndex(row - 1);
}

void Window::setFocusTo(const QString& name) {
    QWidget* c = control(name);
    // Only the page itself brings its tab forward; for a control deeper inside a page the tab
    // stays as it is.
    if (!c) return;
    // Focusing a tab page brings its tab forward.
    if (auto* t = qobject_cast<QTabWidget*>(c->parentWidget() ? c->parentWidget()->parentWidget()
                                                              : nullptr))
        if (int i = t->indexOf(c); i >= 0) t->setCurrentIndex(i);
    c->setFocus(Qt::OtherFocusReason);
}

QString Window::focusedControl() const {
    if (!root_) return {};
    QWidget* f = root_->focusWidget();
    // When the root has no focus widget of its own, the enclosing window is asked. For an MDI
    // child that is the frame, whose focus may lie in another child, so the owner is checked next.
    if (!f && root_->window()) f = root_->window()->focusWidget();
    if (!f || Window::owning(f) != this) return {};
    return Private::controlName(this, f);
}

QString Window::caption() const {
    return root_ ? root_->windowTitle() : QString();
}

void Window::setCaption(const QString& caption) {
    if (root_) root_->setWindowTitle(caption);
}

// --- Geometry -------------------------------------------------------------

QRect Window::geometry() const {
    // For a separate window the position includes its frame and the size does not. setGeometry()
    // uses move() and resize(), which count the same way, so a stored rectangle brings the window
    // back without a shift by the title bar.
    QWidget* o = frameWidget();
    return o ? QRect(o->pos(), o->size()) : QRect();
}

void Window::setGeometry(const QRect& r) {
    QWidget* o = frameWidget();
    if (!o) return;
    o->move(r.topLeft());
    o->resize(r.size());
}

void Window::move(const QPoint& p) {
    if (QWidget* o = frameWidget()) o->move(p);
}

bool Window::isMaximized() const {
    // Asks the outer widget, because an MDI child is maximized through its sub-window and not
    // through the root.
    return frameWidget() && frameWidget()->isMaximized();
}

bool Window::isMinimized() const {
    return frameWidget() && frameWidget()->isMinimized();
}

void Window::setMaximized(bool on) {
    QWidget* o = frameWidget();
    if (!o) return;
    if (on)
        o->showMaximized();
    else if (o->isMaximized())
        o->showNormal();
}

void Window::showNormal() {
    if (QWidget* o = frameWidget()) o->showNormal();
}

bool Window::resizable() const {
    if (!root_) return false;
    // A fixed size makes both limits equal. With a minimum of 400 by 300 and a maximum of 400 by
    // 600 they differ, so a window that can grow in one direction counts as resizable.
    return root_->minimumSize() != root_->maximumSize();
}

}  // namespace vesk
