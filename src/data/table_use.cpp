#include "data/table_use.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <unordered_map>

#include "data/file_making.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "data/wait_windows.h"
#include "platform/expr/binding.h"
#include "platform/fiber/thread_local.h"
#include "platform/storage/errors.h"
#include "platform/storage/paths.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"

namespace vesk {

using namespace storage;

namespace {

ThreadLocal<std::unordered_map<const TableBase*, qint32>> useCounts;

}  // namespace

qint32& TableUseCount(const TableBase& table) {
    return (*useCounts)[&table];
}

void UseTable(TableBase& table) {
    qint32& count = TableUseCount(table);
    if (count == 0) OpenTable(table);
    bindRecord(table.boundFields());
    ++count;
}

void ReleaseTable(TableBase& table) {
    qint32& count = TableUseCount(table);
    if (count <= 0) return;  // a release without a use closes nothing
    if (--count == 0) table.close();
}

namespace {

// Rounds of the standard open before it gives up on a file that keeps
// changing under it.
constexpr int kMaxOpenRounds = 20;

bool isOpened(int error) {
    return error == NoError || error == FileAlreadyOpen;
}

[[noreturn]] void failedOpen(const QString& name) {
    StandardMessage(30, name);
    haltBox(QStringLiteral("Ошибка диска"));
}

}  // namespace

void OpenTable(TableBase& table) {
    const QString name = fileNameOf(table);
    for (int round = 0;; ++round) {
        // Another station making the file holds it alone for a moment.
        int error = openWaitingForOthers(table, SharedReadWrite);
        if (error == AccessDenied) {
            table.send(QStringLiteral("Recover=10"));
            error = openWaitingForOthers(table, SharedReadWrite);
        }
        if (round == kMaxOpenRounds && !isOpened(error)) failedOpen(name);
        switch (error) {
            case NoError:
            case FileAlreadyOpen:
                return;
            case FileNotFound:
            case PathNotFound:
                UpgradeFile(table, QString(), true);
                error = openWaitingForOthers(table, SharedReadWrite);
                if (isOpened(error)) return;
                if (error == PathNotFound) MakeFolderPath(table.fileName());
                if (error == FileNotFound || error == PathNotFound) {
                    CreateAndOpen(table, SharedReadWrite);
                    if (table.isOpen()) return;
                }
                continue;
            case InvalidRecordDeclaration:
                UpgradeFile(table, QString(), true);
                error = openWaitingForOthers(table, SharedReadWrite);
                if (isOpened(error)) return;
                StandardMessage(1, name);  // ends the program
                return;
            case KeyFileMustBeRebuilt:
                RebuildKeys(table);
                continue;
            default:
                if (error == InvalidDataFile || error == FileSystemError) {
                    UpgradeFile(table, QString(), true);
                    error = openWaitingForOthers(table, SharedReadWrite);
                    if (isOpened(error)) return;
                }
                failedOpen(name);
        }
    }
}

void CreateAndOpen(TableBase& table, int mode) {
    const QString name = fileNameOf(table);
    const FileMakingLock making(hostFileOf(table));
    // Another station may have made the file meanwhile: that one is opened,
    // with whatever it already holds.
    const int found = openWaitingForOthers(table, mode);
    if (found == NoError) return;
    if (table.isOpen()) table.close();  // damaged keys: the standard open rebuilds them
    if (found != FileNotFound && found != PathNotFound) return;
    if (!making.held()) setError(FileLocked);  // another station is still making it
    if (!making.held() || table.create() != NoError) {
        StandardMessage(4, name);  // ends the program
        return;
    }
    if (table.open(mode) != NoError) StandardMessage(5, name);  // ends the program
}

void MakeFolderPath(const QString& path) {
    // The folders of the file's host path, outermost first; the root and
    // the drive always exist.
    const QString folder = QFileInfo(hostPath(path)).absolutePath();
    const QStringList parts = QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked = folder.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        walked += part;
        // Another station may make the same folder at the same moment.
        if (!QFileInfo::exists(walked) && !QDir().mkdir(walked) && !QFileInfo(walked).isDir())
            StandardMessage(101, path);
        walked += QLatin1Char('/');
    }
}

void RebuildKeys(TableBase& table) {
    const QString name = fileNameOf(table);
    const bool wasOpen = table.isOpen();
    const int earlierMode = table.openMode();
    if (wasOpen) table.close();

    // A file whose keys are damaged opens all the same (with 46), so that
    // its keys can be rebuilt.
    int error = table.open(Exclusive);
    {
        RebuildKeysWindow window(clipRight(name));
        WaitCursor busy;
        if (table.isOpen()) error = table.buildKeys();
    }
    if (error != NoError) StandardMessage(3, name);  // ends the program

    table.close();
    if (wasOpen) table.open(earlierMode);
}

}  // namespace vesk
