/*
 * Deletes the payment orders or payment requests whose numbers lie in a range the user types. The
 * window checks the two bounds and fills a RangeDeletion, whose run() walks the table by its
 * number key and erases inside one transaction, so either the whole range goes or nothing does.
 * Progress is reported back to the window's bar through a callback. A failed or refused run leaves
 * the window open for another try.
 */
#include "documents/delete_by_number.h"

#include <QProgressBar>
#include <algorithm>
#include <climits>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "data/window_position.h"
#include "platform/picture/picture.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"
#include "platform/ui/window.h"
#include "ui_DeleteByNumber.h"

namespace vesk {

using namespace storage;

namespace {

const QString kNumberPicture = QStringLiteral("@n-13");
constexpr qint64 kHighestNumber = 0xffffffffLL;  // document numbers are unsigned 32-bit

}  // namespace

// NotStarted means that no transaction was opened, Failed that it was aborted, Deleted that it was
// committed. The count is handed out after the commit only, so it stays 0 on the other two ways
// out.
RangeDeletion::Result RangeDeletion::run(int* deleted) const {
    if (deleted) *deleted = 0;
    const storage::Key key = table->key(numberKey);
    // The number is the key's first field, which is what lets the walk below stop at the first
    // record beyond the range.
    const FieldRef number = table->findField(key.decl().fields.value(0));
    const QString label = table->label();
    // Rolled back on every way out that does not commit, an exception from
    // the progress display included.
    Transaction transaction;
    for (;;) {
        if (transaction.begin(1, {table}) == NoError) break;
        if (StandardMessage(34, QStringLiteral("Delete"), label) != Button::Retry)
            return NotStarted;
    }
    int count = 0;
    // A start above the highest number skips the walk: an empty transaction is committed and the
    // result is Deleted with a count of 0.
    if (start <= kHighestNumber) {
        table->clear();
        table->setValue(number, Value(std::max<qint64>(start, 0)));
        table->setAtValue(key);
        // Bounds are cut to what a number can hold: a start of -5 becomes 0, an end of 5000000000
        // becomes 4294967295.
        const qint64 last = std::min(end, kHighestNumber);
        for (;;) {
            const int rc = table->next();
            if (rc == RecordNotAvailable) break;
            if (rc != NoError) {
                // Aborted before the message, so that the transaction is not kept open while the
                // user reads it.
                AbortTransaction(transaction);
                StandardMessage(35, label);
                return Failed;
            }
            if (table->value(number).toInt() > last) break;
            if (table->erase() != NoError) {
                AbortTransaction(transaction);
                StandardMessage(17, label);
                return Failed;
            }
            ++count;
            if (progress) progress(count);
        }
    }
    if (transaction.commit() != NoError) {
        AbortTransaction(transaction);
        StandardMessage(102, QStringLiteral("Delete"), label);
        return Failed;
    }
    if (deleted) *deleted = count;
    return Deleted;
}

namespace {

// The number typed into an entry; nullopt when it does not fit the picture.
std::optional<qint64> numberOf(const Window& w, const QString& control) {
    const std::optional<Value> v = deformat(w.text(control), kNumberPicture);
    if (!v) return std::nullopt;
    return v->toInt();
}

void DeleteByNumberWindow(TableBase& table, const QString& procedure) {
    TakeRequestedAction();
    TakenTables tables{&table};
    Window w(Ui::DeleteByNumber{}, procedure);
    w.open();
    RestoreWindowPosition(w, LayoutIniPath, procedure);
    // Both entries open at 0, which "run" refuses; nothing can be deleted until two numbers are
    // typed.
    for (const char* entry : {"start", "end"})
        w.setText(QString::fromLatin1(entry), format(Value(qint64(0)), kNumberPicture).trimmed());

    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            w.setFocusTo(QStringLiteral("start"));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("cancel"))) break;
        if (e.is(Event::Accepted, QStringLiteral("start")) ||
            e.is(Event::Accepted, QStringLiteral("end"))) {
            if (!numberOf(w, e.control)) {
                beep();
                w.setFocusTo(e.control);
            }
            continue;
        }
        if (!e.is(Event::Accepted, QStringLiteral("run"))) continue;

        const std::optional<qint64> start = numberOf(w, QStringLiteral("start"));
        const std::optional<qint64> end = numberOf(w, QStringLiteral("end"));
        // Document numbers start at 1: a bound of 0 or below names none.
        if (!start || !end || *start <= 0 || *end <= 0) {
            w.setFocusTo(QStringLiteral("start"));
            continue;
        }
        if (*end < *start) {
            w.setFocusTo(QStringLiteral("end"));
            continue;
        }
        auto* bar = w.control<QProgressBar>(QStringLiteral("progress"));
        // The range may be wider than an int, hence the cut to INT_MAX.
        if (bar) bar->setRange(0, int(std::min<qint64>(*end - *start, INT_MAX)));
        RangeDeletion deletion;
        deletion.table = &table;
        // Built from the table's prefix so that one window serves both tables; each needs a BY_NOM
        // key that begins with its number.
        deletion.numberKey = table.prefix() + QStringLiteral(":BY_NOM");
        deletion.start = *start;
        deletion.end = *end;
        deletion.progress = [&](int count) {
            // Redraws once in 64 deletions, at counts 1, 65, 129, which set the bar to 0, 64, 128.
            // Gaps in the numbers leave it short of its end.
            if (!bar || count % 64 != 1) return;
            bar->setValue(std::min(count - 1, bar->maximum()));
            flushDisplay();
        };
        RangeDeletion::Result result;
        {
            // The inner block ends the wait cursor as soon as the deletion returns.
            WaitCursor wait;
            result = deletion.run();
        }
        if (result == RangeDeletion::Deleted) break;
        if (bar) bar->setValue(0);
    }
    SaveWindowPosition(w, LayoutIniPath, procedure);
    w.close();
    tables.release();
    ReturnOutcome(Outcome::Cancelled);
}

}  // namespace

void ServisDelVeN() {
    DeleteByNumberWindow(VESK_PORUCH, kServisDelVeN);
}
void ServisDelTrN() {
    DeleteByNumberWindow(VESK_TREB, kServisDelTrN);
}

}  // namespace vesk
