/*
 * Resets the program's state around a test and reaches data files directly through SQLite, past
 * the driver. Each SQL helper opens a connection of its own and closes it before returning, and
 * those that only look open the file read-only.
 */
#include "data_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

namespace vesk::test {

DataFiles::DataFiles() {
    resetProgramState(folder_.path());
}

DataFiles::~DataFiles() {
    // Runs before folder_ is destroyed, so the state is reset while the folder still exists.
    resetProgramState();
}

bool execSql(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        char* error = nullptr;
        ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
        // SQLite allocated this text, so it is freed here. A failing statement also fails the
        // test, even if the caller ignores the result.
        if (error) {
            ADD_FAILURE() << error << " in " << sql.toStdString();
            sqlite3_free(error);
        }
    }
    // Needed after a failed open too, which can still leave a handle; closing null does nothing.
    sqlite3_close(db);
    return ok;
}

QString recordTableOf(const QString& file) {
    sqlite3* db = nullptr;
    QString name;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
            "AND name NOT LIKE 'vesk%'",
            -1, &s, nullptr);
        // A failed prepare leaves s null and the name empty.
        if (s && sqlite3_step(s) == SQLITE_ROW)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return name;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened looks the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList storedLayoutOf(const QString& file) {
    sqlite3* db = nullptr;
    QStringList lines;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        for (const char* sql :
             {"PRAGMA encoding", "PRAGMA page_size",
              "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name",
              "SELECT name, signature FROM vesk_layout ORDER BY name"}) {
            sqlite3_stmt* s = nullptr;
            // A query that fails leaves its own text as a line, so the failure shows up in a
            // comparison.
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) lines << sql;
            while (s && sqlite3_step(s) == SQLITE_ROW) {
                QStringList columns;
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    columns << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                lines << columns.join(QLatin1Char('|'));
            }
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    return lines;
}

}  // namespace vesk::test
