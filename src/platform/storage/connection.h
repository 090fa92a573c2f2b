#pragma once
// SQLite connections of the driver: one shared per data file and process,
// plus one per running transaction. Every connection has the program's
// collations and keeps its prepared statements.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace vesk::storage::detail {

// Collation names used in the files' key definitions.
inline constexpr const char* kNoCaseCollation = "vesk_nocase";
inline constexpr const char* kCaseCollation = "vesk_case";

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A new connection to `path`; the error code when it cannot be made.
    static int open(const QString& path, bool readOnly, int busyMs,
                    std::unique_ptr<Connection>& out);
    // The process's shared connection to `path`. One that the last open of
    // the file let go is taken up again while the file at `path` is still the
    // same one, untouched since: its schema and statements are ready.
    static int shared(const QString& path, bool readOnly, std::shared_ptr<Connection>& out);
    // Lets go of the connections kept for `path` (it is being removed or
    // renamed): nothing keeps the file's space or takes them up again.
    static void forgetReleased(const QString& path);

    sqlite3* db() const { return db_; }
    // The file it was opened on (the first file of a transaction's).
    const QString& path() const { return path_; }
    // A prepared statement, kept for the connection's lifetime; nullptr (and
    // the error set) when it cannot be prepared.
    sqlite3_stmt* prepare(const QByteArray& sql);
    // Runs statements without results; sets the error and returns it.
    int exec(const QByteArray& sql);
    void setBusyTimeout(int ms);
    void setCacheKiB(int kib, const QString& schema);

private:
    Connection() = default;
    sqlite3* db_ = nullptr;
    QString path_;
    QHash<QByteArray, sqlite3_stmt*> statements_;
    QByteArray lastSql_;  // the statement prepare() gave last
    sqlite3_stmt* last_ = nullptr;
    // The file the connection holds open, as device and inode; unknown
    // (never kept for a later open) when it could not be told for sure.
    bool identified_ = false;
    quint64 device_ = 0, inode_ = 0;
    friend struct ConnectionIdentity;
};

// Resets a statement when the scope ends (every use binds all it needs), so that no
// statement keeps a read lock on a file between operations.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* s) : s_(s) {}
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* s_;
};

// A write transaction of the driver's own on one connection (creating a
// table, rebuilding keys): rolled back when the scope ends uncommitted.
class WriteScope {
public:
    explicit WriteScope(Connection& c) : c_(c) {}
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    int begin();   // BEGIN IMMEDIATE; the error code when refused
    int commit();  // the error code; then still rolled back at the end

private:
    Connection& c_;
    bool open_ = false;
};

// Sets the current error from a failed SQLite call on `db`; returns the code.
int setSqliteError(sqlite3* db, int rc);
// The driver code of an SQLite result, without setting anything.
int driverCodeOf(int rc);

QByteArray quoted(const QString& identifier);

// The page cache a transaction's connection gets (KiB).
int transactionCacheKiB();

}  // namespace vesk::storage::detail
