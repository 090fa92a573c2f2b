#include "documents/update_vesk.h"

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/tables.h"
#include "documents/copy_flag.h"
#include "documents/document_form.h"
#include "documents/document_lookups.h"
#include "documents/document_rules.h"
#include "ui_UpdateVesk.h"

namespace vesk {

void UpdateVesk() {
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&ALIAS_ORG, &KONFIG, &ORGANIZ, &VESK_PORUCH, &VALUTA});
    form.setDuplicateKeyText(QStringLiteral("VES:BY_NOM"), QStringLiteral("По номеру"));
    // A copy brings its own priority, kind of payment and own organization.
    if (form.request() == 1 && !CopyFlag.get()) ApplySettingsDefaults(VESK_PORUCH, 4, 5);
    if (!PrepareDocumentForm(form, VESK_PORUCH, QStringLiteral("VES"))) return form.finish();

    Window w(Ui::UpdateVesk{}, QStringLiteral("UPDATE:VESK"));
    FormWindow fw(w, form);
    DocumentForm<VeskRecord> document(w, fw, form, VESK_PORUCH);
    fw.bindField(QStringLiteral("number"), QStringLiteral("VES:NOM"), QStringLiteral("@n13"));
    fw.bindField(QStringLiteral("date"), QStringLiteral("VES:DATA"), QStringLiteral("@D6."));
    document.followDateWithPaymentTerm();
    fw.bindField(QStringLiteral("sum"), QStringLiteral("VES:SUMMA1"), QStringLiteral("@n-15.2"));
    document.bindCurrency();
    fw.bindField(QStringLiteral("orgName"), QStringLiteral("ORG:NAME"), QStringLiteral("@s100"),
                 &ORGANIZ);
    fw.bindField(QStringLiteral("prim"), QStringLiteral("VES:PRIM"));
    fw.bindField(QStringLiteral("vidOpl"), QStringLiteral("VES:VID_OPL"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("nazVe"), QStringLiteral("VES:NAZ_VE"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("kod"), QStringLiteral("VES:KOD"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("ocherVesk"), QStringLiteral("VES:OCHER_VESK"),
                 QStringLiteral("@s20"));
    fw.bindField(QStringLiteral("datePol"), QStringLiteral("VES:DATE_POL"), QStringLiteral("@D6."));
    fw.bindField(QStringLiteral("rezPole"), QStringLiteral("VES:REZ_POLE"), QStringLiteral("@s10"));
    document.bindPaymentKind();
    fw.bindField(QStringLiteral("printBik1"), QStringLiteral("VES:PRINT_BIK1"));
    fw.bindField(QStringLiteral("selfName"), QStringLiteral("ALI:NAME"), QStringLiteral("@s100"),
                 &ALIAS_ORG);
    for (const char* control : {"number", "date", "sum", "prim", "vidOpl", "nazVe", "kod",
                                "ocherVesk", "datePol", "rezPole", "kind", "printBik1"})
        fw.allowPreviousValue(QString::fromLatin1(control));

    document.open();
    for (const Event& e : w.events())
        if (document.handle(e)) break;
    fw.close();
    form.finish();
}

}  // namespace vesk
