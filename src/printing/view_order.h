#pragma once
// A print run's view read in the order a template asks for: the template's
// group break expressions, joined by ",". The run walks its records once in
// key order and adds each record it selects here, with the values of the
// expressions for it; it then prints the records in the sorted order.
//
// The records go to a scratch table of the view's own, a temporary file
// with a small page cache that the sort reads through too: a print keeps
// the same little memory whatever number of records it lists.
//
// Values compare as the expression language compares them: when every value
// of an expression is text (or blank) as texts, with the program's
// collation; otherwise as numbers (a text read as a number, dates as day
// numbers), equal numbers then by their text, so that values the group
// breaks tell apart never mix. Records with equal values keep their key
// order.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/storage/scratch_table.h"
#include "platform/values/value.h"

namespace vesk {

// The expressions of an order: split at the commas that stand outside
// parentheses, brackets and quoted texts; blank ones left out.
QStringList SplitOrder(const QString& order);

class SortedView {
public:
    // Opens the view's own table (storage/scratch_table.h), in a new file in
    // the system's temporary folder; isOpen() tells whether it could. A view
    // that fails gives up its file at once and gives no records from then on.
    explicit SortedView(int expressions);
    SortedView(const SortedView&) = delete;
    SortedView& operator=(const SortedView&) = delete;

    bool isOpen() const { return table_.isOpen(); }
    // The table's file ("" once it could not be made).
    QString fileName() const { return table_.fileName(); }
    int expressions() const { return table_.sortValues(); }
    // One selected record, the next after those added before: its bytes,
    // and the value of every expression, `values` holding expressions() of
    // them. False when the table could not take it.
    bool add(QByteArrayView record, const Value* values);
    // Sorts the records added so far (a stable sort); next() then gives
    // them in that order. False when the table could not sort them.
    bool sort();
    // The records added.
    qint64 size() const { return table_.size(); }
    // The bytes of the next record in the sorted order; false past the
    // last one, or when the table could not read it.
    bool next(QByteArray& record) { return table_.next(record); }
    // Whether the table failed, and why (SQLite's code and text).
    bool failed() const { return table_.failed(); }
    int errorCode() const { return table_.errorCode(); }
    QString errorText() const { return table_.errorText(); }

private:
    storage::ScratchTable table_;
    // The keys and texts of the record being added, while the table takes them.
    std::vector<QByteArray> keys_;
    std::vector<QString> texts_;
    std::vector<storage::SortValue> sortValues_;
};

}  // namespace vesk
