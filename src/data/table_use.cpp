#include "data/table_use.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "data/file_making.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "data/wait_windows.h"
#include "platform/expr/binding.h"
#include "platform/fiber/thread_local.h"
#include "platform/storage/errors.h"
#include "platform/storage/file_build.h"
#include "platform/storage/paths.h"
#include "platform/storage/table.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"

namespace vesk {

using namespace storage;

namespace {

ThreadLocal<std::unordered_map<const TableBase*, qint32>> useCounts;

// Another table's layout under another file name, only to make that file:
// it holds no records.
class LayoutOnly final : public TableBase {
public:
    explicit LayoutOnly(Layout layout) : TableBase(std::move(layout)) {}
    ~LayoutOnly() override { closeState(state_); }

private:
    storage::detail::TableState& state() override { return state_; }
    void* record() override { return nullptr; }
    void resetRecord() override {}
    storage::detail::TableState state_;
};

// Makes the table's missing file under a temporary name beside it and gives
// it its own name once complete: the new file goes to the disk once, and
// another station finds no file, and waits for the making lock, until it is
// whole. Only under the folder's making lock.
int createUnderTemporaryName(TableBase& table, const QString& host) {
    const QString temporary = host + QStringLiteral(".$$$");
    QFile::remove(temporary);  // left by an interrupted start
    Layout layout = table.layout();
    const QString inner = splitTableName(table.fileName()).table;
    layout.fileName = [temporary, inner] {
        return inner.isEmpty() ? temporary : temporary + QStringLiteral("\\!") + inner;
    };
    LayoutOnly made(std::move(layout));
    FileBuild build(temporary);
    int error = made.create();
    if (made.isOpen()) made.close();
    if (error == NoError) error = build.finish();
    if (error == NoError && std::rename(QFile::encodeName(temporary).constData(),
                                        QFile::encodeName(host).constData()) != 0) {
        const int why = errno;
        setFileError(why, QString::fromLocal8Bit(std::strerror(why)));
        error = FileSystemError;
    }
    if (error != NoError) QFile::remove(temporary);
    return error;
}

}  // namespace

qint32& TableUseCount(const TableBase& table) {
    return (*useCounts)[&table];
}

void UseTable(TableBase& table) {
    qint32& count = TableUseCount(table);
    // An open the user cancelled is tried again by the next use.
    if (count == 0 || !table.isOpen()) OpenTable(table);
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

// A drive or a network share of another system: nothing may be made for it.
bool foreignFile(const TableBase& table) {
    return namesForeignPlace(table.fileName());
}

// False when another station held the file alone and the user cancelled:
// the table is then as it was before, and the current error is 32.
bool rebuildKeys(TableBase& table) {
    const QString name = fileNameOf(table);
    const bool wasOpen = table.isOpen();
    const int earlierMode = table.openMode();
    if (wasOpen) table.close();

    // A file whose keys are damaged opens all the same (with 46), so that
    // its keys can be rebuilt.
    int error = openAskingWhileLocked(table, Exclusive, name);
    if (error == FileLocked) {
        if (wasOpen) table.open(earlierMode);
        setError(FileLocked);
        return false;
    }
    {
        RebuildKeysWindow window(clipRight(name));
        WaitCursor busy;
        if (table.isOpen()) error = table.buildKeys();
    }
    if (error != NoError) StandardMessage(3, name);  // ends the program

    table.close();
    if (wasOpen) table.open(earlierMode);
    return true;
}

}  // namespace

void OpenTable(TableBase& table) {
    const QString name = fileNameOf(table);
    // What a station killed in the middle of a commit over several files
    // left beside them.
    if (!foreignFile(table)) removeLeftoverJournals(hostFileOf(table));
    for (int round = 0;; ++round) {
        // Another station making the file holds it alone for a moment; one
        // that holds it longer is waited for as long as the user wants.
        int error = openAskingWhileLocked(table, SharedReadWrite, name);
        if (error == AccessDenied) {
            table.send(QStringLiteral("Recover=10"));
            error = openAskingWhileLocked(table, SharedReadWrite, name);
        }
        if (error == FileLocked) return;  // cancelled: the open fails, the table stays closed
        if (round == kMaxOpenRounds && !isOpened(error)) failedOpen(name);
        switch (error) {
            case NoError:
            case FileAlreadyOpen:
                return;
            case FileNotFound:
            case PathNotFound:
                UpgradeFile(table, QString(), true);
                error = openAskingWhileLocked(table, SharedReadWrite, name);
                if (isOpened(error) || error == FileLocked) return;
                if (error == PathNotFound) MakeFolderPath(table.fileName());
                if (error == FileNotFound || error == PathNotFound) {
                    CreateAndOpen(table, SharedReadWrite);
                    if (table.isOpen()) return;
                }
                continue;
            case InvalidRecordDeclaration:
                UpgradeFile(table, QString(), true);
                error = openAskingWhileLocked(table, SharedReadWrite, name);
                if (isOpened(error) || error == FileLocked) return;
                StandardMessage(1, name);  // ends the program
                return;
            case KeyFileMustBeRebuilt:
                if (!rebuildKeys(table)) {
                    table.close();
                    setError(FileLocked);
                    return;
                }
                continue;
            default:
                if (error == InvalidDataFile || error == FileSystemError) {
                    UpgradeFile(table, QString(), true);
                    error = openAskingWhileLocked(table, SharedReadWrite, name);
                    if (isOpened(error) || error == FileLocked) return;
                }
                failedOpen(name);
        }
    }
}

void CreateAndOpen(TableBase& table, int mode) {
    const QString name = fileNameOf(table);
    if (foreignFile(table)) {
        // Made here, "d:\base\organ.tps" would be a new empty database in a
        // folder named "d:".
        setError(PathNotFound);
        StandardMessage(4, name);  // ends the program
        return;
    }
    const FileMakingLock making(hostFileOf(table));
    // Another station may have made the file meanwhile: that one is opened,
    // with whatever it already holds.
    const int found = openWaitingForOthers(table, mode);
    if (found == NoError) return;
    if (table.isOpen()) table.close();  // damaged keys: the standard open rebuilds them
    if (found != FileNotFound && found != PathNotFound) return;
    if (!making.held()) setError(FileLocked);  // another station is still making it
    if (!making.held() || MakeMissingTable(table) != NoError) {
        StandardMessage(4, name);  // ends the program
        return;
    }
    if (table.open(mode) != NoError) StandardMessage(5, name);  // ends the program
}

int MakeMissingTable(TableBase& table) {
    const QString host = hostFileOf(table);
    const bool wholeFile = !QFileInfo::exists(host) && QFileInfo::exists(QFileInfo(host).path());
    return wholeFile ? createUnderTemporaryName(table, host) : table.create();
}

void MakeFolderPath(const QString& path) {
    if (isForeignName(path)) return;  // no place on this system: nothing to make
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
    rebuildKeys(table);
}

}  // namespace vesk
