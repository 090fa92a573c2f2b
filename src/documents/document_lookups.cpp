/*
 * Finds or adds the currency named in the drop list, and calls other procedures with a request.
 * For an unknown name, accept runs the currency form through CallWithRequest, refills the list and
 * selects the new entry by identifier. Request and outcome travel in RequestedAction and
 * ActionOutcome.
 */
#include "documents/document_lookups.h"

#include <QComboBox>

#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "documents/name_drop_list.h"
#include "platform/fiber/procedures.h"
#include "platform/text/text.h"

namespace vesk {

CurrencyChoice::CurrencyChoice(Window& window, const QString& control)
    : window_(&window), control_(control) {}

int CurrencyChoice::entryOf(quint8 id) const {
    auto* box = window_->control<QComboBox>(control_);
    for (int i = 0; box && i < box->count(); ++i)
        if (box->itemData(i).toUInt() == id) return i;
    return -1;
}

bool CurrencyChoice::fill(quint8 id) {
    return fillNameDropList(
        *window_, control_,
        {VALUTA, QStringLiteral("VAL:BY_ID"), QStringLiteral("VALUTA"),
         [] { return VALUTA->NAME_VAL; }, [] { return quint32(VALUTA->ID_VAL); }},
        id);
}

quint8 CurrencyChoice::accept(FormRules& form) {
    auto* box = window_->control<QComboBox>(control_);
    if (!box) return 0;
    const QString text = clipRight(box->currentText().left(50));
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == text)
        return quint8(box->itemData(current).toUInt());
    // Typed: the first currency of that name.
    if (const int typed = box->findText(text, Qt::MatchExactly); typed >= 0) {
        box->setCurrentIndex(typed);
        return quint8(box->itemData(typed).toUInt());
    }
    if (!AskToAddNewRecord()) return 0;
    VALUTA.clear();
    VALUTA->NAME_VAL = text;
    if (!CallWithRequest(kUpdateVal, Request::Insert, form)) return 0;
    // Kept in a local because the refill reads through VALUTA and moves it off the new record.
    const quint8 added = VALUTA->ID_VAL;
    // fill sets the name just while the text is blank, so the typed text has to go first.
    box->setEditText(QString());
    if (!fill(added)) return 0;
    // Searched by identifier, since an older currency may have the same name.
    const int entry = entryOf(added);
    if (entry < 0) return 0;
    box->setCurrentIndex(entry);
    return added;
}

bool CallWithRequest(const QString& procedure, Request request, FormRules& form) {
    bool completed = false;
    {
        SetForCall asking(RequestedAction, request);
        // Cleared first, so that a Completed left by an earlier call is not taken for this one's.
        ActionOutcome.get() = Outcome::None;
        callProcedure(procedure);
        completed = ActionOutcome.get() == Outcome::Completed;
    }
    form.restoreRequest();
    return completed;
}

}  // namespace vesk
