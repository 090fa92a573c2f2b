#pragma once
// The window side the payment-order and payment-request forms share: the
// currency drop list, the kind of dispatch, the date that sets the payment
// term, the lookups of the counterparty and the own organization, a new
// counterparty, and the VAT buttons.
//
//   FormRules form(VESK_PORUCH, "UPDATE:VESK");
//   ... defaults ...
//   if (!PrepareDocumentForm(form, VESK_PORUCH, "VES")) return form.finish();
//   Window w(Ui::UpdateVesk{}, "UPDATE:VESK");
//   FormWindow fw(w, form);
//   DocumentForm<VeskRecord> document(w, fw, form, VESK_PORUCH);
//   fw.bindField("number", ...); ... document.bindCurrency(); ...
//   document.open();
//   for (const Event& e : w.events()) if (document.handle(e)) break;
//   fw.close();
//   form.finish();

#include <QComboBox>
#include <QString>

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/tables.h"
#include "documents/document_lookups.h"
#include "documents/document_rules.h"
#include "platform/picture/picture.h"
#include "platform/storage/table.h"
#include "platform/ui/window.h"

namespace vesk {

// Before the window: an insert primes the new document and reserves its
// number, a delete asks and deletes. True when the window is to open.
template <class R>
bool PrepareDocumentForm(FormRules& form, storage::Table<R>& document, const QString& prefix) {
    form.keepSavedRecord();
    if (form.request() == 1) {
        PrimeNewDocument(document);
        if (!form.reserveNumber({prefix + QStringLiteral(":BY_NOM"),
                                 prefix + QStringLiteral(":NOM"), 0xffffffffLL}))
            return false;
    }
    if (form.request() == 3) {
        form.deleteDialog();
        return false;
    }
    return true;
}

template <class R>
class DocumentForm {
public:
    DocumentForm(Window& window, FormWindow& fields, FormRules& form, storage::Table<R>& document)
        : w_(window),
          fw_(fields),
          form_(form),
          doc_(document),
          currency_(window, QStringLiteral("currency")) {}

    // The date sets the payment term, but only when the user changed it:
    // the walk of OK keeps a payment term the user typed.
    void followDateWithPaymentTerm() {
        fw_.onAccepted(QStringLiteral("date"), [this] {
            if (doc_->DATA != dateSeen_) {
                doc_->DATE_POL = doc_->DATA;
                w_.setText(QStringLiteral("datePol"),
                           format(Value(qint64(doc_->DATE_POL)), u"@D6."));
            }
            dateSeen_ = doc_->DATA;
            return true;
        });
    }

    // The currency by the identifier of the chosen entry. On a new
    // document a change of currency brings the own organization the
    // settings give for it; accepting the same currency again changes
    // nothing the user chose.
    void bindCurrency() {
        fw_.onAccepted(QStringLiteral("currency"), [this] {
            const quint8 id = currency_.accept(form_);
            if (id == 0) return false;
            if (id != doc_->ID_VAL) {
                doc_->ID_VAL = id;
                if (form_.request() == 1) doc_->ID_SELF = OwnOrganizationForCurrency(id);
            }
            return true;
        });
    }

    // The kind of dispatch: a drop list of fixed choices.
    void bindPaymentKind() {
        fw_.onAccepted(QStringLiteral("kind"), [this] {
            if (auto* box = w_.control<QComboBox>(QStringLiteral("kind"));
                box && box->currentIndex() >= 0)
                doc_->VID_VESKEG = box->currentText().left(20);
            return true;
        });
    }

    void open() {
        fw_.setFieldCheck(QStringLiteral("number"), [this] { return doc_->NOM != 0; });
        fw_.onRefresh([this] { ReadDocumentLookups(doc_); });
        dateSeen_ = doc_->DATA;
        fw_.open();
        showPaymentKind();
    }

    // True when the form is done.
    bool handle(const Event& e) {
        if (e.is(Event::Opened)) currency_.fill(doc_->ID_VAL);
        if (e.is(Event::Accepted) && handleButton(e.control)) {
            fw_.display();
            showPaymentKind();
            return false;
        }
        if (e.is(Event::AlertKey, QStringLiteral("kind")) && e.key == kPreviousValueKey) {
            doc_->VID_VESKEG = PreviousValues::field(form_.procedure(), doc_,
                                                     doc_.findField(QStringLiteral("VID_VESKEG")))
                                   .toString();
            showPaymentKind();
            return false;
        }
        const bool done = fw_.handle(e);
        if (!done) showPaymentKind();
        return done;
    }

private:
    bool handleButton(const QString& control) {
        if (control == u"findOrg") {
            if (CallWithRequest(QStringLiteral("SELECT:ORG"), 4, form_))
                doc_->ID_ORG = ORGANIZ->ID_ORG;
            else
                ReadOrganization(ORGANIZ, doc_->ID_ORG);
            return true;
        }
        if (control == u"newOrg") {
            ORGANIZ.clear();
            if (CallWithRequest(QStringLiteral("UPDATE:ORG"), 1, form_))
                doc_->ID_ORG = ORGANIZ->ID_ORG;
            else
                ReadOrganization(ORGANIZ, doc_->ID_ORG);  // the counterparty chosen before stays
            return true;
        }
        if (control == u"findSelf") {
            if (CallWithRequest(QStringLiteral("SELECT:SELF"), 4, form_))
                doc_->ID_SELF = ORGANIZ->ID_ORG;
            ReadDocumentLookups(doc_);
            return true;
        }
        if (control == u"vat10" || control == u"vat20") {
            doc_->PRIM = w_.text(QStringLiteral("prim")).left(255);
            AddVatNote(doc_, control == u"vat10" ? 10 : 20);
            return true;
        }
        return false;
    }

    void showPaymentKind() {
        auto* box = w_.control<QComboBox>(QStringLiteral("kind"));
        if (!box) return;
        QString kind = doc_->VID_VESKEG;
        while (kind.endsWith(u' ')) kind.chop(1);
        int chosen = -1;
        for (int i = 0; i < box->count() && chosen < 0; ++i)
            if (box->itemText(i).trimmed() == kind) chosen = i;
        box->setCurrentIndex(chosen);
    }

    Window& w_;
    FormWindow& fw_;
    FormRules& form_;
    storage::Table<R>& doc_;
    CurrencyChoice currency_;
    quint32 dateSeen_ = 0;
};

}  // namespace vesk
