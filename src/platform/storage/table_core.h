#pragma once
// What the driver derives once from a declaration: its columns in the file,
// the SQL of every operation, and the conversions between record buffers and
// stored values. Values always travel as bound parameters.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/storage/connection.h"
#include "platform/storage/declaration.h"
#include "platform/storage/file_lock.h"
#include "platform/values/value.h"

struct sqlite3_stmt;

namespace vesk::storage::detail {

// The table inside a file whose name names no table.
inline constexpr const char* kDefaultTable = "records";
inline constexpr const char* kLayoutTable = "vesk_layout";

struct SqlSet;

// One open of a table in one thread.
class OpenFile {
public:
    QString path;   // host path of the file
    QString table;  // table inside it
    int mode = 0;
    std::shared_ptr<Connection> connection;
    std::unique_ptr<FileLock> lock;
    const SqlSet* mainSql = nullptr;  // the SQL on the shared connection
    // The SQL of reads that load only some fields (TableBase::readFields),
    // for the fields it was made for.
    const SqlSet* partSql = nullptr;
    std::vector<int> partFields;
    // The SQL on the running transaction's connection, while it is the same.
    const Connection* transactionConnection = nullptr;
    QString transactionSchema;
    const SqlSet* transactionSql = nullptr;
    bool writable() const { return (mode & 0x0F) == 0x01 || (mode & 0x0F) == 0x02; }

    // Reading on inside a read scope (read_scope.h), where the file cannot
    // change between two reads: the statement of the last read is left
    // stepping, and the next read in the same order from where it stopped
    // takes its next row instead of seeking again. The statements are this
    // open's own, so that no other table or thread steps them.
    OpenFile() = default;
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    sqlite3_stmt* scanStatement(const QByteArray& sql);  // nullptr (error set) when it fails
    QHash<QByteArray, sqlite3_stmt*> scans;
    sqlite3_stmt* live = nullptr;  // stepping; its last row is where the reading stands
    const SqlSet* liveSql = nullptr;
    int liveOrder = -1;
    bool liveForward = true;
    std::vector<Value> liveAt;
    qint64 liveId = 0;
    // Room for the key values of a read and of a lookup, kept from one to the next.
    std::vector<Value> readAt, keyValues;

    // Records found by key inside a read scope, kept while the file stays
    // as it was when they were read (its data version): a list looks up the
    // same few records row after row and page after page. Bounded, and
    // forgotten as soon as anyone (this station or another) changes the file.
    struct Found {
        std::vector<Value> columns;  // as the set loads them
        qint64 id = 0, uid = 0, revision = 0;
    };
    QHash<QString, Found> found;
    const SqlSet* foundSql = nullptr;
    unsigned foundVersion = 0;
    // The file's data version as the read transaction numbered
    // versionSerial (read_scope.h) found it: the same while that read lasts.
    unsigned long long versionSerial = 0;
    unsigned versionOfSerial = 0;
};

struct Column {
    int field = 0;
    int element = 0;
    QByteArray name;  // quoted
};

struct KeySql {
    QByteArray where;  // the OPT condition ("" for none)
    QByteArray first, last, equal, duplicate;
    // The first record after a position, [forward][inclusive]: one
    // statement trying the same value and a later record first, then ever
    // shorter equal prefixes with a greater next field, each an index seek.
    QByteArray after[2][2];
    // The same without the limit to one record: every record from there on,
    // in order ([forward] from the start for scanFrom).
    QByteArray scanFrom[2];
    QByteArray scanAfter[2][2];
};

struct SqlSet {
    // The stored columns its reads select, in their order after the first
    // three; empty: every column. resultOf: per stored column, its place
    // among them (-1: not read).
    std::vector<int> loaded;
    std::vector<int> resultOf;
    QByteArray insert, update, erase, byId, count, removeAll;
    QByteArray fileFirst, fileLast;
    QByteArray fileAfter[2][2];  // [forward][inclusive]
    QByteArray fileScanFrom[2], fileScanAfter[2][2];
    std::vector<KeySql> keys;
};

// Stored rows: "_id" (the row, in the order added), "_uid" (drawn at random
// when the row is added, so that a row that takes the number of a deleted
// one is never taken for it), "_rev" (raised by every write), then the
// declared columns from kFirstColumn on.
inline constexpr int kFirstColumn = 3;

class TableCore {
public:
    explicit TableCore(const Layout& layout);

    const Layout& layout;
    bool valid = true;                        // fields and keys make sense
    QList<Column> columns;                    // every stored column, DIM elements one each
    QList<QByteArray> tableColumns;           // the names the file's table has, in order
    std::vector<int> firstColumn;             // per field: its first column
    std::vector<std::vector<int>> keyFields;  // per key: field indices
    // The layout's, checked at every open; made at the first, as most of the
    // declared tables (old layouts among them) are never opened in a run.
    const QString& signature() const;

    // With `fields` (field indices), the reads select only those fields and
    // every key field; the writes stay the same.
    const SqlSet& sql(const QString& schema, const QString& table,
                      const std::vector<int>& fields = {});
    QByteArray createTable(const QString& schema, const QString& table) const;
    std::vector<QByteArray> createIndexes(const QString& schema, const QString& table) const;
    std::vector<QByteArray> dropIndexes(const QString& schema, const QString& table) const;
    // Index names the file must hold.
    QStringList indexNames(const QString& table) const;

    // --- Conversions -----------------------------------------------------------
    // Binds every column from the record at parameters 1..; cuts strings in
    // the record to their width. False (the error set) when a value cannot
    // be stored.
    bool bindRecord(sqlite3_stmt* s, void* record) const;
    // Fills the record from a row of `set` whose first stored column is
    // `firstCol`; the fields the set does not read are cleared. False when a
    // stored value is not one its field can hold (of another type, out of
    // the type's range, longer than the field): the file is damaged.
    bool loadRecord(sqlite3_stmt* s, int firstCol, void* record, const SqlSet& set) const;
    // A key field's value in the buffer, as stored (strings clipped,
    // decimals encoded).
    Value storedKeyValue(int field, const void* record) const;
    Value rowKeyValue(sqlite3_stmt* s, int firstCol, int field, const SqlSet& set) const;
    // Blanks or zeroes one stored column in the record.
    void clearColumn(int column, void* record) const;

private:
    QByteArray keyExpr(int key, int field) const;
    QByteArray optCondition(int key) const;
    QByteArray selectFrom(const QByteArray& ref, const std::vector<int>& loaded) const;
    bool loadColumn(sqlite3_stmt* s, int col, int column, void* record) const;
    QHash<QString, std::shared_ptr<SqlSet>> cache_;
    mutable QString signature_;
};

void bindValue(sqlite3_stmt* s, int index, const Value& v);

// DECIMAL columns: a sign letter and 31 digits, ordered as the numbers are
// ("N" + nines' complement for negatives, "P" + digits otherwise).
bool encodeDecimal(const Decimal& d, int scale, QString& out);
// Empty when the text is no stored decimal.
std::optional<Decimal> decodeDecimal(QStringView text, int scale);
QString zeroDecimalText();

}  // namespace vesk::storage::detail
