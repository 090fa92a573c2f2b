#include <sqlite3.h>

#include <QFile>

#include "support/damage.h"

namespace vesk::test {

namespace {

// The first page and the page size of the b-tree `name`; false when the
// file has none of that name.
bool pageOf(const QString& path, const QString& name, qint64& page, qint64& pageSize) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    page = 0;
    pageSize = 0;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &s, nullptr);
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) page = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) pageSize = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page >= 2 && pageSize > 0;
}

// A varint of the file format at `at`; moves `at` past it.
quint64 varint(const QByteArray& b, int& at) {
    quint64 v = 0;
    for (int i = 0; i < 9 && at < b.size(); ++i) {
        const quint8 c = quint8(b[at++]);
        if (i == 8) return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) break;
    }
    return v;
}

// The bytes a value of a record takes, by its serial type.
int valueBytes(quint64 serial) {
    static const int small[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return serial >= 12 ? int((serial - 12) / 2) : small[serial];
}

}  // namespace

bool damagePageOf(const QString& path, const QString& name) {
    qint64 page = 0, pageSize = 0;
    if (!pageOf(path, name, page, pageSize)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
    return f.write(QByteArray(16, '\x7f')) == 16;
}

bool setRowidOf(const QString& path, const QString& name, int cell, int rowid) {
    qint64 page = 0, pageSize = 0;
    if (rowid < 0 || rowid > 127 || !pageOf(path, name, page, pageSize)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
    const QByteArray b = f.read(pageSize);
    const quint8 type = quint8(b[0]);
    const int cells = (quint8(b[3]) << 8) | quint8(b[4]);
    if ((type != 0x0D && type != 0x0A) || cell < 0 || cell >= cells) return false;
    int at = (quint8(b[8 + 2 * cell]) << 8) | quint8(b[9 + 2 * cell]);
    varint(b, at);  // the payload's size
    int target = at;
    if (type == 0x0A) {
        // An index entry is a record whose last value is the rowid.
        const int record = at;
        const int headerEnd = record + int(varint(b, at));
        quint64 serial = 0;
        int body = headerEnd;
        while (at < headerEnd) {
            serial = varint(b, at);
            if (at < headerEnd) body += valueBytes(serial);
        }
        if (serial != 1) return false;  // not a one-byte integer
        target = body;
    } else if (quint8(b[at]) & 0x80) {
        return false;  // not a one-byte varint
    }
    if (!f.seek((page - 1) * pageSize + target)) return false;
    return f.write(QByteArray(1, char(rowid))) == 1;
}

bool renameColumnOf(const QString& path, const QString& table, const QString& column,
                    const QString& newName) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    QString sql;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                       &s, nullptr);
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    const QString from = u'"' + column + u'"';
    const qsizetype at = sql.indexOf(from);
    bool done = at >= 0;
    if (done) {
        sql.replace(at, from.size(), u'"' + newName + u'"');
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2",
                           -1, &s, nullptr);
        const QByteArray text = sql.toUtf8();
        sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return done;
}

}  // namespace vesk::test
