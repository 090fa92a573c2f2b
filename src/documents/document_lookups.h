#pragma once
// The lookups of the payment-document forms that need their window: the
// currency drop list, and the organization selectors and forms they call.

#include <QString>
#include <QtGlobal>

#include "browse/form_rules.h"
#include "platform/ui/window.h"

namespace vesk {

// The currency drop list (typing allowed): one entry per currency, sorted
// by name, each keeping its currency's identifier, so that two currencies
// of one name are still told apart.
class CurrencyChoice {
public:
    CurrencyChoice(Window& window, const QString& control);

    // Reads every currency (VALUTA open on this thread). While the drop
    // list's text is blank it takes the name of currency `id`. False after
    // a read error (message 35 shown, the window asked to close).
    bool fill(quint8 id);

    // The drop list was accepted: the identifier of the chosen entry. Text
    // that names no currency asks "Добавить новую запись?"; Yes calls the
    // currency form with the text as the new name and, when it completes,
    // takes the new currency. 0 when no currency was taken (the drop list
    // keeps the focus).
    quint8 accept(FormRules& form);

private:
    int entryOf(quint8 id) const;

    Window* window_;
    QString control_;
};

// Calls a selector or form on this thread with `request` in
// RequestedAction; true when it completed. The form's own
// request is restored afterwards.
bool CallWithRequest(const QString& procedure, Request request, FormRules& form);

}  // namespace vesk
