/*
 * Steps through one table in key order and loads the matching lookup records into their own
 * tables' buffers. open() checks the key, the main table and the filter, then notes the range
 * values; a positioning call chooses the place, and read() moves on from there until a record is
 * inside the range and passes the filter. The main record buffer is shared state: range values and
 * lookup keys are taken from it. Each lookup remembers the record its buffer held, and a move to
 * another place drops that memory.
 */
#include "browse/browse_view.h"

#include <algorithm>
#include <cstdint>

#include "platform/expr/evaluate.h"
#include "platform/storage/errors.h"
#include "platform/storage/table_ops.h"

namespace vesk {

using namespace storage;

BrowseView::BrowseView(TableBase& main) : main_(&main) {
    tables_.push_back(main_);
}

// Key fields and main fields are paired by place, and the surplus of the longer list is ignored.
// An invalid key gives no pairs, and readLookups() then clears the table's buffer instead of
// reading. The view keeps a pointer, so the table has to outlive it.
void BrowseView::addLookup(TableBase& table, const QString& key, const QStringList& mainFields) {
    Lookup l;
    l.table = &table;
    l.key = key;
    const Key k = table.key(key);
    l.index = k;
    const QStringList keyFields = k.isValid() ? k.decl().fields : QStringList();
    for (int i = 0; i < mainFields.size() && i < keyFields.size(); ++i) {
        l.from.push_back(main_->findField(mainFields[i]));
        l.to.push_back(table.findField(keyFields[i]));
    }
    lookups_.push_back(l);
    tables_.push_back(&table);
}

void BrowseView::setKey(const QString& keyLabel) {
    keyLabel_ = keyLabel;
    key_ = main_->key(keyLabel_);
}

Key BrowseView::key() const {
    return key_;
}

void BrowseView::setFilter(const QString& expression) {
    filter_ = expression.trimmed();
}

int BrowseView::open() {
    forgetLookups();
    open_ = false;
    const Key k = key();
    if (!k.isValid()) {
        setError(InvalidRecordDeclaration);
        return InvalidRecordDeclaration;
    }
    if (!main_->isOpen()) {
        setError(FileNotOpen);
        return FileNotOpen;
    }
    if (!filter_.isEmpty() && !checkExpression(filter_).ok()) {
        setError(InvalidDataFile);
        return InvalidDataFile;
    }
    // setStart() refuses a closed view, so this comes before it. The range values are copied
    // before it too, because positioning and reading write to the buffer they come from.
    open_ = true;
    rangeValues_.clear();
    rangeEmpty_ = false;
    if (range_) {
        bool blank = true;
        for (const QString& f : k.decl().fields) {
            rangeValues_.push_back(main_->value(f));
            const Value& v = rangeValues_.back();
            // Spaces alone and a zero both count as blank, and one filled field fills the whole
            // key: on an optional key, spaces with 7 are read, spaces with 0 are not.
            if (v.isString() ? !v.toString().trimmed().isEmpty() : v.isTrue()) blank = false;
        }
        // An optional key leaves out the records whose key is blank: such a
        // range holds none, and reading for it would only find its end.
        rangeEmpty_ = blank && k.decl().opt();
    }
    return setStart();
}

void BrowseView::close() {
    forgetLookups();
    open_ = false;
}

int BrowseView::setStart() {
    forgetLookups();
    if (!open_) return FileNotOpen;
    if (!range_) return main_->setKey(key());
    // Both ends of the range: reading forward starts at its first record,
    // backward at its last.
    putRangeValues();
    return main_->setAtValue(key());
}

void BrowseView::putRangeValues() {
    const QStringList fields = key().decl().fields;
    for (int i = 0; i < fields.size() && i < int(rangeValues_.size()); ++i)
        main_->setValue(fields[i], rangeValues_[std::size_t(i)]);
}

// The first key field that differs decides: for a range of (5, 10), the record (5, 12) gives 1 and
// (4, 99) gives -1. Text is compared trimmed and without regard to case, so "abc " equals "ABC";
// two numbers are compared as decimals.
int BrowseView::againstRange() const {
    if (!range_) return 0;
    const QStringList fields = key().decl().fields;
    for (int i = 0; i < fields.size() && i < int(rangeValues_.size()); ++i) {
        const Value now = main_->value(fields[i]);
        const Value& want = rangeValues_[std::size_t(i)];
        int c = 0;
        if (now.isString() || want.isString())
            c = now.toString().trimmed().compare(want.toString().trimmed(), Qt::CaseInsensitive);
        else if (now.toDecimal() < want.toDecimal())
            c = -1;
        else if (want.toDecimal() < now.toDecimal())
            c = 1;
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

int BrowseView::setAtValue() {
    forgetLookups();
    if (!open_) return FileNotOpen;
    return main_->setAtValue(key());
}

int BrowseView::setAtPosition(const QString& position, bool inclusive) {
    forgetLookups();
    if (!open_) return FileNotOpen;
    const int rc = main_->setAtPosition(key(), position);
    // Starting beyond the record saves reading it again only to pass it over.
    if (rc == NoError && !inclusive) main_->threadState().atInclusive = false;
    return rc;
}

// An empty list means whole records, so nothing is added to it. The added fields come from the
// lookups known at this moment: call addLookup() first, or a partly read main record may lack the
// fields a lookup key is built from.
void BrowseView::setReadFields(int table, std::vector<int> fields) {
    if (table < 0 || table >= int(tables_.size())) return;
    if (readFields_.size() < tables_.size()) readFields_.resize(tables_.size());
    // The main record always brings the fields its lookups go by.
    if (table == 0 && !fields.empty())
        for (const Lookup& l : lookups_)
            for (const FieldRef& f : l.from) fields.push_back(f.field);
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    readFields_[std::size_t(table)] = std::move(fields);
}

// Guard for the length of one read(): it swaps the wanted field lists into the tables' thread
// state, and its destructor swaps the earlier lists back on every return. Meanwhile readFields_
// holds those earlier lists, which may be empty, so the bits in swapped_ tell what to undo; tables
// 0 and 2 give 5.
class BrowseView::PartReads {
public:
    explicit PartReads(BrowseView& v) : view_(v) {
        if (!v.filter_.isEmpty() || v.readingParts_ || v.wholeReads_) return;
        for (std::size_t t = 0; t < v.readFields_.size() && t < 64; ++t)
            if (!v.readFields_[t].empty()) {
                std::swap(v.tables_[t]->threadState().readFields, v.readFields_[t]);
                swapped_ |= std::uint64_t(1) << t;
            }
        v.readingParts_ = on_ = true;
    }
    ~PartReads() {
        if (!on_) return;
        for (std::size_t t = 0; t < view_.readFields_.size(); ++t)
            if (swapped_ & (std::uint64_t(1) << t))
                std::swap(view_.tables_[t]->threadState().readFields, view_.readFields_[t]);
        view_.readingParts_ = false;
    }
    PartReads(const PartReads&) = delete;
    PartReads& operator=(const PartReads&) = delete;

private:
    BrowseView& view_;
    std::uint64_t swapped_ = 0;  // the tables whose fields are swapped in
    bool on_ = false;
};

int BrowseView::readDown() {
    return read(true);
}
int BrowseView::readUp() {
    return read(false);
}

int BrowseView::read(bool down) {
    if (!open_) {
        setError(FileNotOpen);
        return FileNotOpen;
    }
    if (range_ && rangeEmpty_) {
        setError(RecordNotAvailable);
        return RecordNotAvailable;
    }
    // Reversed, readDown() goes backward and readUp() forward.
    const bool forward = down != reversed_;
    PartReads parts(*this);
    // Allows one jump per call: reading forward for key 5 and meeting 3, it goes to the range, and
    // if 7 comes next the reading ends. Without the flag, a record still ahead of the range could
    // cause jump after jump.
    bool sought = false;
    for (;;) {
        const int rc = forward ? main_->next() : main_->previous();
        if (rc != NoError) return rc;
        ++recordsRead_;
        if (const int side = againstRange(); side != 0) {
            // Still ahead of the range: go to it at once; beyond it: the end.
            if (sought || (forward ? side > 0 : side < 0)) {
                setError(RecordNotAvailable);
                return RecordNotAvailable;
            }
            sought = true;
            setStart();
            continue;
        }
        // Comes before the filter, which may name fields of the lookup tables.
        readLookups();
        if (filter_.isEmpty()) return NoError;
        const Evaluation e = evaluate(filter_);
        if (!e.ok()) {
            // A filter that cannot be evaluated ends the reading: passing
            // over every record would read the whole table for nothing.
            setError(InvalidDataFile);
            return InvalidDataFile;
        }
        if (e.value.isTrue()) {
            clearError();
            return NoError;
        }
    }
}

void BrowseView::forgetLookups() {
    for (Lookup& l : lookups_) l.known = false;
}

// Fills `key` even when the answer is false, since readLookups() then writes those values into the
// lookup's buffer.
bool BrowseView::lookupKnown(Lookup& l, std::vector<Value>& key) const {
    key.clear();
    for (const FieldRef& f : l.from) key.push_back(main_->value(f));
    if (!l.known || key != l.knownKey) return false;
    // Only while nothing has put another record (or none) into the buffer,
    // and a part of it only while the view reads on.
    const storage::detail::TableState& st = l.table->threadState();
    if (st.partial && !readingParts_) return false;
    return st.id == l.knownId && st.uid == l.knownUid && st.revision == l.knownRevision;
}

void BrowseView::readLookups() {
    std::vector<Value>& key = lookupKey_;
    for (Lookup& l : lookups_) {
        if (lookupKnown(l, key)) continue;
        // Stays false when nothing is found, so the next row with the same key value searches
        // again instead of relying on the cleared buffer.
        l.known = false;
        // Only the key goes into the buffer: a record found replaces the
        // rest, and none clears it.
        for (std::size_t i = 0; i < l.from.size(); ++i) l.table->setValue(l.to[i], key[i]);
        if (l.from.empty() || l.table->get(l.index) != NoError) {
            l.table->clear();
        } else {
            const storage::detail::TableState& st = l.table->threadState();
            l.known = true;
            l.knownKey = key;
            l.knownId = st.id;
            l.knownUid = st.uid;
            l.knownRevision = st.revision;
        }
        ++lookupsRead_;
    }
    // A lookup that found nothing does not spoil the row: its error is wiped, and the main record
    // still counts as read.
    clearError();
}

QString BrowseView::position() const {
    return main_->position(key());
}

int BrowseView::reget(const QString& position, bool watch) {
    forgetLookups();
    if (watch) main_->watch();
    const int rc = main_->reget(position);
    if (rc == NoError) readLookups();
    return rc;
}

// Strings that differ, say in the key value, still match when they decode to the same nonzero id.
// Two empty strings do not match.
bool BrowseView::samePlace(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (a == b) return true;
    storage::detail::Position pa, pb;
    if (!storage::detail::decodePosition(a, pa) || !storage::detail::decodePosition(b, pb))
        return false;
    return pa.id != 0 && pa.id == pb.id;
}

}  // namespace vesk
