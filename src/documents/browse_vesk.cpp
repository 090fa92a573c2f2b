/*
 * Describes the list of payment orders in a DocumentListKind and lets RunDocumentList run it in
 * its window. The description is complete before the call, and it stays alive as a local until the
 * list is done.
 */
#include "documents/browse_vesk.h"

#include "browse/procedure_support.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "documents/document_browse.h"
#include "documents/update_vesk.h"
#include "ui_BrowseVesk.h"

namespace vesk {

namespace {

const char* const kDesignedFormat =
    "50D(2)|FM~№~C(0)@n_10@47R(2)|FM~Дата~C(0)@D6.@64D(16)|M~Сумма~C(0)@n-15.2@188L(2)|M~"
    "Организация~C(0)@s100@"
    "100L(2)|M~Адрес организации~C(0)@s100@86L(2)|M~ИНН~C(0)@s20@90L(2)|M~Расчетный счет~C(0)@s20@"
    "100L(2)|M~Банк~C(0)@s100@87L(2)|M~Корр. счет~C(0)@s20@87L(2)|M~БИК~C(0)@s20@79L(1)|M~Вид "
    "платежа~C@s20@"
    "53L(2)|M~Валюта~C(0)@s50@110L(2)|M~Примечание~C@s255@";

}  // namespace

void BrowseVesk() {
    DocumentListKind kind;
    kind.table = &VESK_PORUCH;
    kind.prefix = QStringLiteral("VES");
    kind.tables = {&ORGANIZ, &VESK_PORUCH, &VALUTA};
    kind.designedFormat = QString::fromUtf8(kDesignedFormat);
    // The thirteen fields follow the thirteen columns of kDesignedFormat one by one: the eleventh,
    // VES:VID_VESKEG, stands under "Вид платежа". Insert or remove a field only together with its
    // column.
    kind.columns = {QStringLiteral("VES:NOM"),        QStringLiteral("VES:DATA"),
                    QStringLiteral("VES:SUMMA1"),     QStringLiteral("ORG:NAME"),
                    QStringLiteral("ORG:ADRESS"),     QStringLiteral("ORG:INN"),
                    QStringLiteral("ORG:R_C"),        QStringLiteral("ORG:BANK"),
                    QStringLiteral("ORG:K_C"),        QStringLiteral("ORG:BIK"),
                    QStringLiteral("VES:VID_VESKEG"), QStringLiteral("VAL:NAME_VAL"),
                    QStringLiteral("VES:PRIM")};
    kind.form = UpdateVesk;
    // While an order is copied, CopyFlag tells the order form to take the record buffer as the new
    // order and to skip its settings defaults.
    kind.copies = true;
    kind.bindsRegisterCurrency = true;
    // The order registers run on this list's thread; the list waits for them.
    kind.registers = [] { CallProcedureOrSay(kReportBrowseVeReestr); };
    kind.printSection = QStringLiteral("DEFVESK");
    kind.printRun = kPrintVesk;
    kind.reportManager = kReportManagerVesk;

    Window w(Ui::BrowseVesk{}, kBrowseVesk);
    RunDocumentList(w, kind);
}

}  // namespace vesk
