#pragma once
// The program's tables: records, declarations and the per-thread tables.
//
//   UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);  // when its use count is 0
//   UseTable(ORGANIZ);
//   ORGANIZ.clear();
//   ORGANIZ->ID_ORG = 5;
//   if (ORGANIZ.get(ORGANIZ.key("ORG:BY_ID")) == 0) show(ORGANIZ->NAME);
//   ReleaseTable(ORGANIZ);
//
// Every table is declared per thread: each program thread has its own record
// buffer, open state and position. ALIAS_ORG, ALIAS_VESK and ALIAS_TREB are
// second views over the files of ORGANIZ, VESK_PORUCH and VESK_TREB with
// buffers of their own. Every key ignores case and leaves out records whose
// key field is blank or zero.

#include <QString>
#include <array>

#include "platform/storage/declaration.h"
#include "platform/storage/table.h"
#include "platform/values/decimal.h"

namespace vesk {

// Organizations, the user's own (SELF > 0) and counterparties.
struct OrganizRecord {
    quint32 ID_ORG = 0;
    QString NAME;      // 200
    QString ADRESS;    // 100
    QString INN;       // 50
    QString R_C;       // 20
    QString BANK;      // 100
    QString K_C;       // 20
    QString BIK;       // 20
    QString BIK1;      // 20
    QString OKPO;      // 10
    QString OKONX;     // 10
    QString DOP_SVED;  // 200
    qint32 SELF = 0;
};

// Payment orders.
struct VeskRecord {
    quint32 NOM = 0;
    quint32 DATA = 0;    // day number
    QString VID_VESKEG;  // 20
    Decimal SUMMA1;      // DECIMAL(21,2)
    quint32 ID_ORG = 0;  // counterparty: ORG:ID_ORG
    quint8 ID_VAL = 0;   // VAL:ID_VAL
    QString PRIM;        // 255
    quint32 DATE_POL = 0;
    quint32 ID_SELF = 0;  // own organization: ALI:ID_ORG
    QString VID_OPL;      // 10
    QString NAZ_VE;       // 10
    QString KOD;          // 10
    QString OCHER_VESK;   // 20
    QString REZ_POLE;     // 10
    QString PRINT_BIK1;   // 20: "1" prints the additional BIK
};

// Payment requests.
struct TrebRecord {
    quint32 NOM = 0;
    quint32 DATA = 0;
    QString VID_VESKEG;   // 20
    QString USLOVIE_OPL;  // 100
    quint32 SROK_AKZ = 0;
    Decimal SUMMA1;
    quint32 ID_ORG = 0;  // counterparty (payer): ORG:ID_ORG
    quint8 ID_VAL = 0;
    QString PRIM;  // 255
    quint32 DATE_OTS = 0;
    quint32 DATE_POL = 0;
    quint32 ID_SELF = 0;  // own organization (recipient): ALI:ID_ORG
    QString VID_OPL;      // 10
    QString NAZ_VE;       // 10
    QString KOD;          // 10
    QString OCHER_VESK;   // 20
    QString REZ_POLE;     // 10
    QString PRINT_BIK1;   // 20
};

// Currencies with the word forms of amounts in words.
struct ValutaRecord {
    quint8 ID_VAL = 0;
    QString NAME_VAL;            // 50
    std::array<QString, 3> CEL;  // 20 each: after 1, after 2-4, after 0 and 5-20
    std::array<QString, 3> SOT;  // 20 each: the same for the hundredth part
};

// Settings rows.
struct KonfigRecord {
    quint8 NOM = 0;
    quint32 ID = 0;
    QString NAME;  // 50
};

const storage::Declaration<OrganizRecord>& organizDeclaration();
const storage::Declaration<VeskRecord>& veskDeclaration();
const storage::Declaration<TrebRecord>& trebDeclaration();
const storage::Declaration<ValutaRecord>& valutaDeclaration();
const storage::Declaration<KonfigRecord>& konfigDeclaration();

extern storage::Table<OrganizRecord> ORGANIZ;    // ORG, ".\ORGAN.TPS"
extern storage::Table<OrganizRecord> ALIAS_ORG;  // ALI
extern storage::Table<VeskRecord> VESK_PORUCH;   // VES, ".\VESK.TPS"
extern storage::Table<VeskRecord> ALIAS_VESK;    // AVES
extern storage::Table<TrebRecord> VESK_TREB;     // TRB, ".\TREB.TPS"
extern storage::Table<TrebRecord> ALIAS_TREB;    // ATRB
extern storage::Table<ValutaRecord> VALUTA;      // VAL, ".\VALUTA.TPS"
extern storage::Table<KonfigRecord> KONFIG;      // KON, ".\KONFIG.TPS"

// The name variable of a table of the program (ORGANIZ_PATH for ORGANIZ
// and ALIAS_ORG, ...); nullptr for any other table.
QString* nameVariableOf(const storage::TableBase& table);
// The file name of a table as the user knows it: its name variable's value
// (or, for another table, the driver's file name).
QString fileNameOf(const storage::TableBase& table);

// The display picture the declaration gives `field` of `table` ("ORG:NAME",
// "VAL:CEL_1"); empty for a field shown as plain text, or no field.
QString fieldPicture(const storage::TableBase& table, const QString& field);

// A data-file name as the driver opens it: a relative name is taken inside
// File_PATH when that is set, else inside the current folder (a relative
// File_PATH is inside the current folder too); the result is a full path.
QString resolveDataPath(const QString& name);

}  // namespace vesk
