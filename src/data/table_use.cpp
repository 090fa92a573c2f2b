#include "data/table_use.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <unordered_map>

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

void OpenTable(TableBase& table) {
    const QString name = fileNameOf(table);
    for (;;) {
        int error = table.open(SharedReadWrite);
        if (error == AccessDenied) {
            table.send(QStringLiteral("Recover=10"));
            error = table.open(SharedReadWrite);
        }
        switch (error) {
            case NoError:
            case FileAlreadyOpen:
                return;
            case FileNotFound:
            case PathNotFound:
                UpgradeFile(table, QString(), true);
                error = table.open(SharedReadWrite);
                if (error == NoError || error == FileAlreadyOpen) return;
                if (error == FileNotFound) {
                    CreateAndOpen(table, SharedReadWrite);
                    return;
                }
                if (error == PathNotFound) {
                    MakeFolderPath(table.fileName());
                    CreateAndOpen(table, SharedReadWrite);
                    return;
                }
                continue;
            case InvalidRecordDeclaration:
                UpgradeFile(table, QString(), true);
                error = table.open(SharedReadWrite);
                if (error == NoError || error == FileAlreadyOpen) return;
                StandardMessage(1, name);  // ends the program
                return;
            case KeyFileMustBeRebuilt:
                RebuildKeys(table);
                continue;
            default:
                if (error == InvalidDataFile || error == FileSystemError) {
                    UpgradeFile(table, QString(), true);
                    error = table.open(SharedReadWrite);
                    if (error == NoError || error == FileAlreadyOpen) return;
                }
                StandardMessage(30, name);
                haltBox(QStringLiteral("Ошибка диска"));
        }
    }
}

void CreateAndOpen(TableBase& table, int mode) {
    const QString name = fileNameOf(table);
    if (table.create() != NoError) {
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
        if (!QFileInfo::exists(walked) && !QDir().mkdir(walked)) StandardMessage(101, path);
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
