/*
 * Stores records with their sort values in a temporary SQLite file and reads them back in sorted
 * order. The object moves through two phases, each marked by the one prepared statement that is
 * not null. While insert_ is set, add() takes records inside a transaction left open by the
 * constructor; sort() ends that phase, builds the index, commits and prepares read_, from which
 * next() draws. A failure at any step goes through fail(), which keeps the first error and closes
 * everything, so both statements are null and later calls return false.
 */
#include "platform/storage/scratch_table.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>

#include "platform/text/text.h"

namespace vesk::storage {

namespace {

// The database holds a few pages in memory: its records and the sort's runs
// stay in the file.
constexpr int kCacheKb = 256;

// SQLite counts UTF-16 text in bytes, two to a QChar: 10 bytes make a view of 5.
QStringView textView(const void* text, int bytes) {
    return QStringView(static_cast<const QChar*>(text), bytes / 2);
}

// The program's collation, over the texts of the database (UTF-16).
int compareTexts(void*, int aBytes, const void* a, int bBytes, const void* b) {
    return collate(textView(a, aBytes), textView(b, bBytes));
}

// The key a text gives, through the sort's KeyOfText.
void keyOfTextCall(sqlite3_context* context, int, sqlite3_value** args) {
    const auto& keyOfText =
        *static_cast<const ScratchTable::KeyOfText*>(sqlite3_user_data(context));
    if (!keyOfText) return;  // the key stays none
    // The text is fetched before its length, so that the length counts the UTF-16 form the pointer
    // refers to.
    const auto* text = sqlite3_value_text16(args[0]);
    const QByteArray key = keyOfText(textView(text, sqlite3_value_bytes16(args[0])));
    // The key is a local, so SQLite has to copy it before this call returns.
    sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

ScratchTable::ScratchTable(int sortValues) : keyed_(size_t(std::max(0, sortValues)), false) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vesk-view-XXXXXX"));
    // The QTemporaryFile object dies with this constructor and would take the file with it;
    // close() removes the file instead.
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(file.errorString());
        return;
    }
    fileName_ = file.fileName();
    file.close();
    // The empty file just made is opened as a new database. SQLite may leave a handle in db_ even
    // when this fails, and fail() then reads the error from it.
    if (sqlite3_open_v2(fileName_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        fail(QString());
        return;
    }
    // Nobody else opens the file and it goes with the table: no journal and
    // no waiting for the disk.
    const QByteArray setup = QStringLiteral(
                                 "PRAGMA encoding = 'UTF-16'; PRAGMA cache_size = -%1;"
                                 "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA temp_store = FILE;")
                                 .arg(kCacheKb)
                                 .toUtf8();
    // seq takes the next integer for each NULL inserted, so it records the order of adding. For
    // one sort value the table is kept(seq, record, n0, t0) and the insert has three parameters.
    QString table = QStringLiteral("CREATE TABLE kept(seq INTEGER PRIMARY KEY, record BLOB");
    QString insert = QStringLiteral("INSERT INTO kept VALUES(NULL, ?");
    for (size_t i = 0; i < keyed_.size(); ++i) {
        table += QStringLiteral(", n%1 BLOB, t%1 TEXT").arg(i);
        insert += QStringLiteral(", ?, ?");
    }
    const QByteArray create = (table + u')').toUtf8();
    const QByteArray add = (insert + u')').toUtf8();
    // The order matters: the encoding can only be chosen before the first table exists, and the
    // insert is prepared last, so add() works only when every step before it succeeded.
    if (!exec(setup.constData()) ||
        sqlite3_create_collation_v2(db_, "VIEW_TEXT", SQLITE_UTF16_ALIGNED, nullptr, compareTexts,
                                    nullptr) != SQLITE_OK ||
        !exec(create.constData()) || !exec("BEGIN") ||
        sqlite3_prepare_v2(db_, add.constData(), -1, &insert_, nullptr) != SQLITE_OK)
        fail(QString());
}

ScratchTable::~ScratchTable() {
    close();
}

// Statements are finalized first because sqlite3_close refuses a handle that still has some. A
// second call does nothing, as the pointers are null and the name is empty.
void ScratchTable::close() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(read_);
    insert_ = read_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    if (!fileName_.isEmpty()) QFile::remove(fileName_);
    fileName_.clear();
}

// The error is read before close(), which gives up the handle holding it.
bool ScratchTable::fail(const QString& why) {
    if (!failed_) {
        failed_ = true;
        errorCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        errorText_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : why;
    }
    close();
    return false;
}

bool ScratchTable::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool ScratchTable::add(QByteArrayView record, const SortValue* values) {
    if (!insert_) return false;
    sqlite3_bind_blob(insert_, 1, record.data(), int(record.size()), SQLITE_STATIC);
    for (size_t i = 0; i < keyed_.size(); ++i) {
        const SortValue& v = values[i];
        // Parameter 1 is the record; value 0 takes 2 and 3, value 1 takes 4 and 5.
        const int at = 2 + 2 * int(i);
        if (!v.key.isNull()) {
            keyed_[i] = true;
            sqlite3_bind_blob(insert_, at, v.key.data(), int(v.key.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_null(insert_, at);
        }
        // A null text is stored as an empty one: the two compare alike.
        const char16_t* text = v.text.isNull() ? u"" : v.text.utf16();
        sqlite3_bind_text16(insert_, at + 1, text, int(v.text.size() * 2), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) return fail(QString());
    ++added_;
    return true;
}

bool ScratchTable::sort(const KeyOfText& keyOfText) {
    if (!insert_) return false;
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    // The function registered below gets the address of this member, so the copy must be in place
    // before any UPDATE runs.
    keyOfText_ = keyOfText;
    if (sqlite3_create_function_v2(db_, "key_of_text", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                   &keyOfText_, keyOfTextCall, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        return fail(QString());
    // With two values of which only the first is keyed, this becomes: n0, t0 COLLATE VIEW_TEXT, t1
    // COLLATE VIEW_TEXT, and the trailing comma.
    QString order;
    for (size_t i = 0; i < keyed_.size(); ++i) {
        if (keyed_[i]) {
            const QByteArray keys =
                QStringLiteral("UPDATE kept SET n%1 = key_of_text(t%1) WHERE n%1 IS NULL")
                    .arg(i)
                    .toUtf8();
            if (!exec(keys.constData())) return fail(QString());
            order += QStringLiteral("n%1, ").arg(i);
        }
        order += QStringLiteral("t%1 COLLATE VIEW_TEXT, ").arg(i);
    }
    // The index sorts only the values; the records are then read through it.
    if (!order.isEmpty()) {
        const QByteArray index =
            (QStringLiteral("CREATE INDEX sorted ON kept(") + order.chopped(2) + u')').toUtf8();
        if (!exec(index.constData())) return fail(QString());
    }
    if (!exec("COMMIT")) return fail(QString());
    // The terms are those of the index, then seq, which settles ties. With no sort values the
    // order is seq alone.
    const QByteArray read =
        (QStringLiteral("SELECT record FROM kept ORDER BY ") + order + QStringLiteral("seq"))
            .toUtf8();
    if (sqlite3_prepare_v2(db_, read.constData(), -1, &read_, nullptr) != SQLITE_OK)
        return fail(QString());
    return true;
}

bool ScratchTable::next(QByteArray& record) {
    if (!read_) return false;
    const int rc = sqlite3_step(read_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) return fail(QString());
        // Past the last record the statement would start again.
        sqlite3_finalize(read_);
        read_ = nullptr;
        return false;
    }
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(read_, 0));
    // SQLite's bytes last only until the next step, so the caller gets a copy.
    record = QByteArray(bytes, sqlite3_column_bytes(read_, 0));
    return true;
}

}  // namespace vesk::storage
