#include "printing/view_order.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>

#include "platform/text/text.h"
#include "platform/values/decimal.h"

namespace vesk {

QStringList SplitOrder(const QString& order) {
    QStringList out;
    int depth = 0;
    bool quoted = false;  // '' inside a text closes and reopens it: no harm
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QString term = order.mid(start, end - start).trimmed();
        if (!term.isEmpty()) out << term;
        start = end + 1;
    };
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QChar c = order[i];
        if (c == u'\'') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'(' || c == u'[') {
            ++depth;
        } else if ((c == u')' || c == u']') && depth > 0) {
            --depth;
        } else if (c == u',' && depth == 0) {
            take(i);
        }
    }
    take(order.size());
    return out;
}

namespace {

// The view's database holds a few pages in memory: its records and the
// sort's runs stay in the file.
constexpr int kCacheKb = 256;

// Bytes that compare, byte by byte, as the values compare: a class (the
// overflow below every value, the negatives, zero and the positives, the
// overflow above them all), then the whole part and the fraction to 31
// places, each in 16 bytes, most significant first (turned over for the
// negatives, whose larger magnitudes come first).
QByteArray numberKey(const Decimal& d) {
    QByteArray key(33, '\0');
    auto* k = reinterpret_cast<uchar*>(key.data());
    if (d.isOverflow()) {
        k[0] = d.sign() < 0 ? 0 : 3;
        return key;
    }
    const bool negative = d.sign() < 0;
    k[0] = negative ? 1 : 2;
    using Magnitude = unsigned __int128;
    const Magnitude m = Magnitude(negative ? -d.mantissa() : d.mantissa());
    Magnitude unit = 1;
    for (int i = 0; i < d.scale(); ++i) unit *= 10;
    const Magnitude whole = m / unit;
    Magnitude fraction = m % unit;
    for (int i = d.scale(); i < Decimal::kMaxScale; ++i) fraction *= 10;
    for (int i = 0; i < 16; ++i) {
        k[1 + i] = uchar(whole >> (8 * (15 - i)));
        k[17 + i] = uchar(fraction >> (8 * (15 - i)));
    }
    if (negative)
        for (int i = 1; i < 33; ++i) k[i] = uchar(~k[i]);
    return key;
}

QStringView textView(const void* text, int bytes) {
    return QStringView(static_cast<const QChar*>(text), bytes / 2);
}

// The program's collation, over the texts of the database (UTF-16).
int compareTexts(void*, int aBytes, const void* a, int bBytes, const void* b) {
    return collate(textView(a, aBytes), textView(b, bBytes));
}

// The number a text reads as, as its key: what an expression's earlier
// texts compare as once it has given a number.
void textNumberKey(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* text = sqlite3_value_text16(args[0]);
    const int bytes = sqlite3_value_bytes16(args[0]);
    const QByteArray key = numberKey(Value(textView(text, bytes).toString()).toDecimal());
    sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

SortedView::SortedView(int expressions) : numeric_(size_t(std::max(0, expressions)), false) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vesk-view-XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(file.errorString());
        return;
    }
    fileName_ = file.fileName();
    file.close();
    if (sqlite3_open_v2(fileName_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        fail(QString());
        return;
    }
    // Nobody else opens the file and it goes with the view: no journal and
    // no waiting for the disk.
    const QByteArray setup = QStringLiteral(
                                 "PRAGMA encoding = 'UTF-16'; PRAGMA cache_size = -%1;"
                                 "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA temp_store = FILE;")
                                 .arg(kCacheKb)
                                 .toUtf8();
    QString table = QStringLiteral("CREATE TABLE kept(seq INTEGER PRIMARY KEY, record BLOB");
    QString insert = QStringLiteral("INSERT INTO kept VALUES(NULL, ?");
    for (size_t i = 0; i < numeric_.size(); ++i) {
        table += QStringLiteral(", n%1 BLOB, t%1 TEXT").arg(i);
        insert += QStringLiteral(", ?, ?");
    }
    const QByteArray create = (table + u')').toUtf8();
    const QByteArray add = (insert + u')').toUtf8();
    if (!exec(setup.constData()) ||
        sqlite3_create_collation_v2(db_, "VIEW_TEXT", SQLITE_UTF16_ALIGNED, nullptr, compareTexts,
                                    nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db_, "text_number", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                   nullptr, textNumberKey, nullptr, nullptr,
                                   nullptr) != SQLITE_OK ||
        !exec(create.constData()) || !exec("BEGIN") ||
        sqlite3_prepare_v2(db_, add.constData(), -1, &insert_, nullptr) != SQLITE_OK)
        fail(QString());
}

SortedView::~SortedView() {
    close();
}

void SortedView::close() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(read_);
    insert_ = read_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    if (!fileName_.isEmpty()) QFile::remove(fileName_);
    fileName_.clear();
}

bool SortedView::fail(const QString& why) {
    if (!failed_) {
        failed_ = true;
        errorCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        errorText_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : why;
    }
    close();
    return false;
}

bool SortedView::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SortedView::add(QByteArrayView record, const Value* values) {
    if (!insert_) return false;
    sqlite3_bind_blob(insert_, 1, record.data(), int(record.size()), SQLITE_STATIC);
    texts_.resize(numeric_.size());
    for (size_t i = 0; i < numeric_.size(); ++i) {
        const Value& v = values[i];
        const int at = 2 + 2 * int(i);
        // Texts get their number only if the expression turns out numeric.
        if (!v.isBlank() && !v.isString()) {
            numeric_[i] = true;
            const QByteArray key = numberKey(v.toDecimal());
            sqlite3_bind_blob(insert_, at, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert_, at);
        }
        texts_[i] = clipRight(v.toString());
        sqlite3_bind_text16(insert_, at + 1, texts_[i].utf16(), int(texts_[i].size() * 2),
                            SQLITE_STATIC);
    }
    const int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) return fail(QString());
    ++added_;
    return true;
}

bool SortedView::sort() {
    if (!insert_) return false;
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    QString order;
    for (size_t i = 0; i < numeric_.size(); ++i) {
        if (numeric_[i]) {
            const QByteArray numbers =
                QStringLiteral("UPDATE kept SET n%1 = text_number(t%1) WHERE n%1 IS NULL")
                    .arg(i)
                    .toUtf8();
            if (!exec(numbers.constData())) return fail(QString());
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
    const QByteArray read =
        (QStringLiteral("SELECT record FROM kept ORDER BY ") + order + QStringLiteral("seq"))
            .toUtf8();
    if (sqlite3_prepare_v2(db_, read.constData(), -1, &read_, nullptr) != SQLITE_OK)
        return fail(QString());
    return true;
}

bool SortedView::next(QByteArray& record) {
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
    record = QByteArray(bytes, sqlite3_column_bytes(read_, 0));
    return true;
}

}  // namespace vesk
