#pragma once
// A declared table: its record buffer, open state, reading position and the
// operations of the table file driver.
//
// Per program thread (unless the declaration is shared()): every thread has
// its own record buffer, open state, mode and position of every table, and
// opens and closes it for itself. Every operation sets the thread's current
// error (errors.h) and also returns it (0 = success).
//
//   ORGANIZ.open(storage::SharedReadWrite);           // 66
//   ORGANIZ.clear();
//   ORGANIZ->NAME = "ООО Ромашка";
//   if (ORGANIZ.add() == storage::DuplicateKey) ... storage::errorKey() ...
//   storage::Key byName = ORGANIZ.key("ORG:BY_NAME");
//   ORGANIZ.setKey(byName);                           // to the start of the key
//   while (ORGANIZ.next() == 0) use(ORGANIZ.rec());   // 33 at the end
//   QString pos = ORGANIZ.position(byName);           // where the buffer's record stands
//   ORGANIZ.reget(pos);                               // read it again
//   ORGANIZ.rec().SELF = 1;
//   ORGANIZ.put();                                    // 89 if it changed since it was read
//
// Reading order: a key (ascending: next; descending: previous) or the file
// order (the order records were added). A set puts the position before the
// first record to read; next and previous read one record into the buffer
// and move past it. A position is the key value and the record's identity:
// it survives other stations' changes (a deleted record's successors are
// still found).
//
// Record identity: every read and every add makes the buffer's record the
// one a later put or erase applies to. Every put and erase checks that the
// stored record is still the version that was read: if another station (or
// another thread or view) changed or deleted it since, the write fails with
// 89 and nothing is written. A position carries the version too: reget()
// by a position makes that version the one a later put or erase checks
// against, unless watch() was called just before (then the version read now
// counts). So "keep the position, start a transaction, reget, erase" still
// refuses a record changed since the position was taken.
//
// Open modes (open_mode.h) hold between threads of this process and between
// stations. A file whose keys are damaged opens with 46 and stays open, so
// that buildKeys() can repair it; a read that meets a damaged page of the
// file fails with 46 too. Writes outside a transaction wait up to 5
// seconds for another station's lock (then 32).

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/expr/binding.h"
#include "platform/fiber/thread_local.h"
#include "platform/storage/declaration.h"
#include "platform/storage/errors.h"
#include "platform/storage/open_mode.h"
#include "platform/values/value.h"

namespace vesk::storage {

class TableBase;

// A key of a table (by value; cheap to copy). An invalid Key (unknown label)
// makes every operation fail with 47.
class Key {
public:
    Key() = default;
    Key(const TableBase* table, int index) : table_(table), index_(index) {}
    bool isValid() const { return table_ && index_ >= 0; }
    const TableBase* table() const { return table_; }
    int index() const { return index_; }
    const KeyDecl& decl() const;
    QString label() const;  // "ORG:BY_NAME"

private:
    const TableBase* table_ = nullptr;
    int index_ = -1;
};

namespace detail {
class OpenFile;
class TableCore;
struct TableState {
    TableState();
    ~TableState();
    TableState(const TableState&) = delete;
    TableState& operator=(const TableState&) = delete;
    std::unique_ptr<OpenFile> open;  // null while closed
    // Identity of the buffer's record: 0 when it holds none.
    qint64 id = 0;
    qint64 uid = 0;
    qint64 revision = 0;
    bool watchNext = false;
    // Reading position: order (-1 file order, else the key), the last key
    // value and identity read or set, and whether the next read includes it.
    int order = -1;
    std::vector<Value> at;
    qint64 atId = 0;
    bool atInclusive = false;
    bool atStart = true;  // no value: start (next) or end (previous) of the order
    // Fields the reads load (TableBase::setReadFields); empty: all. Whether
    // the buffer holds only those of its record.
    std::vector<int> readFields;
    bool partial = false;
};
}  // namespace detail

class TableBase {
public:
    explicit TableBase(Layout layout);
    virtual ~TableBase();
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    const Layout& layout() const { return layout_; }
    const QString& label() const { return layout_.label; }
    const QString& prefix() const { return layout_.prefix; }
    // The current value of the name variable, as written ("\.\ORGAN.TPS").
    QString fileName() const;

    // --- Keys ----------------------------------------------------------------
    int keyCount() const { return int(layout_.keys.size()); }
    Key key(int index) const;
    Key key(const QString& label) const;  // "ORG:BY_NAME" or "BY_NAME"

    // --- The record buffer (this thread's) -------------------------------------
    // Strings blank, numbers zero; the buffer then holds no stored record.
    void clear();
    int fieldCount() const { return int(layout_.fields.size()); }
    const FieldDecl& field(int index) const { return layout_.fields[index]; }
    // "ORG:NAME", "NAME", "VAL:CEL_2" or "VAL:CEL[2]" (elements count from 1).
    FieldRef findField(const QString& name) const;
    Value value(FieldRef ref) const;
    // The same from a record buffer the caller holds (recordBuffer()), for
    // reading many fields at once.
    Value value(FieldRef ref, const void* record) const;
    Value value(const QString& name) const { return value(findField(name)); }
    // Converts to the field's type (numbers truncated toward zero into
    // integer fields, texts cut to the field's width).
    void setValue(FieldRef ref, const Value& v);
    void setValue(const QString& name, const Value& v) { setValue(findField(name), v); }
    // Every field under its prefixed label, DIM elements as "VAL:CEL_1" ...,
    // reaching the running thread's buffer when read or written.
    std::vector<BoundField> boundFields() const;
    QStringList boundNames() const;
    // Field by field (same positions) from another table's buffer, e.g. a
    // table and its alias.
    void copyRecordFrom(const TableBase& other);

    // --- Files ---------------------------------------------------------------
    // 52 (and stays open) when already open here. A file whose keys are
    // damaged gives 46 and stays open, for buildKeys(); one whose table lacks
    // a declared column, or has another, gives 46 and stays closed, since no
    // rebuild mends it; one without the table gives 2.
    int open(int mode = SharedReadWrite);
    // Creates the file (or the table inside it) empty, replacing a table of
    // that name; the table stays closed. Refuses a file that is not a data
    // file (36) and a table someone has open (32).
    int create();
    int close();
    bool isOpen() const;
    int openMode() const;  // -1 when closed
    int flush();           // ends streamed writing; nothing is buffered
    int stream();          // begins streamed writing (a hint only)
    // The whole file, which nobody may have open.
    int remove();
    int rename(const QString& newName);
    int empty();      // deletes every record
    int buildKeys();  // rebuilds every key
    // Driver commands. "Recover=<seconds>" is accepted and needs nothing
    // here: a crashed station's locks end with its process. Returns "".
    QString send(const QString& command);
    qint64 records();  // -1 (and the error) when it cannot count

    // --- Reading ---------------------------------------------------------------
    int setKey(const Key& k);      // before the first (next) / after the last (previous)
    int setAtValue(const Key& k);  // at the buffer's key value: next reads >=, previous <=
    int setAtPosition(const Key& k, const QString& position);  // next >=, previous <= the position
    int setFileOrder();                                        // in the order records were added
    int setFileOrderAtPosition(const QString& position);
    // 33 at the end of the order (the start for previous). A damaged file
    // never reads wrongly or for ever: a stored value its field cannot hold
    // gives 36, and so does a record that lies not past the last one read
    // (46 in a key's order, whose rebuild mends it).
    int next();
    int previous();
    int get(const Key& k);               // the first record whose key equals the buffer's (35)
    int reget(const QString& position);  // the record of a position (35 if deleted), whole
    int watch();                         // the next reget counts the version it reads
    // This thread's reads from now on load only these fields (indices) and
    // the key fields, and clear the others: for reading many records of
    // which only a few fields are used (a list's rows). The buffer then
    // holds a part of its record, and put() refuses it (33) until a read
    // loads the whole record again. reget(), reads inside a transaction and
    // reads after setReadFields({}) load whole records.
    void setReadFields(std::vector<int> fields);
    std::vector<int> readFields() const { return threadState().readFields; }
    // Whether the buffer holds only a part of the record it was read from.
    bool holdsPart() const { return threadState().partial; }
    // The buffer's key value and record identity, at most a few hundred
    // characters (with no stored record the identity part is empty).
    QString position(const Key& k) const;
    QString position() const;  // in the current reading order

    // --- Writing ---------------------------------------------------------------
    int add();    // a new record from the buffer; the buffer then holds it
    int put();    // the buffer over the record it holds (89 if that changed)
    int erase();  // deletes the record the buffer holds (89 if that changed)

    // For the driver's own parts.
    detail::TableState& threadState() { return state(); }
    const detail::TableState& threadState() const { return const_cast<TableBase*>(this)->state(); }
    void* recordBuffer() { return record(); }
    const void* recordBuffer() const { return const_cast<TableBase*>(this)->record(); }
    detail::TableCore& core() const { return *core_; }

protected:
    static void closeState(detail::TableState& state);
    virtual detail::TableState& state() = 0;
    virtual void* record() = 0;
    virtual void resetRecord() = 0;

private:
    int read(bool forward);
    Layout layout_;
    std::unique_ptr<detail::TableCore> core_;
};

// After a run that did not end normally: the first open of every file in
// this process checks the whole file, and a damaged one opens with 46 as
// one with damaged keys does (once the keys are rebuilt, damage that is
// left opens with 36). Off by default; switching it on forgets earlier
// checks.
void checkFilesOnFirstOpen(bool on);

// Removes the commit journals over several files ("*-mj*") that a station
// killed while committing left in the folder of `hostFile`, when no journal
// they name exists any more. Returns how many it removed.
int removeLeftoverJournals(const QString& hostFile);

template <class R>
class Table : public TableBase {
public:
    explicit Table(const Declaration<R>& declaration) : TableBase(declaration) {}
    // Closes this thread's open (a table object outlived by its threads,
    // as in tests, must not keep its file locked).
    ~Table() override { closeState(slot().state); }

    R& rec() { return slot().rec; }
    const R& rec() const { return const_cast<Table*>(this)->slot().rec; }
    R* operator->() { return &rec(); }
    const R* operator->() const { return &rec(); }

private:
    struct Slot {
        R rec{};
        detail::TableState state;
    };
    Slot& slot() { return layout().perThread ? threads_.get() : shared_; }
    detail::TableState& state() override { return slot().state; }
    void* record() override { return &slot().rec; }
    void resetRecord() override { slot().rec = R{}; }

    ThreadLocal<Slot> threads_;
    Slot shared_;
};

}  // namespace vesk::storage
