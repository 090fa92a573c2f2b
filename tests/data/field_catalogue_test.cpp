// The tables' field catalogue: the captions and pictures the declarations
// carry leave the stored layouts as they are, and reach a field by label.

#include <gtest/gtest.h>

#include "data/tables.h"

namespace vesk {
namespace {

// Files already written keep opening: a declaration's shown captions and
// pictures, and the fields the two documents share, leave the layout as the
// files know it.
TEST(FieldCatalogue, DocumentsKeepTheLayoutTheirFilesWereWrittenWith) {
    const QString keys = QStringLiteral(
        "; KEY BY_NOM(NOM) UNIQUE NOCASE OPT; KEY BY_ORGAN(ID_ORG) DUP NOCASE OPT"
        "; KEY BY_DATE(DATA) DUP NOCASE OPT");
    const QString tail = QStringLiteral(
        "DATE_POL DATE, ID_SELF ULONG, VID_OPL STRING(10), NAZ_VE STRING(10), KOD STRING(10), "
        "OCHER_VESK STRING(20), REZ_POLE STRING(10), PRINT_BIK1 STRING(20)");
    EXPECT_EQ(
        veskDeclaration().signature(),
        QStringLiteral("FIELDS NOM ULONG, DATA DATE, VID_VESKEG STRING(20), SUMMA1 DECIMAL(21,2), "
                       "ID_ORG ULONG, ID_VAL BYTE, PRIM STRING(255), ") +
            tail + keys);
    EXPECT_EQ(trebDeclaration().signature(),
              QStringLiteral(
                  "FIELDS NOM ULONG, DATA DATE, VID_VESKEG STRING(20), USLOVIE_OPL STRING(100), "
                  "SROK_AKZ DATE, SUMMA1 DECIMAL(21,2), ID_ORG ULONG, ID_VAL BYTE, "
                  "PRIM STRING(255), DATE_OTS DATE, ") +
                  tail + keys);
}

TEST(FieldCatalogue, PictureByLabel) {
    const struct {
        const storage::TableBase* table;
        const char* field;
        const char* picture;
    } cases[] = {
        {&VESK_PORUCH, "VES:SUMMA1", "@n-15.2"},
        {&VESK_TREB, "TRB:SUMMA1", "@n-15.2"},
        {&VESK_TREB, "SROK_AKZ", "@D6."},
        {&ALIAS_ORG, "ALI:NAME", "@s200"},
        {&VALUTA, "VAL:CEL_2", "@s20"},  // an element of a DIM array
        {&VALUTA, "VAL:SOT_3", "@s20"},
        {&ORGANIZ, "ORG:SELF", ""},  // shown as a check box, without a picture
        {&VESK_PORUCH, "VES:PRINT_BIK1", ""},
        {&ORGANIZ, "ORG:NO_SUCH", ""},
        {&VALUTA, "VAL:CEL_4", ""},  // past the array
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldPicture(*c.table, QString::fromLatin1(c.field)),
                  QString::fromLatin1(c.picture))
            << c.field;
}

}  // namespace
}  // namespace vesk
