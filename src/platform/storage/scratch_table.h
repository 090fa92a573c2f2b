#pragma once
// A table of records that a job keeps only while it reads them back in an
// order of its own (a print run's selection in its template's order). The
// records go to a private database, a new file in the system's temporary
// folder that nobody else opens and that goes with the object; its small
// page cache serves the sort too, so the job's memory stays the same
// whatever number of records it keeps.
//
//   ScratchTable t(1);
//   t.add(bytes, &value);                   // in the order the job meets them
//   t.sort(keyOfText);
//   while (t.next(bytes)) ...               // in the sorted order
//
// Every record carries the same number of sort values. A value compares by
// its key, bytes compared one by one (a record without one before every
// record with one), and then by its text, with the program's collation.
// Records with equal values keep the order they were added in.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vesk::storage {

// One sort value of a record; the caller keeps both alive while add() runs.
struct SortValue {
    QByteArrayView key;  // a null view: none
    QStringView text;
};

class ScratchTable {
public:
    // The key a value's text gives in place of the key it lacks.
    using KeyOfText = std::function<QByteArray(QStringView text)>;

    // Opens the table's own database, a new file in the system's temporary
    // folder; isOpen() tells whether it could. A database that fails gives
    // up its file at once and takes or gives no records from then on.
    explicit ScratchTable(int sortValues);
    // Closes the database and removes its file.
    ~ScratchTable();
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The database's file ("" once it could not be made or has failed).
    QString fileName() const { return fileName_; }
    int sortValues() const { return int(keyed_.size()); }
    // One record, the next after those added before: its bytes and its
    // sortValues() values. False when the database could not take it, or
    // once the table is sorted.
    bool add(QByteArrayView record, const SortValue* values);
    // Sorts the records added (a stable sort); next() then gives them in
    // that order. A value that no record gave a key compares by its text
    // alone; one that some records did gives the others the key their text
    // gives through `keyOfText` first (none: they keep none). False when the database could not
    // sort them.
    bool sort(const KeyOfText& keyOfText);
    // The records added.
    qint64 size() const { return added_; }
    // The bytes of the next record in the sorted order; false past the last
    // one, or when the database could not read it.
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

    // Per sort value: whether some record gave it a key.
    std::vector<bool> keyed_;
    // The sort's, kept while the database may call it.
    KeyOfText keyOfText_;
    qint64 added_ = 0;
    bool failed_ = false;
    int errorCode_ = 0;
    QString errorText_;
    QString fileName_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
};

}  // namespace vesk::storage
