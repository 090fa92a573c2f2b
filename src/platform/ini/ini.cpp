/*
 * Reads and edits ini files as lists of lines, so that whatever an edit does not touch goes back
 * to disk as text. Readers turn the file name into an absolute path, fetch the parsed copy from a
 * shared cache and search it; the copy is loaded again when the file's stamp differs. Writers hand
 * modify() a small edit function, which runs on a private copy of the freshly loaded file. That
 * copy replaces the cached one after the save has succeeded.
 */
#include "platform/ini/ini.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

#include "platform/text/text.h"

namespace vesk {

namespace {

// What tells one version of a file from another without reading it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // Moves on with any change to the inode, so a rewrite of equal length whose modification time
    // was set back still shows.
    timespec changed{};

    // A file that cannot be examined gives the default stamp, so two stamps of a missing file
    // compare equal.
    static FileStamp of(const QString& path) {
        FileStamp s;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
        return s;
    }
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// `text` is what gets written; the other fields are derived from it. Change a line by parsing new
// text, not by setting `name` or `value`, or the change is lost on saving.
struct Line {
    enum Kind { Other, Section, Key };
    QString text;
    Kind kind = Other;
    QString name;   // section or key, blanks around removed
    QString value;  // of a key, blanks around removed
};

// The first "=" splits a key line: "a = b=c" gives name "a" and value "b=c". A line starting with
// "[" never becomes a key, so "[a=b" without a "]" stays Other. Text after the "]" of a header is
// ignored but kept in `text`.
Line parseLine(const QString& text) {
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    if (trimmed.startsWith(u';')) return line;
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) return line;
    line.name = text.left(eq).trimmed();
    if (line.name.isEmpty()) return line;
    line.kind = Line::Key;
    line.value = text.mid(eq + 1).trimmed();
    return line;
}

bool sameName(QStringView a, QStringView b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

struct IniFile {
    FileStamp stamp;
    QList<Line> lines;
    QString eol = QStringLiteral("\n");
    bool finalEol = true;
    bool bom = false;

    void load(const QString& path) {
        *this = IniFile();
        // Stamped before reading: if the file changes in between, the stamp is the older one and
        // the next check reads again. The other way round, old content could pass as current.
        stamp = FileStamp::of(path);
        QFile file(path);
        if (!stamp.exists || !file.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = file.readAll();
        bom = bytes.startsWith("\xEF\xBB\xBF");
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(bytes);
        // The decoder drops a leading byte order mark from the text, which is why `bom` remembers
        // it for serialize(). After the cp1251 fallback it is cleared.
        if (utf8.hasError()) {
            text = fromCp1251(bytes);
            bom = false;
        }
        if (text.isEmpty()) return;
        const qsizetype firstBreak = text.indexOf(u'\n');
        // The first line break decides for the whole file, as serialize() puts `eol` after each
        // line.
        if (firstBreak > 0 && text[firstBreak - 1] == u'\r') eol = QStringLiteral("\r\n");
        finalEol = text.endsWith(u'\n');
        QStringList raw = text.split(u'\n');
        // "a\n" splits into "a" and an empty piece; without this the file would gain a blank line
        // at each save.
        if (finalEol) raw.removeLast();
        for (QString& r : raw) {
            if (r.endsWith(u'\r')) r.chop(1);
            lines.append(parseLine(r));
        }
    }

    QByteArray serialize() const {
        QString text;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            text += lines[i].text;
            if (i + 1 < lines.size() || finalEol) text += eol;
        }
        QByteArray bytes = text.toUtf8();
        if (bom) bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }

    // Calls f(index) for every key line of the section, in file order.
    template <class F>
    void forKeys(QStringView section, F f) const {
        // Keys above the first header belong to no section and are passed over. A later header of
        // the same name switches this on again, which joins repeated sections.
        bool inside = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (l.kind == Line::Section)
                inside = sameName(l.name, section);
            else if (inside && l.kind == Line::Key && !f(i))
                return;
        }
    }

    qsizetype findKey(QStringView section, QStringView key) const {
        qsizetype found = -1;
        forKeys(section, [&](qsizetype i) {
            if (!sameName(lines[i].name, key)) return true;
            found = i;
            return false;
        });
        return found;
    }
};

// Used on the one GUI thread only, so it takes no lock: the program's threads
// are fibers on it that switch only where one waits, and nothing that reads
// or changes the cache waits.
QHash<QString, IniFile>& cache() {
    static QHash<QString, IniFile> files;
    return files;
}

// The absolute path keeps one entry per file when a relative name is used. An empty result means
// no file was named, and callers test for it.
QString cacheKey(const QString& file) {
    const QString path = resolveIniPath(file);
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// The cached parse of a file, re-read when the file changed on disk.
IniFile& current(const QString& path) {
    // A new entry has the stamp of a missing file, so it is loaded if the file exists and stays
    // empty if not. Use the reference before another path is looked up: QHash may move its entries
    // when it grows.
    IniFile& f = cache()[path];
    if (!(f.stamp == FileStamp::of(path))) f.load(path);
    return f;
}

bool validSection(QStringView s) {
    return !s.trimmed().isEmpty() && !s.contains(u'\n') && !s.contains(u'\r') && !s.contains(u']');
}

// Refuses names that parseLine() would read back differently: ";a" would turn into a comment, "[a"
// into a header, and "a=b" would be cut at its "=".
bool validKey(QStringView k) {
    const QStringView t = k.trimmed();
    return !t.isEmpty() && !k.contains(u'\n') && !k.contains(u'\r') && !k.contains(u'=') &&
           !t.startsWith(u'[') && !t.startsWith(u';');
}

QString oneLine(QStringView value) {
    QString v = value.toString();
    // The pair goes first, so "a\r\nb" becomes "a b" with one blank rather than two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v;
}

// Read-modify-write under a lock file, on the file as it is on disk now.
// `edit` returns false when nothing changed (nothing is written then).
template <class Edit>
bool modify(const QString& file, Edit edit) {
    const QString path = cacheKey(file);
    if (path.isEmpty()) return false;
    // The folder must exist before the lock file and the new file can be created in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(3000);  // writing unlocked beats losing the value

    IniFile& f = cache()[path];
    f.load(path);
    // The edit works on a copy, so a failed save leaves no unsaved change in the cache.
    IniFile changed = f;
    // Nothing to change counts as success, so deleting an absent key returns true. The lock is
    // released by its destructor here.
    if (!edit(changed)) return true;
    QSaveFile out(path);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(changed.serialize()) < 0 || !out.commit()) {
        f.load(path);
        return false;
    }
    // The save changed the file's stamp; without the new one the next read would parse the file
    // again.
    changed.stamp = FileStamp::of(path);
    f = changed;
    if (locked) lock.unlock();
    return true;
}

}  // namespace

QString iniFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, so the folder does not depend on
    // the working directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/vesk");
}

QString resolveIniPath(const QString& file) {
    QString path = clipRight(file);
    // Converted before the test for a folder, so "sub\x.ini" counts as a path and is not placed in
    // iniFolder().
    path.replace(u'\\', u'/');
    if (path.isEmpty()) return path;
    if (!path.contains(u'/')) return iniFolder() + u'/' + path;
    return path;
}

QString userProfileFile() {
    return iniFolder() + QStringLiteral("/win.ini");
}

QString getIni(QStringView section, QStringView key, QStringView defaultValue,
               const QString& file) {
    const QString path = cacheKey(file);
    if (path.isEmpty()) return defaultValue.toString();
    const IniFile& f = current(path);
    const qsizetype i = f.findKey(section.trimmed(), key.trimmed());
    return i < 0 ? defaultValue.toString() : f.lines[i].value;
}

bool putIni(QStringView section, QStringView key, QStringView value, const QString& file) {
    if (value.isNull()) return deleteIniKey(section, key, file);
    if (!validSection(section) || !validKey(key)) return false;
    const QString s = section.trimmed().toString(), k = key.trimmed().toString();
    const QString v = oneLine(value);
    return modify(file, [&](IniFile& f) {
        const qsizetype at = f.findKey(s, k);
        if (at >= 0) {
            Line& l = f.lines[at];
            // Keep the key's spelling and the spacing around "=".
            qsizetype start = l.text.indexOf(u'=') + 1;
            while (start < l.text.size() && l.text[start].isSpace()) ++start;
            // With "Name = old" and the value "new", `start` ends at 7, so "Name = " is kept and
            // the line becomes "Name = new".
            const QString text = l.text.left(start) + v;
            if (text == l.text) return false;
            l = parseLine(text);
            return true;
        }
        qsizetype insertAt = -1;
        for (qsizetype i = 0; i < f.lines.size(); ++i)
            if (f.lines[i].kind == Line::Section && sameName(f.lines[i].name, s)) {
                // Directly under the header unless the section has keys. For "[A]", "x=1", "",
                // "[B]" the position moves from 1 to 2, so the new key lands before the blank line
                // that parts the sections.
                insertAt = i + 1;
                for (qsizetype j = i + 1; j < f.lines.size() && f.lines[j].kind != Line::Section;
                     ++j)
                    if (f.lines[j].kind == Line::Key) insertAt = j + 1;
                break;
            }
        // No such section yet: it is added at the end, parted by one blank line unless the file is
        // empty or already ends in one.
        if (insertAt < 0) {
            if (!f.lines.isEmpty() && !isBlank(f.lines.last().text))
                f.lines.append(parseLine(QString()));
            f.lines.append(parseLine(u'[' + s + u']'));
            insertAt = f.lines.size();
        }
        f.lines.insert(insertAt, parseLine(k + u'=' + v));
        f.finalEol = true;
        return true;
    });
}

bool deleteIniKey(QStringView section, QStringView key, const QString& file) {
    const QString s = section.trimmed().toString(), k = key.trimmed().toString();
    return modify(file, [&](IniFile& f) {
        // Collected first, since removing lines during forKeys() would shift the indexes it walks.
        // Repeated keys all go; otherwise a later one would show up in getIni().
        QList<qsizetype> doomed;
        f.forKeys(s, [&](qsizetype i) {
            if (sameName(f.lines[i].name, k)) doomed.append(i);
            return true;
        });
        // From the back, so the remaining indexes stay right: with 2 and 5, removing 5 leaves 2 in
        // place.
        for (qsizetype n = doomed.size() - 1; n >= 0; --n) f.lines.removeAt(doomed[n]);
        return !doomed.isEmpty();
    });
}

bool deleteIniSection(QStringView section, const QString& file) {
    const QString s = section.trimmed().toString();
    return modify(file, [&](IniFile& f) {
        QList<Line> kept;
        bool inside = false, removed = false;
        for (const Line& l : f.lines) {
            // The header itself and everything up to the next header go, comments and blank lines
            // included, at each occurrence of the section.
            if (l.kind == Line::Section) inside = sameName(l.name, s);
            if (inside)
                removed = true;
            else
                kept.append(l);
        }
        f.lines = kept;
        return removed;
    });
}

QStringList iniKeys(QStringView section, const QString& file) {
    const QString path = cacheKey(file);
    if (path.isEmpty()) return {};
    const IniFile& f = current(path);
    QStringList keys;
    f.forKeys(section.trimmed(), [&](qsizetype i) {
        const QString& name = f.lines[i].name;
        // Repeats differing only in case count as one key, and the spelling met first is returned.
        if (std::none_of(keys.begin(), keys.end(),
                         [&](const QString& k) { return sameName(k, name); }))
            keys.append(name);
        return true;
    });
    return keys;
}

// Works from the headers alone, so a section without keys is listed too.
QStringList iniSections(const QString& file) {
    const QString path = cacheKey(file);
    if (path.isEmpty()) return {};
    const IniFile& f = current(path);
    QStringList sections;
    for (const Line& l : f.lines)
        if (l.kind == Line::Section &&
            std::none_of(sections.begin(), sections.end(),
                         [&](const QString& s) { return sameName(s, l.name); }))
            sections.append(l.name);
    return sections;
}

}  // namespace vesk
