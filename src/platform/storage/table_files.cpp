#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/storage/file_build.h"
#include "platform/storage/paths.h"
#include "platform/storage/read_scope.h"
#include "platform/storage/table.h"
#include "platform/storage/table_core.h"
#include "platform/storage/table_ops.h"

// Opening, creating, closing, removing and renaming data files.

namespace vesk::storage {

using detail::bindValue;
using detail::Connection;
using detail::fail;
using detail::OpenFile;
using detail::StatementScope;
using detail::succeed;
using detail::TableCore;
using detail::upperTable;

namespace {

// Empty is kept apart from Other because create() may fill a file of zero length, while open()
// treats it as not found. NoFolder is split from Missing so that callers can report PathNotFound
// instead of FileNotFound.
enum class FileKind { Missing, Empty, Database, Other, Unreadable, NoFolder };

// The first bytes of a database file, read through the engine's own file
// layer: closing a descriptor of our own would drop every lock this process
// holds on the file (the system keeps them per process), a read scope's or a
// transaction's among them, and another station could then write under it.
// The engine keeps such a descriptor open until those locks are gone. False
// when the file does not open for reading.
bool readHead(const QString& path, char* head, int size, bool& complete) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return false;
    const QByteArray name = QFile::encodeName(path);
    sqlite3_filename file = sqlite3_create_filename(name.constData(), "", "", 0, nullptr);
    if (!file) return false;
    std::vector<char> handle(std::size_t(vfs->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(handle.data());
    int outFlags = 0;
    const bool opened = vfs->xOpen(vfs, file, f, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                                   &outFlags) == SQLITE_OK;
    if (opened) {
        complete = f->pMethods->xRead(f, head, size, 0) == SQLITE_OK;
        f->pMethods->xClose(f);
    } else if (f->pMethods) {
        f->pMethods->xClose(f);
    }
    sqlite3_free_filename(file);
    return opened;
}

// What is at `path`, read without changing anything there.
FileKind inspect(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        const QFileInfo info(path);
        if (!info.exists())
            return QFileInfo(info.absolutePath()).isDir() ? FileKind::Missing : FileKind::NoFolder;
        return FileKind::Unreadable;
    }
    if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) return FileKind::Other;
    if (st.st_size == 0) return FileKind::Empty;
    char head[16];
    bool complete = false;
    if (!readHead(path, head, sizeof head, complete)) return FileKind::Unreadable;
    return complete && std::memcmp(head, "SQLite format 3\0", sizeof head) == 0 ? FileKind::Database
                                                                                : FileKind::Other;
}

// The file and table a declaration's name variable points to now; 0, or
// the error that stops both opening and creating it.
int resolveTarget(const TableCore& core, const QString& fileName, TableName& name, QString& table) {
    // Returns bare codes and leaves it to the callers to pass them through fail(). The name and
    // table are filled in for them on success; a name without a table part gets kDefaultTable.
    if (!core.valid) return InvalidRecordDeclaration;
    name = splitTableName(fileName);
    if (name.foreign) return PathNotFound;
    if (name.file.isEmpty()) return FileNotFound;
    table = name.table.isEmpty() ? QString::fromLatin1(detail::kDefaultTable) : name.table;
    return 0;
}

// Files checked whole at their first open in this process, after a run that
// did not end normally, by host path.
enum class Checked { Damaged, Rebuilt, Sound };
// A path without an entry has not been checked yet. Damaged makes open() ask for a rebuild,
// Rebuilt makes it check the file once more while `on` is set, and Sound spares the file further
// checks.
struct FirstOpenCheck {
    bool on = false;
    QHash<QString, Checked> files;
};
FirstOpenCheck& firstOpenCheck() {
    static FirstOpenCheck check;
    return check;
}

// Whether the file's table has the columns of the declaration, in order, by
// the engine's own rule for names. A renamed column would otherwise not be
// missed until a read, and a read through a name it no longer has fails.
int checkColumns(Connection& c, const QString& table, const TableCore& core) {
    sqlite3_stmt* s = c.prepare("SELECT \"name\" FROM pragma_table_info(?1, 'main')");
    if (!s) return errorCode();
    StatementScope scope(s);
    bindValue(s, 1, Value(table));
    int at = 0, rc;
    bool same = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (at >= core.tableColumns.size() || !name ||
            sqlite3_stricmp(name, core.tableColumns[at].constData()) != 0)
            same = false;
        ++at;
    }
    if (rc != SQLITE_DONE) return detail::setSqliteError(c.db(), rc);
    return same && at == core.tableColumns.size() ? 0 : fail(KeyFileMustBeRebuilt);
}

// The reads of one open in one read of the file: each statement on its own
// would lock the file, look for a journal and read its header anew. Inside a
// read scope or a transaction the connection reads in one already.
class OneRead {
public:
    explicit OneRead(Connection& c) : c_(c) {
        if (sqlite3_get_autocommit(c.db())) began_ = step("BEGIN");
    }
    ~OneRead() {
        if (began_ && !sqlite3_get_autocommit(c_.db())) step("COMMIT");
    }
    OneRead(const OneRead&) = delete;
    OneRead& operator=(const OneRead&) = delete;

private:
    bool step(const QByteArray& sql) {
        sqlite3_stmt* s = c_.prepare(sql);
        if (!s) return false;
        StatementScope scope(s);
        return sqlite3_step(s) == SQLITE_DONE;
    }
    Connection& c_;
    bool began_ = false;
};

// The engine's quick check of the whole file; false when it finds damage.
bool fileIsSound(Connection& c) {
    // The argument 1 stops the check at the first problem, since one is enough to decide. A file
    // without problems gives a single row "ok"; a statement that cannot be prepared or stepped
    // counts as damage too.
    sqlite3_stmt* s = c.prepare("PRAGMA quick_check(1)");
    if (!s) return false;
    StatementScope scope(s);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
}

}  // namespace

// Switching forgets all earlier results, including damage noted by keysDamaged(), so files are
// judged afresh from here on.
void checkFilesOnFirstOpen(bool on) {
    firstOpenCheck().on = on;
    firstOpenCheck().files.clear();
}

namespace detail {
// Works even while the first-open check is off: open() looks at a Damaged entry in either case.
void keysDamaged(const QString& path) {
    firstOpenCheck().files.insert(path, Checked::Damaged);
}

// Moves the entry on from Damaged and nothing else. A file that was Sound or never noted stays as
// it was, so rebuilding its keys does not bring on another check.
void keysRebuilt(const QString& path) {
    auto& files = firstOpenCheck().files;
    if (auto it = files.find(path); it != files.end() && it.value() == Checked::Damaged)
        it.value() = Checked::Rebuilt;
}
}  // namespace detail

int removeLeftoverJournals(const QString& hostFile) {
    const QDir folder = QFileInfo(hostFile).absoluteDir();
    // One listing tells both: every start opens each file this way.
    QStringList leftovers;
    bool anyJournal = false;
    detail::forEachEntry(folder.path(), [&](const QString& name, detail::EntryKind kind) {
        if (kind == detail::EntryKind::Folder) return;
        if (name.contains(QLatin1String("-mj"), Qt::CaseInsensitive)) leftovers << name;
        if (kind == detail::EntryKind::File &&
            name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive))
            anyJournal = true;
    });
    if (leftovers.isEmpty()) return 0;
    int removed = 0;
    for (const QString& name : leftovers) {
        // A commit over several files writes this journal first, naming the
        // files' own journals, and removes it once they are done: while one
        // of those still exists, a commit may be under way or be rolled back
        // from it.
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> named = f.readAll().split('\0');
        f.close();
        bool live = false, namesAny = false;
        for (const QByteArray& journal : named) {
            if (journal.isEmpty()) continue;
            namesAny = true;
            if (QFileInfo::exists(QFile::decodeName(journal))) live = true;
        }
        // One not written out yet names nothing: it is live while any
        // journal of the folder is.
        if (!namesAny) live = anyJournal;
        if (!live && QFile::remove(f.fileName())) ++removed;
    }
    return removed;
}

// --- Files --------------------------------------------------------------------

bool TableBase::isOpen() const {
    return bool(threadState().open);
}
int TableBase::openMode() const {
    return isOpen() ? threadState().open->mode : -1;
}

int TableBase::open(int mode) {
    detail::TableState& st = state();
    if (st.open) return fail(FileAlreadyOpen);
    TableCore& core = *core_;
    TableName name;
    QString table;
    if (const int rc = resolveTarget(core, fileName(), name, table)) return fail(rc);

    switch (inspect(name.file)) {
        case FileKind::NoFolder:
            return fail(PathNotFound);
        case FileKind::Missing:
        case FileKind::Empty:
            return fail(FileNotFound);
        case FileKind::Unreadable:
            return fail(AccessDenied);
        case FileKind::Other:
            return fail(InvalidDataFile);
        case FileKind::Database:
            break;
    }
    auto handle = std::make_unique<OpenFile>();
    handle->path = name.file;
    handle->table = table;
    handle->mode = mode;
    const bool fileWritable = QFileInfo(name.file).isWritable();
    if (handle->writable() && !fileWritable) return fail(AccessDenied);
    if (int rc = detail::FileLock::forOpen(name.file, table, mode, handle->lock)) return rc;
    if (int rc = Connection::shared(name.file, !fileWritable, handle->connection)) return rc;
    if (fileWritable) detail::joinFileBuild(handle->connection, name.file);

    // The file must hold this table in this layout, with all its keys.
    // Inside a read scope these reads share the scope's read transaction.
    detail::beforeSharedRead(handle->connection);
    Connection& c = *handle->connection;
    const OneRead oneRead(c);
    sqlite3_stmt* s =
        c.prepare("SELECT \"signature\" FROM \"main\".\"vesk_layout\" WHERE \"name\" = ?1");
    QString signature;
    bool known = false;
    if (s) {
        StatementScope scope(s);
        bindValue(s, 1, Value(upperTable(table)));
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            known = true;
            signature = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        } else if (rc != SQLITE_DONE) {
            return detail::setSqliteError(c.db(), rc);
        }
    } else if (errorCode() != FileSystemError) {
        return errorCode();
    }
    QStringList indexes;
    bool tableExists = false;
    if (sqlite3_stmt* m =
            c.prepare("SELECT \"type\", upper(\"name\") FROM \"main\".\"sqlite_master\" "
                      "WHERE upper(\"tbl_name\") = upper(?1)")) {
        StatementScope scope(m);
        bindValue(m, 1, Value(table));
        int rc;
        while ((rc = sqlite3_step(m)) == SQLITE_ROW) {
            const QByteArray type = reinterpret_cast<const char*>(sqlite3_column_text(m, 0));
            if (type == "table")
                tableExists = true;
            else if (type == "index")
                indexes << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(m, 1)));
        }
        if (rc != SQLITE_DONE) return detail::setSqliteError(c.db(), rc);
    } else {
        return errorCode();
    }
    // A table gone from its file is missing, as a file is: its keys cannot
    // bring it back.
    if (!tableExists) return fail(FileNotFound);
    if (!known || signature != core.signature()) return fail(InvalidRecordDeclaration);
    // Damage no rebuild of the keys mends: the table stays closed.
    if (int rc = checkColumns(c, table, core)) return rc;
    bool keysComplete = true;
    for (const QString& ix : core.indexNames(table))
        if (!indexes.contains(ix)) keysComplete = false;

    FirstOpenCheck& check = firstOpenCheck();
    if (keysComplete) {
        const auto it = check.files.constFind(name.file);
        if (check.on && (it == check.files.constEnd() || it.value() == Checked::Rebuilt)) {
            const bool damaged = !fileIsSound(c);
            // Damage that a rebuild of the keys did not mend is not theirs.
            if (damaged && it != check.files.constEnd()) return fail(InvalidDataFile);
            check.files.insert(name.file, damaged ? Checked::Damaged : Checked::Sound);
        }
        if (check.files.value(name.file, Checked::Sound) == Checked::Damaged) keysComplete = false;
    }

    st.open = std::move(handle);
    st.order = -1;
    st.at.clear();
    st.atId = 0;
    st.atStart = true;
    st.watchNext = false;
    // A table whose keys are damaged stays open, so that buildKeys() can
    // repair it.
    return keysComplete ? succeed() : fail(KeyFileMustBeRebuilt);
}

int TableBase::create() {
    detail::TableState& st = state();
    if (st.open) return fail(FileAlreadyOpen);
    TableCore& core = *core_;
    TableName name;
    QString table;
    if (const int rc = resolveTarget(core, fileName(), name, table)) return fail(rc);
    switch (inspect(name.file)) {
        case FileKind::NoFolder:
            return fail(PathNotFound);
        case FileKind::Unreadable:
            return fail(AccessDenied);
        case FileKind::Other:
            return fail(InvalidDataFile);
        case FileKind::Missing:
            if (!QFileInfo(QFileInfo(name.file).absolutePath()).isWritable())
                return fail(AccessDenied);
            break;
        case FileKind::Empty:
        case FileKind::Database:
            if (!QFileInfo(name.file).isWritable()) return fail(AccessDenied);
            break;
    }
    std::unique_ptr<detail::FileLock> lock;
    if (int rc = detail::FileLock::forTableAlone(name.file, table, lock)) return rc;
    std::shared_ptr<Connection> c;
    if (int rc = Connection::shared(name.file, false, c)) return rc;
    detail::joinFileBuild(c, name.file);
    detail::beforeWrite();
    const QString schema = QStringLiteral("main");
    detail::WriteScope write(*c);
    if (int rc = write.begin()) return rc;
    auto run = [&]() -> int {
        if (int rc = c->exec("CREATE TABLE IF NOT EXISTS \"main\".\"vesk_layout\" "
                             "(\"name\" TEXT PRIMARY KEY, \"signature\" TEXT NOT NULL)"))
            return rc;
        if (int rc = c->exec("DROP TABLE IF EXISTS " + detail::quoted(schema) + '.' +
                             detail::quoted(table)))
            return rc;
        if (int rc = c->exec(core.createTable(schema, table))) return rc;
        for (const QByteArray& sql : core.createIndexes(schema, table))
            if (int rc = c->exec(sql)) return rc;
        sqlite3_stmt* s =
            c->prepare("INSERT OR REPLACE INTO \"main\".\"vesk_layout\" VALUES (?1, ?2)");
        if (!s) return errorCode();
        StatementScope scope(s);
        bindValue(s, 1, Value(upperTable(table)));
        const QByteArray sig = core.signature().toUtf8();
        sqlite3_bind_text(s, 2, sig.constData(), int(sig.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) return detail::setSqliteError(c->db(), rc);
        return 0;
    };
    if (int rc = run()) return rc;
    if (int rc = write.commit()) return rc;
    return succeed();
}

// Succeeds as well when nothing was open. Resetting the pointer destroys the OpenFile with its
// lock and scan statements.
int TableBase::close() {
    detail::TableState& st = state();
    st.open.reset();
    return succeed();
}

int TableBase::flush() {
    return isOpen() ? succeed() : fail(FileNotOpen);
}
int TableBase::stream() {
    return isOpen() ? succeed() : fail(FileNotOpen);
}

QString TableBase::send(const QString&) {
    clearError();
    return QString();
}

namespace {

// Returns 0 or the error already set. Refusals by permission or a read-only file system become
// AccessDenied; other causes keep their number and text under FileSystemError.
int removeFile(const QString& path) {
    if (QFile::remove(path)) return 0;
    const int err = errno;
    if (err == EACCES || err == EPERM || err == EROFS) return fail(AccessDenied);
    setFileError(err, QString::fromLocal8Bit(strerror(err)));
    return FileSystemError;
}

// The engine's side files of a data file (a journal left by a crash would
// otherwise be applied to whatever later takes the name).
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

}  // namespace

int TableBase::remove() {
    if (isOpen()) return fail(FileAlreadyOpen);
    const QString path = splitTableName(fileName()).file;
    if (path.isEmpty()) return fail(FileNotFound);
    switch (inspect(path)) {
        case FileKind::NoFolder:
            return fail(PathNotFound);
        case FileKind::Missing:
            return fail(FileNotFound);
        default:
            break;
    }
    std::unique_ptr<detail::FileLock> lock;
    if (int rc = detail::FileLock::forFileAlone(path, lock)) return rc;
    Connection::forgetReleased(path);
    if (int rc = removeFile(path)) return rc;
    for (const char* side : kSideFiles) QFile::remove(path + QLatin1String(side));
    return succeed();
}

int TableBase::rename(const QString& newName) {
    if (isOpen()) return fail(FileAlreadyOpen);
    const QString from = splitTableName(fileName()).file;
    const QString to = hostPath(newName);
    if (from.isEmpty() || to.isEmpty()) return fail(FileNotFound);
    switch (inspect(from)) {
        case FileKind::NoFolder:
            return fail(PathNotFound);
        case FileKind::Missing:
            return fail(FileNotFound);
        default:
            break;
    }
    if (!QFileInfo(QFileInfo(to).absolutePath()).isDir()) return fail(PathNotFound);
    if (QFileInfo::exists(to)) return fail(AccessDenied);  // never replaces another file
    std::unique_ptr<detail::FileLock> lockFrom, lockTo;
    if (int rc = detail::FileLock::forFileAlone(from, lockFrom)) return rc;
    if (int rc = detail::FileLock::forFileAlone(to, lockTo)) return rc;
    Connection::forgetReleased(from);
    if (!QFile::rename(from, to)) {
        const int err = errno;
        if (err == EACCES || err == EPERM || err == EROFS) return fail(AccessDenied);
        setFileError(err, QString::fromLocal8Bit(strerror(err)));
        return FileSystemError;
    }
    for (const char* side : kSideFiles)
        if (QFileInfo::exists(from + QLatin1String(side)))
            QFile::rename(from + QLatin1String(side), to + QLatin1String(side));
    return succeed();
}

}  // namespace vesk::storage
