/*
 * Describes the list of payment requests in a DocumentListKind and hands it, together with its
 * window, to RunDocumentList. Tables, columns, entry form, registers and print settings are all
 * given as data or callbacks; no event is handled here.
 */
#include "documents/browse_treb.h"

#include "browse/procedure_support.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "documents/document_browse.h"
#include "documents/update_treb.h"
#include "ui_BrowseTreb.h"

namespace vesk {

namespace {

const char* const kDesignedFormat =
    "52R(2)|F~Номер~L(0)@n13@46R(2)|F~Дата~L(0)@D6.@63R(2)|~Сумма~L(0)@n-15.2@100L(2)|~Организация~"
    "L(0)@s100@"
    "100L(2)|~Адрес~L(0)@s100@87L(2)|~ИНН~L(0)@s20@86L(2)|~Расчетный "
    "счет~L(0)@s20@100L(2)|~Банк~L(0)@s100@"
    "87L(2)|~Корр. счет~L(0)@s20@86L(2)|~БИК~L(0)@s20@49L|~Вид платежа~@s20@200L|~Валюта~@s50@"
    "100L|~За что~@s255@";

}  // namespace

void BrowseTreb() {
    DocumentListKind kind;
    kind.table = &VESK_TREB;
    kind.prefix = QStringLiteral("TRB");
    kind.tables = {&ALIAS_ORG, &ORGANIZ, &VESK_TREB, &VALUTA};
    kind.ownOrganization = true;
    // The literal is a plain char array with Cyrillic headings, so it has to be decoded as UTF-8
    // explicitly.
    kind.designedFormat = QString::fromUtf8(kDesignedFormat);
    // Thirteen fields for the thirteen columns of kDesignedFormat, in the same order; a change to
    // one needs the same change to the other. The ORG: and VAL: fields are not the request's own.
    kind.columns = {QStringLiteral("TRB:NOM"),        QStringLiteral("TRB:DATA"),
                    QStringLiteral("TRB:SUMMA1"),     QStringLiteral("ORG:NAME"),
                    QStringLiteral("ORG:ADRESS"),     QStringLiteral("ORG:INN"),
                    QStringLiteral("ORG:R_C"),        QStringLiteral("ORG:BANK"),
                    QStringLiteral("ORG:K_C"),        QStringLiteral("ORG:BIK"),
                    QStringLiteral("TRB:VID_VESKEG"), QStringLiteral("VAL:NAME_VAL"),
                    QStringLiteral("TRB:PRIM")};
    kind.form = UpdateTreb;
    // The request registers run beside the list, on a thread of their own.
    kind.registers = [] { StartProcedureOrSay(kReportBrowseTrReestr, 25000); };
    kind.printSection = QStringLiteral("DEFTREB");
    kind.printRun = kPrintTreb;
    kind.reportManager = kReportManagerTreb;

    Window w(Ui::BrowseTreb{}, kBrowseTreb);
    RunDocumentList(w, kind);
}

}  // namespace vesk
