#include "reports/model/engine_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/ini/ini.h"
#include "platform/storage/paths.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"

namespace vesk {

namespace {

// A path written with "\" in the host's form.
QString hostPath(QStringView path) {
    QString host = clipRight(path);
    host.replace(u'\\', u'/');
    return host;
}

}  // namespace

bool ReplaceInFile(const QString& fileName, const QString& find, const QString& replacement) {
    const QByteArray needle = find.toUtf8();
    const qsizetype length = needle.size();
    if (length == 0) return true;

    // The replacement takes exactly the place of the text it replaces: cut on
    // a whole character, then padded with blanks.
    QByteArray patch;
    for (qsizetype i = 0; i < replacement.size();) {
        const qsizetype step =
            replacement[i].isHighSurrogate() && i + 1 < replacement.size() ? 2 : 1;
        const QByteArray piece = replacement.mid(i, step).toUtf8();
        if (patch.size() + piece.size() > length) break;
        patch += piece;
        i += step;
    }
    patch.append(length - patch.size(), ' ');

    QFile file(hostPath(fileName));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        message(QStringLiteral("File can not be opened: \"%1\"").arg(fileName),
                QStringLiteral("File Error"), Icon::Hand, Button::OK, Button::OK);
        return false;
    }

    // Blocks overlap by length - 1 bytes so that a text lying across two
    // blocks is found; a text longer than a block makes the block longer.
    const qsizetype blockSize = std::max<qsizetype>(36862, length);
    qint64 offset = 0;
    for (;;) {
        if (!file.seek(offset)) break;
        const QByteArray block = file.read(blockSize);
        if (block.isNull() && file.error() != QFileDevice::NoError) break;
        bool failed = false;
        for (qsizetype at = block.indexOf(needle); at >= 0;
             at = block.indexOf(needle, at + length)) {
            if (!file.seek(offset + at) || file.write(patch) != length) {
                failed = true;
                break;
            }
        }
        if (failed || block.size() < blockSize) break;
        offset += blockSize - (length - 1);
    }
    file.close();
    return true;
}

void ForceExtension(QString& fileName, const QString& extension, qsizetype size) {
    const QString ext = clipRight(extension);
    if (ext.isEmpty() || ext.size() > 3 || ext.contains(u'.')) return;
    const QString name = clipRight(fileName);
    const QString ending = u'.' + ext;
    if (name.endsWith(ending, Qt::CaseInsensitive)) return;

    qsizetype dot = -1;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name[i] == u'\\' || name[i] == u'/') break;
        if (name[i] == u'.') {
            dot = i;
            break;
        }
    }
    QString result = (dot >= 0 ? name.left(dot) : name) + ending;
    if (size >= 0 && result.size() > size) result.truncate(size);
    fileName = result;
}

QString BlanksToUnderscores(const QString& text) {
    QString result = text;
    qsizetype last = result.size() - 1;
    while (last >= 0 && result[last] == u' ') --last;
    for (qsizetype i = 0; i < last; ++i)
        if (result[i] == u' ') result[i] = u'_';
    return result;
}

QString ReadIniValue(bool plain, bool profile, const QString& section, const QString& key,
                     const QString& defaultValue, const QString& file) {
    if (plain) return getIni(section, key, defaultValue, file);
    const QString path = profile ? userProfileFile() : file;
    const QString value = getIni(section, key, QString(), path);
    if (!isBlank(value)) return value;
    putIni(section, key, defaultValue, path);
    return defaultValue;
}

QString EnvironmentValue(const QString& name) {
    const QString variable = name.left(64);
    if (variable.isEmpty()) return QString();
    const QString value = qEnvironmentVariable(variable.toLocal8Bit().constData());
    if (value.size() > 512) return QString();
    return value;
}

namespace {

// The existing file a name written the Windows way stands for here: case
// does not tell names apart ("LOGO.BMP" is "logo.bmp"), and a drive or a
// network share ("C:\PICS") names no place on this system. Empty when none.
QString existingFile(const QString& name) {
    if (storage::isForeignName(name)) return {};
    const QString found = storage::existingPathIgnoringCase(hostPath(name));
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

}  // namespace

QString FindOnPath(bool skipStartFolder, const QString& startFolder, const QString& fileName) {
    if (QFileInfo(hostPath(fileName)).isFile()) return hostPath(fileName);
    if (const QString found = existingFile(fileName); !found.isEmpty()) return found;

    QStringList folders;
    if (!skipStartFolder) folders << clipRight(startFolder);
    // PATH is split at the host's list separator; an empty entry ends it and a
    // last entry of one character is left out.
    const QStringList entries =
        EnvironmentValue(QStringLiteral("PATH")).split(QDir::listSeparator());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool last = i == entries.size() - 1;
        if (last) {
            if (entries[i].size() >= 2) folders << entries[i];
        } else {
            if (entries[i].isEmpty()) break;
            folders << entries[i];
        }
    }

    const QString clippedName = clipRight(fileName);
    qsizetype cut = -1;
    for (QChar separator : {u'\\', u'/', u':'})
        cut = std::max(cut, clippedName.lastIndexOf(separator));
    const QString base = clippedName.mid(cut + 1);
    if (base.isEmpty()) return fileName;

    for (const QString& entry : folders) {
        const QString folder = clipRight(entry);
        // A drive ("C:") or a folder ending in a separator needs no separator;
        // a folder ending in "." (".", "..") does.
        const bool joined =
            folder.endsWith(u'\\') || folder.endsWith(u'/') || folder.endsWith(u':');
        const QString candidate = hostPath(joined ? folder + base : folder + u'\\' + base);
        if (QFileInfo(candidate).isFile()) return candidate;
        if (const QString found = existingFile(candidate); !found.isEmpty()) return found;
    }
    return fileName;
}

qint32 UnitsToInches(qint32 units) {
    const qint64 v = units;
    return static_cast<qint32>(v + (v / 48) * 52);
}

qint32 InchesToUnits(qint32 inches) {
    const qint64 v = inches;
    return static_cast<qint32>(v - (v / 100) * 52);
}

}  // namespace vesk
