#include "platform/storage/connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/storage/errors.h"
#include "platform/text/text.h"

namespace vesk::storage::detail {
namespace {

// Texts as stored in the file (UTF-16, native order); a text that is not
// at an even address is copied first.
template <int (*Compare)(QStringView, QStringView)>
int compareStored(void*, int la, const void* a, int lb, const void* b) {
    // Declared outside the lambda because the views point into them during the comparison. Copies
    // of up to 256 characters need no heap allocation.
    QVarLengthArray<QChar, 256> ca, cb;
    auto view = [](int bytes, const void* p, QVarLengthArray<QChar, 256>& copy) {
        if ((reinterpret_cast<quintptr>(p) & 1) == 0)
            return QStringView(static_cast<const QChar*>(p), bytes / 2);
        copy.resize(bytes / 2);
        // Lengths arrive in bytes; halving and doubling drops an odd last byte, so the copy never
        // runs past the buffer.
        std::memcpy(copy.data(), p, size_t(bytes / 2) * 2);
        return QStringView(copy.data(), copy.size());
    };
    return Compare(view(la, a, ca), view(lb, b, cb));
}

// Keys in existing files are sorted by this order. If compareNoCase() changed its results, lookups
// in those indexes would miss records until the keys are rebuilt.
int compareNoCaseStored(QStringView a, QStringView b) {
    return compareNoCase(a, b);
}
int collateStored(QStringView a, QStringView b) {
    return collate(a, b);
}

// Plain writes wait this long for another station's lock.
constexpr int kPlainLockWaitMs = 5000;

// Pages kept in memory per connection (KiB): enough that a large
// transaction is written out once, at its commit.
constexpr int kSharedCacheKiB = 8 * 1024;
constexpr int kTransactionCacheKiB = 8 * 1024;

// The engine's global bookkeeping of memory use costs a lock per
// allocation and tells us nothing. Nor does a page cache start with a block
// for twenty pages: mapped and touched anew for every connection, it cost
// more than the few pages most connections read.
void configureEngine() {
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)done;
}

// What tells a file at a path from another one that took its place, and a
// file changed since from itself as it was.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool stampOf(const QString& path, FileStamp& out) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    out = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

}  // namespace

// Which file a shared connection holds open. The engine opens the file when
// the connection is made; the path is looked at before and after, and a file
// that changed places meanwhile leaves the connection unknown.
struct ConnectionIdentity {
    static void take(Connection& c, bool before, const FileStamp& was) {
        FileStamp now;
        c.identified_ = stampOf(c.path(), now) &&
                        (!before || (now.device == was.device && now.inode == was.inode));
        c.device_ = quint64(now.device);
        c.inode_ = quint64(now.inode);
    }
    static bool is(const Connection& c, const FileStamp& s) {
        return c.identified_ && c.device_ == quint64(s.device) && c.inode_ == quint64(s.inode);
    }
};

namespace {

// A connection no open uses any more, kept with its file as it was then.
// The connection holds the file open, so no other file can get its inode
// while it is kept: a file renamed over this one, or removed and made again,
// has another.
struct Released {
    QString id;
    FileStamp stamp;
    std::unique_ptr<Connection> connection;
};

// A start opens and closes the same few files again and again; a new
// connection would read each file's schema anew every time.
constexpr std::size_t kReleasedKept = 16;

struct SharedPool {
    QHash<QString, std::weak_ptr<Connection>> live;
    std::vector<Released> released;  // newest first
    static inline bool gone = false;
    ~SharedPool() { gone = true; }
};

SharedPool& sharedPool() {
    static SharedPool pool;
    return pool;
}

// The last open of a shared connection's file has let it go.
void release(const QString& id, Connection* connection) {
    std::unique_ptr<Connection> owned(connection);
    if (SharedPool::gone) return;
    // Nothing may go on holding a lock on the file for it.
    sqlite3* db = owned->db();
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
    if (!sqlite3_get_autocommit(db)) return;
    // The path may name another file by now (one renamed over it).
    FileStamp stamp;
    if (!stampOf(owned->path(), stamp) || !ConnectionIdentity::is(*owned, stamp)) return;
    auto& released = sharedPool().released;
    released.insert(released.begin(), Released{id, stamp, std::move(owned)});
    if (released.size() > kReleasedKept) released.pop_back();
}

// The kept connection for `id` while its file is still as it was let go.
std::unique_ptr<Connection> takeReleased(const QString& id, const QString& path) {
    auto& released = sharedPool().released;
    const auto it = std::find_if(released.begin(), released.end(),
                                 [&](const Released& r) { return r.id == id; });
    if (it == released.end()) return nullptr;
    std::unique_ptr<Connection> c = std::move(it->connection);
    const FileStamp was = it->stamp;
    released.erase(it);
    FileStamp now;
    if (!stampOf(path, now) || !(now == was)) return nullptr;
    return c;
}

}  // namespace

// Doubling the inner quotes keeps the name a single SQL identifier: a"b becomes "a""b".
QByteArray quoted(const QString& identifier) {
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + s.toUtf8() + '"';
}

int driverCodeOf(int rc) {
    // The low byte is the primary code, so extended variants share a case: SQLITE_BUSY_SNAPSHOT
    // (517) masks to 5, SQLITE_BUSY. The constraint case compares the full rc instead, which works
    // because open() turns extended codes on.
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return 0;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FileLocked;
        case SQLITE_CONSTRAINT:
            return rc == SQLITE_CONSTRAINT_UNIQUE ? DuplicateKey : FileSystemError;
        case SQLITE_NOTADB:
            return InvalidDataFile;
        case SQLITE_CORRUPT:
            // Mostly a damaged key page: rebuilding the keys mends it.
            return KeyFileMustBeRebuilt;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return AccessDenied;
        default:
            return FileSystemError;
    }
}

// Call it right after the failure, before anything else uses `db`, since the system error and
// message it reads describe the latest trouble on that handle. `db` may be null; the text then
// comes from rc alone.
int setSqliteError(sqlite3* db, int rc) {
    int code = driverCodeOf(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    // SQLite has one code for every failed open, so the system error decides: ENOENT becomes
    // FileNotFound, EACCES becomes AccessDenied, and others stay FileSystemError.
    if ((rc & 0xFF) == SQLITE_CANTOPEN) {
        if (sys == ENOENT)
            code = FileNotFound;
        else if (sys == EACCES || sys == EPERM || sys == EROFS)
            code = AccessDenied;
    }
    if (code != FileSystemError) {
        setError(code);
        return code;
    }
    if (sys != 0)
        setFileError(sys, QString::fromLocal8Bit(strerror(sys)));
    else
        setFileError(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    return FileSystemError;
}

StatementScope::~StatementScope() {
    if (s_) sqlite3_reset(s_);
}

WriteScope::~WriteScope() {
    // Goes to sqlite3_exec directly rather than through c_.exec(), so a failing rollback does not
    // replace the error that the earlier step set.
    if (open_) sqlite3_exec(c_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

int WriteScope::begin() {
    // IMMEDIATE takes the write lock now, so a conflict shows up here and not halfway through the
    // work. When refused, open_ stays false and the destructor has nothing to roll back.
    if (int rc = c_.exec("BEGIN IMMEDIATE")) return rc;
    open_ = true;
    return 0;
}

int WriteScope::commit() {
    if (int rc = c_.exec("COMMIT")) return rc;
    open_ = false;
    return 0;
}

Connection::~Connection() {
    // Statements go first, because sqlite3_close_v2() keeps the database open behind the scenes
    // while any statement is left. last_ is only an alias of an entry here and needs no
    // finalizing.
    for (sqlite3_stmt* s : std::as_const(statements_)) sqlite3_finalize(s);
    if (db_) sqlite3_close_v2(db_);
}

int Connection::open(const QString& path, bool readOnly, int busyMs,
                     std::unique_ptr<Connection>& out) {
    configureEngine();
    std::unique_ptr<Connection> c(new Connection);
    c->path_ = path;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &c->db_, flags, nullptr);
    if (rc != SQLITE_OK) return setSqliteError(c->db_, rc);
    sqlite3_extended_result_codes(c->db_, 1);
    // Every name is written in double quotes: one that matches no column
    // must be an error, never read as a string.
    sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(c->db_, busyMs);
    // Registered for the files' own encoding, so that the engine hands the
    // stored texts over without converting them.
    sqlite3_create_collation_v2(c->db_, kNoCaseCollation, SQLITE_UTF16, nullptr,
                                compareStored<compareNoCaseStored>, nullptr);
    sqlite3_create_collation_v2(c->db_, kCaseCollation, SQLITE_UTF16, nullptr,
                                compareStored<collateStored>, nullptr);
    // New files keep text as the program holds it; no effect on existing ones.
    if (!readOnly)
        sqlite3_exec(c->db_, "PRAGMA encoding = 'UTF-16le'; PRAGMA page_size = 8192", nullptr,
                     nullptr, nullptr);
    c->setCacheKiB(kSharedCacheKiB, QStringLiteral("main"));
    out = std::move(c);
    return 0;
}

int Connection::shared(const QString& path, bool readOnly, std::shared_ptr<Connection>& out) {
    SharedPool& pool = sharedPool();
    const QString id = (readOnly ? QStringLiteral("r:") : QStringLiteral("w:")) + path;
    if (auto existing = pool.live.value(id).lock()) {
        out = existing;
        return 0;
    }
    std::unique_ptr<Connection> c = takeReleased(id, path);
    if (!c) {
        FileStamp was;
        const bool before = stampOf(path, was);
        if (int rc = open(path, readOnly, kPlainLockWaitMs, c)) return rc;
        ConnectionIdentity::take(*c, before, was);
    }
    out = std::shared_ptr<Connection>(c.release(), [id](Connection* c) { release(id, c); });
    pool.live.insert(id, out);
    return 0;
}

void Connection::forgetReleased(const QString& path) {
    auto& released = sharedPool().released;
    std::erase_if(released, [&](const Released& r) { return r.connection->path() == path; });
}

// The same text yields the same statement, so a caller must be done with it before the text is
// asked for again. A failed prepare leaves the cache and last_ as they were.
sqlite3_stmt* Connection::prepare(const QByteArray& sql) {
    // A list reads record after record with one statement: found again
    // without hashing its text.
    if (last_ && sql.size() == lastSql_.size() &&
        (sql.constData() == lastSql_.constData() ||
         std::memcmp(sql.constData(), lastSql_.constData(), std::size_t(sql.size())) == 0))
        return last_;
    auto it = statements_.constFind(sql);
    if (it != statements_.constEnd()) {
        // Taking the map's key shares its buffer, so no text is copied, and the pointer comparison
        // above can succeed for callers that hold the same buffer.
        lastSql_ = it.key();
        last_ = it.value();
        return last_;
    }
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        setSqliteError(db_, rc);
        return nullptr;
    }
    lastSql_ = statements_.insert(sql, s).key();
    last_ = s;
    return s;
}

// The text may hold several statements. They run in order up to the first failure, and earlier
// ones stay in effect unless a transaction surrounds them.
int Connection::exec(const QByteArray& sql) {
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return setSqliteError(db_, rc);
    return 0;
}

void Connection::setBusyTimeout(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

void Connection::setCacheKiB(int kib, const QString& schema) {
    // A negative cache_size means KiB, a positive one pages: 8192 gives -8192, that is 8 MiB. The
    // setting applies to one schema, so each attached file needs its own call.
    const QByteArray sql = "PRAGMA " + quoted(schema) + ".cache_size = -" + QByteArray::number(kib);
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

int transactionCacheKiB() {
    return kTransactionCacheKiB;
}

}  // namespace vesk::storage::detail
