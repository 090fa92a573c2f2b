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
//   document.bindFields(DocumentKind::Order, "VES");
//   document.open();
//   for (const Event& e : w.events()) if (document.handle(e)) break;
//   fw.close();
//   form.finish();

#include <QComboBox>
#include <QString>

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "browse/procedure_support.h"
#include "data/procedure_names.h"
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
    if (form.request() == Request::Insert) {
        const quint8 copiedCurrency = document->ID_VAL;
        PrimeNewDocument(document);
        // A copy of a document in another currency becomes a rouble one: it
        // is paid from the own organization the settings give for roubles.
        if (copiedCurrency != 0 && copiedCurrency != document->ID_VAL)
            FollowCurrencyWithOwnOrganization(document);
        if (!form.reserveNumber({prefix + QStringLiteral(":BY_NOM"),
                                 prefix + QStringLiteral(":NOM"), 0xffffffffLL}))
            return false;
    }
    if (form.request() == Request::Delete) {
        form.deleteDialog();
        return false;
    }
    return true;
}

// The two kinds of payment document a form edits.
enum class DocumentKind { Order, Request };

// One control of a document form, in control order (the walk of OK follows
// it). The field is the document's own (its label without the prefix)
// unless `table` names the lookup shown there; it is shown through the
// picture its declaration gives, unless `picture` says otherwise ("": plain
// text).
struct DocumentControl {
    const char* control;
    const char* field;
    enum Shows { Own, Counterparty, OwnOrganization, Currency } shows = Own;
    bool copies = true;  // Ctrl+' copies it from the form's last completed document
    bool requestsOnly = false;
    const char* picture = nullptr;
};

// The controls of both forms. The date of an order also sets its payment
// term; the currency is a drop list of its own. The organizations' names
// show their first hundred characters; the note is a text of many lines.
inline constexpr DocumentControl kDocumentControls[] = {
    {"number", "NOM"},
    {"date", "DATA"},
    {"sum", "SUMMA1"},
    {"currency", "", DocumentControl::Currency, false},
    {"uslovieOpl", "USLOVIE_OPL", DocumentControl::Own, true, true},
    {"srokAkz", "SROK_AKZ", DocumentControl::Own, true, true},
    {"orgName", "NAME", DocumentControl::Counterparty, false, false, "@s100"},
    {"prim", "PRIM", DocumentControl::Own, true, false, ""},
    {"vidOpl", "VID_OPL"},
    {"nazVe", "NAZ_VE"},
    {"kod", "KOD"},
    {"ocherVesk", "OCHER_VESK"},
    {"datePol", "DATE_POL"},
    {"rezPole", "REZ_POLE"},
    {"dateOts", "DATE_OTS", DocumentControl::Own, true, true},
    {"kind", "VID_VESKEG"},
    {"printBik1", "PRINT_BIK1"},
    {"selfName", "NAME", DocumentControl::OwnOrganization, false, false, "@s100"},
};

template <class R>
class DocumentForm {
public:
    DocumentForm(Window& window, FormWindow& fields, FormRules& form, storage::Table<R>& document)
        : w_(window),
          fw_(fields),
          form_(form),
          doc_(document),
          currency_(window, QStringLiteral("currency")) {}

    // Binds every control of the document's kind; `prefix` is the
    // document table's ("VES").
    void bindFields(DocumentKind kind, const QString& prefix) {
        for (const DocumentControl& c : kDocumentControls) {
            if (c.requestsOnly && kind != DocumentKind::Request) continue;
            const QString control = QString::fromLatin1(c.control);
            const QString label = QString::fromLatin1(c.field);
            switch (c.shows) {
                case DocumentControl::Currency:
                    bindCurrency();
                    break;
                case DocumentControl::Counterparty:
                    bind(control, QStringLiteral("ORG:") + label, c.picture, ORGANIZ, &ORGANIZ);
                    break;
                case DocumentControl::OwnOrganization:
                    bind(control, QStringLiteral("ALI:") + label, c.picture, ALIAS_ORG, &ALIAS_ORG);
                    break;
                case DocumentControl::Own:
                    bind(control, prefix + u':' + label, c.picture, doc_, nullptr);
                    break;
            }
            if (c.copies) fw_.allowPreviousValue(control);
            // The payment term of an order follows its date; a request's stays.
            if (control == u"date" && kind == DocumentKind::Order) followDateWithPaymentTerm();
        }
    }

    // The date sets the payment term, but only when the user changed it:
    // the walk of OK keeps a payment term the user typed.
    void followDateWithPaymentTerm() {
        fw_.onAccepted(QStringLiteral("date"), [this] {
            if (doc_->DATA != dateSeen_) {
                doc_->DATE_POL = doc_->DATA;
                w_.setText(QStringLiteral("datePol"),
                           format(Value(qint64(doc_->DATE_POL)),
                                  fieldPicture(doc_, QStringLiteral("DATE_POL"))));
            }
            dateSeen_ = doc_->DATA;
            return true;
        });
    }

    // The currency by the identifier of the chosen entry. On a new
    // document a change of currency brings the own organization the
    // settings give for it; accepting the same currency again changes
    // nothing the user chose, nor does a settings row that names none.
    void bindCurrency() {
        fw_.onAccepted(QStringLiteral("currency"), [this] {
            const quint8 id = currency_.accept(form_);
            if (id == 0) return false;
            if (id != doc_->ID_VAL) {
                doc_->ID_VAL = id;
                if (form_.request() == Request::Insert) FollowCurrencyWithOwnOrganization(doc_);
            }
            return true;
        });
    }

    void open() {
        fw_.setFieldCheck(QStringLiteral("number"), [this] { return doc_->NOM != 0; });
        fw_.onRefresh([this] { ReadDocumentLookups(doc_); });
        dateSeen_ = doc_->DATA;
        fw_.open();
    }

    // True when the form is done.
    bool handle(const Event& e) {
        if (e.is(Event::Opened)) currency_.fill(doc_->ID_VAL);
        if (e.is(Event::Accepted) && handleButton(e.control)) {
            fw_.display();
            return false;
        }
        return fw_.handle(e);
    }

private:
    // `table` as bindField takes it: none for the form's own document.
    void bind(const QString& control, const QString& field, const char* picture,
              const storage::TableBase& declared, storage::TableBase* table) {
        fw_.bindField(control, field,
                      picture ? QString::fromLatin1(picture) : fieldPicture(declared, field),
                      table);
    }

    bool handleButton(const QString& control) {
        if (control == u"findOrg") {
            if (CallWithRequest(kSelectOrg, Request::Select, form_))
                doc_->ID_ORG = ORGANIZ->ID_ORG;
            else
                ReadOrganization(ORGANIZ, doc_->ID_ORG);
            return true;
        }
        if (control == u"newOrg") {
            ORGANIZ.clear();
            if (CallWithRequest(kUpdateOrg, Request::Insert, form_))
                doc_->ID_ORG = ORGANIZ->ID_ORG;
            else
                ReadOrganization(ORGANIZ, doc_->ID_ORG);  // the counterparty chosen before stays
            return true;
        }
        if (control == u"findSelf") {
            if (CallWithRequest(kSelectSelf, Request::Select, form_))
                doc_->ID_SELF = ORGANIZ->ID_ORG;
            ReadDocumentLookups(doc_);
            return true;
        }
        if (control == u"help") {
            StandardHelp();
            return true;
        }
        if (control == u"vat10" || control == u"vat20") {
            doc_->PRIM = w_.text(QStringLiteral("prim")).left(255);
            AddVatNote(doc_, control == u"vat10" ? 10 : 20);
            fw_.redisplay(QStringLiteral("prim"));
            return true;
        }
        return false;
    }

    Window& w_;
    FormWindow& fw_;
    FormRules& form_;
    storage::Table<R>& doc_;
    CurrencyChoice currency_;
    quint32 dateSeen_ = 0;
};

}  // namespace vesk
