#pragma once
// A print run's view read in the order a template asks for: the template's
// group break expressions, joined by ",". The run walks its records once in
// key order and adds each record it selects here, with the values of the
// expressions for it; it then prints the records in the sorted order.
//
// The records go to a database of the view's own, a temporary file with a
// small page cache that the sort reads through too: a print keeps the same
// little memory whatever number of records it lists.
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

#include "platform/values/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vesk {

// The expressions of an order: split at the commas that stand outside
// parentheses, brackets and quoted texts; blank ones left out.
QStringList SplitOrder(const QString& order);

class SortedView {
public:
    // Opens the view's own database, a new file in the system's temporary
    // folder; isOpen() tells whether it could. A database that fails gives
    // up its file at once and gives no records from then on.
    explicit SortedView(int expressions);
    // Closes the database and removes its file.
    ~SortedView();
    SortedView(const SortedView&) = delete;
    SortedView& operator=(const SortedView&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The database's file ("" once it could not be made).
    QString fileName() const { return fileName_; }
    int expressions() const { return int(numeric_.size()); }
    // One selected record, the next after those added before: its bytes,
    // and the value of every expression, `values` holding expressions() of
    // them. False when the database could not take it.
    bool add(QByteArrayView record, const Value* values);
    // Sorts the records added so far (a stable sort); next() then gives
    // them in that order. False when the database could not sort them.
    bool sort();
    // The records added.
    qint64 size() const { return added_; }
    // The bytes of the next record in the sorted order; false past the
    // last one, or when the database could not read it.
    bool next(QByteArray& record);
    // Whether the database failed, and why (SQLite's code and text).
    bool failed() const { return failed_; }
    int errorCode() const { return errorCode_; }
    QString errorText() const { return errorText_; }

private:
    bool exec(const char* sql);
    // Notes why the database failed (`why` when it never opened) and
    // closes it; false.
    bool fail(const QString& why);
    void close();

    // Per expression: whether it gave a value that is neither text nor blank.
    std::vector<bool> numeric_;
    // The texts of the record being added, while the database takes them.
    std::vector<QString> texts_;
    qint64 added_ = 0;
    bool failed_ = false;
    int errorCode_ = 0;
    QString errorText_;
    QString fileName_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
};

}  // namespace vesk
