#pragma once
// The partner file of the outside accounting system (dBase IV, strings in
// the DOS code page), read only by the partner import. Its file name is the
// thread's PartnerFileName.

#include <QString>

#include "platform/dbase/dbase_table.h"
#include "platform/storage/declaration.h"
#include "platform/storage/table.h"  // FieldRef, which the dBase reader uses

namespace vesk {

struct PartnerRecord {
    QString CODE;        // 6
    QString SHORTNAME;   // 25
    QString RSCHET;      // 65
    QString ORGNAME;     // 180
    QString BNKKOD;      // 12
    QString BNKKOD1;     // 12
    QString BANK;        // 180
    QString CODE_UH;     // 9
    QString CODE_PR;     // 20
    QString ADRESS;      // 240
    double NNOPER = 0;   // N(7.0)
    QString STATUS;      // 1
    QString CODE_OKOHX;  // 5
    QString CODE_OKPO;   // 10
    double TYPE_A = 0;   // N(7.0)
    QString TELEFON1;    // 13
    QString TELEFON2;    // 13
    QString RECVIZIT;    // 180
    double CRC = 0;      // N(10.0)
    double ID_ST = 0;    // N(4.0)
    QString USER_CODE;   // 6
};

const storage::Declaration<PartnerRecord>& partnerDeclaration();

extern dbase::DbfTable<PartnerRecord> PARTNER;  // PAR

}  // namespace vesk
