/*
 * Describes the fields of the partner file once and sets up the table object that reads it. The
 * declaration ties each column name to a member of PartnerRecord, with a width for the strings and
 * none for the numbers, and PARTNER is built from it. The file name must be in the thread's
 * PartnerFileName before the table is opened.
 */
#include "data/partner.h"

#include "data/globals.h"

namespace vesk {

const storage::Declaration<PartnerRecord>& partnerDeclaration() {
    // Built at the first call and kept, so it is ready whenever PARTNER's construction asks for
    // it, and the reference returned stays valid.
    static const auto d =
        storage::Declaration<PartnerRecord>(QStringLiteral("PARTNER"), QStringLiteral("PAR"))
            .file([] { return PartnerFileName.get(); })
            .dosCodePage()
            .field(QStringLiteral("CODE"), &PartnerRecord::CODE, 6)
            .field(QStringLiteral("SHORTNAME"), &PartnerRecord::SHORTNAME, 25)
            .field(QStringLiteral("RSCHET"), &PartnerRecord::RSCHET, 65)
            .field(QStringLiteral("ORGNAME"), &PartnerRecord::ORGNAME, 180)
            .field(QStringLiteral("BNKKOD"), &PartnerRecord::BNKKOD, 12)
            .field(QStringLiteral("BNKKOD1"), &PartnerRecord::BNKKOD1, 12)
            .field(QStringLiteral("BANK"), &PartnerRecord::BANK, 180)
            .field(QStringLiteral("CODE_UH"), &PartnerRecord::CODE_UH, 9)
            .field(QStringLiteral("CODE_PR"), &PartnerRecord::CODE_PR, 20)
            .field(QStringLiteral("ADRESS"), &PartnerRecord::ADRESS, 240)
            .field(QStringLiteral("NNOPER"), &PartnerRecord::NNOPER)
            .field(QStringLiteral("STATUS"), &PartnerRecord::STATUS, 1)
            .field(QStringLiteral("CODE_OKOHX"), &PartnerRecord::CODE_OKOHX, 5)
            .field(QStringLiteral("CODE_OKPO"), &PartnerRecord::CODE_OKPO, 10)
            .field(QStringLiteral("TYPE_A"), &PartnerRecord::TYPE_A)
            .field(QStringLiteral("TELEFON1"), &PartnerRecord::TELEFON1, 13)
            .field(QStringLiteral("TELEFON2"), &PartnerRecord::TELEFON2, 13)
            .field(QStringLiteral("RECVIZIT"), &PartnerRecord::RECVIZIT, 180)
            .field(QStringLiteral("CRC"), &PartnerRecord::CRC)
            .field(QStringLiteral("ID_ST"), &PartnerRecord::ID_ST)
            .field(QStringLiteral("USER_CODE"), &PartnerRecord::USER_CODE, 6);
    return d;
}

// Constructed at start-up, before an import can have chosen a file; the declaration therefore
// holds a function that fetches the name.
dbase::DbfTable<PartnerRecord> PARTNER{partnerDeclaration()};

}  // namespace vesk
