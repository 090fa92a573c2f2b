#include "documents/update_treb.h"

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/tables.h"
#include "documents/document_form.h"
#include "documents/document_rules.h"
#include "ui_UpdateTreb.h"

namespace vesk {

void UpdateTreb() {
    FormRules form(VESK_TREB, QStringLiteral("UPDATE:TREB"));
    form.useTables({&ALIAS_ORG, &KONFIG, &ORGANIZ, &VESK_TREB, &VALUTA});
    form.setDuplicateKeyText(QStringLiteral("TRB:BY_NOM"), QStringLiteral("По номеру"));
    if (form.request() == Request::Insert) ApplySettingsDefaults(VESK_TREB, 6, 7);
    if (!PrepareDocumentForm(form, VESK_TREB, QStringLiteral("TRB"))) return form.finish();

    Window w(Ui::UpdateTreb{}, QStringLiteral("UPDATE:TREB"));
    FormWindow fw(w, form);
    DocumentForm<TrebRecord> document(w, fw, form, VESK_TREB);
    // The date of a request leaves its payment term as it is.
    fw.bindField(QStringLiteral("number"), QStringLiteral("TRB:NOM"), QStringLiteral("@n13"));
    fw.bindField(QStringLiteral("date"), QStringLiteral("TRB:DATA"), QStringLiteral("@D6."));
    fw.bindField(QStringLiteral("sum"), QStringLiteral("TRB:SUMMA1"), QStringLiteral("@n-15.2"));
    document.bindCurrency();
    fw.bindField(QStringLiteral("uslovieOpl"), QStringLiteral("TRB:USLOVIE_OPL"),
                 QStringLiteral("@s100"));
    fw.bindField(QStringLiteral("srokAkz"), QStringLiteral("TRB:SROK_AKZ"), QStringLiteral("@D6."));
    fw.bindField(QStringLiteral("orgName"), QStringLiteral("ORG:NAME"), QStringLiteral("@s100"),
                 &ORGANIZ);
    fw.bindField(QStringLiteral("prim"), QStringLiteral("TRB:PRIM"));
    fw.bindField(QStringLiteral("vidOpl"), QStringLiteral("TRB:VID_OPL"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("nazVe"), QStringLiteral("TRB:NAZ_VE"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("kod"), QStringLiteral("TRB:KOD"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("ocherVesk"), QStringLiteral("TRB:OCHER_VESK"),
                 QStringLiteral("@s20"));
    fw.bindField(QStringLiteral("datePol"), QStringLiteral("TRB:DATE_POL"), QStringLiteral("@D6."));
    fw.bindField(QStringLiteral("rezPole"), QStringLiteral("TRB:REZ_POLE"), QStringLiteral("@s10"));
    fw.bindField(QStringLiteral("dateOts"), QStringLiteral("TRB:DATE_OTS"), QStringLiteral("@D6."));
    fw.bindField(QStringLiteral("printBik1"), QStringLiteral("TRB:PRINT_BIK1"));
    document.bindPaymentKind();
    fw.bindField(QStringLiteral("selfName"), QStringLiteral("ALI:NAME"), QStringLiteral("@s100"),
                 &ALIAS_ORG);
    for (const char* control :
         {"number", "date", "sum", "uslovieOpl", "srokAkz", "prim", "vidOpl", "nazVe", "kod",
          "ocherVesk", "datePol", "rezPole", "dateOts", "printBik1", "kind"})
        fw.allowPreviousValue(QString::fromLatin1(control));

    document.open();
    for (const Event& e : w.events())
        if (document.handle(e)) break;
    fw.close();
    form.finish();
}

}  // namespace vesk
