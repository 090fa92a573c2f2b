/*
 * Turns open modes into byte locks in a lock file beside the data file. Each entry point opens
 * that file, takes its bytes and passes the FileLock to the caller only when all of them were
 * granted. On a refusal the local unique_ptr closes the descriptor, which also drops bytes already
 * taken, and `out` stays untouched.
 */
#include "platform/storage/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/storage/byte_lock.h"
#include "platform/storage/errors.h"
#include "platform/storage/table.h"
#include "platform/text/text.h"

namespace vesk::storage::detail {
namespace {

// FNV-1a over the upper-cased name: the same name gives the same bytes on
// every station.
quint64 nameHash(const QString& name) {
    quint64 h = 1469598103934665603ull;
    for (QChar c : toUpperRu(name)) {
        // Mixes in a whole 16-bit unit per step. Programs sharing a folder must compute the same
        // value, or their locks would land on different bytes and not conflict.
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

// Each name owns four bytes; 2^40 slots keep chance collisions (which only
// refuse an open that could have been allowed) negligible.
off_t slotOf(const QString& name) {
    // Multiplying by 4 keeps neighbouring slots apart: slot 5 starts at byte 20, and its locks use
    // bytes 20 to 22.
    return off_t(nameHash(name) % (1ull << 40)) * 4;
}

enum Byte { FileByte = 0, ReadByte = 1, WriteByte = 2 };

QString folderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}
// The name without its folder is enough, because each folder has its own lock file.
QString baseName(const QString& file) {
    return QFileInfo(file).fileName();
}

int openLockFile(const QString& file, bool needWrite, int& fd) {
    const QByteArray path = (folderOf(file) + QStringLiteral("/vesk.lck")).toLocal8Bit();
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    // Saved at once, since later calls may overwrite errno.
    const int err = errno;
    if (!needWrite && (err == EACCES || err == EROFS || err == EPERM)) {
        fd = -1;  // read-only folder: readers need no locks there
        return 0;
    }
    if (err == ENOENT) return PathNotFound;
    if (err == EACCES || err == EROFS || err == EPERM) return AccessDenied;
    setFileError(err, QString::fromLocal8Bit(strerror(err)));
    return FileSystemError;
}

}  // namespace

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {
int reported(int rc) {
    // For code 90 setFileError has already stored the system's code and text; setError would wipe
    // them.
    if (rc != 0 && rc != FileSystemError) setError(rc);
    return rc;
}
}  // namespace

int FileLock::forOpen(const QString& file, const QString& table, int mode,
                      std::unique_ptr<FileLock>& out) {
    const int access = mode & 0x0F;
    int sharing = mode & 0xF0;
    if (sharing == 0) sharing = DenyAll;  // compatibility mode keeps others out
    // For example, 66 (0x42) reads and writes and denies nothing, so both table bytes are shared;
    // 34 (0x22) shares the read byte but holds the write byte alone.
    const bool reads = access != WriteOnly;
    const bool writes = access == WriteOnly || access == ReadWrite;
    const bool denyRead = sharing == DenyAll || sharing == DenyRead;
    const bool denyWrite = sharing == DenyAll || sharing == DenyWrite;

    std::unique_ptr<FileLock> lock(new FileLock);
    const bool needsLock = writes || denyRead || denyWrite;
    if (int rc = openLockFile(file, needsLock, lock->fd_)) return reported(rc);
    // Reached only by a read-only open that denies nothing; the caller gets a FileLock that holds
    // no bytes.
    if (lock->fd_ < 0) {
        out = std::move(lock);
        return 0;
    }
    const off_t fileSlot = slotOf(baseName(file));
    // The separator keeps this slot's name different from the file's own even when the table name
    // is empty.
    const off_t tableSlot = slotOf(baseName(file) + QStringLiteral("\\!") + table);
    bool ok = lockByte(lock->fd_, fileSlot + FileByte, false);
    if (ok && (reads || denyRead)) ok = lockByte(lock->fd_, tableSlot + ReadByte, denyRead);
    // An open that denies writing takes this byte even if it only reads; that is what makes a
    // writer's shared request fail.
    if (ok && (writes || denyWrite)) ok = lockByte(lock->fd_, tableSlot + WriteByte, denyWrite);
    if (!ok) return reported(FileLocked);
    out = std::move(lock);
    return 0;
}

int FileLock::forTableAlone(const QString& file, const QString& table,
                            std::unique_ptr<FileLock>& out) {
    // The file's byte is still only shared, so other tables in the same file may stay open.
    return forOpen(file, table, Exclusive, out);
}

int FileLock::forFileAlone(const QString& file, std::unique_ptr<FileLock>& out) {
    std::unique_ptr<FileLock> lock(new FileLock);
    if (int rc = openLockFile(file, true, lock->fd_)) return reported(rc);
    // Conflicts with the shared file byte that forOpen takes, whichever table was opened.
    if (!lockByte(lock->fd_, slotOf(baseName(file)) + FileByte, true)) return reported(FileLocked);
    out = std::move(lock);
    return 0;
}

}  // namespace vesk::storage::detail
