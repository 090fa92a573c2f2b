/*
 * Turns a table's layout into SQL text and carries values between a record in memory and SQLite
 * statements. The TableCore constructor flattens the fields into one list of columns, and that
 * list's order is the shared contract: sql() numbers parameters and result columns by it,
 * bindRecord() binds by it and loadRecord() reads by it. Key values take the same stored form in
 * rows, in seeks and in positions, so SQLite's own comparison gives the reading order. The SQL is
 * built once per table name and set of loaded columns, then kept.
 */
#include "platform/storage/table_core.h"

#include <sqlite3.h>

#include <QSet>
#include <cstring>
#include <limits>

#include "platform/storage/errors.h"
#include "platform/text/text.h"

namespace vesk::storage::detail {
namespace {

constexpr int kDecimalDigits = Decimal::kMaxDigits;

bool isText(FieldType t) {
    return t == FieldType::String || t == FieldType::CString;
}

// Each column is NOT NULL with the blank or zero of its type as default. Decimals are kept as text
// in the form of encodeDecimal(), so their default is the encoded zero and not a plain 0.
QByteArray columnType(FieldType t) {
    switch (t) {
        case FieldType::Real:
            return "REAL NOT NULL DEFAULT 0";
        case FieldType::String:
        case FieldType::CString:
            return "TEXT NOT NULL DEFAULT ''";
        case FieldType::Decimal:
            return "TEXT NOT NULL DEFAULT '" + zeroDecimalText().toLatin1() + "'";
        case FieldType::Blob:
            return "BLOB NOT NULL DEFAULT x''";
        default:
            return "INTEGER NOT NULL DEFAULT 0";
    }
}

QByteArray ref(const QString& schema, const QString& name) {
    return quoted(schema) + '.' + quoted(name);
}

// The text as a column holds it: a CString of size 21 keeps at most 20 characters, a String of
// size 20 all 20. Both bindRecord() and storedKeyValue() go through here; if they differed, a seek
// by the buffer's value would miss the record written from it.
QString stored(const FieldDecl& f, const QString& s) {
    if (f.type == FieldType::CString) return fitToWidth(s, qMax(0, f.size - 1));
    return clipRight(fitToWidth(s, f.size));
}

// The pointer is fetched before the byte count, so that the count belongs to the UTF-16 form.
QString textColumn(sqlite3_stmt* s, int col) {
    const void* p = sqlite3_column_text16(s, col);
    const int bytes = sqlite3_column_bytes16(s, col);
    return p ? QString(static_cast<const QChar*>(p), bytes / 2) : QString();
}

}  // namespace

// This body runs before the members are released, so the statements are finalized while the
// connection they belong to is still held.
OpenFile::~OpenFile() {
    for (sqlite3_stmt* s : std::as_const(scans)) sqlite3_finalize(s);
}

// Gives one statement for each SQL text, prepared at first use and owned by this object; the
// caller must not finalize it. It comes back as its last user left it, with no reset here, and two
// scans with the same text share it. On failure the error is set, null is returned and nothing is
// kept, so a later call tries again.
sqlite3_stmt* OpenFile::scanStatement(const QByteArray& sql) {
    if (auto it = scans.constFind(sql); it != scans.constEnd()) return it.value();
    sqlite3_stmt* s = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long and used many
    // times.
    const int rc = sqlite3_prepare_v3(connection->db(), sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        setSqliteError(connection->db(), rc);
        return nullptr;
    }
    scans.insert(sql, s);
    return s;
}

QString zeroDecimalText() {
    return QStringLiteral("P") + QString(kDecimalDigits, QLatin1Char('0'));
}

// Writes a decimal as a sign letter and a fixed count of digits, so that plain text comparison
// orders the numbers. With six digits and scale 2, 12.5 becomes P001250, -1 becomes N999899 and
// -12.5 becomes N998749: N sorts before P, and the larger negative amount sorts first. The scale
// is not in the text, so decodeDecimal() must be given the same one. A value that overflows
// returns false and leaves out as it was.
bool encodeDecimal(const Decimal& d, int scale, QString& out) {
    const Decimal r = d.rounded(scale);
    if (r.isOverflow()) return false;
    Decimal::Mantissa m = r.mantissa();
    const bool negative = m < 0;
    if (negative) m = -m;
    QString digits(kDecimalDigits, QLatin1Char('0'));
    // Fills from the right and stops once the number is used up; the places left over keep their
    // zeros, which the fixed width needs.
    for (int i = kDecimalDigits - 1; i >= 0 && m > 0; --i) {
        digits[i] = QLatin1Char(char('0' + int(m % 10)));
        m /= 10;
    }
    // Each digit of a negative number becomes its complement to 9, which turns the order of the
    // magnitudes round.
    if (negative)
        for (QChar& c : digits) c = QLatin1Char(char('9' - (c.unicode() - '0')));
    out = (negative ? QStringLiteral("N") : QStringLiteral("P")) + digits;
    return true;
}

// Reads back what encodeDecimal() writes. A wrong length, sign letter or digit gives no value,
// which lets loadColumn() report the stored text as damaged.
std::optional<Decimal> decodeDecimal(QStringView text, int scale) {
    if (text.size() != kDecimalDigits + 1) return std::nullopt;
    const bool negative = text[0] == QLatin1Char('N');
    if (!negative && text[0] != QLatin1Char('P')) return std::nullopt;
    // The digits in two runs of machine words and one wide product: every
    // row of a list decodes its amounts.
    constexpr int kLowDigits = 18;
    // The last 18 digits go to low and those before them to high. Eighteen digits fit 64 bits;
    // high fits too as long as kDecimalDigits is at most 37.
    quint64 high = 0, low = 0;
    for (int i = 1; i <= kDecimalDigits; ++i) {
        int d = text[i].unicode() - '0';
        if (d < 0 || d > 9) return std::nullopt;
        // Undoes the complement: the digits of N998749 give 001250, and the sign is put back at
        // the end.
        if (negative) d = 9 - d;
        quint64& part = i <= kDecimalDigits - kLowDigits ? high : low;
        part = part * 10 + quint64(d);
    }
    // The factor is 10 to the power kLowDigits; the two must change together.
    const Decimal::Mantissa m = Decimal::Mantissa(high) * 1000000000000000000ULL + low;
    return Decimal::fromParts(negative ? -m : m, scale);
}

// Binds a key value in the form storedKeyValue() and rowKeyValue() give it: whole numbers and
// reals as numbers, the rest as text, encoded decimals included. The text is a local, so SQLite
// copies it.
void bindValue(sqlite3_stmt* s, int index, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Int:
            sqlite3_bind_int64(s, index, v.toInt());
            break;
        case Value::Kind::Real:
            sqlite3_bind_double(s, index, v.toDouble());
            break;
        default: {
            const QString t = v.toString();
            sqlite3_bind_text16(s, index, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        }
    }
}

// Spreads the fields over columns, one for each element of a DIM field. NAME followed by CEL with
// dim 3 gives NAME, CEL_1, CEL_2, CEL_3, and firstColumn holds 0 and 1. A declaration that cannot
// work only clears valid and the loop goes on; an unknown key field then stays in keyFields as -1,
// which the SQL methods would use as an index, so they may be called only while valid is true.
TableCore::TableCore(const Layout& l) : layout(l), tableColumns{"_id", "_uid", "_rev"} {
    QSet<QString> names;
    for (int f = 0; f < l.fields.size(); ++f) {
        const FieldDecl& fd = l.fields[f];
        firstColumn.push_back(int(columns.size()));
        if (fd.label.isEmpty() || fd.dim < 1 || !fd.address) valid = false;
        if (isText(fd.type) && fd.size < 1) valid = false;
        if (fd.type == FieldType::Decimal &&
            (fd.size < 1 || fd.size > kDecimalDigits || fd.scale < 0 || fd.scale > fd.size))
            valid = false;
        for (int e = 0; e < fd.dim; ++e) {
            const QString name =
                toUpperRu(fd.dim > 1 ? QStringLiteral("%1_%2").arg(fd.label).arg(e + 1) : fd.label);
            // Names are compared in upper case after the elements are numbered, so a field CEL_2
            // next to a CEL of two elements is caught as a duplicate.
            if (names.contains(name)) valid = false;
            names.insert(name);
            columns.append(Column{f, e, quoted(name)});
            tableColumns.append(name.toUtf8());
        }
    }
    for (const KeyDecl& k : l.keys) {
        std::vector<int> fs;
        for (const QString& label : k.fields) {
            // Takes the part after the last colon: ORG:NAME gives NAME. Without a colon
            // lastIndexOf gives -1, and the whole label is used.
            const int f = l.fieldIndex(label.mid(label.lastIndexOf(QLatin1Char(':')) + 1));
            // A key field must be one column with an order of its own, which excludes DIM fields
            // and blobs.
            if (f < 0 || l.fields[f].dim > 1 || l.fields[f].type == FieldType::Blob) valid = false;
            fs.push_back(f);
        }
        if (fs.empty()) valid = false;
        keyFields.push_back(fs);
    }
}

// Computed at the first call and kept, since the layout does not change here.
const QString& TableCore::signature() const {
    if (signature_.isEmpty()) signature_ = layout.signature();
    return signature_;
}

// A key's column as both the indexes and the queries write it. The collation must be the same in
// the two, or SQLite could not use the index for the seek or the order.
QByteArray TableCore::keyExpr(int key, int field) const {
    QByteArray e = columns[firstColumn[field]].name;
    if (isText(layout.fields[field].type))
        e += QByteArray(" COLLATE ") +
             (layout.keys[key].noCase() ? kNoCaseCollation : kCaseCollation);
    return e;
}

// For an optional key, the condition that at least one of its fields is filled; a key on a text
// NAME and a number NUM gives ("NAME" <> '' OR "NUM" <> 0). It limits the index to those records,
// and the queries repeat it word for word so that SQLite can see the partial index covers them.
// Other keys get an empty text, which callers test for.
QByteArray TableCore::optCondition(int key) const {
    if (!layout.keys[key].opt()) return {};
    QList<QByteArray> parts;
    for (int f : keyFields[key]) {
        const FieldDecl& fd = layout.fields[f];
        const QByteArray c = columns[firstColumn[f]].name;
        if (isText(fd.type))
            parts << c + " <> ''";
        else if (fd.type == FieldType::Decimal)
            parts << c + " <> '" + zeroDecimalText().toLatin1() + "'";
        else
            parts << c + " <> 0";
    }
    return '(' + parts.join(" OR ") + ')';
}

// The three identity columns come first, so the fields begin at result column 3. An empty list of
// loaded columns stands for all of them.
QByteArray TableCore::selectFrom(const QByteArray& r, const std::vector<int>& loaded) const {
    QByteArray s = "SELECT \"_id\", \"_uid\", \"_rev\"";
    if (loaded.empty())
        for (const Column& c : columns) s += ", " + c.name;
    else
        for (int c : loaded) s += ", " + columns[c].name;
    return s + " FROM " + r;
}

// Returns the statements for one table, built at the first request. A non-empty list of fields
// narrows the SELECTs only; inserts and updates still write every column. The set is held by
// pointer in the cache, so the returned reference stays good when later sets are added.
const SqlSet& TableCore::sql(const QString& schema, const QString& table,
                             const std::vector<int>& fields) {
    QString id = schema + QLatin1Char('\n') + toUpperRu(table);
    std::vector<int> loaded;
    if (!fields.empty()) {
        std::vector<bool> wanted(layout.fields.size(), false);
        // Indices outside the layout are passed over.
        for (int f : fields)
            if (f >= 0 && f < layout.fields.size()) wanted[f] = true;
        // Key fields are loaded whatever the caller asked for, because the next seek starts from
        // the key value of the row just read.
        for (const std::vector<int>& key : keyFields)
            for (int f : key) wanted[f] = true;
        for (int i = 0; i < columns.size(); ++i)
            if (wanted[columns[i].field]) loaded.push_back(i);
        // A choice that covers every column is turned back into the empty list, the sign for a
        // whole record.
        if (int(loaded.size()) == columns.size()) loaded.clear();
        id += QLatin1Char('\n');
        for (int c : loaded) id += QString::number(c) + QLatin1Char(',');
    }
    if (auto it = cache_.constFind(id); it != cache_.constEnd()) return *it.value();
    auto set = std::make_shared<SqlSet>();
    set->loaded = loaded;
    // Maps each column to its place among the loaded ones, or -1. With five columns of which 0 and
    // 3 are loaded, the map is 0, -1, -1, 1, -1.
    set->resultOf.assign(std::size_t(columns.size()), loaded.empty() ? 0 : -1);
    if (loaded.empty())
        for (int i = 0; i < columns.size(); ++i) set->resultOf[std::size_t(i)] = i;
    else
        for (std::size_t i = 0; i < loaded.size(); ++i)
            set->resultOf[std::size_t(loaded[i])] = int(i);
    const QByteArray r = ref(schema, table);
    const QByteArray select = selectFrom(r, loaded);

    QByteArray cols, params, assigns;
    for (int i = 0; i < columns.size(); ++i) {
        if (i) {
            cols += ", ";
            params += ", ";
            assigns += ", ";
        }
        cols += columns[i].name;
        // Parameter numbers start at 1 and follow the column order, as bindRecord() binds them.
        params += '?' + QByteArray::number(i + 1);
        assigns += columns[i].name + " = ?" + QByteArray::number(i + 1);
    }
    // The identity follows the fields: in a table of five columns the update takes _id as ?6, _uid
    // as ?7 and _rev as ?8.
    const QByteArray idParam = '?' + QByteArray::number(columns.size() + 1);
    const QByteArray uidParam = '?' + QByteArray::number(columns.size() + 2);
    const QByteArray revParam = '?' + QByteArray::number(columns.size() + 3);
    // _id and _rev are left out, so SQLite assigns the one and the other starts at its default of
    // 1. The new _uid comes right after the fields.
    set->insert = "INSERT INTO " + r + " (" + cols + (columns.isEmpty() ? "" : ", ") +
                  "\"_uid\") VALUES (" + params + (columns.isEmpty() ? "" : ", ") + '?' +
                  QByteArray::number(columns.size() + 1) + ")";
    // The row must still have the identity and revision that were read. If it was changed or
    // deleted since, the statement succeeds but touches no row, so the caller has to look at the
    // count of changed rows. _uid matters because SQLite may give the _id of a deleted last record
    // to a new one.
    set->update = "UPDATE " + r + " SET " + (columns.isEmpty() ? QByteArray() : assigns + ", ") +
                  "\"_rev\" = \"_rev\" + 1 WHERE \"_id\" = " + idParam +
                  " AND \"_uid\" = " + uidParam + " AND \"_rev\" = " + revParam;
    set->erase = "DELETE FROM " + r + " WHERE \"_id\" = ?1 AND \"_uid\" = ?2 AND \"_rev\" = ?3";
    set->byId = select + " WHERE \"_id\" = ?1";
    set->count = "SELECT count(*) FROM " + r;
    set->removeAll = "DELETE FROM " + r;
    set->fileFirst = select + " ORDER BY \"_id\" LIMIT 1";
    set->fileLast = select + " ORDER BY \"_id\" DESC LIMIT 1";
    // The first index is the direction (1 forward, 0 backward), the second whether the record at
    // ?1 itself counts.
    set->fileAfter[1][0] = select + " WHERE \"_id\" > ?1 ORDER BY \"_id\" LIMIT 1";
    set->fileAfter[1][1] = select + " WHERE \"_id\" >= ?1 ORDER BY \"_id\" LIMIT 1";
    set->fileAfter[0][0] = select + " WHERE \"_id\" < ?1 ORDER BY \"_id\" DESC LIMIT 1";
    set->fileAfter[0][1] = select + " WHERE \"_id\" <= ?1 ORDER BY \"_id\" DESC LIMIT 1";
    // Cuts the ending by its length without looking at it, so it may only be given statements that
    // end in LIMIT 1.
    const auto unlimited = [](const QByteArray& sql) {
        return sql.chopped(int(strlen(" LIMIT 1")));
    };
    set->fileScanFrom[1] = unlimited(set->fileFirst);
    set->fileScanFrom[0] = unlimited(set->fileLast);
    for (int forward = 0; forward < 2; ++forward)
        for (int inclusive = 0; inclusive < 2; ++inclusive)
            set->fileScanAfter[forward][inclusive] = unlimited(set->fileAfter[forward][inclusive]);

    for (int k = 0; k < layout.keys.size(); ++k) {
        KeySql ks;
        ks.where = optCondition(k);
        const std::vector<int>& fs = keyFields[k];
        const int n = int(fs.size());
        QByteArray asc, desc;
        for (int i = 0; i < n; ++i) {
            asc += keyExpr(k, fs[i]) + ", ";
            desc += keyExpr(k, fs[i]) + " DESC, ";
        }
        // Records with equal key values are ordered by _id. That makes the order total, so a
        // position within a run of duplicates is exact, and it is the order in which an SQLite
        // index already holds them.
        asc += "\"_id\"";
        desc += "\"_id\" DESC";
        const QByteArray whereAll = ks.where.isEmpty() ? QByteArray() : " WHERE " + ks.where;
        const QByteArray andOpt = ks.where.isEmpty() ? QByteArray() : ks.where + " AND ";
        ks.first = select + whereAll + " ORDER BY " + asc + " LIMIT 1";
        ks.last = select + whereAll + " ORDER BY " + desc + " LIMIT 1";
        QByteArray equalAll;
        for (int i = 0; i < n; ++i)
            equalAll += (i ? " AND " : "") + keyExpr(k, fs[i]) + " = ?" + QByteArray::number(i + 1);
        // Of several records with this key value, the one with the lowest _id.
        ks.equal = select + " WHERE " + andOpt + equalAll + " ORDER BY \"_id\" LIMIT 1";
        // Looks for another record with the same key value; the last parameter is the _id of the
        // record to leave out of the search.
        ks.duplicate = "SELECT \"_id\" FROM " + r + " WHERE " + andOpt + equalAll +
                       " AND \"_id\" <> ?" + QByteArray::number(n + 1) + " LIMIT 1";
        ks.scanFrom[1] = unlimited(ks.first);
        ks.scanFrom[0] = unlimited(ks.last);
        // The place after a key value is found in arms, one for each length of equal prefix. For a
        // key on A and B, forward, they are: A and B equal with a greater _id, then A equal with a
        // greater B, then a greater A. Each arm is a single range of the index, and all rows of
        // one come before those of the next, so the first row found is the nearest record.
        for (int forward = 0; forward < 2; ++forward)
            for (int inclusive = 0; inclusive < 2; ++inclusive) {
                QList<QByteArray> arms, scanArms;
                for (int j = n; j >= 0; --j) {
                    QByteArray w = andOpt;
                    for (int i = 0; i < j; ++i)
                        w += keyExpr(k, fs[i]) + " = ?" + QByteArray::number(i + 1) + " AND ";
                    // Only the longest arm compares _id, and only there does inclusive matter: the
                    // other arms hold records with a different key value.
                    if (j < n)
                        w += keyExpr(k, fs[j]) + (forward ? " > ?" : " < ?") +
                             QByteArray::number(j + 1);
                    else
                        w += QByteArray("\"_id\" ") + (forward ? ">" : "<") +
                             (inclusive ? "=" : "") + " ?" + QByteArray::number(n + 1);
                    // The inner SELECT is wrapped because SQLite allows no ORDER BY or LIMIT
                    // directly on a member of a UNION ALL.
                    const QByteArray arm = "SELECT * FROM (" + select + " WHERE " + w +
                                           " ORDER BY " + (forward ? asc : desc);
                    arms << arm + " LIMIT 1)";
                    // A limit keeps the arm's order; the arms follow one another.
                    scanArms << arm + " LIMIT -1)";
                }
                // Taking one row stops at the first arm that has any.
                ks.after[forward][inclusive] = arms.join(" UNION ALL ") + " LIMIT 1";
                ks.scanAfter[forward][inclusive] = scanArms.join(" UNION ALL ");
                if (!layout.keys[k].unique()) continue;
                // A unique key holds each value once: one seek on the whole
                // value, then at most one record passed over, without the
                // arms' subqueries that every row of a scan would go through.
                QByteArray fields, params;
                // For a key on A and B the comparison becomes (A, B, _id) > (?1, ?2, ?3). The
                // parameters are numbered as in the arms, so a caller binds the same values for
                // either form.
                for (int i = 0; i < n; ++i) {
                    fields += keyExpr(k, fs[i]) + ", ";
                    params += "?" + QByteArray::number(i + 1) + ", ";
                }
                ks.scanAfter[forward][inclusive] =
                    select + " WHERE " + andOpt + "(" + fields + "\"_id\") " +
                    (forward ? ">" : "<") + (inclusive ? "=" : "") + " (" + params + "?" +
                    QByteArray::number(n + 1) + ") ORDER BY " + (forward ? asc : desc);
            }
        set->keys.push_back(std::move(ks));
    }
    cache_.insert(id, set);
    return *set;
}

QByteArray TableCore::createTable(const QString& schema, const QString& table) const {
    // _id is SQLite's own row number, which is what lets the file order be read by _id without an
    // index.
    QByteArray s = "CREATE TABLE " + ref(schema, table) +
                   " (\"_id\" INTEGER PRIMARY KEY, \"_uid\" INTEGER NOT NULL, \"_rev\" INTEGER NOT "
                   "NULL DEFAULT 1";
    for (const Column& c : columns)
        s += ", " + c.name + ' ' + columnType(layout.fields[c.field].type);
    return s + ')';
}

// Index names are shared by all tables of a schema, so the table's name is put in front of the
// key's. createIndexes() and dropIndexes() both take the names from here and thus mean the same
// indexes.
QStringList TableCore::indexNames(const QString& table) const {
    QStringList names;
    for (const KeyDecl& k : layout.keys)
        names << toUpperRu(table) + QLatin1Char(':') + toUpperRu(k.name());
    return names;
}

// One statement for each key, in the order of the layout. Creating a unique index fails when the
// table already holds two records with the same key value.
std::vector<QByteArray> TableCore::createIndexes(const QString& schema,
                                                 const QString& table) const {
    std::vector<QByteArray> out;
    const QStringList names = indexNames(table);
    for (int k = 0; k < layout.keys.size(); ++k) {
        QByteArray cols;
        for (size_t i = 0; i < keyFields[k].size(); ++i)
            cols += (i ? ", " : "") + keyExpr(k, keyFields[k][i]);
        // SQLite takes the schema on the index name only; the table after ON is looked up in that
        // same schema.
        QByteArray s = QByteArray("CREATE ") + (layout.keys[k].unique() ? "UNIQUE " : "") +
                       "INDEX " + ref(schema, names[k]) + " ON " + quoted(table) + " (" + cols +
                       ")";
        const QByteArray w = optCondition(k);
        if (!w.isEmpty()) s += " WHERE " + w;
        out.push_back(s);
    }
    return out;
}

// A missing index is no error, so a file that has lost some of them can still have its keys
// rebuilt.
std::vector<QByteArray> TableCore::dropIndexes(const QString& schema, const QString& table) const {
    std::vector<QByteArray> out;
    for (const QString& n : indexNames(table))
        out.push_back("DROP INDEX IF EXISTS " + ref(schema, n));
    return out;
}

// Binds every field to its parameter; the identity parameters after them are left to the caller.
// Returns false with the error set at the first decimal that does not fit, when only the
// parameters before it are bound, so the statement must not be run then. The record is not const
// because texts that are too long are cut in it.
bool TableCore::bindRecord(sqlite3_stmt* s, void* record) const {
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const FieldDecl& f = layout.fields[c.field];
        void* base = f.address(record);
        const int p = i + 1;
        switch (f.type) {
            case FieldType::Byte:
                sqlite3_bind_int64(s, p, static_cast<quint8*>(base)[c.element]);
                break;
            case FieldType::Short:
                sqlite3_bind_int64(s, p, static_cast<qint16*>(base)[c.element]);
                break;
            case FieldType::UShort:
                sqlite3_bind_int64(s, p, static_cast<quint16*>(base)[c.element]);
                break;
            case FieldType::Long:
                sqlite3_bind_int64(s, p, static_cast<qint32*>(base)[c.element]);
                break;
            case FieldType::ULong:
            case FieldType::Date:
                sqlite3_bind_int64(s, p, static_cast<quint32*>(base)[c.element]);
                break;
            case FieldType::Real:
                sqlite3_bind_double(s, p, static_cast<double*>(base)[c.element]);
                break;
            case FieldType::Decimal: {
                QString text;
                // Rounded to the field's scale on the way; the record keeps the unrounded value.
                if (!encodeDecimal(static_cast<Decimal*>(base)[c.element], f.scale, text)) {
                    setFileError(0, QStringLiteral("The value of %1:%2 does not fit its field")
                                        .arg(layout.prefix, f.label));
                    return false;
                }
                sqlite3_bind_text16(s, p, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            case FieldType::String:
            case FieldType::CString: {
                QString& text = static_cast<QString*>(base)[c.element];
                const int width = f.type == FieldType::CString ? qMax(0, f.size - 1) : f.size;
                // The cut is made in the record too, so that after the write the buffer does not
                // show characters that were not stored.
                if (text.size() > width) text = fitToWidth(text, width);
                const QString value = stored(f, text);
                // The encoded text dies at the end of this block, before the statement runs, so
                // SQLite must take a copy.
                sqlite3_bind_text16(s, p, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            case FieldType::Blob: {
                const QByteArray& b = static_cast<QByteArray*>(base)[c.element];
                sqlite3_bind_blob(s, p, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
        }
    }
    return true;
}

// Loads a row into the record, field by field, from result column firstCol on. Columns left out of
// the SELECT are cleared, so nothing of the record read before remains in them. A damaged column
// does not stop the loop: the others are still loaded, and the result is false.
bool TableCore::loadRecord(sqlite3_stmt* s, int firstCol, void* record, const SqlSet& set) const {
    bool sound = true;
    for (int i = 0; i < columns.size(); ++i) {
        const int at = set.loaded.empty() ? i : set.resultOf[std::size_t(i)];
        if (at < 0)
            clearColumn(i, record);
        else if (!loadColumn(s, firstCol + at, i, record))
            sound = false;
    }
    return sound;
}

namespace {

// An integer column's value, when the field's type holds it.
template <class T>
bool takeInteger(sqlite3_stmt* s, int col, T& out) {
    // The type is asked first because SQLite would turn a text or a real into some integer without
    // complaint. A 300 stored for a Byte field is refused too, where a plain cast would give 44;
    // the field then keeps its former value.
    if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return false;
    const qint64 v = sqlite3_column_int64(s, col);
    if (v < qint64(std::numeric_limits<T>::min()) || v > qint64(std::numeric_limits<T>::max()))
        return false;
    out = T(v);
    return true;
}

}  // namespace

// Reads one column into its field; false means that the stored value is not one the field can
// hold. SQLite columns accept values of other types than declared, so the type is checked for each
// kind but Blob.
bool TableCore::loadColumn(sqlite3_stmt* s, int col, int column, void* record) const {
    const Column& c = columns[column];
    const FieldDecl& f = layout.fields[c.field];
    void* base = f.address(record);
    switch (f.type) {
        case FieldType::Byte:
            return takeInteger(s, col, static_cast<quint8*>(base)[c.element]);
        case FieldType::Short:
            return takeInteger(s, col, static_cast<qint16*>(base)[c.element]);
        case FieldType::UShort:
            return takeInteger(s, col, static_cast<quint16*>(base)[c.element]);
        case FieldType::Long:
            return takeInteger(s, col, static_cast<qint32*>(base)[c.element]);
        case FieldType::ULong:
        case FieldType::Date:
            return takeInteger(s, col, static_cast<quint32*>(base)[c.element]);
        case FieldType::Real: {
            // Asked before the value is read, since the type is no longer defined once SQLite has
            // converted it.
            const int type = sqlite3_column_type(s, col);
            static_cast<double*>(base)[c.element] = sqlite3_column_double(s, col);
            return type == SQLITE_FLOAT || type == SQLITE_INTEGER;
        }
        case FieldType::Decimal: {
            if (sqlite3_column_type(s, col) != SQLITE_TEXT) return false;
            // Decoded from the engine's own text, without a copy of it.
            const void* p = sqlite3_column_text16(s, col);
            const std::optional<Decimal> d =
                decodeDecimal(QStringView(static_cast<const QChar*>(p),
                                          p ? sqlite3_column_bytes16(s, col) / 2 : 0),
                              f.scale);
            // A text that does not decode leaves zero in the field and not the amount of an
            // earlier row.
            static_cast<Decimal*>(base)[c.element] = d.value_or(Decimal());
            return d.has_value();
        }
        case FieldType::String:
        case FieldType::CString: {
            if (sqlite3_column_type(s, col) != SQLITE_TEXT) return false;
            // A buffer that holds the text already keeps it: no copy.
            QString& text = static_cast<QString*>(base)[c.element];
            const void* p = sqlite3_column_text16(s, col);
            const QStringView stored(static_cast<const QChar*>(p),
                                     p ? sqlite3_column_bytes16(s, col) / 2 : 0);
            const int width = f.type == FieldType::CString ? qMax(0, f.size - 1) : f.size;
            // A stored text wider than the field is reported as damage and not cut; the field
            // keeps what it had.
            if (stored.size() > width) return false;
            // Qt takes a null and an empty string as equal, so the second test is needed to tell
            // them apart.
            if (text != stored || text.isNull() != !p) text = stored.toString();
            return true;
        }
        case FieldType::Blob: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(s, col));
            static_cast<QByteArray*>(base)[c.element] = QByteArray(p, sqlite3_column_bytes(s, col));
            return true;
        }
    }
    return true;
}

// Gives the column its blank or zero value. Strings and byte arrays are assigned only when they
// are not null already, which spares work when the same columns are left out of row after row.
void TableCore::clearColumn(int column, void* record) const {
    const Column& c = columns[column];
    const FieldDecl& f = layout.fields[c.field];
    void* base = f.address(record);
    switch (f.type) {
        case FieldType::Byte:
            static_cast<quint8*>(base)[c.element] = 0;
            break;
        case FieldType::Short:
            static_cast<qint16*>(base)[c.element] = 0;
            break;
        case FieldType::UShort:
            static_cast<quint16*>(base)[c.element] = 0;
            break;
        case FieldType::Long:
            static_cast<qint32*>(base)[c.element] = 0;
            break;
        case FieldType::ULong:
        case FieldType::Date:
            static_cast<quint32*>(base)[c.element] = 0;
            break;
        case FieldType::Real:
            static_cast<double*>(base)[c.element] = 0;
            break;
        case FieldType::Decimal:
            static_cast<Decimal*>(base)[c.element] = Decimal();
            break;
        case FieldType::String:
        case FieldType::CString: {
            QString& text = static_cast<QString*>(base)[c.element];
            if (!text.isNull()) text = QString();
            break;
        }
        case FieldType::Blob: {
            QByteArray& bytes = static_cast<QByteArray*>(base)[c.element];
            if (!bytes.isNull()) bytes = QByteArray();
            break;
        }
    }
}

// A key field of the record in the form its column stores, for use as a seek parameter. It has to
// match what bindRecord() writes. Only the first element is read, as keys on DIM fields make the
// layout invalid.
Value TableCore::storedKeyValue(int field, const void* record) const {
    const FieldDecl& f = layout.fields[field];
    const void* base = f.address(const_cast<void*>(record));
    switch (f.type) {
        case FieldType::Byte:
            return Value(*static_cast<const quint8*>(base));
        case FieldType::Short:
            return Value(*static_cast<const qint16*>(base));
        case FieldType::UShort:
            return Value(*static_cast<const quint16*>(base));
        case FieldType::Long:
            return Value(*static_cast<const qint32*>(base));
        case FieldType::ULong:
        case FieldType::Date:
            return Value(*static_cast<const quint32*>(base));
        case FieldType::Real:
            return Value(*static_cast<const double*>(base));
        case FieldType::Decimal: {
            const Decimal& d = *static_cast<const Decimal*>(base);
            QString text;
            // M sorts before every text that starts with N, and Q after every one that starts with
            // P. A forward seek from M therefore meets all records and one from Q none. These
            // letters serve only for comparing: decodeDecimal() refuses them.
            if (!encodeDecimal(d, f.scale, text)) {
                // Beyond every storable value: the far end of the order.
                text = d.sign() < 0 ? QStringLiteral("M") : QStringLiteral("Q");
            }
            return Value(text);
        }
        case FieldType::String:
        case FieldType::CString:
            return Value(stored(f, *static_cast<const QString*>(base)));
        case FieldType::Blob:
            return Value();
    }
    return Value();
}

// The same value taken straight from a row, without going through the record. Decimals stay in
// their encoded text, ready to be bound again as they are.
Value TableCore::rowKeyValue(sqlite3_stmt* s, int firstCol, int field, const SqlSet& set) const {
    // Valid for key fields only: sql() always loads those, while another field may have -1 here.
    const int col = firstCol + set.resultOf[std::size_t(firstColumn[field])];
    switch (layout.fields[field].type) {
        case FieldType::Real:
            return Value(sqlite3_column_double(s, col));
        case FieldType::Decimal:
        case FieldType::String:
        case FieldType::CString:
            return Value(textColumn(s, col));
        case FieldType::Blob:
            return Value();
        default:
            return Value(qint64(sqlite3_column_int64(s, col)));
    }
}

}  // namespace vesk::storage::detail
