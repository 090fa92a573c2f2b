#include "browse/form_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "data/globals.h"
#include "data/window_position.h"
#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"

namespace vesk {

using namespace storage;

namespace {

QAbstractButton* checkBox(const Window& w, const QString& control) {
    auto* b = w.control<QAbstractButton>(control);
    return b && b->isCheckable() ? b : nullptr;
}

// The entry of a control that takes typed text.
QLineEdit* entryOf(const Window& w, const QString& control) {
    if (auto* e = w.control<QLineEdit>(control)) return e;
    if (auto* c = w.control<QComboBox>(control)) return c->lineEdit();
    return nullptr;
}

// A field that gets the focus has its text selected, so that typing
// replaces the value. A click places the cursor after the focus arrives:
// the selection follows once the click is done.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* e = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, e, [p = QPointer<QLineEdit>(e)] {
                    if (p && p->hasFocus()) p->selectAll();
                });
        return false;
    }
};

// A text box: it takes its text when the walk of OK (or a button that
// needs it) reads it.
QPlainTextEdit* textBoxOf(const Window& w, const QString& control) {
    return w.control<QPlainTextEdit>(control);
}

// A drop list of fixed choices (no typing): its field holds the chosen text.
QComboBox* choiceList(const Window& w, const QString& control) {
    auto* c = w.control<QComboBox>(control);
    return c && !c->isEditable() ? c : nullptr;
}

}  // namespace

FormWindow::FormWindow(Window& window, FormRules& rules) : window_(&window), rules_(&rules) {}

void FormWindow::setButtons(const QString& ok, const QString& cancel) {
    ok_ = ok;
    cancel_ = cancel;
}

FormWindow::Field* FormWindow::find(const QString& control) {
    for (Field& f : fields_)
        if (f.control == control) return &f;
    return nullptr;
}

FormWindow::Field& FormWindow::entry(const QString& control) {
    if (Field* f = find(control)) return *f;
    Field f;
    f.control = control;
    fields_.push_back(f);
    return fields_.back();
}

void FormWindow::bindField(const QString& control, const QString& field, const QString& picture,
                           TableBase* table) {
    Field& f = entry(control);
    f.table = table ? table : &rules_->table();
    f.ref = f.table->findField(field);
    f.picture = picture;
    f.bound = f.ref.isValid();
}

void FormWindow::setFieldCheck(const QString& control, std::function<bool()> check) {
    entry(control).check = std::move(check);
}

void FormWindow::onAccepted(const QString& control, std::function<bool()> handler) {
    entry(control).accepted = std::move(handler);
}

void FormWindow::allowPreviousValue(const QString& control) {
    entry(control).previous = true;
    if (opened_) window_->alert(kPreviousValueKey, control);
}

void FormWindow::onRefresh(std::function<void()> readLookups) {
    readLookups_ = std::move(readLookups);
}

QString FormWindow::firstControl() const {
    return fields_.empty() ? QString() : fields_.front().control;
}

void FormWindow::open() {
    window_->setFormKeys(cancel_);
    window_->open();
    opened_ = true;
    KeepOpenedSizeAsMinimum(*window_);
    RestoreWindowPosition(*window_, LayoutIniPath, window_->name());
    auto* select = new SelectOnFocus(window_->widget());
    for (const Field& f : fields_) {
        if (f.previous) window_->alert(kPreviousValueKey, f.control);
        if (QLineEdit* e = entryOf(*window_, f.control)) e->installEventFilter(select);
    }
    if (rules_->request() == Request::Insert)
        window_->setCaption(QStringLiteral("Добавление записи "));
    else if (rules_->request() == Request::Change)
        window_->setCaption(QStringLiteral("Изменение записи"));
    display();
}

void FormWindow::close() {
    if (opened_) {
        SaveWindowPosition(*window_, LayoutIniPath, window_->name());
        opened_ = false;
    }
    window_->close();
}

void FormWindow::show(const Field& f) {
    if (!f.bound) return;
    const Value v = f.table->value(f.ref);
    if (QComboBox* box = choiceList(*window_, f.control)) {
        const QString chosen = clipRight(v.toString());
        int index = -1;
        for (int i = 0; i < box->count() && index < 0; ++i)
            if (clipRight(box->itemText(i)) == chosen) index = i;
        box->setCurrentIndex(index);
        f.shownChoice = index;
        return;
    }
    if (QAbstractButton* b = checkBox(*window_, f.control)) {
        b->setChecked(v.isString() ? v.toString().trimmed() == QStringLiteral("1") : v.isTrue());
        return;
    }
    window_->setText(f.control, f.picture.isEmpty() ? v.toString() : format(v, f.picture));
    if (const QPlainTextEdit* box = textBoxOf(*window_, f.control))
        f.shownText = box->toPlainText();
}

void FormWindow::display() {
    // What the user typed and has not yet left stays: it is taken when the
    // field is accepted.
    for (const Field& f : fields_) {
        const QLineEdit* e = entryOf(*window_, f.control);
        if (e && e->isModified()) continue;
        // Nor does a text box the user is writing in.
        if (const QPlainTextEdit* box = textBoxOf(*window_, f.control);
            box && box->toPlainText() != f.shownText)
            continue;
        // A choice made with the mouse is taken when the drop list is
        // accepted; a redisplay on the way (the list's pop-up took the
        // window's focus) must not put the old one back.
        if (const QComboBox* box = choiceList(*window_, f.control);
            box && box->currentIndex() != f.shownChoice)
            continue;
        show(f);
    }
}

void FormWindow::displayAll() {
    for (const Field& f : fields_) {
        if (QLineEdit* e = entryOf(*window_, f.control)) e->setModified(false);
        show(f);
    }
}

void FormWindow::redisplay(const QString& control) {
    if (Field* f = find(control)) show(*f);
}

bool FormWindow::take(Field& f) {
    if (!f.bound) return true;
    if (QComboBox* box = choiceList(*window_, f.control)) {
        if (box->currentIndex() >= 0) f.table->setValue(f.ref, Value(box->currentText()));
        return true;
    }
    if (QAbstractButton* b = checkBox(*window_, f.control)) {
        const bool on = b->isChecked();
        const bool text = f.table->field(f.ref.field).type == FieldType::String ||
                          f.table->field(f.ref.field).type == FieldType::CString;
        f.table->setValue(f.ref, text ? Value(on ? QStringLiteral("1") : QStringLiteral("0"))
                                      : Value(qint64(on ? 1 : 0)));
        return true;
    }
    QLineEdit* entry = entryOf(*window_, f.control);
    const QString typed = window_->text(f.control);
    std::optional<Value> v = Value(typed);
    if (!f.picture.isEmpty()) v = deformat(typed, f.picture);
    // A text that does not fit stays as typed (the entry keeps its
    // modified mark, so no redisplay replaces it) until the user corrects
    // it: storing it would give another value than the one typed.
    if (!v || !fits(f, *v)) return false;
    if (entry) entry->setModified(false);
    f.table->setValue(f.ref, *v);
    if (textBoxOf(*window_, f.control)) f.shownText = typed;
    return true;
}

bool FormWindow::fits(const Field& f, const Value& v) const {
    if (!v.isNumber()) return true;
    const FieldDecl& decl = f.table->field(f.ref.field);
    const Decimal d = v.toDecimal();
    switch (decl.type) {
        case FieldType::Decimal:
            if (!d.fits(decl.size, decl.scale)) return false;
            break;
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::UShort:
        case FieldType::Long:
        case FieldType::ULong: {
            static const struct {
                FieldType type;
                qint64 low, high;
            } ranges[] = {{FieldType::Byte, 0, 255},
                          {FieldType::Short, -32768, 32767},
                          {FieldType::UShort, 0, 65535},
                          {FieldType::Long, -2147483648LL, 2147483647LL},
                          {FieldType::ULong, 0, 4294967295LL}};
            for (const auto& r : ranges)
                if (r.type == decl.type &&
                    (d < Decimal(r.low) || d > Decimal(r.high) || d.isOverflow()))
                    return false;
            break;
        }
        default:
            break;
    }
    return true;
}

void FormWindow::refuse(const Field& f) {
    beep();
    // What the user typed stays there to be corrected; a field the
    // program filled shows its value again.
    const QLineEdit* typed = entryOf(*window_, f.control);
    if (!typed || !typed->isModified()) show(f);
    window_->setFocusTo(f.control);
    // The focus may already be there: the refused text is selected all the same.
    if (QLineEdit* e = entryOf(*window_, f.control)) e->selectAll();
}

bool FormWindow::acceptField(Field& f) {
    // What the record cannot be saved with is refused by OK alone: leaving
    // the field, Cancel and the close box always work.
    if (!take(f) || (walking_ && f.check && !f.check())) {
        refuse(f);
        return false;
    }
    if (f.accepted && !f.accepted()) {
        window_->setFocusTo(f.control);
        return false;
    }
    show(f);
    return true;
}

bool FormWindow::acceptAll() {
    SetForCall walking(walking_, true);
    for (Field& f : fields_)
        if (!acceptField(f)) return false;
    return true;
}

void FormWindow::refresh() {
    if (walking_) return;
    if (readLookups_) readLookups_();
    display();
}

bool FormWindow::handle(const Event& e) {
    switch (e.kind) {
        case Event::Opened:
            refresh();
            if (!firstControl().isEmpty()) window_->setFocusTo(firstControl());
            return false;
        case Event::GainedFocus:
        case Event::Resized:
            refresh();
            return false;
        case Event::CloseRequest:
        case Event::CloseDown:
            if (rules_->closeRequest(e.kind == Event::CloseDown)) return true;
            window_->refuseClose();
            display();
            return false;
        case Event::Rejected:
            // A key the entry refused (the field is full, the character
            // does not belong): the text and the cursor stay as they were.
            if (find(e.control)) beep();
            return false;
        case Event::AlertKey:
            if (e.key == kPreviousValueKey) {
                Field* f = find(e.control);
                if (f && f->previous && f->bound) {
                    f->table->setValue(
                        f->ref, PreviousValues::field(rules_->procedure(), *f->table, f->ref));
                    // The copy replaces what was typed there: leaving the
                    // field must not bring the typed text back.
                    show(*f);
                    display();
                }
            }
            return false;
        case Event::Accepted:
            break;
        default:
            return false;
    }
    if (e.control == ok_) {
        const Request request = rules_->request();
        if ((request == Request::Insert || request == Request::Change) && !acceptAll())
            return false;
        switch (rules_->complete()) {
            case FormRules::Completion::Closed:
                return true;
            case FormRules::Completion::StayOpen:
                display();
                if (!firstControl().isEmpty()) window_->setFocusTo(firstControl());
                return false;
            case FormRules::Completion::ShowAgain:
                if (readLookups_) readLookups_();
                displayAll();
                return false;
        }
        return false;
    }
    if (e.control == cancel_) {
        rules_->setOutcome(Outcome::Cancelled);
        window_->post(Event::CloseRequest);
        return false;
    }
    if (Field* f = find(e.control)) {
        acceptField(*f);
        refresh();
    }
    return false;
}

}  // namespace vesk
