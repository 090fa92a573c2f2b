#pragma once
// The view of a list: its main table joined with lookup tables, read in the
// order of one key of the main table under an optional filter expression.
//
//   BrowseView view(VESK_PORUCH);
//   view.addLookup(VALUTA, "VAL:BY_ID", {"VES:ID_VAL"});    // VAL:ID_VAL := VES:ID_VAL
//   view.addLookup(ORGANIZ, "ORG:BY_ID", {"VES:ID_ORG"});
//   view.setKey("VES:BY_ORGAN");
//   view.setFilter("VES:ID_ORG = id_");                      // names bound by the window
//   if (view.open() != 0) StandardMessage(36);
//   view.setStart();
//   while (view.readDown() == 0) use(view.position());      // 33 at the end
//
// Reading a record fills the record buffers of all tables of the view: the
// main record, then each lookup read by its key from the main record's
// fields (a lookup record that is not found is cleared). Records for which
// the filter is not true are passed over.
//
// "Down" is the list's order: the key ascending, or descending while the
// view is reversed; "up" is the other way. setStart() stands before the
// first record of the list's order for readDown() and after its last for
// readUp(), so it serves both the top and the bottom of the list.
//
// The view's position string is the main table's position in the current
// key: the key value and the record's identity. It survives other
// stations' changes.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/storage/table.h"

namespace vesk {

class BrowseView {
public:
    explicit BrowseView(storage::TableBase& main);

    // `key` is a key of `table`; its fields are set from `mainFields` (one
    // per key field, names of the main table) before each read.
    void addLookup(storage::TableBase& table, const QString& key, const QStringList& mainFields);

    storage::TableBase& main() const { return *main_; }
    // The main table first, then the lookups in the order added.
    const std::vector<storage::TableBase*>& tables() const { return tables_; }

    // Settings take effect at the next open().
    void setKey(const QString& keyLabel);
    QString keyLabel() const { return keyLabel_; }
    storage::Key key() const;
    void setFilter(const QString& expression);  // empty: none
    QString filter() const { return filter_; }
    // Keeps the reading to the records whose key value equals the one in
    // the main record buffer when the view opens (a tab that shows one
    // organization's orders): the others are never read, so that a
    // filter on the key's value costs no more than its own records. On an
    // optional key a blank value keeps nothing: no record is read at all.
    void setKeyRange(bool on) { range_ = on; }
    bool keyRange() const { return range_; }
    // Takes effect at once (also while open).
    void setReversed(bool on) { reversed_ = on; }
    bool reversed() const { return reversed_; }

    // 0, or the error: an unknown key (47), the main table not open (37), a
    // filter that is not a valid expression (36). Opening also sets the
    // view to the start of its order.
    int open();
    void close();
    bool isOpen() const { return open_; }

    // --- Positioning (the view must be open) -----------------------------
    int setStart();
    // At the main record buffer's key value: readDown() gives the first
    // record at or after it in the list's order.
    int setAtValue();
    // At a position: with `inclusive` the record of the position is read
    // first (when it still exists), otherwise the one beyond it.
    int setAtPosition(const QString& position, bool inclusive);

    // --- Reading ------------------------------------------------------------
    // 0, 33 at the end of the data, or another driver error.
    int readDown();
    int readUp();
    // The position of the main record the buffers hold (the last read).
    QString position() const;
    // Re-reads the record of a position into the buffers (with its lookups);
    // with `watch` the driver watches it for changes by other stations.
    int reget(const QString& position, bool watch);
    // Reads the lookups again for the main record now in the buffer. While
    // the view reads on from one place, a lookup whose key value is the one
    // of the row before keeps the record it has.
    void readLookups();
    // While the view reads on (readDown, readUp), table `table` of the view
    // (0 the main table) loads only these fields and its key fields (see
    // TableBase::setReadFields), the main table also the fields its lookups
    // go by: a list reads only what its rows keep. Not
    // while a filter is set, which may read any field; reget() and
    // readLookups() read whole records.
    void setReadFields(int table, std::vector<int> fields);
    // While on, the view reads whole records whatever setReadFields said.
    void setWholeReads(bool on) { wholeReads_ = on; }
    // Whether two positions name the same record (whatever its version).
    static bool samePlace(const QString& a, const QString& b);

    // --- Counters -------------------------------------------------------------
    // Main records read from the file (passed-over ones included).
    qint64 recordsRead() const { return recordsRead_; }
    qint64 lookupsRead() const { return lookupsRead_; }
    void resetCounters() { recordsRead_ = lookupsRead_ = 0; }

private:
    struct Lookup {
        storage::TableBase* table = nullptr;
        QString key;
        storage::Key index;                   // the key itself, found once
        std::vector<storage::FieldRef> from;  // in the main table
        std::vector<storage::FieldRef> to;    // the key's fields in the lookup
        // The record the last read found, while its buffer still holds it:
        // the next row with the same key value reads nothing.
        bool known = false;
        std::vector<Value> knownKey;
        qint64 knownId = 0, knownUid = 0, knownRevision = 0;
    };
    // The next lookups read their records again (the view moved or reopened:
    // what the buffers hold may be another's).
    void forgetLookups();
    // Puts the read fields in force for one read, and back as they were.
    class PartReads;
    bool lookupKnown(Lookup& l, std::vector<Value>& key) const;
    int read(bool down);
    // Where the main record stands against the key range: 0 inside, -1
    // before it, 1 after it (in key order).
    int againstRange() const;
    void putRangeValues();

    storage::TableBase* main_;
    std::vector<storage::TableBase*> tables_;
    std::vector<Lookup> lookups_;
    // The key values of the lookup being read, kept for their room: every
    // row read looks up its records.
    std::vector<Value> lookupKey_;
    std::vector<std::vector<int>> readFields_;  // per table; empty: whole records
    bool readingParts_ = false;
    bool wholeReads_ = false;
    QString keyLabel_;
    storage::Key key_;  // of keyLabel_, found once
    QString filter_;
    bool reversed_ = false;
    bool range_ = false;
    bool rangeEmpty_ = false;
    std::vector<Value> rangeValues_;
    bool open_ = false;
    qint64 recordsRead_ = 0;
    qint64 lookupsRead_ = 0;
};

}  // namespace vesk
