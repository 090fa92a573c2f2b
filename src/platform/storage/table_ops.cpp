/*
 * Turns a record's place in an order into text and back, and picks the connection and SQL set a
 * table operation runs on. encodePosition and decodePosition share one field layout, so they must
 * change together. routeOf prefers this thread's transaction to the shared connection and
 * remembers the SQL sets in the OpenFile.
 */
#include "platform/storage/table_ops.h"

#include <QStringList>
#include <charconv>

#include "platform/storage/read_scope.h"
#include "platform/storage/table.h"
#include "platform/storage/table_core.h"
#include "platform/storage/transaction_route.h"
#include "platform/text/text.h"

namespace vesk::storage::detail {
namespace {

// Position strings: fields separated by U+001F.
constexpr QChar kSep(0x1F);

// The percent sign is escaped too, or a text that really holds "%1F" would decode to a separator.
bool needsEscape(QChar c) {
    return c == QLatin1Char('%') || c == kSep;
}

// The order matters: a literal "%1F" is stored as "%251F", which the first replace leaves alone
// and the second restores. Swapped, it would end as a separator.
QString unescapeText(QString s) {
    s.replace(QLatin1String("%1F"), QString(kSep));
    s.replace(QLatin1String("%25"), QLatin1String("%"));
    return s;
}

}  // namespace

void PositionText::appendLatin1(const char* from, const char* to) {
    for (const char* c = from; c != to; ++c) chars_.append(QLatin1Char(*c));
}

void PositionText::appendNumber(qint64 n) {
    // The longest qint64 takes 20 characters with its sign; to_chars adds no terminator, so its
    // end pointer gives the length.
    char digits[24];
    appendLatin1(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void PositionText::start(int order, qint64 id, qint64 uid, qint64 revision) {
    chars_.clear();
    chars_.append(QLatin1Char('P'));
    chars_.append(QLatin1Char('2'));
    for (qint64 n : {qint64(order), id, uid, revision}) {
        chars_.append(kSep);
        appendNumber(n);
    }
}

// The leading letter tells decodePosition the type, and keeps even an empty text from giving an
// empty field.
void PositionText::append(const Value& v) {
    chars_.append(kSep);
    switch (v.kind()) {
        case Value::Kind::Int:
            chars_.append(QLatin1Char('i'));
            appendNumber(v.toInt());
            break;
        case Value::Kind::Real: {
            chars_.append(QLatin1Char('r'));
            // 17 significant digits bring the same double back when parsed.
            const QString number = QString::number(v.toDouble(), 'g', 17);
            chars_.append(number.constData(), number.size());
            break;
        }
        default: {
            chars_.append(QLatin1Char('s'));
            const QString text = v.toString();
            for (QChar c : text) {
                if (!needsEscape(c)) {
                    chars_.append(c);
                    continue;
                }
                const char* escaped = c == kSep ? "%1F" : "%25";
                appendLatin1(escaped, escaped + 3);
            }
        }
    }
}

QString encodePosition(const Position& p) {
    PositionText out;
    out.start(p.order, p.id, p.uid, p.revision);
    for (const Value& v : p.values) out.append(v);
    return out.text();
}

// On false, p may already be partly overwritten.
bool decodePosition(const QString& text, Position& p) {
    const QStringList parts = text.split(kSep);
    // A file-order position has no key values and splits into exactly five parts: the mark, order,
    // id, uid and revision.
    if (parts.size() < 5 || parts[0] != QLatin1String("P2")) return false;
    bool a = false, b = false, c = false, d = false;
    p.order = parts[1].toInt(&a);
    p.id = parts[2].toLongLong(&b);
    p.uid = parts[3].toLongLong(&c);
    p.revision = parts[4].toLongLong(&d);
    if (!a || !b || !c || !d) return false;
    p.values.clear();
    for (int i = 5; i < parts.size(); ++i) {
        const QString& s = parts[i];
        if (s.isEmpty()) return false;
        const QString body = s.mid(1);
        switch (s[0].unicode()) {
            case 'i':
                p.values.emplace_back(qint64(body.toLongLong()));
                break;
            case 'r':
                p.values.emplace_back(body.toDouble());
                break;
            case 's':
                p.values.emplace_back(unescapeText(body));
                break;
            default:
                return false;
        }
    }
    return true;
}

// On failure the error is set and route stays untouched. Inside a transaction the read fields are
// ignored, so whole records load there.
int routeOf(TableBase& table, bool write, Route& route, bool whole) {
    TableState& st = table.threadState();
    if (!st.open) return fail(FileNotOpen);
    if (write && !st.open->writable()) return fail(AccessDenied);
    if (write) beforeWrite();
    QString schema;
    Connection* c = transactionRoute(st.open->path, schema);
    if (!c) {
        if (!write) beforeSharedRead(st.open->connection);
        c = st.open->connection.get();
        OpenFile& o = *st.open;
        // Looked up once per open; read() and the kept records compare this pointer to tell
        // whether their rows still fit.
        if (!o.mainSql) o.mainSql = &table.core().sql(QStringLiteral("main"), o.table);
        const SqlSet* sql = o.mainSql;
        if (!write && !whole && !st.readFields.empty()) {
            // Looked up again only when the thread's read fields differ from those of the last
            // partial read.
            if (!o.partSql || o.partFields != st.readFields) {
                o.partSql = &table.core().sql(QStringLiteral("main"), o.table, st.readFields);
                o.partFields = st.readFields;
            }
            sql = o.partSql;
        }
        route = Route{c, sql, QStringLiteral("main")};
        return 0;
    }
    OpenFile& o = *st.open;
    // The SQL names the schema, so a new connection or schema needs another set.
    if (o.transactionConnection != c || o.transactionSchema != schema) {
        o.transactionConnection = c;
        o.transactionSchema = schema;
        o.transactionSql = &table.core().sql(schema, o.table);
    }
    route = Route{c, o.transactionSql, schema};
    return 0;
}

QString upperTable(const QString& table) {
    return toUpperRu(table.isEmpty() ? QString::fromLatin1(kDefaultTable) : table);
}

}  // namespace vesk::storage::detail
