/*
 * Overwrites the start of the root page of a named table or index in an SQLite file, bypassing
 * SQLite for the write.
 */
#include <sqlite3.h>

#include <QFile>

#include "support/damage.h"

namespace vesk::test {

bool damagePageOf(const QString& path, const QString& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here too.
        sqlite3_close(db);
        return false;
    }
    qint64 page = 0, pageSize = 0;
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
    // Page 1 holds the file header and schema; 0 means nothing was found.
    if (page < 2 || pageSize <= 0) return false;
    QFile f(path);
    // Pages count from 1: page 3 of 4096 bytes starts at 8192.
    if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
    return f.write(QByteArray(16, '\x7f')) == 16;
}

}  // namespace vesk::test
