#include "platform/storage/paths.h"

#include <QDir>
#include <QFileInfo>

#include "platform/text/text.h"

namespace vesk::storage {
namespace {

QString& folderSetting() {
    static QString folder;
    return folder;
}

// The entry of `dir` whose name equals `name` but for case, or `name` itself
// when there is none; `name` is known not to exist as written.
QString matchMissingCase(const QString& dir, const QString& name) {
    const QString wanted = toUpperRu(name);
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (toUpperRu(e) == wanted) return e;
    return name;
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
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && QFileInfo::exists(path.left(slash)))
        return path.left(slash + 1) + matchMissingCase(path.left(slash), path.mid(slash + 1));
    QString resolved;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString dir = resolved.isEmpty() ? QStringLiteral("/") : resolved;
        resolved += QLatin1Char('/') + matchCase(dir, part);
    }
    if (resolved.isEmpty()) resolved = QStringLiteral("/");
    return resolved;
}

}  // namespace

void setDataFolder(const QString& folder) {
    folderSetting() = folder;
}
QString dataFolder() {
    return folderSetting();
}

bool isForeignName(const QString& name) {
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1String("\\\\")) || n.startsWith(QLatin1String("//"))) return true;
    return n.size() >= 2 && n[1] == QLatin1Char(':') && n[0].isLetter();
}

TableName splitTableName(const QString& name) {
    QString file = name.trimmed();
    QString table;
    const qsizetype bang = file.indexOf(QLatin1String("\\!"));
    if (bang >= 0) {
        table = file.mid(bang + 2).trimmed();
        file = file.left(bang).trimmed();
    }
    if (file.isEmpty()) return {QString(), table};
    // Taken as a relative name, "d:\base" would become a folder "d:" here.
    if (isForeignName(file)) return {QString(), table, true};
    QString base = folderSetting().trimmed();
    if (!file.startsWith(QLatin1Char('\\')) && !file.startsWith(QLatin1Char('/')) &&
        isForeignName(base))
        return {QString(), table, true};
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!file.startsWith(QLatin1Char('/'))) {
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (base.isEmpty())
            base = QDir::currentPath();
        else if (!base.startsWith(QLatin1Char('/')))
            base = QDir::currentPath() + QLatin1Char('/') + base;
        file = base + QLatin1Char('/') + file;
    }
    return {resolveCase(QDir::cleanPath(file)), table};
}

QString existingPathIgnoringCase(const QString& path) {
    if (path.isEmpty()) return {};
    const QString resolved = resolveCase(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    return QFileInfo::exists(resolved) ? resolved : QString();
}

QString hostPath(const QString& name) {
    return splitTableName(name).file;
}

}  // namespace vesk::storage
