#pragma once
// The rules every form shares, in a plain class that tests drive without a
// window: request and outcome, number reservation, saving an insert or a
// change, the delete dialogue, the close of a cancelled insert, and the
// record each form last completed (PreviousValues).
//
//   FormRules form(VALUTA, "UPDATE:VAL");            // takes RequestedAction
//   form.useTables({&VALUTA});
//   form.keepSavedRecord();
//   if (form.request() == Request::Insert && !form.reserveNumber({"VAL:BY_ID", "VAL:ID_VAL", 255}))
//       return form.finish();                        // never opened, cancelled
//   if (form.request() == Request::Delete) { form.deleteDialog(); return form.finish(); }
//   ... the window edits the record buffer ...
//   switch (form.complete()) { ... }                  // OK
//   if (!form.closeRequest(false)) keep the window open;
//   form.finish();                                   // ActionOutcome, ReleaseTable
//
// Messages (standard messages): 35 when the last number cannot be read,
// 25 when three adds failed, 24 for a duplicate key with a key text, 14 for
// another failed add, 16 for a failed change, 32 and 18 for a delete.

#include <QHash>
#include <QString>
#include <vector>

#include "browse/procedure_support.h"
#include "platform/storage/table.h"
#include "platform/values/value.h"

namespace vesk {

// One copy per form procedure of the whole record it last completed, shared
// by all threads; blank until the form first completes in this run.
namespace PreviousValues {
void store(const QString& procedure, const storage::TableBase& table);
// The field's value in the copy; blank (a blank text, zero) before the
// form's first completion.
Value field(const QString& procedure, const storage::TableBase& table, storage::FieldRef ref);
bool stored(const QString& procedure);
void clearAll();  // tests
}  // namespace PreviousValues

// How a new record is numbered: the highest value of `field` in `key`
// order, plus one (1 in an empty table).
struct Numbering {
    QString key;         // "VES:BY_NOM"
    QString field;       // "VES:NOM"
    qint64 highest = 0;  // the largest number the field holds (255 for a byte); 0 no limit
};

// The question of a lookup drop list whose typed text matches no entry:
// "Добавить новую запись?"; true for Yes.
bool AskToAddNewRecord();

class FormRules {
public:
    enum class Completion {
        Closed,     // saved (completed), or a change with nothing changed (cancelled): close
        StayOpen,   // refused (message shown): the first field gets the focus
        ShowAgain,  // changed by another station: show the re-read record
    };

    // Takes RequestedAction (and clears it and ActionOutcome); cancelled
    // until it completes.
    FormRules(storage::TableBase& table, const QString& procedure);
    ~FormRules();
    FormRules(const FormRules&) = delete;
    FormRules& operator=(const FormRules&) = delete;

    storage::TableBase& table() const { return *table_; }
    QString procedure() const { return procedure_; }
    Request request() const { return request_; }
    Request firstRequest() const { return firstRequest_; }
    // After a nested form or list changed it.
    void restoreRequest() { request_ = firstRequest_; }
    Outcome outcome() const { return outcome_; }
    void setOutcome(Outcome outcome) { outcome_ = outcome; }
    bool numberReserved() const { return reserved_; }

    // The form's tables (its own table among them).
    void useTables(std::initializer_list<storage::TableBase*> tables) { tables_.take(tables); }

    // The record buffer becomes the saved record.
    void keepSavedRecord();
    // Whether the buffer differs from the saved record.
    bool changed() const;
    // The buffer takes the saved record's values (not its identity).
    void restoreSavedRecord();

    // Insert: reserves the next number by adding the record at once (three
    // tries, then message 25: Retry tries three more). False when nothing
    // was reserved: the form leaves without opening, cancelled.
    bool reserveNumber(const Numbering& numbering);

    // Delete: message 32, then IntegrityDelete (message 18 on failure: Yes
    // deletes again). Completed when deleted.
    bool deleteDialog();

    // The text message 24 shows for a duplicate in `key` ("По номеру").
    void setDuplicateKeyText(const QString& key, const QString& text);
    // OK, once every field has been accepted: stores the record into
    // PreviousValues, then saves the insert or the change.
    Completion complete();

    // Close request (Cancel, the close box, or the close-down from another
    // thread). A cancelled insert deletes its reserved record (message 18
    // on failure: Yes tries again, Cancel keeps the form open, No leaves the
    // record). False: the form stays open.
    bool closeRequest(bool closeDown);

    // Releases the tables and stores the outcome in ActionOutcome.
    void finish();

private:
    storage::TableBase* table_;
    QString procedure_;
    TakenTables tables_;
    std::vector<Value> saved_;
    QHash<QString, QString> duplicateTexts_;
    Request request_ = Request::None;
    Request firstRequest_ = Request::None;
    Outcome outcome_ = Outcome::Cancelled;
    bool reserved_ = false;
    bool finished_ = false;
};

}  // namespace vesk
