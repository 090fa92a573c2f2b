/*
 * Builds the table declarations that tie record members to file fields and keys, and creates the
 * table objects from them. Each declaration hands over its file as a lambda that passes a path
 * variable through resolveDataPath, so the path variable and File_PATH are read when the lambda
 * runs, not when the declaration is built. An alias table is made from the same declaration under
 * another label and prefix. Those labels lead back to the path variables: nameVariableOf compares
 * them, and fileNameOf builds on it to give the name shown to the user.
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

// Since a blank or zero key value is left out of the key, several records may have one without
// clashing; two equal filled values do clash, and the conversion in upgrade.cpp counts such a
// record as rejected.
constexpr unsigned kUniqueKey = Unique | NoCase | Opt;
constexpr unsigned kPrimaryKey = Primary | NoCase | Opt;
constexpr unsigned kDuplicateKey = NoCase | Opt;

// A share name passes the first test, as it also begins with a backslash. The colon test doesn't
// look at the character before it, so "D:ORGAN.TPS" counts as absolute too.
bool isAbsoluteName(const QString& name) {
    if (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))) return true;
    return name.size() >= 2 && name[1] == QLatin1Char(':');  // a drive
}

}  // namespace

// A blank name comes back unchanged rather than turning into the bare folder. Example: with the
// current folder /work, File_PATH "data\" and the name ".\ORGAN.TPS", the folder becomes
// /work/data and the result /work/data/ORGAN.TPS.
QString resolveDataPath(const QString& name) {
    if (name.trimmed().isEmpty() || isAbsoluteName(name)) return name;
    // Resolved here, once, to a full path: the driver must not resolve it a
    // second time against a folder of its own.
    QString folder = File_PATH.trimmed();
    // Outside Windows, Qt doesn't treat a backslash as a separator, so "data\base" would otherwise
    // be taken as a single folder name.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute File_PATH passes through absoluteFilePath unchanged; a blank one becomes "." and
    // so stands for the current folder.
    folder = QDir::current().absoluteFilePath(folder.isEmpty() ? QStringLiteral(".") : folder);
    QString rest = name;
    // Loops because the prefix may be repeated, as in ".\.\ORGAN.TPS". A leading "..\" doesn't
    // match and stays in the name.
    while (rest.startsWith(QLatin1String(".\\")) || rest.startsWith(QLatin1String("./")))
        rest.remove(0, 2);
    // Turns "/work/." into "/work" and drops a trailing slash. A root folder keeps its slash,
    // which is why the join below tests for one before adding its own.
    folder = QDir::cleanPath(folder);
    return folder.endsWith(QLatin1Char('/')) ? folder + rest : folder + QLatin1Char('/') + rest;
}

// The static is built on the first call, so the table objects defined further down can use it
// during their own initialization. Fields, lengths and keys describe the layout on disk: a file
// with another layout opens with InvalidRecordDeclaration, which sends UpgradeFile into a
// conversion. Lengths must agree with those noted beside the record's members.
const storage::Declaration<OrganizRecord>& organizDeclaration() {
    static const auto d =
        storage::Declaration<OrganizRecord>(QStringLiteral("ORGANIZ"), QStringLiteral("ORG"))
            .file([] { return resolveDataPath(ORGANIZ_PATH); })
            .field(QStringLiteral("ID_ORG"), &OrganizRecord::ID_ORG)
            .field(QStringLiteral("NAME"), &OrganizRecord::NAME, 200)
            .field(QStringLiteral("ADRESS"), &OrganizRecord::ADRESS, 100)
            .field(QStringLiteral("INN"), &OrganizRecord::INN, 50)
            .field(QStringLiteral("R_C"), &OrganizRecord::R_C, 20)
            .field(QStringLiteral("BANK"), &OrganizRecord::BANK, 100)
            .field(QStringLiteral("K_C"), &OrganizRecord::K_C, 20)
            .field(QStringLiteral("BIK"), &OrganizRecord::BIK, 20)
            .field(QStringLiteral("BIK1"), &OrganizRecord::BIK1, 20)
            .field(QStringLiteral("OKPO"), &OrganizRecord::OKPO, 10)
            .field(QStringLiteral("OKONX"), &OrganizRecord::OKONX, 10)
            .field(QStringLiteral("DOP_SVED"), &OrganizRecord::DOP_SVED, 200)
            .field(QStringLiteral("SELF"), &OrganizRecord::SELF)
            .key(QStringLiteral("ORG:BY_ID"), {QStringLiteral("ID_ORG")}, kPrimaryKey)
            .key(QStringLiteral("ORG:BY_NAME"), {QStringLiteral("NAME")}, kUniqueKey)
            .key(QStringLiteral("ORG:BY_INN"), {QStringLiteral("INN")}, kDuplicateKey);
    return d;
}

// SUMMA1 holds 21 digits, two of them after the point. Only NOM has to be unique; one organization
// or one date may have many orders.
const storage::Declaration<VeskRecord>& veskDeclaration() {
    static const auto d =
        storage::Declaration<VeskRecord>(QStringLiteral("VESK_PORUCH"), QStringLiteral("VES"))
            .file([] { return resolveDataPath(VESK_PATH); })
            .field(QStringLiteral("NOM"), &VeskRecord::NOM)
            .date(QStringLiteral("DATA"), &VeskRecord::DATA)
            .field(QStringLiteral("VID_VESKEG"), &VeskRecord::VID_VESKEG, 20)
            .field(QStringLiteral("SUMMA1"), &VeskRecord::SUMMA1, 21, 2)
            .field(QStringLiteral("ID_ORG"), &VeskRecord::ID_ORG)
            .field(QStringLiteral("ID_VAL"), &VeskRecord::ID_VAL)
            .field(QStringLiteral("PRIM"), &VeskRecord::PRIM, 255)
            .date(QStringLiteral("DATE_POL"), &VeskRecord::DATE_POL)
            .field(QStringLiteral("ID_SELF"), &VeskRecord::ID_SELF)
            .field(QStringLiteral("VID_OPL"), &VeskRecord::VID_OPL, 10)
            .field(QStringLiteral("NAZ_VE"), &VeskRecord::NAZ_VE, 10)
            .field(QStringLiteral("KOD"), &VeskRecord::KOD, 10)
            .field(QStringLiteral("OCHER_VESK"), &VeskRecord::OCHER_VESK, 20)
            .field(QStringLiteral("REZ_POLE"), &VeskRecord::REZ_POLE, 10)
            .field(QStringLiteral("PRINT_BIK1"), &VeskRecord::PRINT_BIK1, 20)
            .key(QStringLiteral("VES:BY_NOM"), {QStringLiteral("NOM")}, kUniqueKey)
            .key(QStringLiteral("VES:BY_ORGAN"), {QStringLiteral("ID_ORG")}, kDuplicateKey)
            .key(QStringLiteral("VES:BY_DATE"), {QStringLiteral("DATA")}, kDuplicateKey);
    return d;
}

// Has the fields of VESK_PORUCH plus USLOVIE_OPL, SROK_AKZ and DATE_OTS. Its number key is
// separate, so request 5 and order 5 can both exist.
const storage::Declaration<TrebRecord>& trebDeclaration() {
    static const auto d =
        storage::Declaration<TrebRecord>(QStringLiteral("VESK_TREB"), QStringLiteral("TRB"))
            .file([] { return resolveDataPath(TREB_PATH); })
            .field(QStringLiteral("NOM"), &TrebRecord::NOM)
            .date(QStringLiteral("DATA"), &TrebRecord::DATA)
            .field(QStringLiteral("VID_VESKEG"), &TrebRecord::VID_VESKEG, 20)
            .field(QStringLiteral("USLOVIE_OPL"), &TrebRecord::USLOVIE_OPL, 100)
            .date(QStringLiteral("SROK_AKZ"), &TrebRecord::SROK_AKZ)
            .field(QStringLiteral("SUMMA1"), &TrebRecord::SUMMA1, 21, 2)
            .field(QStringLiteral("ID_ORG"), &TrebRecord::ID_ORG)
            .field(QStringLiteral("ID_VAL"), &TrebRecord::ID_VAL)
            .field(QStringLiteral("PRIM"), &TrebRecord::PRIM, 255)
            .date(QStringLiteral("DATE_OTS"), &TrebRecord::DATE_OTS)
            .date(QStringLiteral("DATE_POL"), &TrebRecord::DATE_POL)
            .field(QStringLiteral("ID_SELF"), &TrebRecord::ID_SELF)
            .field(QStringLiteral("VID_OPL"), &TrebRecord::VID_OPL, 10)
            .field(QStringLiteral("NAZ_VE"), &TrebRecord::NAZ_VE, 10)
            .field(QStringLiteral("KOD"), &TrebRecord::KOD, 10)
            .field(QStringLiteral("OCHER_VESK"), &TrebRecord::OCHER_VESK, 20)
            .field(QStringLiteral("REZ_POLE"), &TrebRecord::REZ_POLE, 10)
            .field(QStringLiteral("PRINT_BIK1"), &TrebRecord::PRINT_BIK1, 20)
            .key(QStringLiteral("TRB:BY_NOM"), {QStringLiteral("NOM")}, kUniqueKey)
            .key(QStringLiteral("TRB:BY_ORGAN"), {QStringLiteral("ID_ORG")}, kDuplicateKey)
            .key(QStringLiteral("TRB:BY_DATE"), {QStringLiteral("DATA")}, kDuplicateKey);
    return d;
}

// CEL and SOT are arrays of three strings, each declared once; the length 20 applies to each
// element. Unlike ORG:BY_NAME, the name key accepts duplicates.
const storage::Declaration<ValutaRecord>& valutaDeclaration() {
    static const auto d =
        storage::Declaration<ValutaRecord>(QStringLiteral("VALUTA"), QStringLiteral("VAL"))
            .file([] { return resolveDataPath(VALUTA_PATH); })
            .field(QStringLiteral("ID_VAL"), &ValutaRecord::ID_VAL)
            .field(QStringLiteral("NAME_VAL"), &ValutaRecord::NAME_VAL, 50)
            .field(QStringLiteral("CEL"), &ValutaRecord::CEL, 20)
            .field(QStringLiteral("SOT"), &ValutaRecord::SOT, 20)
            .key(QStringLiteral("VAL:BY_ID"), {QStringLiteral("ID_VAL")}, kPrimaryKey)
            .key(QStringLiteral("VAL:BY_NAME"), {QStringLiteral("NAME_VAL")}, kDuplicateKey);
    return d;
}

// No primary key here. NOM is a quint8 under a unique key, so at most 255 rows can have a nonzero
// NOM, while ID may repeat.
const storage::Declaration<KonfigRecord>& konfigDeclaration() {
    static const auto d =
        storage::Declaration<KonfigRecord>(QStringLiteral("KONFIG"), QStringLiteral("KON"))
            .file([] { return resolveDataPath(KONFIG_PATH); })
            .field(QStringLiteral("NOM"), &KonfigRecord::NOM)
            .field(QStringLiteral("ID"), &KonfigRecord::ID)
            .field(QStringLiteral("NAME"), &KonfigRecord::NAME, 50)
            .key(QStringLiteral("KON:BY_ID"), {QStringLiteral("ID")}, kDuplicateKey)
            .key(QStringLiteral("KON:BY_NOM"), {QStringLiteral("NOM")}, kUniqueKey);
    return d;
}

// The labels given in the declarations and in the alias calls are the strings nameVariableOf
// compares; renaming one here without changing it there would make that lookup return nullptr.
storage::Table<OrganizRecord> ORGANIZ{organizDeclaration()};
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

// Returns the address of the global itself, so a caller can change the name through it, and must
// not delete it. A table and its alias share one variable, so such a change affects both.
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

// The value is given as stored, for example ".\ORGAN.TPS", not resolved to a full path. A blank
// variable yields a blank name, not the driver's; UpgradeFile relies on this to fall back on its
// own argument.
QString fileNameOf(const storage::TableBase& table) {
    if (const QString* name = nameVariableOf(table)) return *name;
    return table.fileName();
}

}  // namespace vesk
