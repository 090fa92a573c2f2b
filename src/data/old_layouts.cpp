/*
 * Describes the files that earlier versions wrote, as tables a conversion can read, beside the
 * current layouts laid over a temporary file. From a file name, historyOfFile finds the label, the
 * present version, the tables of the old layouts and the table to convert into. These tables get
 * their file name through source and temporary, so setConversionFiles must be called in the same
 * thread before one of them is opened. As a thread has one pair of names, it can run one
 * conversion at a time. The version table stands apart, with a path of its own.
 */
#include "data/old_layouts.h"

#include "data/globals.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/text/text.h"

namespace vesk {

using storage::Declaration;
using storage::NoCase;
using storage::Opt;
using storage::Primary;
using storage::Table;
using storage::Unique;

namespace {

constexpr unsigned kUniqueKey = Unique | NoCase | Opt;
constexpr unsigned kPrimaryKey = Primary | NoCase | Opt;
constexpr unsigned kDuplicateKey = NoCase | Opt;

ThreadLocal<QString> sourceFile;
ThreadLocal<QString> temporaryFile;

// Given to the declarations as a function, not as a string: they are built at start-up, when no
// conversion has set a name yet.
QString source() {
    return sourceFile.get();
}
QString temporary() {
    return temporaryFile.get();
}

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}

// Organizations, versions 1 to 4: the current fields, some narrower, some missing.
Declaration<OrganizRecord> organizLayout(int version) {
    // Of the versions handled here only 4 has the wide NAME; 1 to 3 store 100 characters.
    const int nameWidth = version == 4 ? 200 : 100;
    Declaration<OrganizRecord> d(s("ORGANIZ"), s("ORG"));
    d.file(source)
        .field(s("ID_ORG"), &OrganizRecord::ID_ORG)
        .field(s("NAME"), &OrganizRecord::NAME, nameWidth)
        .field(s("ADRESS"), &OrganizRecord::ADRESS, 100)
        .field(s("INN"), &OrganizRecord::INN, 20)
        .field(s("R_C"), &OrganizRecord::R_C, 20)
        .field(s("BANK"), &OrganizRecord::BANK, 100)
        .field(s("K_C"), &OrganizRecord::K_C, 20)
        .field(s("BIK"), &OrganizRecord::BIK, 20);
    // Not a plain growth by version: 1 has these four fields, 2 lacks them, 3 has them again. With
    // SELF from 3 on, that makes 12, 8, 13 and 13 fields for versions 1 to 4.
    if (version != 2) {
        d.field(s("BIK1"), &OrganizRecord::BIK1, 20)
            .field(s("OKPO"), &OrganizRecord::OKPO, 10)
            .field(s("OKONX"), &OrganizRecord::OKONX, 10)
            .field(s("DOP_SVED"), &OrganizRecord::DOP_SVED, 200);
    }
    if (version >= 3) d.field(s("SELF"), &OrganizRecord::SELF);
    // Version 2 alone allows the same name twice, so a file of it may hold organizations that the
    // unique key of the other versions would refuse.
    d.key(s("ORG:BY_ID"), {s("ID_ORG")}, kPrimaryKey)
        .key(s("ORG:BY_NAME"), {s("NAME")}, version == 2 ? kDuplicateKey : kUniqueKey);
    if (version >= 3) d.key(s("ORG:BY_INN"), {s("INN")}, kDuplicateKey);
    return d;
}

// Orders of version 3 carried a VAT byte after the current fields.
struct VeskV3Record : VeskRecord {
    // Being derived, the record offers the template below the base fields under their usual names,
    // and only NDS is its own.
    quint8 NDS = 0;
};

template <class R>
Declaration<R> ordersLayout(bool withPrintBik, bool withNds) {
    Declaration<R> d(s("VESK_PORUCH"), s("VES"));
    d.file(source)
        .field(s("NOM"), &R::NOM)
        .date(s("DATA"), &R::DATA)
        .field(s("VID_VESKEG"), &R::VID_VESKEG, 20)
        .field(s("SUMMA1"), &R::SUMMA1, 21, 2)
        .field(s("ID_ORG"), &R::ID_ORG)
        .field(s("ID_VAL"), &R::ID_VAL)
        .field(s("PRIM"), &R::PRIM, 255)
        .date(s("DATE_POL"), &R::DATE_POL)
        .field(s("ID_SELF"), &R::ID_SELF)
        .field(s("VID_OPL"), &R::VID_OPL, 10)
        .field(s("NAZ_VE"), &R::NAZ_VE, 10)
        .field(s("KOD"), &R::KOD, 10)
        .field(s("OCHER_VESK"), &R::OCHER_VESK, 20)
        .field(s("REZ_POLE"), &R::REZ_POLE, 10);
    if (withPrintBik) d.field(s("PRINT_BIK1"), &R::PRINT_BIK1, 20);
    // Settled at compile time: for an R without NDS the line is left out, where a plain if would
    // not compile. For such an R withNds has no effect.
    if constexpr (requires { &R::NDS; })
        if (withNds) d.field(s("NDS"), &R::NDS);
    d.key(s("VES:BY_NOM"), {s("NOM")}, kUniqueKey)
        .key(s("VES:BY_ORGAN"), {s("ID_ORG")}, kDuplicateKey)
        .key(s("VES:BY_DATE"), {s("DATA")}, kDuplicateKey);
    return d;
}

Declaration<TrebRecord> requestsLayoutV1() {
    Declaration<TrebRecord> d(s("VESK_TREB"), s("TRB"));
    d.file(source)
        .field(s("NOM"), &TrebRecord::NOM)
        .date(s("DATA"), &TrebRecord::DATA)
        .field(s("VID_VESKEG"), &TrebRecord::VID_VESKEG, 20)
        .field(s("USLOVIE_OPL"), &TrebRecord::USLOVIE_OPL, 100)
        .date(s("SROK_AKZ"), &TrebRecord::SROK_AKZ)
        .field(s("SUMMA1"), &TrebRecord::SUMMA1, 21, 2)
        .field(s("ID_ORG"), &TrebRecord::ID_ORG)
        .field(s("ID_VAL"), &TrebRecord::ID_VAL)
        .field(s("PRIM"), &TrebRecord::PRIM, 255)
        .date(s("DATE_OTS"), &TrebRecord::DATE_OTS)
        .date(s("DATE_POL"), &TrebRecord::DATE_POL)
        .field(s("ID_SELF"), &TrebRecord::ID_SELF)
        .field(s("VID_OPL"), &TrebRecord::VID_OPL, 10)
        .field(s("NAZ_VE"), &TrebRecord::NAZ_VE, 10)
        .field(s("KOD"), &TrebRecord::KOD, 10)
        .field(s("OCHER_VESK"), &TrebRecord::OCHER_VESK, 20)
        .field(s("REZ_POLE"), &TrebRecord::REZ_POLE, 10)
        .key(s("TRB:BY_NOM"), {s("NOM")}, kUniqueKey)
        .key(s("TRB:BY_ORGAN"), {s("ID_ORG")}, kDuplicateKey)
        .key(s("TRB:BY_DATE"), {s("DATA")}, kDuplicateKey);
    return d;
}

// Both keys allow duplicates, so nothing in this layout keeps ID or NOM from repeating.
Declaration<KonfigRecord> settingsLayoutV1() {
    Declaration<KonfigRecord> d(s("KONFIG"), s("KON"));
    d.file(source)
        .field(s("NOM"), &KonfigRecord::NOM)
        .field(s("ID"), &KonfigRecord::ID)
        .field(s("NAME"), &KonfigRecord::NAME, 50)
        .key(s("KON:BY_ID"), {s("ID")}, kDuplicateKey)
        .key(s("KON:BY_NOM"), {s("NOM")}, kDuplicateKey);
    return d;
}

// The current layout, over the temporary file.
template <class R>
Declaration<R> overTemporary(const Declaration<R>& current) {
    // Works on a copy, so the declaration passed in keeps its own file name.
    Declaration<R> d = current;
    d.file(temporary);
    return d;
}

Table<OrganizRecord> organizV1{organizLayout(1)};
Table<OrganizRecord> organizV2{organizLayout(2)};
Table<OrganizRecord> organizV3{organizLayout(3)};
Table<OrganizRecord> organizV4{organizLayout(4)};
Table<OrganizRecord> organizNew{overTemporary(organizDeclaration())};
Table<VeskRecord> ordersV1{ordersLayout<VeskRecord>(false, false)};
Table<VeskV3Record> ordersV3{ordersLayout<VeskV3Record>(true, true)};
Table<VeskRecord> ordersNew{overTemporary(veskDeclaration())};
Table<TrebRecord> requestsV1{requestsLayoutV1()};
Table<TrebRecord> requestsNew{overTemporary(trebDeclaration())};
Table<KonfigRecord> settingsV1{settingsLayoutV1()};
Table<KonfigRecord> settingsNew{overTemporary(konfigDeclaration())};
Table<ValutaRecord> currenciesNew{overTemporary(valutaDeclaration())};

// The label is not the table's name ORGANIZ. Versions are recorded under it, so another label
// would miss the records already written.
const FileHistory kOrganizations{
    s("ALIAS_ORG"),
    5,
    {{1, &organizV1}, {2, &organizV2}, {3, &organizV3}, {4, &organizV4}},
    &organizNew};
// Layout 3 counts as old though the current version is 2: old means listed here, not lower in
// number.
const FileHistory kOrders{s("VESK_PORUCH"), 2, {{1, &ordersV1}, {3, &ordersV3}}, &ordersNew};
const FileHistory kRequests{s("VESK_TREB"), 2, {{1, &requestsV1}}, &requestsNew};
const FileHistory kSettings{s("KONFIG"), 2, {{1, &settingsV1}}, &settingsNew};
const FileHistory kCurrencies{s("VALUTA"), 1, {}, &currenciesNew};

// Label and file name together form the primary key, so one label can have a version for each of
// several files.
Table<VersionRecord> versions{
    Declaration<VersionRecord>(s("VERSION"), s("L_UPG"))
        .file([] { return resolveDataPath(kVersionTableName); })
        .cstring(s("FILELABEL"), &VersionRecord::FILELABEL, 255)
        .cstring(s("FILENAME"), &VersionRecord::FILENAME, 255)
        .field(s("FILEVERSION"), &VersionRecord::FILEVERSION)
        .key(s("L_UPG:KEYFILELABELNAME"), {s("FILELABEL"), s("FILENAME")}, kPrimaryKey)};

// Makes "organ.tps " and "ORGAN.TPS" one name.
bool sameName(const QString& a, const QString& b) {
    return compareNoCase(clipRight(a), clipRight(b)) == 0;
}

}  // namespace

// The pairs hold addresses of the path variables, so each call compares with the values they have
// then. The history returned is a constant of this file: callers do not own it.
const FileHistory* historyOfFile(const QString& fileName) {
    // In this order, the first match wins.
    const std::pair<const QString*, const FileHistory*> files[] = {
        {&ORGANIZ_PATH, &kOrganizations}, {&VESK_PATH, &kOrders},       {&TREB_PATH, &kRequests},
        {&KONFIG_PATH, &kSettings},       {&VALUTA_PATH, &kCurrencies},
    };
    for (const auto& [name, history] : files)
        if (sameName(fileName, *name)) return history;
    return nullptr;
}

void setConversionFiles(const QString& sourceName, const QString& temporaryName) {
    sourceFile.get() = sourceName;
    temporaryFile.get() = temporaryName;
}

storage::Table<VersionRecord>& versionTable() {
    return versions;
}

}  // namespace vesk
