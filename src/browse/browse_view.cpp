#include "browse/browse_view.h"

#include "platform/expr/evaluate.h"
#include "platform/storage/errors.h"
#include "platform/storage/table_ops.h"

namespace vesk {

using namespace storage;

BrowseView::BrowseView(TableBase& main) : main_(&main) {
    tables_.push_back(main_);
}

void BrowseView::addLookup(TableBase& table, const QString& key, const QStringList& mainFields) {
    Lookup l;
    l.table = &table;
    l.key = key;
    const Key k = table.key(key);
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
}

Key BrowseView::key() const {
    return main_->key(keyLabel_);
}

void BrowseView::setFilter(const QString& expression) {
    filter_ = expression.trimmed();
}

int BrowseView::open() {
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
    open_ = true;
    return setStart();
}

void BrowseView::close() {
    open_ = false;
}

int BrowseView::setStart() {
    if (!open_) return FileNotOpen;
    return main_->setKey(key());
}

int BrowseView::setAtValue() {
    if (!open_) return FileNotOpen;
    return main_->setAtValue(key());
}

int BrowseView::setAtPosition(const QString& position, bool inclusive) {
    if (!open_) return FileNotOpen;
    const int rc = main_->setAtPosition(key(), position);
    // Starting beyond the record saves reading it again only to pass it over.
    if (rc == NoError && !inclusive) main_->threadState().atInclusive = false;
    return rc;
}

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
    const bool forward = down != reversed_;
    for (;;) {
        const int rc = forward ? main_->next() : main_->previous();
        if (rc != NoError) return rc;
        ++recordsRead_;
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

void BrowseView::readLookups() {
    for (const Lookup& l : lookups_) {
        l.table->clear();
        bool blank = l.from.empty();
        for (std::size_t i = 0; i < l.from.size(); ++i)
            l.table->setValue(l.to[i], main_->value(l.from[i]));
        if (blank || l.table->get(l.table->key(l.key)) != NoError) l.table->clear();
        ++lookupsRead_;
    }
    clearError();
}

QString BrowseView::position() const {
    return main_->position(key());
}

int BrowseView::reget(const QString& position, bool watch) {
    if (watch) main_->watch();
    const int rc = main_->reget(position);
    if (rc == NoError) readLookups();
    return rc;
}

bool BrowseView::samePlace(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (a == b) return true;
    storage::detail::Position pa, pb;
    if (!storage::detail::decodePosition(a, pa) || !storage::detail::decodePosition(b, pb))
        return false;
    return pa.id != 0 && pa.id == pb.id;
}

}  // namespace vesk
