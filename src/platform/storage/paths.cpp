#include "platform/storage/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/text.h"

namespace vesk::storage {
namespace {

// One setting for the whole process, not one per thread; a change affects names resolved
// afterwards.
QString& folderSetting() {
    static QString folder;
    return folder;
}

// The entry of `dir` whose name equals `name` but for case, or `name` itself
// when there is none (or `dir` cannot be read). Of several, the first in the
// order of names. False when `dir` cannot be read.
bool matchInFolder(const QString& dir, const QString& name, QString& match) {
    const QString wanted = toUpperRu(name);
    QString best, bestOrder;
    const bool listed = detail::forEachEntry(dir, [&](const QString& e, detail::EntryKind) {
        if (toUpperRu(e) != wanted) return;
        const QString order = e.toLower();
        if (best.isNull() || order < bestOrder) {
            best = e;
            bestOrder = order;
        }
    });
    match = best.isNull() ? name : best;
    return listed;
}

// As above, `name` being known not to exist as written.
QString matchMissingCase(const QString& dir, const QString& name) {
    QString match;
    matchInFolder(dir, name, match);
    return match;
}

// The existing entry of `dir` whose name equals `name` but for case, or
// `name` itself when there is none.
QString matchCase(const QString& dir, const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String("..")) return name;
    if (QFileInfo::exists(dir + QLatin1Char('/') + name)) return name;
    return matchMissingCase(dir, name);
}

// The clean absolute `path` with each component resolved without regard to
// case where it does not exist as written. A path that exists as written, or
// whose folder does, needs no walk: every open goes through here.
QString resolveCase(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    // A folder that can be listed exists.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString match;
    if (slash > 0 && matchInFolder(path.left(slash), path.mid(slash + 1), match))
        return path.left(slash + 1) + match;
    QString resolved;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString dir = resolved.isEmpty() ? QStringLiteral("/") : resolved;
        resolved += QLatin1Char('/') + matchCase(dir, part);
    }
    if (resolved.isEmpty()) resolved = QStringLiteral("/");
    return resolved;
}

}  // namespace

namespace detail {
bool forEachEntry(const QString& dir, const std::function<void(const QString&, EntryKind)>& entry) {
    DIR* d = ::opendir(QFile::encodeName(dir).constData());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        EntryKind kind = e->d_type == DT_DIR   ? EntryKind::Folder
                         : e->d_type == DT_REG ? EntryKind::File
                                               : EntryKind::Other;
        struct stat st {};
        if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && ::fstatat(dirfd(d), n, &st, 0) == 0)
            kind = S_ISDIR(st.st_mode)   ? EntryKind::Folder
                   : S_ISREG(st.st_mode) ? EntryKind::File
                                         : EntryKind::Other;
        entry(QFile::decodeName(n), kind);
    }
    ::closedir(d);
    return true;
}
}  // namespace detail

void setDataFolder(const QString& folder) {
    folderSetting() = folder;
}
QString dataFolder() {
    return folderSetting();
}

bool isForeignName(const QString& name) {
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1String("\\\\")) || n.startsWith(QLatin1String("//"))) return true;
    // "D:" and "d:\base" both count as foreign; "1:x" does not, as a drive must be a letter.
    return n.size() >= 2 && n[1] == QLatin1Char(':') && n[0].isLetter();
}

namespace {

// The file part of a table's name; the table part goes to `table`.
QString filePart(const QString& name, QString* table = nullptr) {
    const QString n = name.trimmed();
    const qsizetype bang = n.indexOf(QLatin1String("\\!"));
    if (bang < 0) return n;
    if (table) *table = n.mid(bang + 2).trimmed();
    return n.left(bang).trimmed();
}

// Whether a file part leads to a drive or a share: itself, or the data
// folder it is relative to. Taken as a relative name, "d:\base" would become
// a folder "d:" here.
bool leadsAbroad(const QString& file) {
    if (isForeignName(file)) return true;
    return !file.startsWith(QLatin1Char('\\')) && !file.startsWith(QLatin1Char('/')) &&
           isForeignName(folderSetting().trimmed());
}

}  // namespace

TableName splitTableName(const QString& name) {
    QString table;
    QString file = filePart(name, &table);
    if (file.isEmpty()) return {QString(), table};
    if (leadsAbroad(file)) return {QString(), table, true};
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!file.startsWith(QLatin1Char('/'))) {
        QString base = folderSetting().trimmed();
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (base.isEmpty())
            base = QDir::currentPath();
        else if (!base.startsWith(QLatin1Char('/')))
            base = QDir::currentPath() + QLatin1Char('/') + base;
        file = base + QLatin1Char('/') + file;
    }
    return {resolveCase(QDir::cleanPath(file)), table};
}

bool namesForeignPlace(const QString& name) {
    const QString file = filePart(name);
    return !file.isEmpty() && leadsAbroad(file);
}

QString existingPathIgnoringCase(const QString& path) {
    if (path.isEmpty()) return {};
    const QString resolved = resolveCase(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    return QFileInfo::exists(resolved) ? resolved : QString();
}

QString hostPath(const QString& name) {
    // A foreign name comes back as an empty path here; callers that need to tell it from a blank
    // name must use splitTableName.
    return splitTableName(name).file;
}

}  // namespace vesk::storage
