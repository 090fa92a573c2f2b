/*
 * Detects a run that ended abnormally by a locked file for each process. MarkProgramRun looks
 * through the marks in the folder, removes those whose lock it can take, then makes and locks its
 * own. The open descriptor in Mark holds that lock until EndProgramRun closes it.
 */
#include "data/run_marker.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/storage/byte_lock.h"
#include "platform/storage/table.h"

namespace vesk {
namespace {

struct Mark {
    QString path;
    int fd = -1;
    ~Mark() { EndProgramRun(); }  // a normal end of the process
};
Mark& mark() {
    static Mark m;
    return m;
}

}  // namespace

bool MarkProgramRun() {
    static const bool hooked = [] {
        atProgramEnd(EndProgramRun);
        return true;
    }();
    (void)hooked;
    // Drops this process's own mark of an earlier call, which the scan below could otherwise count
    // as unfinished.
    EndProgramRun();
    const QDir folder(iniFolder());
    QDir().mkpath(folder.path());
    bool unfinished = false;
    for (const QString& name : folder.entryList({QStringLiteral("run-*.mark")}, QDir::Files)) {
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        if (storage::lockByte(fd, 0, true)) {  // no live run holds it
            unfinished = true;
            QFile::remove(path);
        }
        ::close(fd);
    }
    Mark& m = mark();
    m.path = folder.filePath(QStringLiteral("run-%1.mark").arg(QCoreApplication::applicationPid()));
    m.fd = ::open(QFile::encodeName(m.path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m.fd >= 0 && !storage::lockByte(m.fd, 0, true)) {
        ::close(m.fd);
        // The run goes on without a mark then, and EndProgramRun has nothing to remove.
        m.fd = -1;
    }
    storage::checkFilesOnFirstOpen(unfinished);
    return unfinished;
}

void EndProgramRun() {
    Mark& m = mark();
    // Makes a second call harmless: both the program-end hook and Mark's destructor come here.
    if (m.fd < 0) return;
    QFile::remove(m.path);
    ::close(m.fd);
    m.fd = -1;
}

}  // namespace vesk
