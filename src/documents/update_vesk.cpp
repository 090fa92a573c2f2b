/*
 * Runs the payment-order form from the caller's request to its outcome: the record is prepared
 * first, then an event loop hands events to the document until it reports the end.
 */
#include "documents/update_vesk.h"

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "documents/copy_flag.h"
#include "documents/document_form.h"
#include "documents/document_lookups.h"
#include "documents/document_rules.h"
#include "ui_UpdateVesk.h"

namespace vesk {

void UpdateVesk() {
    FormRules form(VESK_PORUCH, kUpdateVesk);
    form.useTables({&ALIAS_ORG, &KONFIG, &ORGANIZ, &VESK_PORUCH, &VALUTA});
    form.setDuplicateKeyText(QStringLiteral("VES:BY_NOM"), QStringLiteral("По номеру"));
    // A copy brings its own priority and kind of payment.
    if (form.request() == Request::Insert && !CopyFlag.get())
        ApplySettingsDefaults(VESK_PORUCH, 4, 5);
    // This follows the defaults, so it works on a record that already holds them. When it fails,
    // form.finish() still runs but no window is built.
    if (!PrepareDocumentForm(form, VESK_PORUCH, QStringLiteral("VES"))) return form.finish();

    Window w(Ui::UpdateVesk{}, kUpdateVesk);
    FormWindow fw(w, form);
    DocumentForm<VeskRecord> document(w, fw, form, VESK_PORUCH);
    document.bindFields(DocumentKind::Order, QStringLiteral("VES"));

    document.open();
    for (const Event& e : w.events())
        if (document.handle(e)) break;
    fw.close();
    form.finish();
}

}  // namespace vesk
