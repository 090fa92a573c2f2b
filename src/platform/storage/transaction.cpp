/*
 * Runs one transaction per program thread across several SQLite files by attaching them to a
 * single connection. beginTransaction builds that connection locally and stores it in the thread's
 * TransactionState only once BEGIN IMMEDIATE has succeeded. From then on transactionRoute hands
 * out the connection and schema for each file that takes part, until a commit or rollback clears
 * the state. The Transaction guard sits on top and remembers whether it was the one that began the
 * transaction.
 */
#include "platform/storage/transaction.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringList>

#include "platform/fiber/thread_local.h"
#include "platform/storage/connection.h"
#include "platform/storage/errors.h"
#include "platform/storage/file_build.h"
#include "platform/storage/table.h"
#include "platform/storage/table_core.h"
#include "platform/storage/table_ops.h"
#include "platform/storage/transaction_route.h"

namespace vesk::storage {
namespace detail {
namespace {

// A non-null connection is the one mark of an active transaction; schemas has meaning only
// alongside it.
struct TransactionState {
    std::unique_ptr<Connection> connection;
    QHash<QString, QString> schemas;  // host path -> schema on the connection
    ~TransactionState() {
        // Runs before the members are destroyed, so the connection is still open here.
        if (connection) sqlite3_exec(connection->db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

ThreadLocal<TransactionState>& transactions() {
    static ThreadLocal<TransactionState> state;
    return state;
}

// Keeps the state object for the thread's next transaction and drops only its contents, so
// pointers given out by transactionRoute end here.
void endTransaction() {
    TransactionState& t = transactions().get();
    t.connection.reset();
    t.schemas.clear();
}

}  // namespace

// The state keeps ownership of the returned connection. On nullptr, schema is left as the caller
// passed it.
Connection* transactionRoute(const QString& path, QString& schema) {
    TransactionState& t = transactions().get();
    if (!t.connection) return nullptr;
    auto it = t.schemas.constFind(path);
    if (it == t.schemas.constEnd()) return nullptr;
    schema = it.value();
    return t.connection.get();
}

}  // namespace detail

int beginTransaction(int lockWaitSeconds, std::initializer_list<TableBase*> tables) {
    return beginTransaction(lockWaitSeconds, std::vector<TableBase*>(tables));
}

int beginTransaction(int lockWaitSeconds, const std::vector<TableBase*>& tables) {
    detail::TransactionState& t = detail::transactions().get();
    // Transactions don't nest: a second begin fails and leaves the running one untouched.
    if (t.connection) {
        setError(TransactionActive);
        return TransactionActive;
    }
    QStringList paths;
    for (TableBase* table : tables) {
        const detail::TableState& st = table->threadState();
        if (!st.open) {
            setError(FileNotOpen);
            return FileNotOpen;
        }
        // Two tables in one file give one path, so no file is attached twice.
        if (!paths.contains(st.open->path)) paths << st.open->path;
    }
    if (paths.isEmpty()) {
        setError(FileNotOpen);
        return FileNotOpen;
    }
    // A negative wait counts as zero; 5 seconds become 5000 ms.
    const int waitMs = qMax(0, lockWaitSeconds) * 1000;
    // Stays local until the end, so an early return leaves the thread without a transaction.
    std::unique_ptr<detail::Connection> c;
    if (int rc = detail::Connection::open(paths.first(), false, waitMs, c)) return rc;
    QHash<QString, QString> schemas;
    schemas.insert(paths.first(), QStringLiteral("main"));
    for (int i = 1; i < paths.size(); ++i) {
        // Three files get the schemas main, f1 and f2, in the order their tables were listed.
        const QString schema = QStringLiteral("f%1").arg(i);
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = "ATTACH DATABASE ?1 AS " + detail::quoted(schema);
        int rc = sqlite3_prepare_v2(c->db(), sql.constData(), -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray path = paths[i].toUtf8();
            // SQLite takes its own copy, since path goes out of scope before the statement is
            // finalized.
            sqlite3_bind_text(s, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            // ATTACH yields no rows, so a successful step reports SQLITE_DONE, which isn't zero
            // and would read as a failure below.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        // Harmless on the null statement left by a failed prepare.
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return detail::setSqliteError(c->db(), rc);
        schemas.insert(paths[i], schema);
    }
    for (auto it = schemas.cbegin(); it != schemas.cend(); ++it) {
        c->setCacheKiB(detail::transactionCacheKiB(), it.value());
        detail::joinFileBuild(*c, it.value(), it.key());
    }
    // Takes the write lock of every file at once, waiting up to the lock wait.
    if (int rc = c->exec("BEGIN IMMEDIATE")) return rc;
    // From here transactionRoute starts to answer for these files.
    t.connection = std::move(c);
    t.schemas = schemas;
    clearError();
    return 0;
}

int commitTransaction() {
    detail::TransactionState& t = detail::transactions().get();
    if (!t.connection) {
        setError(NoTransaction);
        return NoTransaction;
    }
    if (sqlite3_get_autocommit(t.connection->db())) {
        // The engine already rolled it back after a failure: nothing to commit.
        detail::endTransaction();
        setError(NoTransaction);
        return NoTransaction;
    }
    // A failed COMMIT, for instance on a busy file, keeps the state so that the caller can still
    // roll back.
    if (int rc = t.connection->exec("COMMIT")) return rc;
    detail::endTransaction();
    clearError();
    return 0;
}

int rollbackTransaction() {
    detail::TransactionState& t = detail::transactions().get();
    if (t.connection) {
        // ROLLBACK is an error in SQLite when no transaction is open, as after the engine's own
        // rollback.
        if (!sqlite3_get_autocommit(t.connection->db()))
            sqlite3_exec(t.connection->db(), "ROLLBACK", nullptr, nullptr, nullptr);
        detail::endTransaction();
    }
    clearError();
    return 0;
}

int Transaction::begin(int lockWaitSeconds, std::initializer_list<TableBase*> tables) {
    return begin(lockWaitSeconds, std::vector<TableBase*>(tables));
}

int Transaction::begin(int lockWaitSeconds, const std::vector<TableBase*>& tables) {
    const int rc = beginTransaction(lockWaitSeconds, tables);
    // A guard whose begin is refused because another guard's transaction is running stays
    // inactive, so its destructor doesn't roll that one back.
    active_ = rc == 0;
    return rc;
}

int Transaction::commit() {
    if (!active_) {
        setError(NoTransaction);
        return NoTransaction;
    }
    const int rc = commitTransaction();
    // After a failed commit the guard lets go only if the thread's transaction has ended too;
    // otherwise its destructor still rolls back.
    if (rc == 0 || !transactionActive()) active_ = false;
    return rc;
}

void Transaction::rollback() {
    if (!active_) return;
    active_ = false;
    // Saved first because rollbackTransaction ends by clearing the error.
    const int code = errorCode();
    const int fileCode = fileErrorCode();
    const QString fileText = fileErrorText();
    const QString key = errorKey();
    rollbackTransaction();
    // The error of the step that failed stays the one to report.
    if (code == FileSystemError) {
        // A file system error carries its own code and text, which setError(code) alone wouldn't
        // bring back.
        setFileError(fileCode, fileText);
    } else {
        setError(code);
        if (!key.isEmpty()) detail::setErrorKey(key);
    }
}

bool transactionActive() {
    return bool(detail::transactions()->connection);
}

}  // namespace vesk::storage
