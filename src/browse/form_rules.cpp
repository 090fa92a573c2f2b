/*
 * Carries one form from the request it takes to the outcome it returns. For an insert,
 * reserveNumber() adds the record at once, so complete() puts the edited buffer over it, and
 * closeRequest() has to delete it again when the insert is cancelled. A change is written only if
 * the buffer differs from the copy in saved_, which must therefore be taken before the editing
 * starts. The outcome starts as cancelled, a successful save or delete completes it, and finish()
 * hands it back.
 */
#include "browse/form_rules.h"

#include "data/globals.h"
#include "data/integrity.h"
#include "data/standard_message.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"

namespace vesk {

using namespace storage;

namespace {

// Lays arrays out element by element in field order: dimensions 1, 3 and 1 give five values, with
// the last field at slot 4. putValues() and PreviousValues::field() count on this order.
std::vector<Value> valuesOf(const TableBase& table) {
    std::vector<Value> values;
    for (int f = 0; f < table.fieldCount(); ++f)
        for (int e = 0; e < table.field(f).dim; ++e) values.push_back(table.value(FieldRef{f, e}));
    return values;
}

void putValues(TableBase& table, const std::vector<Value>& values) {
    std::size_t i = 0;
    for (int f = 0; f < table.fieldCount(); ++f)
        for (int e = 0; e < table.field(f).dim && i < values.size(); ++e, ++i)
            table.setValue(FieldRef{f, e}, values[i]);
}

// Trailing blanks make no difference, so a text padded to its field's length is not taken for a
// change. If either side is text, both are compared as text.
bool sameValue(const Value& a, const Value& b) {
    if (a.isString() || b.isString()) return clipRight(a.toString()) == clipRight(b.toString());
    if (a.isBlank() || b.isBlank()) return a.toDecimal() == b.toDecimal();
    return a == b || a.toDecimal() == b.toDecimal();
}

QHash<QString, std::vector<Value>>& previous() {
    static QHash<QString, std::vector<Value>> copies;
    return copies;
}

}  // namespace

// --- PreviousValues -------------------------------------------------------------

namespace PreviousValues {

void store(const QString& procedure, const TableBase& table) {
    previous().insert(procedure.toUpper(), valuesOf(table));
}

Value field(const QString& procedure, const TableBase& table, FieldRef ref) {
    auto it = previous().constFind(procedure.toUpper());
    if (it == previous().constEnd() || !ref.isValid()) return {};
    // Skips the elements of the fields before this one: with dimensions 1, 3 and 1, element 2 of
    // field 1 is slot 1 + 2 = 3. The table must have the layout the copy was taken from.
    std::size_t slot = 0;
    for (int f = 0; f < ref.field; ++f) slot += std::size_t(table.field(f).dim);
    slot += std::size_t(ref.element);
    return slot < it->size() ? (*it)[slot] : Value();
}

bool stored(const QString& procedure) {
    return previous().contains(procedure.toUpper());
}

void clearAll() {
    previous().clear();
}

}  // namespace PreviousValues

bool AskToAddNewRecord() {
    return message(QStringLiteral("Добавить новую запись?"), QStringLiteral("Запись не найдена"),
                   Icon::Question, Button::Yes | Button::No) == Button::Yes;
}

// --- FormRules ------------------------------------------------------------------

FormRules::FormRules(TableBase& table, const QString& procedure)
    : table_(&table), procedure_(procedure) {
    request_ = TakeRequestedAction();
    firstRequest_ = request_;
}

// A form left without finish() still gives its tables back, but returns no outcome.
FormRules::~FormRules() {
    if (!finished_) tables_.release();
}

void FormRules::keepSavedRecord() {
    saved_ = valuesOf(*table_);
}

bool FormRules::changed() const {
    const std::vector<Value> now = valuesOf(*table_);
    // Before a first keepSavedRecord() the saved copy is empty, so the sizes differ and the record
    // counts as changed.
    if (now.size() != saved_.size()) return true;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!sameValue(now[i], saved_[i])) return true;
    return false;
}

void FormRules::restoreSavedRecord() {
    putValues(*table_, saved_);
}

// Reads the last record in key order and adds one with the next number; if the add fails, say
// because another station took that number first, the next try reads the last one again. With a
// highest of 255, a last number of 254 gives 255, while 255 gives 256 and goes straight to message
// 25.
bool FormRules::reserveNumber(const Numbering& numbering) {
    const Key key = table_->key(numbering.key);
    const FieldRef field = table_->findField(numbering.field);
    keepSavedRecord();
    for (;;) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            table_->setKey(key);
            const int rc = table_->previous();
            qint64 last = 0;
            if (rc == NoError) {
                last = table_->value(field).toInt();
            } else if (rc != RecordNotAvailable) {
                StandardMessage(35, table_->label());
                restoreSavedRecord();
                outcome_ = Outcome::Cancelled;
                return false;
            }
            // previous() may have put the last record into the buffer; the new record's prepared
            // values must be back before the number is set and the record added.
            restoreSavedRecord();
            const qint64 next = last + 1;
            if (numbering.highest > 0 && next > numbering.highest) {
                // Every number the field can hold is taken from the top:
                // trying again cannot help until one is freed.
                setError(DuplicateKey);
                break;
            }
            table_->setValue(field, Value(next));
            // The saved copy takes the number too, so that a later restore does not lose it and
            // changed() does not count it.
            keepSavedRecord();
            if (table_->add() == NoError) {
                reserved_ = true;
                return true;
            }
        }
        if (StandardMessage(25) != Button::Retry) {
            outcome_ = Outcome::Cancelled;
            return false;
        }
    }
}

bool FormRules::deleteDialog() {
    if (StandardMessage(32) != Button::Yes) {
        outcome_ = Outcome::Cancelled;
        return false;
    }
    for (;;) {
        int rc;
        {
            WaitCursor cursor;
            rc = IntegrityDelete(*table_);
        }
        if (rc == 0) {
            outcome_ = Outcome::Completed;
            return true;
        }
        if (StandardMessage(18) != Button::Yes) {
            outcome_ = Outcome::Cancelled;
            return false;
        }
    }
}

void FormRules::setDuplicateKeyText(const QString& key, const QString& text) {
    duplicateTexts_.insert(key.toUpper(), text);
}

FormRules::Completion FormRules::complete() {
    // Comes before the save, so the copy is replaced even if the save is then refused or nothing
    // was changed.
    PreviousValues::store(procedure_, *table_);
    if (request_ == Request::Insert) {
        const int rc = table_->put();
        if (rc == NoError) {
            outcome_ = Outcome::Completed;
            return Completion::Closed;
        }
        // The key is looked up in upper case, as setDuplicateKeyText() stored it; a key without a
        // text falls back to message 14.
        const auto text = duplicateTexts_.constFind(errorKey().toUpper());
        if (rc == DuplicateKey && text != duplicateTexts_.constEnd())
            StandardMessage(24, *text);
        else
            StandardMessage(14);
        return Completion::StayOpen;
    }
    if (request_ == Request::Change) {
        WaitCursor cursor;
        if (!changed()) {
            outcome_ = Outcome::Cancelled;
            return Completion::Closed;
        }
        for (;;) {
            const qint32 result = IntegrityUpdate(*table_, true);
            if (result == 0) {
                outcome_ = Outcome::Completed;
                return Completion::Closed;
            }
            if (result == 2) {
                // The other station's version is what the user sees and
                // changes from now on.
                keepSavedRecord();
                return Completion::ShowAgain;
            }
            const int answer = StandardMessage(16);
            if (answer == Button::Yes) continue;
            if (answer == Button::No) {
                outcome_ = Outcome::Cancelled;
                return Completion::Closed;
            }
            return Completion::StayOpen;
        }
    }
    // Other requests save nothing here and leave the outcome as it was.
    return Completion::Closed;
}

bool FormRules::closeRequest(bool closeDown) {
    if (closeDown) outcome_ = Outcome::Cancelled;
    // The reserved record is deleted only if all three conditions hold; a completed insert leaves
    // here at once and keeps its record.
    if (request_ != Request::Insert || !reserved_ || outcome_ != Outcome::Cancelled) return true;
    // Deleting reads the stored record into the buffer; what the user typed
    // comes back if the form stays open.
    const std::vector<Value> typed = valuesOf(*table_);
    for (;;) {
        int rc;
        {
            WaitCursor cursor;
            rc = IntegrityDelete(*table_);
        }
        if (rc == 0) {
            // Another close request must not try to delete the same record again.
            reserved_ = false;
            return true;
        }
        putValues(*table_, typed);
        const int answer = StandardMessage(18);
        if (answer == Button::Yes) continue;
        if (answer == Button::No) return true;
        return false;
    }
}

void FormRules::finish() {
    if (finished_) return;
    // Makes a second call do nothing and keeps the destructor from releasing the tables again.
    finished_ = true;
    tables_.release();
    ReturnOutcome(outcome_);
}

}  // namespace vesk
