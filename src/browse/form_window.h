#pragma once
// The window side of a form: fields shown from the record buffers and read
// back through their pictures, the walk over all fields on OK, Cancel and
// the close box, Ctrl+' from PreviousValues, rejected input, refresh.
//
//   Window w(Ui::UpdateVal{}, "UPDATE:VAL");
//   FormWindow fw(w, form);                          // form: FormRules
//   fw.bindField("name", "VAL:NAME_VAL", "@s50");    // in control order
//   fw.setFieldCheck("name", [] { return !VALUTA->NAME_VAL.trimmed().isEmpty(); });
//   fw.allowPreviousValue("name");
//   fw.open();
//   for (const Event& e : w.events()) {
//       if (e.is(Event::Accepted, "find")) { ...; fw.display(); continue; }
//       if (fw.handle(e)) break;
//   }
//   fw.close();
//   form.finish();
//
// Buttons: "ok" and "cancel" unless setButtons() names others.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "browse/form_rules.h"
#include "platform/storage/table.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace vesk {

// Ctrl with the quote key: copies the field from PreviousValues.
inline constexpr int kPreviousValueKey = Key::code(Qt::Key_Apostrophe, Qt::ControlModifier);

class FormWindow {
public:
    FormWindow(Window& window, FormRules& rules);

    void setButtons(const QString& ok, const QString& cancel);
    // `control` shows `field` (of `table`, the form's own table when null)
    // through `picture` (none: the plain text). Call in control order: the
    // walk of OK follows it. Check boxes show "1" or "0" texts as 1/0 values;
    // a drop list of fixed choices holds the chosen entry's text.
    void bindField(const QString& control, const QString& field, const QString& picture = {},
                   storage::TableBase* table = nullptr);
    // Refused by OK: when `check` returns false as the walk of OK takes
    // the field, beep, the walk stops and the field gets the focus. Leaving
    // the field never holds the user there.
    void setFieldCheck(const QString& control, std::function<bool()> check);
    // Runs after the field took its value (typed or by the walk of OK);
    // false keeps the focus there and stops the walk. A control that is
    // not bound (a drop list) joins the walk in the order of this call.
    void onAccepted(const QString& control, std::function<bool()> handler);
    // Ctrl+' in the control copies its field from PreviousValues.
    void allowPreviousValue(const QString& control);
    // Reads the lookup records the form shows; runs before each redisplay
    // of a refresh (not during the walk of OK).
    void onRefresh(std::function<void()> readLookups);

    // Opens the window: its opened size is its minimum, its position comes
    // from LayoutIniPath under the window's name, the caption follows the
    // request ("Добавление записи " / "Изменение записи").
    void open();
    // Handles an event of the shared form machinery; true when the form is
    // done and its event loop should end.
    bool handle(const Event& e);
    // The walk of OK over every field; false when a field refused.
    bool acceptAll();
    void refresh();
    // Shows every bound field from the record buffers, except an entry
    // whose typed text has not yet been accepted.
    void display();
    // The same, also over text the user has not yet accepted.
    void displayAll();
    // Shows the one field from the record buffers, over any typed text.
    void redisplay(const QString& control);
    // Saves the position and closes the window.
    void close();

    Window& window() const { return *window_; }
    // The first control of the walk (gets the focus when a save is refused).
    QString firstControl() const;

private:
    struct Field {
        QString control;
        storage::TableBase* table = nullptr;
        storage::FieldRef ref;
        QString picture;
        bool bound = false;
        std::function<bool()> check;
        std::function<bool()> accepted;
        bool previous = false;
        mutable int shownChoice = -1;  // drop lists: the entry the field showed last
        mutable QString shownText;     // text boxes: the text the field showed last
    };
    Field* find(const QString& control);
    Field& entry(const QString& control);
    bool take(Field& f);  // reads the control into the field
    // Whether the field can hold `v` (a number within its type's range).
    bool fits(const Field& f, const Value& v) const;
    void show(const Field& f);
    bool acceptField(Field& f);
    void refuse(const Field& f);

    Window* window_;
    FormRules* rules_;
    std::vector<Field> fields_;
    std::function<void()> readLookups_;
    QString ok_ = QStringLiteral("ok");
    QString cancel_ = QStringLiteral("cancel");
    bool walking_ = false;
    bool opened_ = false;
};

}  // namespace vesk
