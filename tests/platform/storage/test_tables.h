/*
 * Maps plain structs to table fields, lengths and keys, so that the tests and the station process
 * agree on one file layout. A declaration holds the address of its file name, which lets the
 * fixture set the name anew for each test. Tests look records up by number through key(0), so the
 * identifier key has to stay first.
 */
#pragma once
// Tables the driver's tests and the second station share.

#include <QString>
#include <array>

#include "platform/storage/storage.h"

namespace vesk::test {

struct OrgRecord {
    quint32 ID = 0;
    QString NAME;
    QString INN;
    qint32 SELF = 0;
};

// Like the organizations: identifier, case-blind unique name, duplicate
// taxpayer numbers; every key leaves blank values out.
inline QString OrgFile = QStringLiteral(".\\ORGAN.TPS");
inline const storage::Declaration<OrgRecord> OrgDecl =
    storage::Declaration<OrgRecord>("ORG_T", "ORG")
        .file(&OrgFile)
        .field("ID", &OrgRecord::ID)
        .field("NAME", &OrgRecord::NAME, 20)
        .field("INN", &OrgRecord::INN, 12)
        .field("SELF", &OrgRecord::SELF)
        .key("ORG:BY_ID", {"ID"}, storage::Primary | storage::NoCase | storage::Opt)
        .key("ORG:BY_NAME", {"NAME"}, storage::Unique | storage::NoCase | storage::Opt)
        .key("ORG:BY_INN", {"INN"}, storage::Duplicates | storage::NoCase | storage::Opt);

// Covers different kinds of field: integers, a decimal, text, an array of strings, a double and a
// byte.
struct DocRecord {
    quint32 NOM = 0;
    quint32 DATA = 0;
    Decimal SUMMA;
    QString PRIM;
    std::array<QString, 3> CEL;
    double RATE = 0;
    quint8 KIND = 0;
};

inline QString DocFile = QStringLiteral(".\\DOC.TPS");
// Only BY_NOM refuses equal values. BY_SUM and BY_KIND_DATE have no Opt, so records with zero
// there stay in the key, such as those of KIND 0.
inline const storage::Declaration<DocRecord> DocDecl =
    storage::Declaration<DocRecord>("DOC_T", "DOC")
        .file(&DocFile)
        .field("NOM", &DocRecord::NOM)
        .date("DATA", &DocRecord::DATA)
        .field("SUMMA", &DocRecord::SUMMA, 21, 2)
        .field("PRIM", &DocRecord::PRIM, 255)
        .field("CEL", &DocRecord::CEL, 20)
        .field("RATE", &DocRecord::RATE)
        .field("KIND", &DocRecord::KIND)
        .key("DOC:BY_NOM", {"NOM"}, storage::Unique | storage::NoCase | storage::Opt)
        .key("DOC:BY_SUM", {"SUMMA"}, storage::Duplicates)
        .key("DOC:BY_DATE", {"DATA"}, storage::Duplicates | storage::Opt)
        .key("DOC:BY_KIND_DATE", {"KIND", "DATA"}, storage::Duplicates);

}  // namespace vesk::test
