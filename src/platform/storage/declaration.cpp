/*
 * Finds fields and keys of a table layout by name and writes the layout out as text. Both lookups
 * try the closest spelling first and then looser ones, returning the first match in declaration
 * order or -1. signature() combines typeName(), KeyDecl::name() and capitalized labels, so layouts
 * that differ only in letter case or in key prefixes give the same text. Changing the wording in
 * any of these changes the signatures too.
 */
#include "platform/storage/declaration.h"

#include "platform/text/text.h"

namespace vesk::storage {

// Size and scale matter only to the types that print them: a Decimal of size 7 and scale 2 gives
// "DECIMAL(7,2)", while a Long ignores both.
QString typeName(FieldType type, int size, int scale) {
    switch (type) {
        case FieldType::Byte:
            return QStringLiteral("BYTE");
        case FieldType::Short:
            return QStringLiteral("SHORT");
        case FieldType::UShort:
            return QStringLiteral("USHORT");
        case FieldType::Long:
            return QStringLiteral("LONG");
        case FieldType::ULong:
            return QStringLiteral("ULONG");
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Real:
            return QStringLiteral("REAL");
        case FieldType::Decimal:
            return QStringLiteral("DECIMAL(%1,%2)").arg(size).arg(scale);
        case FieldType::String:
            return QStringLiteral("STRING(%1)").arg(size);
        case FieldType::CString:
            return QStringLiteral("CSTRING(%1)").arg(size);
        case FieldType::Blob:
            return QStringLiteral("BLOB");
    }
    return {};
}

// Cuts at the first colon, whatever the prefix is: "VES:KNOM" gives "KNOM".
QString KeyDecl::name() const {
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    return colon >= 0 ? label.mid(colon + 1) : label;
}

namespace {
// Removes only the given prefix, in any letter case. A name with another prefix stays whole, so it
// is not mistaken for a field of this layout. The size test comes first to keep at() in range.
QString withoutPrefix(const QString& label, const QString& prefix) {
    if (label.size() > prefix.size() && label.at(prefix.size()) == QLatin1Char(':') &&
        toUpperRu(label.left(prefix.size())) == toUpperRu(prefix))
        return label.mid(prefix.size() + 1);
    return label;
}
}  // namespace

// Labels are compared without the prefix, which is therefore taken off the name first. With prefix
// "VES", " ves:nom " misses the exact pass, since the prefix test there respects case, and is
// found in the second pass as "NOM".
int Layout::fieldIndex(const QString& name) const {
    // Names are mostly written as declared ("VES:NOM"): those are found
    // without building a folded copy.
    QStringView bare = QStringView(name).trimmed();
    if (bare.size() > prefix.size() && bare.at(prefix.size()) == QLatin1Char(':') &&
        bare.left(prefix.size()) == prefix)
        bare = bare.mid(prefix.size() + 1);
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].label == bare) return i;
    const QString wanted = toUpperRu(withoutPrefix(name.trimmed(), prefix));
    // Labels are declared in capitals: the plain comparison finds them
    // without folding every label again.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].label == wanted) return i;
    // Needed for labels declared with small letters, which neither earlier pass finds when the
    // name is written in another case.
    for (int i = 0; i < fields.size(); ++i)
        if (toUpperRu(fields[i].label) == wanted) return i;
    return -1;
}

// Key labels may carry the prefix, so the full label is tried first and the bare name last: "KNOM"
// finds "VES:KNOM" only in the third pass. A full match on a later key thus wins over a bare match
// on an earlier one.
int Layout::keyIndex(const QString& name) const {
    const QString wanted = toUpperRu(name.trimmed());
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].label == wanted) return i;
    for (int i = 0; i < keys.size(); ++i)
        if (toUpperRu(keys[i].label) == wanted) return i;
    const QString bare = toUpperRu(withoutPrefix(name.trimmed(), prefix));
    for (int i = 0; i < keys.size(); ++i)
        if (toUpperRu(keys[i].name()) == bare) return i;
    return -1;
}

// Gives, for example, "FIELDS NOM STRING(20), QTY SHORT DIM(3); KEY KNOM(NOM) UNIQUE NOCASE".
// Fields and keys appear in declaration order, so reordering them changes the text.
QString Layout::signature() const {
    QStringList parts;
    for (const FieldDecl& f : fields) {
        QString s = toUpperRu(f.label) + QLatin1Char(' ') + typeName(f.type, f.size, f.scale);
        if (f.dim > 1) s += QStringLiteral(" DIM(%1)").arg(f.dim);
        parts << s;
    }
    QString sig = QStringLiteral("FIELDS ") + parts.join(QStringLiteral(", "));
    for (const KeyDecl& k : keys) {
        QStringList flags;
        // Primary is tested before unique, so a key that is both is written as PRIMARY alone.
        if (k.primary())
            flags << QStringLiteral("PRIMARY");
        else if (k.unique())
            flags << QStringLiteral("UNIQUE");
        else
            flags << QStringLiteral("DUP");
        if (k.noCase()) flags << QStringLiteral("NOCASE");
        if (k.opt()) flags << QStringLiteral("OPT");
        QStringList fs;
        for (const QString& f : k.fields)
            fs << toUpperRu(f.mid(f.lastIndexOf(QLatin1Char(':')) + 1));
        // One arg() call fills all three places at once, so a "%" and digit inside a label would
        // not be taken for a placeholder.
        sig +=
            QStringLiteral("; KEY %1(%2) %3")
                .arg(toUpperRu(k.name()), fs.join(QLatin1Char(',')), flags.join(QLatin1Char(' ')));
    }
    return sig;
}

}  // namespace vesk::storage
