/*
 * Builds the five declarations that describe the program's data files and the eight global tables
 * made from them. A declaration is constructed on the first call of its function and shared from
 * then on; the aliases are derived from it under a second label and prefix. File names are
 * computed on request: the function given to file() passes a name variable through
 * resolveDataPath, which adds File_PATH, so both variables must be set before a name is asked for.
 * The look-ups at the end go from a table's label back to its name variable, which UpgradeFile
 * uses to find the file to convert.
 */
#include "data/tables.h"

#include <QDir>

#include "data/globals.h"

namespace vesk {

using storage::NoCase;
using storage::Opt;
using storage::Primary;
using storage::Unique;

namespace {

// Opt keeps blank and zero values out of the key, so several records may leave a unique field
// empty. NoCase makes two names that differ in case alone count as duplicates.
constexpr unsigned kUniqueKey = Unique | NoCase | Opt;
constexpr unsigned kPrimaryKey = Primary | NoCase | Opt;
constexpr unsigned kDuplicateKey = NoCase | Opt;

// A leading slash also covers network shares. The drive test looks at the second character, as in
// "C:\BASE\ORGAN.TPS", and the size check before it keeps name[1] inside the string.
bool isAbsoluteName(const QString& name) {
    if (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))) return true;
    return name.size() >= 2 && name[1] == QLatin1Char(':');  // a drive
}

}  // namespace

QString resolveDataPath(const QString& name) {
    // A blank name goes back unchanged; joined to the folder it would come out as the folder's own
    // path and no longer look blank to the caller.
    if (name.trimmed().isEmpty() || isAbsoluteName(name)) return name;
    // Resolved here, once, to a full path: the driver must not resolve it a
    // second time against a folder of its own.
    QString folder = File_PATH.trimmed();
    // Off Windows, Qt takes a backslash for an ordinary character, so the folder is converted
    // before QDir works on it. The file name itself keeps its separators as written.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder = QDir::current().absoluteFilePath(folder.isEmpty() ? QStringLiteral(".") : folder);
    QString rest = name;
    // Repeated prefixes go too, so ".\.\ORGAN.TPS" becomes "ORGAN.TPS". A name starting with "..\"
    // is not touched. With File_PATH "data" and the current folder "/srv/app", ".\ORGAN.TPS" ends
    // up as "/srv/app/data/ORGAN.TPS".
    while (rest.startsWith(QLatin1String(".\\")) || rest.startsWith(QLatin1String("./")))
        rest.remove(0, 2);
    folder = QDir::cleanPath(folder);
    // cleanPath drops a trailing slash except at a root such as "/" or "C:/"; the test avoids a
    // doubled slash there.
    return folder.endsWith(QLatin1Char('/')) ? folder + rest : folder + QLatin1Char('/') + rest;
}

const storage::Declaration<OrganizRecord>& organizDeclaration() {
    // The path is given as a function because this object is built once: a plain string would
    // freeze ORGANIZ_PATH and File_PATH at their values of that moment. Field names and sizes make
    // up the layout that an existing file is checked against when it opens, so a change here turns
    // present files into files of an old layout.
    static const auto d =
        storage::Declaration<OrganizRecord>(QStringLiteral("ORGANIZ"), QStringLiteral("ORG"))
            .file([] { return resolveDataPath(ORGANIZ_PATH); })
            .field(QStringLiteral("ID_ORG"), &OrganizRecord::ID_ORG)
            .shown(QStringLiteral("ИДЕНТИФИКАТОР ОРГАНИЗАЦИИ"), QStringLiteral("@n13"))
            .field(QStringLiteral("NAME"), &OrganizRecord::NAME, 200)
            .shown(QStringLiteral("ОРГАНИЗАЦИЯ"), QStringLiteral("@s200"))
            .field(QStringLiteral("ADRESS"), &OrganizRecord::ADRESS, 100)
            .shown(QStringLiteral("АДРЕС ОРГАНИЗАЦИИ"), QStringLiteral("@s100"))
            .field(QStringLiteral("INN"), &OrganizRecord::INN, 50)
            .shown(QStringLiteral("ИНН"), QStringLiteral("@s50"))
            .field(QStringLiteral("R_C"), &OrganizRecord::R_C, 20)
            .shown(QStringLiteral("РАСЧЕТНЫЙ СЧЕТ"), QStringLiteral("@s20"))
            .field(QStringLiteral("BANK"), &OrganizRecord::BANK, 100)
            .shown(QStringLiteral("БАНК"), QStringLiteral("@s100"))
            .field(QStringLiteral("K_C"), &OrganizRecord::K_C, 20)
            .shown(QStringLiteral("КОРРЕСПОНДЕНСКИЙ СЧЕТ"), QStringLiteral("@s20"))
            .field(QStringLiteral("BIK"), &OrganizRecord::BIK, 20)
            .shown(QStringLiteral("БИК"), QStringLiteral("@s20"))
            .field(QStringLiteral("BIK1"), &OrganizRecord::BIK1, 20)
            .shown(QStringLiteral("Дополнительный БИК"), QStringLiteral("@s20"))
            .field(QStringLiteral("OKPO"), &OrganizRecord::OKPO, 10)
            .shown(QStringLiteral("Код по ОКПО"), QStringLiteral("@s10"))
            .field(QStringLiteral("OKONX"), &OrganizRecord::OKONX, 10)
            .shown(QStringLiteral("Код по ОКОНХ"), QStringLiteral("@s10"))
            .field(QStringLiteral("DOP_SVED"), &OrganizRecord::DOP_SVED, 200)
            .shown(QStringLiteral("Дополнительные сведения"), QStringLiteral("@s200"))
            .field(QStringLiteral("SELF"), &OrganizRecord::SELF)
            .key(QStringLiteral("ORG:BY_ID"), {QStringLiteral("ID_ORG")}, kPrimaryKey)
            .key(QStringLiteral("ORG:BY_NAME"), {QStringLiteral("NAME")}, kUniqueKey)
            .key(QStringLiteral("ORG:BY_INN"), {QStringLiteral("INN")}, kDuplicateKey);
    return d;
}

namespace {

// The fields both payment documents begin with; the date's caption names the kind.
template <class R>
void addDocumentHead(storage::Declaration<R>& d, const QString& dateCaption) {
    // Each shown() belongs to the field added just before it, so a new field must not be put
    // between the two. The helper changes d in place, which lets the callers add fields of their
    // own between the shared groups.
    d.field(QStringLiteral("NOM"), &R::NOM)
        .shown(QStringLiteral("НОМЕР"), QStringLiteral("@n13"))
        .date(QStringLiteral("DATA"), &R::DATA)
        .shown(dateCaption, QStringLiteral("@D6."))
        .field(QStringLiteral("VID_VESKEG"), &R::VID_VESKEG, 20)
        .shown(QStringLiteral("ВИД ПЛАТЕЖА"), QStringLiteral("@s20"));
}

// The document's sum, its counterparty and its currency.
template <class R>
void addDocumentSum(storage::Declaration<R>& d) {
    // ID_VAL is a quint8 and cannot pass 255, so three digits are enough for its picture.
    d.field(QStringLiteral("SUMMA1"), &R::SUMMA1, 21, 2)
        .shown(QStringLiteral("СУММА"), QStringLiteral("@n-15.2"))
        .field(QStringLiteral("ID_ORG"), &R::ID_ORG)
        .shown(QStringLiteral("ИДЕНТИФИКАТОР ОРГАНИЗАЦИИ"), QStringLiteral("@n13"))
        .field(QStringLiteral("ID_VAL"), &R::ID_VAL)
        .shown(QStringLiteral("ИДЕНТИФИКАТОР ВАЛЮТЫ"), QStringLiteral("@n3"))
        .field(QStringLiteral("PRIM"), &R::PRIM, 255)
        .shown(QStringLiteral("ПРИМЕЧАНИЕ"), QStringLiteral("@s255"));
}

// The fields both payment documents end with, and their keys.
template <class R>
void addDocumentTail(storage::Declaration<R>& d) {
    // The prefix keeps the key names of the two documents apart: "VES:BY_NOM" and "TRB:BY_NOM".
    // The keys refer to NOM and DATA from the head and ID_ORG from the sum group, and both callers
    // add those first. NOM is unique within one table, so an order 7 and a request 7 can exist
    // side by side, as can several documents numbered 0.
    const QString p = d.prefix;
    d.date(QStringLiteral("DATE_POL"), &R::DATE_POL)
        .shown(QStringLiteral("ДАТА ПОЛУЧЕНИЯ"), QStringLiteral("@D6."))
        .field(QStringLiteral("ID_SELF"), &R::ID_SELF)
        .shown(QStringLiteral("ИДЕНТИФИКАТОР СВОЕЙ ОРГАНИЗАЦИИ"), QStringLiteral("@n13"))
        .field(QStringLiteral("VID_OPL"), &R::VID_OPL, 10)
        .shown(QStringLiteral("Вид оплаты"), QStringLiteral("@s10"))
        .field(QStringLiteral("NAZ_VE"), &R::NAZ_VE, 10)
        .shown(QStringLiteral("Назначение платежа"), QStringLiteral("@s10"))
        .field(QStringLiteral("KOD"), &R::KOD, 10)
        .shown(QStringLiteral("Код"), QStringLiteral("@s10"))
        .field(QStringLiteral("OCHER_VESK"), &R::OCHER_VESK, 20)
        .shown(QStringLiteral("Очередной платеж"), QStringLiteral("@s20"))
        .field(QStringLiteral("REZ_POLE"), &R::REZ_POLE, 10)
        .shown(QStringLiteral("Рез. поле"), QStringLiteral("@s10"))
        .field(QStringLiteral("PRINT_BIK1"), &R::PRINT_BIK1, 20)
        .key(p + QStringLiteral(":BY_NOM"), {QStringLiteral("NOM")}, kUniqueKey)
        .key(p + QStringLiteral(":BY_ORGAN"), {QStringLiteral("ID_ORG")}, kDuplicateKey)
        .key(p + QStringLiteral(":BY_DATE"), {QStringLiteral("DATA")}, kDuplicateKey);
}

}  // namespace

const storage::Declaration<VeskRecord>& veskDeclaration() {
    // The helpers need a named object they can modify, while the shared one is const; the lambda
    // fills a local declaration and returns it finished.
    static const auto d = [] {
        auto d =
            storage::Declaration<VeskRecord>(QStringLiteral("VESK_PORUCH"), QStringLiteral("VES"))
                .file([] { return resolveDataPath(VESK_PATH); });
        addDocumentHead(d, QStringLiteral("ДАТА ПЛАТ. ПОРУЧЕНИЯ"));
        addDocumentSum(d);
        addDocumentTail(d);
        return d;
    }();
    return d;
}

const storage::Declaration<TrebRecord>& trebDeclaration() {
    static const auto d = [] {
        auto d =
            storage::Declaration<TrebRecord>(QStringLiteral("VESK_TREB"), QStringLiteral("TRB"))
                .file([] { return resolveDataPath(TREB_PATH); });
        addDocumentHead(d, QStringLiteral("ДАТА ПЛАТ. ТРЕБОВАНИЯ"));
        // The request's own fields go in where TrebRecord has them: these two between head and
        // sum, DATE_OTS between sum and tail.
        d.field(QStringLiteral("USLOVIE_OPL"), &TrebRecord::USLOVIE_OPL, 100)
            .shown(QStringLiteral("УСЛОВИЕ  ОПЛАТЫ"), QStringLiteral("@s100"))
            .date(QStringLiteral("SROK_AKZ"), &TrebRecord::SROK_AKZ)
            .shown(QStringLiteral("СРОК ДЛЯ АКЦЕПТА"), QStringLiteral("@D6."));
        addDocumentSum(d);
        d.date(QStringLiteral("DATE_OTS"), &TrebRecord::DATE_OTS)
            .shown(QStringLiteral("ДАТА ОТСЫЛКИ (ВРУЧЕНИЯ)ПЛАТЕЛЬЩИКУ ДОК-В"),
                   QStringLiteral("@D6."));
        addDocumentTail(d);
        return d;
    }();
    return d;
}

const storage::Declaration<ValutaRecord>& valutaDeclaration() {
    // CEL and SOT are arrays of three, declared as one field each, so their elements share a size
    // and a picture. Currency names may repeat, unlike organization names.
    static const auto d =
        storage::Declaration<ValutaRecord>(QStringLiteral("VALUTA"), QStringLiteral("VAL"))
            .file([] { return resolveDataPath(VALUTA_PATH); })
            .field(QStringLiteral("ID_VAL"), &ValutaRecord::ID_VAL)
            .field(QStringLiteral("NAME_VAL"), &ValutaRecord::NAME_VAL, 50)
            .shown(QStringLiteral("НАИМЕНОВАНИЕ ВАЛЮТЫ"), QStringLiteral("@s50"))
            .field(QStringLiteral("CEL"), &ValutaRecord::CEL, 20)
            .shown(QStringLiteral("ЦЕЛЫЕ"), QStringLiteral("@s20"))
            .field(QStringLiteral("SOT"), &ValutaRecord::SOT, 20)
            .shown(QStringLiteral("СОТЫЕ"), QStringLiteral("@s20"))
            .key(QStringLiteral("VAL:BY_ID"), {QStringLiteral("ID_VAL")}, kPrimaryKey)
            .key(QStringLiteral("VAL:BY_NAME"), {QStringLiteral("NAME_VAL")}, kDuplicateKey);
    return d;
}

const storage::Declaration<KonfigRecord>& konfigDeclaration() {
    // No key is primary here. NOM is unique and a quint8, so at most 255 rows can carry a nonzero
    // number, while several rows may share an ID.
    static const auto d =
        storage::Declaration<KonfigRecord>(QStringLiteral("KONFIG"), QStringLiteral("KON"))
            .file([] { return resolveDataPath(KONFIG_PATH); })
            .field(QStringLiteral("NOM"), &KonfigRecord::NOM)
            .field(QStringLiteral("ID"), &KonfigRecord::ID)
            .shown(QStringLiteral("@n5"))
            .field(QStringLiteral("NAME"), &KonfigRecord::NAME, 50)
            .key(QStringLiteral("KON:BY_ID"), {QStringLiteral("ID")}, kDuplicateKey)
            .key(QStringLiteral("KON:BY_NOM"), {QStringLiteral("NOM")}, kUniqueKey);
    return d;
}

storage::Table<OrganizRecord> ORGANIZ{organizDeclaration()};
// alias() works on a const declaration, so the one ORGANIZ uses keeps its label and prefix.
storage::Table<OrganizRecord> ALIAS_ORG{
    organizDeclaration().alias(QStringLiteral("ALIAS_ORG"), QStringLiteral("ALI"))};
storage::Table<VeskRecord> VESK_PORUCH{veskDeclaration()};
storage::Table<VeskRecord> ALIAS_VESK{
    veskDeclaration().alias(QStringLiteral("ALIAS_VESK"), QStringLiteral("AVES"))};
storage::Table<TrebRecord> VESK_TREB{trebDeclaration()};
storage::Table<TrebRecord> ALIAS_TREB{
    trebDeclaration().alias(QStringLiteral("ALIAS_TREB"), QStringLiteral("ATRB"))};
storage::Table<ValutaRecord> VALUTA{valutaDeclaration()};
storage::Table<KonfigRecord> KONFIG{konfigDeclaration()};

// The choice goes by label, with exact case, so a new table or alias needs its label added here.
// The pointer leads to the variable itself: a value written through it is what the table's file
// function reads at its next call.
QString* nameVariableOf(const storage::TableBase& table) {
    const QString& label = table.label();
    if (label == QLatin1String("ORGANIZ") || label == QLatin1String("ALIAS_ORG"))
        return &ORGANIZ_PATH;
    if (label == QLatin1String("VESK_PORUCH") || label == QLatin1String("ALIAS_VESK"))
        return &VESK_PATH;
    if (label == QLatin1String("VESK_TREB") || label == QLatin1String("ALIAS_TREB"))
        return &TREB_PATH;
    if (label == QLatin1String("VALUTA")) return &VALUTA_PATH;
    if (label == QLatin1String("KONFIG")) return &KONFIG_PATH;
    return nullptr;
}

QString fieldPicture(const storage::TableBase& table, const QString& field) {
    // The reference names a field and an element, but the picture is kept per field: "VAL:CEL_1"
    // gives the "@s20" of CEL.
    const storage::FieldRef ref = table.findField(field);
    return ref.isValid() ? table.field(ref.field).picture : QString();
}

QString fileNameOf(const storage::TableBase& table) {
    // A known table whose variable is blank yields that blank, not the driver's name; UpgradeFile
    // tests for it to fall back on its own argument.
    if (const QString* name = nameVariableOf(table)) return *name;
    return table.fileName();
}

}  // namespace vesk
