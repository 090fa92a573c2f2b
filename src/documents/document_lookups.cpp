#include "documents/document_lookups.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "browse/browse_view.h"
#include "data/globals.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "platform/fiber/procedures.h"
#include "platform/storage/errors.h"

namespace vesk {

namespace {

QString clipped(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

}  // namespace

CurrencyChoice::CurrencyChoice(Window& window, const QString& control)
    : window_(&window), control_(control) {}

int CurrencyChoice::entryOf(quint8 id) const {
    auto* box = window_->control<QComboBox>(control_);
    for (int i = 0; box && i < box->count(); ++i)
        if (box->itemData(i).toUInt() == id) return i;
    return -1;
}

bool CurrencyChoice::fill(quint8 id) {
    auto* box = window_->control<QComboBox>(control_);
    if (!box) return false;
    QString text = clipped(box->currentText());
    struct Entry {
        QString name;
        quint8 id;
    };
    std::vector<Entry> entries;
    BrowseView view(VALUTA);
    view.setKey(QStringLiteral("VAL:BY_ID"));
    if (view.open() != 0) {
        StandardMessage(36);
        return false;
    }
    int rc;
    while ((rc = view.readDown()) == storage::NoError) {
        entries.push_back({clipped(VALUTA->NAME_VAL), VALUTA->ID_VAL});
        if (text.isEmpty() && VALUTA->ID_VAL == id) text = entries.back().name;
    }
    view.close();
    if (rc != storage::RecordNotAvailable) {
        StandardMessage(35, QStringLiteral("VALUTA"));
        window_->post(Event::CloseRequest);
        return false;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.name.localeAwareCompare(b.name) < 0;
    });
    box->clear();
    for (const Entry& e : entries) box->addItem(e.name, uint(e.id));
    if (entries.empty()) {
        box->setEditText(QString());
        return true;
    }
    // The entry of the document's own currency, when its name is shown.
    int chosen = entryOf(id);
    if (chosen < 0 || box->itemText(chosen) != text) chosen = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(chosen);
    box->setEditText(text);
    return true;
}

quint8 CurrencyChoice::accept(FormRules& form) {
    auto* box = window_->control<QComboBox>(control_);
    if (!box) return 0;
    const QString text = clipped(box->currentText().left(50));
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
    if (!CallWithRequest(QStringLiteral("UPDATE:VAL"), 1, form)) return 0;
    const quint8 added = VALUTA->ID_VAL;
    box->setEditText(QString());
    if (!fill(added)) return 0;
    const int entry = entryOf(added);
    if (entry < 0) return 0;
    box->setCurrentIndex(entry);
    return added;
}

bool CallWithRequest(const QString& procedure, int request, FormRules& form) {
    RequestedAction.get() = request;
    ActionOutcome.get() = 0;
    callProcedure(procedure);
    const bool completed = ActionOutcome.get() == 1;
    RequestedAction.get() = 0;
    form.restoreRequest();
    return completed;
}

}  // namespace vesk
