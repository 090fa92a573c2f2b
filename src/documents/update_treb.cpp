/*
 * Runs the payment-request form from the caller's request to its outcome: the record is prepared
 * first, then an event loop hands events to the document until it reports the end.
 */
#include "documents/update_treb.h"

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "documents/document_form.h"
#include "documents/document_rules.h"
#include "ui_UpdateTreb.h"

namespace vesk {

void UpdateTreb() {
    FormRules form(VESK_TREB, kUpdateTreb);
    form.useTables({&ALIAS_ORG, &KONFIG, &ORGANIZ, &VESK_TREB, &VALUTA});
    form.setDuplicateKeyText(QStringLiteral("TRB:BY_NOM"), QStringLiteral("По номеру"));
    if (form.request() == Request::Insert) ApplySettingsDefaults(VESK_TREB, 6, 7);
    // When preparation fails no window is built, yet form.finish() still runs, as it does on the
    // normal path.
    if (!PrepareDocumentForm(form, VESK_TREB, QStringLiteral("TRB"))) return form.finish();

    Window w(Ui::UpdateTreb{}, kUpdateTreb);
    FormWindow fw(w, form);
    DocumentForm<TrebRecord> document(w, fw, form, VESK_TREB);
    document.bindFields(DocumentKind::Request, QStringLiteral("TRB"));

    document.open();
    for (const Event& e : w.events())
        if (document.handle(e)) break;
    fw.close();
    form.finish();
}

}  // namespace vesk
