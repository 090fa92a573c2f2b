#include "data/file_making.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <map>

#include "platform/fiber/scheduler.h"
#include "platform/storage/byte_lock.h"
#include "platform/storage/errors.h"
#include "platform/storage/paths.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"

namespace vesk {
namespace {

constexpr int kRetryMs = 20;
const QString kLockFileName = QStringLiteral("vesk-make.lck");

// The making locks this process holds, by lock file, with the thread that
// holds each: a thread that already holds a folder's lock goes on (the
// conversion makes its temporary file under the lock it took for the data
// file); another thread of this process waits like another station.
struct Holding {
    int thread;
    int fd;
};
std::map<QString, Holding>& holdings() {
    static std::map<QString, Holding> held;
    return held;
}

}  // namespace

FileMakingLock::FileMakingLock(const QString& hostFile, int waitMs) {
    const QString folder = QFileInfo(hostFile).absolutePath();
    const QString path = QDir(folder).filePath(kLockFileName);
    auto& held = holdings();
    if (auto it = held.find(path); it != held.end() && it->second.thread == currentThread()) {
        held_ = true;
        return;
    }
    QDir().mkpath(folder);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        held_ = true;  // nobody can make files here, so there is nobody to wait for
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (!held.contains(path) && storage::lockByte(fd, 0, true)) {
            held.emplace(path, Holding{currentThread(), fd});
            path_ = path;
            held_ = owner_ = true;
            return;
        }
        if (waited.elapsed() >= waitMs) break;
        pauseThread(kRetryMs);
    }
    ::close(fd);
}

FileMakingLock::~FileMakingLock() {
    if (!owner_) return;
    auto& held = holdings();
    if (auto it = held.find(path_); it != held.end()) {
        ::close(it->second.fd);
        held.erase(it);
    }
}

QString hostFileOf(const storage::TableBase& table) {
    return QFileInfo(storage::splitTableName(table.fileName()).file).absoluteFilePath();
}

namespace {
int lockWait = 5;
}  // namespace

int lockWaitSeconds() {
    return lockWait;
}
void setLockWaitSeconds(int seconds) {
    lockWait = qMax(0, seconds);
}

int openWaitingForOthers(storage::TableBase& table, int mode, int waitMs) {
    if (waitMs < 0) waitMs = lockWait * 1000;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int error = table.open(mode);
        if (error != storage::FileLocked || waited.elapsed() >= waitMs) return error;
        pauseThread(kRetryMs);
    }
}

int openAskingWhileLocked(storage::TableBase& table, int mode, const QString& name) {
    int error = table.open(mode);
    if (error != storage::FileLocked) return error;
    const QString shownName = clipRight(name);
    WaitWindow wait(QStringLiteral("Файл %1 занят другой станцией. Ждите...").arg(shownName),
                    QStringLiteral("Ждите..."));
    WaitCursor busy;
    for (;;) {
        error = openWaitingForOthers(table, mode);
        if (error != storage::FileLocked) return error;
        const int pressed =
            message(QStringLiteral("Файл %1 занят другой станцией. Ошибка - [%2 (%3)]. "
                                   "Повторить попытку?")
                        .arg(shownName, storage::errorTextOf(error))
                        .arg(error),
                    QStringLiteral("Файл занят"), Icon::Exclamation, Button::Retry | Button::Cancel,
                    Button::Retry);
        if (pressed != Button::Retry) {
            storage::setError(storage::FileLocked);
            return storage::FileLocked;
        }
    }
}

void pauseThread(int ms) {
    const int self = currentThread();
    QElapsedTimer paused;
    paused.start();
    // A wake from elsewhere may end a suspension early: suspend again for
    // the rest.
    for (qint64 left = ms; left > 0; left = ms - paused.elapsed()) {
        QTimer::singleShot(int(left), [self] { wake(self); });
        suspendCurrent();
    }
}

}  // namespace vesk
