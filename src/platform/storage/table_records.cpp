// Reading and writing records: keyed and file-order reading, positions,
// add, put, erase, counting, emptying and rebuilding the keys.

#include <sqlite3.h>

#include <QRandomGenerator>
#include <limits>

#include "platform/storage/connection.h"
#include "platform/storage/read_scope.h"
#include "platform/storage/table.h"
#include "platform/storage/table_core.h"
#include "platform/storage/table_ops.h"
#include "platform/text/text.h"

namespace vesk::storage {

using detail::bindValue;
using detail::Connection;
using detail::fail;
using detail::KeySql;
using detail::Position;
using detail::Route;
using detail::routeOf;
using detail::StatementScope;
using detail::succeed;
using detail::TableCore;
using detail::TableState;

namespace {

// Start id for a backward read from a bare key value: no record id is larger, so records sharing
// the value all lie before it. The forward counterpart is 0.
constexpr qint64 kMaxId = std::numeric_limits<qint64>::max();

// Must pass before k.index() is used: the methods index keyFields and the SQL set's keys with it
// and make no range check of their own. A key of another table could otherwise pick an unrelated
// key here.
bool keyOfThisTable(const TableBase& t, const Key& k) {
    return k.table() == &t && k.isValid();
}

// Values a record's key has in the buffer; `blank` tells whether the key
// leaves the record out (OPT, all fields blank or zero).
void bufferKeyValues(const TableBase& t, int key, std::vector<Value>& values,
                     bool* blank = nullptr) {
    const TableCore& core = t.core();
    values.clear();
    bool allBlank = true;
    for (int f : core.keyFields[key]) {
        Value v = core.storedKeyValue(f, t.recordBuffer());
        if (v.isString() ? !(v.toString().isEmpty() || v.toString() == detail::zeroDecimalText())
                         : v.toDouble() != 0)
            allBlank = false;
        values.push_back(std::move(v));
    }
    if (blank) *blank = allBlank && t.layout().keys[key].opt();
}

std::vector<Value> bufferKeyValues(const TableBase& t, int key, bool* blank = nullptr) {
    std::vector<Value> values;
    bufferKeyValues(t, key, values, blank);
    return values;
}

void rowKeyValues(const TableBase& t, sqlite3_stmt* s, int key, const detail::SqlSet& set,
                  std::vector<Value>& values) {
    values.clear();
    for (int f : t.core().keyFields[key])
        values.push_back(t.core().rowKeyValue(s, detail::kFirstColumn, f, set));
}

std::vector<Value> rowKeyValues(const TableBase& t, sqlite3_stmt* s, int key,
                                const detail::SqlSet& set) {
    std::vector<Value> values;
    rowKeyValues(t, s, key, set, values);
    return values;
}

// Steps a reading statement: 1 a row, 0 none, -1 an error (set).
int step(Connection& c, sqlite3_stmt* s) {
    // Callers answer -1 with errorCode(), so the error has to be set here before returning.
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return 1;
    if (rc == SQLITE_DONE) return 0;
    // A damaged page: the next open of the file reports it, so that the
    // standard open rebuilds the keys.
    if (detail::setSqliteError(c.db(), rc) == KeyFileMustBeRebuilt) detail::keysDamaged(c.path());
    return -1;
}

// The buffer takes the row of a statement of `set` (identity and version
// included). 36 when the row holds what no record can (a damaged file).
int takeRow(TableBase& t, sqlite3_stmt* s, const detail::SqlSet& set) {
    TableState& st = t.threadState();
    if (!t.core().loadRecord(s, detail::kFirstColumn, t.recordBuffer(), set))
        return fail(InvalidDataFile);
    st.partial = !set.loaded.empty();
    st.id = sqlite3_column_int64(s, 0);
    st.uid = sqlite3_column_int64(s, 1);
    st.revision = sqlite3_column_int64(s, 2);
    st.watchNext = false;
    return 0;
}

// --- Records kept from keyed reads (OpenFile::found) ---------------------------

constexpr int kFoundRecords = 128;

// The data version of the file on `c` while a read holds it (its read lock
// taken, so that the version is the file's of now); false otherwise.
bool heldVersion(Connection& c, unsigned& version) {
    if (sqlite3_txn_state(c.db(), "main") < SQLITE_TXN_READ) return false;
    return sqlite3_file_control(c.db(), "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
}

// The same for a read of this thread's scope, numbered `serial`: learnt once
// per read, since nothing changes the file while the read holds it (a
// write of this station ends every read first).
bool readVersion(Connection& c, detail::OpenFile& o, unsigned long long serial, unsigned& version) {
    if (o.versionSerial == serial && !sqlite3_get_autocommit(c.db())) {
        version = o.versionOfSerial;
        return true;
    }
    if (!heldVersion(c, version)) return false;
    o.versionSerial = serial;
    o.versionOfSerial = version;
    return true;
}

// The key and its values, written as a position writes them.
void foundKey(detail::PositionText& id, int key, const std::vector<Value>& values) {
    id.clear();
    id.append(QChar(char16_t(u'0' + key)));  // a layout has far fewer keys than characters
    for (const Value& v : values) id.append(v);
}

// The kept records hold for `set` at `version`; any others are forgotten.
void foundFor(detail::OpenFile& o, const detail::SqlSet& set, unsigned version) {
    if (o.foundSql == &set && o.foundVersion == version) return;
    o.found.clear();
    o.foundSql = &set;
    o.foundVersion = version;
}

// Where column `i` stands in a row of `set`; -1 when the set does not load it.
int loadedAt(const detail::SqlSet& set, int i) {
    return set.loaded.empty() ? i : set.resultOf[std::size_t(i)];
}

void keepFound(TableBase& t, detail::OpenFile& o, const QString& id, const detail::SqlSet& set,
               unsigned version) {
    foundFor(o, set, version);
    if (o.found.size() >= kFoundRecords) o.found.clear();
    const auto& columns = t.core().columns;
    detail::OpenFile::Found f;
    f.columns.resize(
        std::size_t(set.loaded.empty() ? columns.size() : qsizetype(set.loaded.size())));
    for (int i = 0; i < columns.size(); ++i) {
        const int at = loadedAt(set, i);
        if (at < 0) continue;
        // A blob does not travel as a value: such records are read each time.
        if (t.field(columns[i].field).type == FieldType::Blob) return;
        f.columns[std::size_t(at)] = t.value(FieldRef{columns[i].field, columns[i].element});
    }
    const TableState& st = t.threadState();
    f.id = st.id;
    f.uid = st.uid;
    f.revision = st.revision;
    o.found.insert(id, std::move(f));
}

// The buffer takes a kept record as takeRow() would take its row.
int takeFound(TableBase& t, const detail::OpenFile::Found& f, const detail::SqlSet& set) {
    const auto& columns = t.core().columns;
    void* record = t.recordBuffer();
    for (int i = 0; i < columns.size(); ++i) {
        const int at = loadedAt(set, i);
        if (at < 0) {
            t.core().clearColumn(i, record);
            continue;
        }
        const FieldRef ref{columns[i].field, columns[i].element};
        const FieldDecl& fd = t.field(ref.field);
        const Value& v = f.columns[std::size_t(at)];
        // Texts as they were read (they fit their field): shared, not copied.
        if (fd.type == FieldType::String || fd.type == FieldType::CString)
            static_cast<QString*>(fd.address(record))[ref.element] = v.toString();
        else
            t.setValue(ref, v);
    }
    TableState& st = t.threadState();
    st.partial = !set.loaded.empty();
    st.id = f.id;
    st.uid = f.uid;
    st.revision = f.revision;
    st.watchNext = false;
    return succeed();
}

// How two stored values of a key field compare in the key's order.
int compareKeyField(const TableCore& core, int key, int field, const Value& a, const Value& b) {
    switch (core.layout.fields[field].type) {
        case FieldType::String:
        case FieldType::CString:
            return core.layout.keys[key].noCase() ? compareNoCase(a.toString(), b.toString())
                                                  : collate(a.toString(), b.toString());
        case FieldType::Decimal:
            return a.toString().compare(b.toString());
        case FieldType::Real: {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        default: {
            const qint64 x = a.toInt(), y = b.toInt();
            return x < y ? -1 : x > y ? 1 : 0;
        }
    }
}

// Whether a row found at (`values`, `id`) lies past the reading's position
// in its direction. A file whose order is damaged hands back a row that
// does not: reading on from it would go round for ever.
bool advances(const TableBase& t, const TableState& st, bool forward,
              const std::vector<Value>& values, qint64 id) {
    if (st.atStart) return true;
    int c = 0;
    if (st.order >= 0) {
        const std::vector<int>& fields = t.core().keyFields[st.order];
        for (size_t i = 0; c == 0 && i < fields.size() && i < st.at.size(); ++i)
            c = compareKeyField(t.core(), st.order, fields[i], values[i], st.at[i]);
    }
    const bool anyId = st.atInclusive && st.atId == 0;
    if (c == 0 && !anyId) c = id < st.atId ? -1 : id > st.atId ? 1 : 0;
    if (!forward) c = -c;
    return st.atInclusive ? c >= 0 : c > 0;
}

// The label of a unique key that already holds the buffer's value in
// another record than `self`.
QString duplicateKey(TableBase& t, const Route& r, qint64 self) {
    // The result code of a failed write does not say which key was hit, so each unique key is
    // searched in layout order and the first match wins. The answer is empty when no match turns
    // up, for instance because the other record has gone since.
    const Layout& l = t.layout();
    for (int k = 0; k < l.keys.size(); ++k) {
        if (!l.keys[k].unique()) continue;
        bool blank = false;
        const std::vector<Value> values = bufferKeyValues(t, k, &blank);
        // An OPT key leaves blank records out, so two of them cannot collide.
        if (blank) continue;
        sqlite3_stmt* s = r.connection->prepare(r.sql->keys[k].duplicate);
        if (!s) continue;
        StatementScope scope(s);
        for (size_t i = 0; i < values.size(); ++i) bindValue(s, int(i + 1), values[i]);
        // Follows the key's values: with two key fields, self is parameter 3. add() passes 0,
        // having no stored record to leave out.
        sqlite3_bind_int64(s, int(values.size() + 1), self);
        if (sqlite3_step(s) == SQLITE_ROW) return l.keys[k].label;
    }
    return {};
}

int writeFailed(TableBase& t, const Route& r, int rc, qint64 self) {
    // This is an extended result code, which sqlite3_step gives only on a connection with extended
    // codes switched on.
    if (rc == SQLITE_CONSTRAINT_UNIQUE) {
        // The search comes before setError because a prepare that fails inside it sets an error of
        // its own, which would replace DuplicateKey.
        const QString key = duplicateKey(t, r, self);
        setError(DuplicateKey);
        detail::setErrorKey(key);
        return DuplicateKey;
    }
    return detail::setSqliteError(r.connection->db(), rc);
}

// A damaged key page may not even be dropped. The keys are taken out of the
// file's schema without reading them, the file is written anew from its
// records, and the keys are made again from those. Not inside a
// transaction of this thread.
template <class Rebuild>
int rebuildPastDamagedKeys(TableBase& t, const Rebuild& rebuild) {
    Route r;
    if (int rc = routeOf(t, true, r)) return rc;
    Connection& c = *r.connection;
    // Autocommit is off while a transaction is open, and VACUUM cannot run inside one. The caller
    // then gets the same code that led here.
    if (!sqlite3_get_autocommit(c.db())) return fail(KeyFileMustBeRebuilt);
    const QString table = t.threadState().open->table;
    // Only the keys may be damaged: every record must read.
    if (sqlite3_stmt* s = c.prepare("SELECT * FROM " + detail::quoted(table) + " NOT INDEXED")) {
        // NOT INDEXED keeps the scan on the table itself, so a damaged key cannot fail it. Nothing
        // has been changed yet if a record fails to read.
        StatementScope scope(s);
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) return detail::setSqliteError(c.db(), step);
    } else {
        return errorCode();
    }
    // SQLite refuses a DELETE on its schema table unless this is on.
    if (int rc = c.exec("PRAGMA writable_schema = ON")) return rc;
    int rc = 0;
    if (sqlite3_stmt* s = c.prepare("DELETE FROM \"main\".\"sqlite_master\" WHERE \"type\" = "
                                    "'index' AND upper(\"tbl_name\") = upper(?1)")) {
        StatementScope scope(s);
        bindValue(s, 1, Value(table));
        const int step = sqlite3_step(s);
        if (step != SQLITE_DONE) rc = detail::setSqliteError(c.db(), step);
    } else {
        rc = errorCode();
    }
    // Switched off whether or not the delete worked; only then is its result looked at.
    c.exec("PRAGMA writable_schema = OFF");
    if (rc) return rc;
    // VACUUM builds the file again from the schema entries that are left. The keys are no longer
    // among them, so their pages are not carried over and rebuild() can create them afresh.
    if ((rc = c.exec("VACUUM"))) return rc;
    return rebuild();
}

}  // namespace

// --- Reading order -------------------------------------------------------------

int TableBase::setKey(const Key& k) {
    if (!isOpen()) return fail(FileNotOpen);
    if (!keyOfThisTable(*this, k)) return fail(InvalidRecordDeclaration);
    // No record is read here. With atStart set, the next read takes the first record of the key
    // going forward or the last going backward, and the old place is dropped.
    TableState& st = state();
    st.order = k.index();
    st.at.clear();
    st.atId = 0;
    st.atStart = true;
    return succeed();
}

// The starting value is copied from the record buffer now, so the program fills the key fields
// first and may change them afterwards. With atId 0 and atInclusive set, read() begins at id 0
// forward or kMaxId backward, and either way the records of that value lie ahead. A blank OPT
// value is accepted as a starting place.
int TableBase::setAtValue(const Key& k) {
    if (!isOpen()) return fail(FileNotOpen);
    if (!keyOfThisTable(*this, k)) return fail(InvalidRecordDeclaration);
    TableState& st = state();
    st.order = k.index();
    st.at = bufferKeyValues(*this, k.index());
    st.atId = 0;  // any record with that value
    st.atInclusive = true;
    st.atStart = false;
    return succeed();
}

// Makes the next read start at the record of a position string, that record included. A string
// taken in the same key brings the values itself and needs no lookup, so it still marks a place
// after its record was deleted. A string from another order needs the record to exist, to learn
// its values in this key.
int TableBase::setAtPosition(const Key& k, const QString& position) {
    if (!keyOfThisTable(*this, k)) return fail(isOpen() ? InvalidRecordDeclaration : FileNotOpen);
    Route r;
    if (int rc = routeOf(*this, false, r)) return rc;
    Position p;
    if (!detail::decodePosition(position, p)) return fail(RecordNotFound);
    TableState& st = state();
    const size_t n = core_->keyFields[k.index()].size();
    // The count is checked as well as the index: read() binds the id right after the values, so a
    // wrong number of them would shift the parameters.
    if (p.order == k.index() && p.values.size() == n) {
        st.at = p.values;
    } else {
        // A position in another order: start from where that record stands.
        sqlite3_stmt* s = r.connection->prepare(r.sql->byId);
        if (!s) return errorCode();
        StatementScope scope(s);
        sqlite3_bind_int64(s, 1, p.id);
        const int found = step(*r.connection, s);
        if (found < 0) return errorCode();
        // A uid of 0 means the string carries none, and the id alone decides. Otherwise a
        // different uid shows that another record now has this id.
        if (found == 0 || (p.uid != 0 && sqlite3_column_int64(s, 1) != p.uid))
            return fail(RecordNotFound);
        st.at = rowKeyValues(*this, s, k.index(), *r.sql);
    }
    st.order = k.index();
    st.atId = p.id;
    st.atInclusive = true;
    st.atStart = false;
    return succeed();
}

// File order is marked by order -1 and goes by id alone, so no key values are kept.
int TableBase::setFileOrder() {
    if (!isOpen()) return fail(FileNotOpen);
    TableState& st = state();
    st.order = -1;
    st.at.clear();
    st.atId = 0;
    st.atStart = true;
    return succeed();
}

// The record is not looked up: its id is enough of a place even if it has been deleted. An id of 0
// combined with atInclusive makes read() start from the near end, as with a bare value.
int TableBase::setFileOrderAtPosition(const QString& position) {
    if (!isOpen()) return fail(FileNotOpen);
    Position p;
    if (!detail::decodePosition(position, p)) return fail(RecordNotFound);
    TableState& st = state();
    st.order = -1;
    st.at.clear();
    st.atId = p.id;
    st.atInclusive = true;
    st.atStart = false;
    return succeed();
}

int TableBase::next() {
    return read(true);
}
int TableBase::previous() {
    return read(false);
}

int TableBase::read(bool forward) {
    Route r;
    if (int rc = routeOf(*this, false, r)) return rc;
    TableState& st = state();
    Connection& c = *r.connection;
    detail::OpenFile& o = *st.open;
    const qint64 anyId = forward ? 0 : kMaxId;
    const qint64 fromId = (st.atInclusive && st.atId == 0) ? anyId : st.atId;
    // Inside a read scope the statement may go on stepping: nothing can
    // change the file before the scope ends, and its end resets it.
    const bool scanning = &c == o.connection.get() && detail::inSharedRead(&c);
    sqlite3_stmt* found = nullptr;

    if (scanning && o.live && sqlite3_stmt_busy(o.live) && o.liveSql == r.sql &&
        o.liveOrder == st.order && o.liveForward == forward && !st.atStart && !st.atInclusive &&
        st.atId == o.liveId && st.at == o.liveAt) {
        // Reading on from where the last row left the reading.
        const int got = step(c, o.live);
        if (got == 1) {
            found = o.live;
        } else {
            sqlite3_reset(o.live);
            o.live = nullptr;
            if (got < 0) return errorCode();
            return fail(RecordNotAvailable);
        }
    } else {
        if (o.live) {
            sqlite3_reset(o.live);
            o.live = nullptr;
        }
        auto tryStatement = [&](const QByteArray& sql, const QByteArray& scan, auto bind) -> int {
            sqlite3_stmt* s = scanning ? o.scanStatement(scan) : c.prepare(sql);
            if (!s) return -1;
            bind(s);
            const int got = step(c, s);
            if (got == 1)
                found = s;
            else
                sqlite3_reset(s);
            return got;
        };

        if (st.order < 0) {
            const int got =
                st.atStart
                    ? tryStatement(forward ? r.sql->fileFirst : r.sql->fileLast,
                                   r.sql->fileScanFrom[forward], [](sqlite3_stmt*) {})
                    : tryStatement(r.sql->fileAfter[forward][st.atInclusive],
                                   r.sql->fileScanAfter[forward][st.atInclusive],
                                   [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, fromId); });
            if (got < 0) return errorCode();
        } else {
            const KeySql& ks = r.sql->keys[st.order];
            if (st.atStart) {
                if (tryStatement(forward ? ks.first : ks.last, ks.scanFrom[forward],
                                 [](sqlite3_stmt*) {}) < 0)
                    return errorCode();
            } else {
                const int n = int(st.at.size());
                const int got =
                    tryStatement(ks.after[forward][st.atInclusive],
                                 ks.scanAfter[forward][st.atInclusive], [&](sqlite3_stmt* s) {
                                     for (int i = 0; i < n; ++i) bindValue(s, i + 1, st.at[i]);
                                     sqlite3_bind_int64(s, n + 1, fromId);
                                 });
                if (got < 0) return errorCode();
            }
        }
        if (!found) return fail(RecordNotAvailable);
        if (scanning) {
            o.live = found;
            o.liveSql = r.sql;
            o.liveOrder = st.order;
            o.liveForward = forward;
        }
    }
    StatementScope scope(scanning ? nullptr : found);
    // The row's key values go to the open's room, which then swaps with the
    // reading's position: record after record, no new room.
    std::vector<Value>& at = o.readAt;
    if (st.order >= 0)
        rowKeyValues(*this, found, st.order, *r.sql, at);
    else
        at.clear();
    if (!advances(*this, st, forward, at, sqlite3_column_int64(found, 0))) {
        if (found == o.live) {
            sqlite3_reset(o.live);
            o.live = nullptr;
        }
        // Out of order in a key: rebuilding the keys mends it.
        if (st.order < 0) return fail(InvalidDataFile);
        detail::keysDamaged(c.path());
        return fail(KeyFileMustBeRebuilt);
    }
    if (int rc = takeRow(*this, found, *r.sql)) return rc;
    st.at.swap(at);
    st.atId = st.id;
    st.atInclusive = false;
    st.atStart = false;
    if (scanning) {
        o.liveAt = st.at;
        o.liveId = st.atId;
    }
    return succeed();
}

int TableBase::get(const Key& k) {
    if (!keyOfThisTable(*this, k)) return fail(isOpen() ? InvalidRecordDeclaration : FileNotOpen);
    Route r;
    if (int rc = routeOf(*this, false, r)) return rc;
    // The key's values have their room in the open: a list looks up a
    // record for every row.
    detail::OpenFile& o = *state().open;
    std::vector<Value>& values = o.keyValues;
    bool blank = false;
    bufferKeyValues(*this, k.index(), values, &blank);
    if (blank) return fail(RecordNotFound);
    // Inside this thread's read scope on the file's shared connection, a
    // record read before serves again while the file's version is the same.
    Connection& c = *r.connection;
    const unsigned long long serial = &c == o.connection.get() ? detail::sharedReadSerial(&c) : 0;
    const bool keep = serial != 0;
    detail::PositionText id;
    unsigned version = 0;
    if (keep) {
        foundKey(id, k.index(), values);
        if (readVersion(c, o, serial, version)) {
            foundFor(o, *r.sql, version);
            // Looked up over the characters on the stack, copied only when kept.
            const QString seek = QString::fromRawData(id.view().data(), id.view().size());
            if (auto it = o.found.constFind(seek); it != o.found.constEnd())
                return takeFound(*this, *it, *r.sql);
        }
    }
    sqlite3_stmt* s = c.prepare(r.sql->keys[k.index()].equal);
    if (!s) return errorCode();
    StatementScope scope(s);
    for (size_t i = 0; i < values.size(); ++i) bindValue(s, int(i + 1), values[i]);
    const int got = step(c, s);
    if (got < 0) return errorCode();
    if (got == 0) return fail(RecordNotFound);
    if (int rc = takeRow(*this, s, *r.sql)) return rc;
    if (keep && readVersion(c, o, serial, version)) keepFound(*this, o, id.text(), *r.sql, version);
    return succeed();
}

int TableBase::reget(const QString& position) {
    // The record is read again to be written or shown whole.
    Route r;
    if (int rc = routeOf(*this, false, r, true)) return rc;
    Position p;
    if (!detail::decodePosition(position, p) || p.id == 0) return fail(RecordNotFound);
    sqlite3_stmt* s = r.connection->prepare(r.sql->byId);
    if (!s) return errorCode();
    StatementScope scope(s);
    sqlite3_bind_int64(s, 1, p.id);
    const int got = step(*r.connection, s);
    if (got < 0) return errorCode();
    // A row that took the number of the deleted record is another record.
    if (got == 0 || (p.uid != 0 && sqlite3_column_int64(s, 1) != p.uid))
        return fail(RecordNotFound);
    TableState& st = state();
    const bool watched = st.watchNext;
    if (int rc = takeRow(*this, s, *r.sql)) return rc;
    // The version the position was taken from stays the one a write checks.
    if (!watched && p.revision != 0) st.revision = p.revision;
    return succeed();
}

int TableBase::watch() {
    if (!isOpen()) return fail(FileNotOpen);
    // Only a flag for the next load; no lock is taken and nothing is read.
    state().watchNext = true;
    return succeed();
}

QString TableBase::position(const Key& k) const {
    const TableState& st = threadState();
    const bool keyed = keyOfThisTable(*this, k);
    detail::PositionText out;
    out.start(keyed ? k.index() : -1, st.id, st.uid, st.revision);
    if (keyed) {
        const void* record = recordBuffer();
        for (int f : core_->keyFields[k.index()]) out.append(core_->storedKeyValue(f, record));
    }
    return out.text();
}

QString TableBase::position() const {
    const TableState& st = threadState();
    return position(st.order >= 0 ? key(st.order) : Key());
}

qint64 TableBase::records() {
    Route r;
    // Failure gives -1, so that it differs from the 0 of an empty table.
    if (routeOf(*this, false, r)) return -1;
    sqlite3_stmt* s = r.connection->prepare(r.sql->count);
    if (!s) return -1;
    StatementScope scope(s);
    if (step(*r.connection, s) != 1) return -1;
    succeed();
    return sqlite3_column_int64(s, 0);
}

// --- Writing -------------------------------------------------------------------

int TableBase::add() {
    Route r;
    if (int rc = routeOf(*this, true, r)) return rc;
    sqlite3_stmt* s = r.connection->prepare(r.sql->insert);
    if (!s) return errorCode();
    StatementScope scope(s);
    if (!core_->bindRecord(s, recordBuffer())) return errorCode();
    // The shift clears the sign bit and the final 1 bit rules out zero, which positions use for
    // "no uid". A random 4 becomes 2 and then 3; a random 0 becomes 1.
    const qint64 uid = qint64(QRandomGenerator::global()->generate64() >> 1) | 1;
    // Comes right after the record's columns: with five columns it is parameter 6.
    sqlite3_bind_int64(s, int(core_->columns.size()) + 1, uid);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return writeFailed(*this, r, rc, 0);
    TableState& st = state();
    // The stored record was written from the whole buffer, so a put() may follow directly.
    st.partial = false;
    // SQLite keeps this number per connection, so it has to be read before another insert runs
    // there.
    st.id = sqlite3_last_insert_rowid(r.connection->db());
    st.uid = uid;
    st.revision = 1;
    return succeed();
}

int TableBase::put() {
    Route r;
    if (int rc = routeOf(*this, true, r)) return rc;
    TableState& st = state();
    // A buffer that holds only a part of its record would blank the rest.
    if (st.id == 0 || st.partial) return fail(RecordNotAvailable);
    sqlite3_stmt* s = r.connection->prepare(r.sql->update);
    if (!s) return errorCode();
    StatementScope scope(s);
    if (!core_->bindRecord(s, recordBuffer())) return errorCode();
    const int n = int(core_->columns.size());
    // Identity and version follow the columns: with five columns, id, uid and revision are
    // parameters 6, 7 and 8.
    sqlite3_bind_int64(s, n + 1, st.id);
    sqlite3_bind_int64(s, n + 2, st.uid);
    sqlite3_bind_int64(s, n + 3, st.revision);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return writeFailed(*this, r, rc, st.id);
    // The statement ran but matched no row: the record was deleted, or its revision has moved on
    // since it was loaded. The buffer and the revision held here stay as they were.
    if (sqlite3_changes(r.connection->db()) != 1) return fail(RecordChanged);
    // Keeps the held version level with the stored one, so a second put() without a new read still
    // matches: loaded at 3, the first binds 3 and the second 4.
    st.revision += 1;
    return succeed();
}

int TableBase::erase() {
    Route r;
    if (int rc = routeOf(*this, true, r)) return rc;
    TableState& st = state();
    // A partly loaded record may be erased, unlike put(), since only its identity is used.
    if (st.id == 0) return fail(RecordNotAvailable);
    sqlite3_stmt* s = r.connection->prepare(r.sql->erase);
    if (!s) return errorCode();
    StatementScope scope(s);
    sqlite3_bind_int64(s, 1, st.id);
    sqlite3_bind_int64(s, 2, st.uid);
    sqlite3_bind_int64(s, 3, st.revision);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return detail::setSqliteError(r.connection->db(), rc);
    if (sqlite3_changes(r.connection->db()) != 1) return fail(RecordChanged);
    // With no identity left, a further put() or erase() gives RecordNotAvailable. The reading
    // place stays, so next() goes on to the record after the erased one.
    st.id = 0;
    st.uid = 0;
    st.revision = 0;
    return succeed();
}

int TableBase::empty() {
    Route r;
    if (int rc = routeOf(*this, true, r)) return rc;
    sqlite3_stmt* s = r.connection->prepare(r.sql->removeAll);
    if (!s) return errorCode();
    StatementScope scope(s);
    // The number of rows is not checked, so emptying a table without records succeeds too.
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return detail::setSqliteError(r.connection->db(), rc);
    return succeed();
}

int TableBase::buildKeys() {
    const bool wasOpen = isOpen();
    if (!wasOpen) {
        // Damage that is not the keys' leaves the table closed.
        const int rc = open(Exclusive);
        if (!isOpen()) return rc;
    }
    auto rebuild = [&]() -> int {
        Route r;
        if (int rc = routeOf(*this, true, r)) return rc;
        Connection& c = *r.connection;
        // Inside the thread's transaction the rebuild is part of it.
        const bool ownTransaction = sqlite3_get_autocommit(c.db()) != 0;
        detail::WriteScope write(c);
        if (ownTransaction)
            if (int rc = write.begin()) return rc;
        int rc = 0;
        const QString table = state().open->table;
        for (const QByteArray& sql : core_->dropIndexes(r.schema, table))
            if ((rc = c.exec(sql))) break;
        const std::vector<QByteArray> creates = core_->createIndexes(r.schema, table);
        for (size_t k = 0; !rc && k < creates.size(); ++k) {
            const int sqlite =
                sqlite3_exec(c.db(), creates[k].constData(), nullptr, nullptr, nullptr);
            if (sqlite == SQLITE_CONSTRAINT_UNIQUE) {
                setError(DuplicateKey);
                detail::setErrorKey(layout_.keys[int(k)].label);
                rc = DuplicateKey;
            } else if (sqlite != SQLITE_OK) {
                rc = detail::setSqliteError(c.db(), sqlite);
            }
        }
        if (ownTransaction && !rc) rc = write.commit();
        return rc;
    };
    int rc = rebuild();
    if (rc == KeyFileMustBeRebuilt) rc = rebuildPastDamagedKeys(*this, rebuild);
    if (isOpen()) detail::keysRebuilt(state().open->path);
    if (!wasOpen) state().open.reset();  // closing keeps the error of the rebuild
    return rc ? rc : succeed();
}

}  // namespace vesk::storage
