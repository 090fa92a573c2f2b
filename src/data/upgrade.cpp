#include "data/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "data/file_making.h"
#include "data/old_layouts.h"
#include "data/standard_message.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/wait_windows.h"
#include "platform/fiber/thread_local.h"
#include "platform/storage/errors.h"
#include "platform/storage/file_build.h"
#include "platform/storage/paths.h"
#include "platform/storage/transaction.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"

namespace vesk {

using namespace storage;

namespace {

const QString kUpgradeCaption = QStringLiteral("Обновление файла базы данных");

// Rounds of opening a file before the conversion gives up on it.
constexpr int kMaxOpenRounds = 20;

QString errorPartNow() {
    const int code = errorCode();
    return code == FileSystemError
               ? QStringLiteral("%1 (%2)").arg(fileErrorText()).arg(fileErrorCode())
               : QStringLiteral("%1 (%2)").arg(errorText()).arg(code);
}

[[noreturn]] void diskError(const QString& name) {
    StandardMessage(30, name);
    haltBox(QStringLiteral("Disk Error"));
}

// Opens a file the conversion needs, repairing what the user can live with
// and ending the program otherwise. False when another station holds it
// and the user cancelled the wait: the conversion is then not done. A
// missing file is made `aside` as the standard open makes one, or in place
// (the conversion's temporary file, built aside already).
bool repairingOpen(TableBase& table, const QString& name, bool aside = false) {
    for (int round = 0;; ++round) {
        int error = openAskingWhileLocked(table, SharedReadWrite, name);
        if (error == FileLocked) return false;
        // A file that keeps changing under the conversion is not converted.
        if (round == kMaxOpenRounds && error != NoError && error != FileAlreadyOpen)
            diskError(name);
        switch (error) {
            case NoError:
            case FileAlreadyOpen:
                return true;
            case PathNotFound:
            case FileNotFound: {
                // Made here only while no other station makes files beside
                // it; one that it made meanwhile is opened instead.
                const FileMakingLock making(hostFileOf(table));
                error = openWaitingForOthers(table, SharedReadWrite);
                if (error == NoError) return true;
                if (table.isOpen()) table.close();
                if (error != FileNotFound && error != PathNotFound) continue;
                // A new data folder: the files to convert and the version
                // table are made in it like any other file.
                if (error == PathNotFound) MakeFolderPath(table.fileName());
                if (!making.held()) {
                    setError(FileLocked);
                    StandardMessage(4, name);
                } else if ((aside ? MakeMissingTable(table) : table.create()) != NoError) {
                    StandardMessage(4, name);
                } else if (table.open(SharedReadWrite) != NoError) {
                    StandardMessage(5, name);
                }
                return true;
            }
            case InvalidRecordDeclaration:
                StandardMessage(1, name);
                return false;
            case KeyFileMustBeRebuilt:
                StandardMessage(2, name);  // No ends the program
                table.open(Exclusive);     // opens with 46 when only the keys are damaged
                if (!table.isOpen() || table.buildKeys() != NoError) StandardMessage(3, name);
                table.close();
                continue;
            default:
                diskError(name);
        }
    }
}

struct PendingVersion {
    QString label, fileNameKey;
    int version = 0;
};

// The versions recorded while a VersionRecording lives on the thread.
struct PendingVersions {
    int depth = 0;
    std::vector<PendingVersion> entries;
    // The version table, opened by a look-up meanwhile, stays open until
    // the recording ends: it is read once for every file prepared.
    bool tableKeptOpen = false;
    PendingVersion* find(const QString& label, const QString& fileNameKey) {
        for (PendingVersion& e : entries)
            if (compareNoCase(clipRight(e.label), clipRight(label)) == 0 &&
                compareNoCase(clipRight(e.fileNameKey), clipRight(fileNameKey)) == 0)
                return &e;
        return nullptr;
    }
};
ThreadLocal<PendingVersions> pendingVersions;

// The recorded version of a file; 0 when the version table has no entry,
// -1 when the version table could not be opened.
int recordedVersion(const QString& label, const QString& fileNameKey, bool& hasEntry) {
    if (const PendingVersion* e = pendingVersions->find(label, fileNameKey)) {
        hasEntry = true;
        return e->version;
    }
    Table<VersionRecord>& v = versionTable();
    hasEntry = false;
    const bool wasOpen = v.isOpen();
    if (!repairingOpen(v, kVersionTableName, true)) return -1;
    v.clear();
    v->FILELABEL = label;
    v->FILENAME = fileNameKey;
    hasEntry = v.get(v.key(0)) == NoError;
    const int version = hasEntry ? v->FILEVERSION : 0;
    PendingVersions& pending = pendingVersions.get();
    if (pending.depth > 0 && (wasOpen ? pending.tableKeptOpen : v.isOpen()))
        pending.tableKeptOpen = true;
    else
        v.close();
    return version;
}

// Writes one entry into the open version table.
int writeVersion(const QString& label, const QString& fileNameKey, int version) {
    Table<VersionRecord>& v = versionTable();
    v.clear();
    v->FILELABEL = label;
    v->FILENAME = fileNameKey;
    int error = NoError;
    if (v.get(v.key(0)) == NoError) {
        v->FILEVERSION = version;
        error = v.put();
    } else {
        v.clear();
        v->FILELABEL = label;
        v->FILENAME = fileNameKey;
        v->FILEVERSION = version;
        error = v.add();
    }
    return error;
}

void reportVersionNotSaved() {
    message(QStringLiteral("Ошибка сохранения информации о версии файла."),
            QStringLiteral("Ошибка"), Icon::Exclamation, Button::OK, Button::OK);
}

// Records the version, or keeps it for the thread's VersionRecording to
// write. False when it could not be written.
bool recordVersion(const QString& label, const QString& fileNameKey, int version) {
    PendingVersions& pending = pendingVersions.get();
    if (pending.depth > 0) {
        if (PendingVersion* e = pending.find(label, fileNameKey))
            e->version = version;
        else
            pending.entries.push_back({label, fileNameKey, version});
        return true;
    }
    Table<VersionRecord>& v = versionTable();
    if (!repairingOpen(v, kVersionTableName, true)) return false;
    const int error = writeVersion(label, fileNameKey, version);
    v.close();
    return error == NoError;
}

void copyRecord(const TableBase& from, TableBase& to) {
    to.clear();
    const int fields = std::min(from.fieldCount(), to.fieldCount());
    for (int f = 0; f < fields; ++f) {
        const int elements = std::min(from.field(f).dim, to.field(f).dim);
        for (int e = 0; e < elements; ++e) to.setValue(FieldRef{f, e}, from.value(FieldRef{f, e}));
    }
}

// A free name beside the data file for the file as it was before.
QString backupNameFor(const QString& hostFile, int version) {
    const QString base = hostFile + QStringLiteral(".v%1").arg(version);
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QStringLiteral("-%1").arg(n);
    return name;
}

void removeTemporary(TableBase& temporary) {
    temporary.close();
    temporary.remove();
}

void reportUnchanged(const QString& name, const QString& errorPart) {
    message(QStringLiteral("Ошибка - [%1] при обновлении файла %2. Файл оставлен без изменений.")
                .arg(errorPart, name),
            kUpgradeCaption, Icon::Exclamation, Button::OK, Button::OK);
}

struct Conversion {
    TableBase& old;
    TableBase& fresh;
    QString name;      // as the user knows it
    QString dataHost;  // the data file on this host
    QString tempHost;
    int fromVersion;
    int toVersion;
};

// Gives the temporary file the data file's name; the error text when that fails.
QString renamedOver(const Conversion& c) {
    if (std::rename(QFile::encodeName(c.tempHost).constData(),
                    QFile::encodeName(c.dataHost).constData()) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A missing file has no records to carry over: made empty in the current
// layout, it is what converting an empty one in the old layout would leave.
bool makeNew(Conversion& c) {
    // Nobody opens the temporary file: it goes to the disk once, complete.
    FileBuild build(c.tempHost);
    if (!repairingOpen(c.fresh, kUpgradeTempName)) return false;
    c.fresh.close();
    if (build.finish() != NoError) {
        const QString why = errorPartNow();
        removeTemporary(c.fresh);
        reportUnchanged(c.name, why);
        return false;
    }
    if (const QString why = renamedOver(c); !why.isEmpty()) {
        removeTemporary(c.fresh);
        reportUnchanged(c.name, why);
        return false;
    }
    return true;
}

// Copies every record of the old file into the temporary one and puts the
// result in the data file's place. False when the data file was left as it
// was (the user has been told why).
bool convert(Conversion& c) {
    if (!repairingOpen(c.old, c.name)) return false;
    const qint64 total = c.old.records();
    c.old.setFileOrder();
    if (!repairingOpen(c.fresh, kUpgradeTempName)) {
        c.old.close();
        return false;
    }

    qint64 converted = 0, rejected = 0;
    QString firstRejection;
    QString failure;
    {
        // Rolled back at the end of the block unless committed.
        Transaction transaction;
        if (transaction.begin(5, {&c.fresh}) != NoError)
            haltBox(errorText() + QLatin1Char(' ') + c.name);
        UpgradeProgressWindow progress(c.fromVersion, c.toVersion, c.name);
        int shown = -1;
        for (;;) {
            const int read = c.old.next();
            if (read == RecordNotAvailable) break;
            if (read != NoError) {
                failure = errorPartNow();
                break;
            }
            copyRecord(c.old, c.fresh);
            const int added = c.fresh.add();
            if (added == DuplicateKey) {
                // Kept in the old file, which is then kept as well.
                if (rejected++ == 0)
                    firstRejection = errorPartNow() + QLatin1Char(' ') + errorKey();
            } else if (added != NoError) {
                failure = errorPartNow();
                break;
            } else {
                ++converted;
            }
            const int percent = total > 0 ? int(converted * 100 / total) : 100;
            if (percent != shown) progress.setProgress(shown = percent);
        }
        if (failure.isEmpty() && transaction.commit() != NoError) failure = errorPartNow();
    }
    if (!failure.isEmpty()) {
        c.old.close();
        removeTemporary(c.fresh);
        reportUnchanged(c.name, failure);
        return false;
    }
    c.fresh.close();

    // Holding the old file alone keeps every other thread and station out
    // while the new file takes its name in one step. Another station's open
    // that finds the old layout holds the file for a moment only.
    c.old.close();
    if (openWaitingForOthers(c.old, Exclusive) != NoError) {
        const QString why = errorPartNow();
        removeTemporary(c.fresh);
        reportUnchanged(c.name, why);
        return false;
    }
    QString backup;
    if (rejected > 0) {
        backup = backupNameFor(c.dataHost, c.fromVersion);
        if (!QFile::copy(c.dataHost, backup)) {
            c.old.close();
            removeTemporary(c.fresh);
            reportUnchanged(c.name, QStringLiteral("не удалось сохранить исходный файл"));
            return false;
        }
    }
    const QString renameError = renamedOver(c);
    const bool renamed = renameError.isEmpty();
    c.old.close();
    if (!renamed) {
        if (!backup.isEmpty()) QFile::remove(backup);
        removeTemporary(c.fresh);
        reportUnchanged(c.name, renameError);
        return false;
    }
    if (rejected > 0) {
        message(
            QStringLiteral("Файл %1 обновлен, но %2 записей не удалось перенести в новую структуру "
                           "(ошибка - [%3]). Исходный файл со всеми записями сохранен как %4.")
                .arg(c.name)
                .arg(rejected)
                .arg(firstRejection.trimmed(), QDir::toNativeSeparators(backup)),
            kUpgradeCaption, Icon::Exclamation, Button::OK, Button::OK);
    }
    return true;
}

}  // namespace

namespace {

// Whether the file opens under this declaration (its layout is that one;
// damaged keys do not matter here).
bool opensWithLayout(TableBase& layout) {
    layout.open(SharedReadWrite);
    const bool matches = layout.isOpen();
    layout.close();
    return matches;
}

// The old layout a file of another layout really has, trying the known ones
// newest first: a version table entry can be missing or wrong (a file copied
// from another installation). 0 when none fits.
int versionOfFile(const FileHistory& history) {
    for (auto it = history.oldLayouts.rbegin(); it != history.oldLayouts.rend(); ++it)
        if (opensWithLayout(*it->second)) return it->first;
    return 0;
}

}  // namespace

void UpgradeFile(TableBase& table, const QString& fileName, bool nameFromTableOnly) {
    WaitCursor busy;

    const int opened = table.open(SharedReadWrite);
    if (opened == FileAlreadyOpen) return;  // someone in this thread uses it: it is fine
    // A file with damaged keys opens all the same; the standard open must
    // find it closed to rebuild them.
    if (table.isOpen()) table.close();
    // Only a missing file and one of another layout are converted. Damaged
    // keys, a damaged or a locked file are the standard open's to handle.
    if (opened != FileNotFound && opened != PathNotFound && opened != InvalidRecordDeclaration)
        return;

    QString name = fileNameOf(table);
    bool nameFromArgument = false;
    if (isBlank(name) && !nameFromTableOnly) {
        name = fileName;
        nameFromArgument = true;
    }
    name = clipRight(name);
    if (name.isEmpty()) return;

    const FileHistory* history = historyOfFile(name);
    if (!history) return;

    const QString dataName = resolveDataPath(name);
    // A drive or a share of another system: the standard open reports it.
    if (namesForeignPlace(dataName)) return;
    const QString dataHost = QFileInfo(hostPath(dataName)).absoluteFilePath();

    // Another station may be making or converting this file right now: once
    // it is done, the file opens and nothing is done to it again.
    const FileMakingLock making(dataHost);
    if (!making.held()) return;  // still at it; the caller's open tells what it finds
    const int now = openWaitingForOthers(table, SharedReadWrite);
    if (table.isOpen()) table.close();
    const bool missing = now == FileNotFound || now == PathNotFound;
    if (!missing && now != InvalidRecordDeclaration) return;

    const QString tempHost =
        QFileInfo(dataHost).absolutePath() + QLatin1Char('/') + kUpgradeTempName;
    setConversionFiles(dataName, tempHost);

    const QString fileNameKey = nameFromArgument ? name : QString();
    int version = 0;
    if (missing) {
        // A new file: made in the current layout where the version table
        // says the file would be converted to it.
        bool hasEntry = false;
        version = recordedVersion(history->label, fileNameKey, hasEntry);
        if (version < 0 || version == history->currentVersion) return;
        if (version == 0 && history->currentVersion == 2) version = 1;
        if (!history->oldLayouts.count(version)) {
            if (!hasEntry) recordVersion(history->label, fileNameKey, history->currentVersion);
            return;
        }
    } else {
        // The file says which layout it has. None known: it is left as it
        // is, and nothing is recorded for it.
        version = versionOfFile(*history);
        if (version == 0) return;
    }

    // Whatever an interrupted conversion left behind is not part of this one.
    history->converted->close();
    history->converted->remove();

    Conversion c{
        *history->oldLayouts.at(version), *history->converted, name, dataHost, tempHost, version,
        history->currentVersion};
    if (!(missing ? makeNew(c) : convert(c))) return;

    if (!recordVersion(history->label, fileNameKey, history->currentVersion))
        reportVersionNotSaved();
}

VersionRecording::VersionRecording() {
    ++pendingVersions->depth;
}

VersionRecording::~VersionRecording() {
    PendingVersions& pending = pendingVersions.get();
    if (--pending.depth > 0) return;
    Table<VersionRecord>& v = versionTable();
    const bool keptOpen = std::exchange(pending.tableKeptOpen, false);
    if (pending.entries.empty()) {
        if (keptOpen) v.close();
        return;
    }
    const std::vector<PendingVersion> entries = std::move(pending.entries);
    pending.entries.clear();
    if (!repairingOpen(v, kVersionTableName, true)) return;
    bool written = false;
    {
        // One commit for them all; where it cannot be had, one for each.
        Transaction transaction;
        if (transaction.begin(lockWaitSeconds(), {&v}) == NoError) {
            written = true;
            for (const PendingVersion& e : entries)
                if (writeVersion(e.label, e.fileNameKey, e.version) != NoError) written = false;
            written = written && transaction.commit() == NoError;
        }
    }
    if (!written)
        for (const PendingVersion& e : entries)
            if (writeVersion(e.label, e.fileNameKey, e.version) != NoError) reportVersionNotSaved();
    v.close();
}

}  // namespace vesk
