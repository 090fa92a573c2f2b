#pragma once
// Table declarations: label, prefix, file name, fields and keys of a table.
//
// One declaration describes both the typed C++ record of a table and how the
// driver stores it; every field is also reachable by index and by its
// prefixed label ("ORG:NAME") as a Value (table.h).
//
//   struct OrganizRecord {          // members value-initialise to blank/zero
//       quint32 ID_ORG = 0;
//       QString NAME;
//       qint32 SELF = 0;
//   };
//   QString ORGANIZ_PATH = ".\\ORGAN.TPS";
//   const auto ORGANIZ_DECL = storage::Declaration<OrganizRecord>("ORGANIZ", "ORG")
//       .file(&ORGANIZ_PATH)
//       .field("ID_ORG", &OrganizRecord::ID_ORG)
//       .field("NAME", &OrganizRecord::NAME, 200).shown("ОРГАНИЗАЦИЯ", "@s200")
//       .field("SELF", &OrganizRecord::SELF)
//       .key("ORG:BY_ID", {"ID_ORG"}, storage::Primary | storage::NoCase | storage::Opt)
//       .key("ORG:BY_NAME", {"NAME"}, storage::Unique | storage::NoCase | storage::Opt);
//   storage::Table<OrganizRecord> ORGANIZ{ORGANIZ_DECL};
//   storage::Table<OrganizRecord> ALIAS_ORG{ORGANIZ_DECL.alias("ALIAS_ORG", "ALI")};
//
// Types: BYTE quint8, SHORT qint16, USHORT quint16, LONG qint32, ULONG
// quint32, dates quint32 day numbers (date()), REAL double, DECIMAL(p,s)
// Decimal, STRING(n) and CSTRING(n) QString, BLOB QByteArray; a DIM array is
// a std::array of one of them.
//
// Strings: a STRING(n) is stored cut to n characters and without trailing
// blanks (trailing blanks never matter, as in the platform's comparisons);
// it reads back without them. A CSTRING(n) holds at most n - 1 characters
// and keeps trailing blanks. Storing cuts the record buffer's own value too.
//
// File names: the table's file name is the value of its name variable when
// the table is opened (or of the function given to file()). "\" and "/" both
// separate folders; a relative name resolves against the data folder
// (paths.h). "FILE\!TABLE" names the table TABLE inside the file FILE; a
// name without "\!" names the one table of a file, which a declaration and
// its aliases share.
//
// Layout: a file remembers the layout (fields and keys, labels without
// prefix) it was created with; opening it with a declaration of another
// layout fails with 47.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/values/decimal.h"

namespace vesk::storage {

enum class FieldType {
    Byte,
    Short,
    UShort,
    Long,
    ULong,
    Date,
    Real,
    Decimal,
    String,
    CString,
    Blob
};

// The declaration's name of a type: "STRING(200)", "DECIMAL(21,2)", "ULONG".
QString typeName(FieldType type, int size = 0, int scale = 0);

struct FieldDecl {
    QString label;  // without prefix: "NAME"
    FieldType type = FieldType::Long;
    int size = 0;   // characters of STRING/CSTRING, digits of DECIMAL
    int scale = 0;  // places of DECIMAL
    int dim = 1;    // elements of a DIM array
    // Address of the field's (first) element inside a record of the
    // declaration's type; elements of a DIM array follow each other.
    std::function<void*(void*)> address;
    // How the program shows the field: the caption a template's data
    // description lists it under (none: it is not listed) and the display
    // picture its forms and descriptions use (none: plain text).
    QString caption{};
    QString picture{};
};

// A field, or one element of a DIM array field (element 0 otherwise).
struct FieldRef {
    int field = -1;
    int element = 0;
    bool isValid() const { return field >= 0; }
};

// Key attributes; combine with |. A key without Unique allows duplicates.
enum KeyFlags : unsigned {
    Duplicates = 0,
    Unique = 1,
    Primary = 2 | Unique,  // the table's primary key (always unique)
    NoCase = 4,            // text fields compare without regard to case (Cyrillic too)
    Opt = 8,               // records whose key fields are all blank or zero stay out of the key
};

struct KeyDecl {
    QString label;       // with prefix: "ORG:BY_NAME"
    QStringList fields;  // field labels without prefix, in key order (ascending)
    unsigned flags = Duplicates;
    bool unique() const { return flags & Unique; }
    bool primary() const { return (flags & Primary) == Primary; }
    bool noCase() const { return flags & NoCase; }
    bool opt() const { return flags & Opt; }
    // The label without its prefix ("BY_NAME"); the file knows keys by it.
    QString name() const;
};

// What a declaration is, without its record type.
class Layout {
public:
    QString label;   // "ORGANIZ"
    QString prefix;  // "ORG"
    QList<FieldDecl> fields;
    QList<KeyDecl> keys;
    std::function<QString()> fileName;  // the name variable's current value
    bool perThread = true;              // false: one record buffer and open state for all threads
    bool oem = false;                   // dBase files: strings in the DOS code page

    // Index of a field by label (with or without the prefix); -1 if none.
    int fieldIndex(const QString& label) const;
    // Index of a key by label ("ORG:BY_NAME", or "BY_NAME"); -1 if none.
    int keyIndex(const QString& label) const;
    // The text the file keeps to tell its layout (labels without prefix).
    QString signature() const;
};

template <class R>
class Declaration : public Layout {
public:
    Declaration(const QString& tableLabel, const QString& fieldPrefix) {
        label = tableLabel;
        prefix = fieldPrefix;
    }

    // The name variable: read each time the table is opened.
    Declaration& file(const QString* nameVariable) {
        fileName = [nameVariable] { return *nameVariable; };
        return *this;
    }
    Declaration& file(std::function<QString()> name) {
        fileName = std::move(name);
        return *this;
    }
    // One record buffer and open state for the whole program (no THREAD).
    Declaration& shared() {
        perThread = false;
        return *this;
    }
    Declaration& dosCodePage() {
        oem = true;
        return *this;
    }

    Declaration& field(const QString& l, quint8 R::*m) { return add(l, m, FieldType::Byte); }
    Declaration& field(const QString& l, qint16 R::*m) { return add(l, m, FieldType::Short); }
    Declaration& field(const QString& l, quint16 R::*m) { return add(l, m, FieldType::UShort); }
    Declaration& field(const QString& l, qint32 R::*m) { return add(l, m, FieldType::Long); }
    Declaration& field(const QString& l, quint32 R::*m) { return add(l, m, FieldType::ULong); }
    Declaration& date(const QString& l, quint32 R::*m) { return add(l, m, FieldType::Date); }
    Declaration& field(const QString& l, double R::*m) { return add(l, m, FieldType::Real); }
    Declaration& field(const QString& l, Decimal R::*m, int precision, int places) {
        return add(l, m, FieldType::Decimal, precision, places);
    }
    Declaration& field(const QString& l, QString R::*m, int length) {
        return add(l, m, FieldType::String, length);
    }
    Declaration& cstring(const QString& l, QString R::*m, int length) {
        return add(l, m, FieldType::CString, length);
    }
    Declaration& field(const QString& l, QByteArray R::*m) { return add(l, m, FieldType::Blob); }

    // DIM arrays.
    template <std::size_t N>
    Declaration& field(const QString& l, std::array<QString, N> R::*m, int length) {
        return addArray(l, m, FieldType::String, length);
    }
    template <class T, std::size_t N>
    requires std::is_arithmetic_v<T> Declaration& field(const QString& l, std::array<T, N> R::*m) {
        return addArray(l, m, numberType<T>());
    }

    // The caption and display picture of the field declared last.
    Declaration& shown(const QString& caption, const QString& picture) {
        fields.last().caption = caption;
        fields.last().picture = picture;
        return *this;
    }
    // The display picture alone, of a field that no data description lists.
    Declaration& shown(const QString& picture) { return shown(QString(), picture); }

    Declaration& key(const QString& keyLabel, const QStringList& keyFields, unsigned flags) {
        keys.append(KeyDecl{keyLabel, keyFields, flags});
        return *this;
    }

    // A second view over the same file and table: same fields and keys, its
    // own label and prefix (key labels take the new prefix: "ALI:BY_ID").
    Declaration alias(const QString& aliasLabel, const QString& aliasPrefix) const {
        Declaration d = *this;
        d.label = aliasLabel;
        d.prefix = aliasPrefix;
        for (KeyDecl& k : d.keys) k.label = aliasPrefix + QLatin1Char(':') + k.name();
        return d;
    }

private:
    template <class M>
    Declaration& add(const QString& l, M R::*m, FieldType t, int size = 0, int places = 0) {
        fields.append(FieldDecl{l, t, size, places, 1,
                                [m](void* r) -> void* { return &(static_cast<R*>(r)->*m); }});
        return *this;
    }
    template <class T, std::size_t N>
    Declaration& addArray(const QString& l, std::array<T, N> R::*m, FieldType t, int size = 0) {
        fields.append(FieldDecl{l, t, size, 0, int(N),
                                [m](void* r) -> void* { return (static_cast<R*>(r)->*m).data(); }});
        return *this;
    }
    template <class T>
    static constexpr FieldType numberType() {
        if constexpr (std::is_same_v<T, quint8>)
            return FieldType::Byte;
        else if constexpr (std::is_same_v<T, qint16>)
            return FieldType::Short;
        else if constexpr (std::is_same_v<T, quint16>)
            return FieldType::UShort;
        else if constexpr (std::is_same_v<T, qint32>)
            return FieldType::Long;
        else if constexpr (std::is_same_v<T, quint32>)
            return FieldType::ULong;
        else if constexpr (std::is_same_v<T, double>)
            return FieldType::Real;
        else
            static_assert(sizeof(T) == 0, "no field type for this member type");
    }
};

}  // namespace vesk::storage
