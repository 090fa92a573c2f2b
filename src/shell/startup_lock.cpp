/*
 * Serialises stations with an exclusive `flock` on a file in the shared folder, polled without
 * blocking so that only the calling program thread sleeps.
 */
#include "shell/startup_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/fiber/scheduler.h"

namespace vesk {
namespace {

constexpr int kRetryMs = 50;

// The timer must be armed before the suspend, since nothing else here wakes this thread.
void pause(int ms) {
    const int self = currentThread();
    QTimer::singleShot(ms, [self] { wake(self); });
    suspendCurrent();
}

}  // namespace

StartupLock::StartupLock(const QString& folder, int timeoutMs) {
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("vesk-setup.lck")));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;  // a read-only folder: nothing to prepare there either
    QElapsedTimer waited;
    waited.start();
    // The lock is tried before the clock is read, so a zero timeout still gets one attempt.
    while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0)) {
        if (waited.elapsed() >= timeoutMs) return;
        pause(kRetryMs);
    }
}

StartupLock::~StartupLock() {
    if (fd_ < 0) return;
    if (held_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace vesk
