#pragma once
// What the payment-order and payment-request forms share, apart from any
// window: the settings defaults of a new document, the priming of its
// record, the own organization that goes with a currency, the lookups
// shown beside the document and the VAT note.

#include <QString>

#include "data/tables.h"
#include "documents/settings_rows.h"
#include "documents/vat_note.h"
#include "platform/storage/table.h"
#include "platform/values/calendar.h"

namespace vesk {

inline const QString kByPost = QStringLiteral("ПОЧТОЙ");

// The own organization of rouble documents (row 1) and the document's
// default priority and kind of payment (rows given: 4 and 5 for orders, 6
// and 7 for requests).
template <class R>
void ApplySettingsDefaults(storage::Table<R>& document, int priorityRow, int paymentKindRow) {
    document->ID_SELF = SettingsValue(1);
    document->OCHER_VESK = SettingsCode(priorityRow);
    document->VID_OPL = SettingsCode(paymentKindRow);
}

// A new document is dated today, payable today, in roubles, sent by post.
template <class R>
void PrimeNewDocument(storage::Table<R>& document) {
    document->ID_VAL = 1;
    document->DATA = quint32(todayDay());
    document->DATE_POL = document->DATA;
    document->VID_VESKEG = kByPost;
}

// The own organization the settings give for documents in `currency`:
// row 1 for the rouble, row 2 for any other.
inline quint32 OwnOrganizationForCurrency(quint8 currency) {
    return SettingsValue(currency == 1 ? 1 : 2);
}

// The document's own organization becomes the one the settings give for its
// currency. A settings row that names none (0) leaves the one it has.
template <class R>
void FollowCurrencyWithOwnOrganization(storage::Table<R>& document) {
    if (const quint32 own = OwnOrganizationForCurrency(document->ID_VAL); own != 0)
        document->ID_SELF = own;
}

// Reads the organization `id` into `table` (ORGANIZ or ALIAS_ORG); the
// record is cleared when there is none.
void ReadOrganization(storage::Table<OrganizRecord>& table, quint32 id);

// The counterparty into ORGANIZ and the own organization into ALIAS_ORG.
template <class R>
void ReadDocumentLookups(storage::Table<R>& document) {
    ReadOrganization(ORGANIZ, document->ID_ORG);
    ReadOrganization(ALIAS_ORG, document->ID_SELF);
}

// Appends the VAT note at `ratePercent` of the document's sum to its
// purpose text, by the sum format of settings row 3.
template <class R>
void AddVatNote(storage::Table<R>& document, int ratePercent) {
    document->PRIM =
        AppendVatNote(document->PRIM, VatText(document->SUMMA1, ratePercent, SumFormatRow()));
}

}  // namespace vesk
