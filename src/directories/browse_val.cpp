/*
 * Lists the currencies by name and keeps the two main ones from being deleted. The event loop
 * looks at a delete request before the ListWindow does: it either stops it with a message or lets
 * it fall through to the common handling at the end of the loop. The list's own outcome is what
 * the caller gets back.
 */
#include "directories/browse_val.h"

#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "browse/list_window.h"
#include "browse/procedure_support.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "directories/update_val.h"
#include "directories/window_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "ui_BrowseVal.h"

namespace vesk {

namespace {

// Seven columns for the seven fields given to setColumns, in the same order. The adjoining
// literals form one string, and the first break falls inside the heading of the fifth column.
const QString kBrowseValFormat = QStringLiteral(
    "181L(2)|M~Валюта~@s50@80L(2)|M~Целые~@s20@80L(2)|M~Целые~@s20@80L(2)|M~Целые~@s20@80L(2)|M~"
    "Сотые~@s20@"
    "80L(2)|M~Сотые~@s20@80L(2)|M~Сотые~@s20@");

// The rouble and the US dollar: the program's own currencies.
bool mainCurrency(quint8 id) {
    return id == 1 || id == 2;
}

}  // namespace

void BrowseVal() {
    BrowseView view(VALUTA);
    BrowseList list(view);
    list.setOwnRequest(TakeRequestedAction());
    TakenTables tables{&VALUTA};
    list.setColumns(kBrowseValFormat, {QStringLiteral("VAL:NAME_VAL"), QStringLiteral("VAL:CEL_1"),
                                       QStringLiteral("VAL:CEL_2"), QStringLiteral("VAL:CEL_3"),
                                       QStringLiteral("VAL:SOT_1"), QStringLiteral("VAL:SOT_2"),
                                       QStringLiteral("VAL:SOT_3")});
    ListTab byName;
    byName.key = QStringLiteral("VAL:BY_NAME");
    list.addTab(byName);
    list.setForm([] { UpdateVal(); });
    list.setLayoutSection(kBrowseVal);

    Window w(Ui::BrowseVal{}, kBrowseVal);
    ListControls controls;
    // Must stay the same name as the one tested in the event loop, or the check on the main
    // currencies is passed by.
    controls.remove = QStringLiteral("remove");
    controls.tabs = QStringLiteral("tabs");
    controls.restore = QStringLiteral("restoreFormat");
    controls.direction = QStringLiteral("direction");
    ListWindow lw(w, list, controls);
    lw.open();
    placeFirstTime(w, kBrowseVal, QPoint(10, 10));
    fillMissingIcons(w);

    for (const Event& e : w.events()) {
        // However the delete is asked for (button, key, pop-up), it comes here.
        if (e.is(Event::Accepted, QStringLiteral("remove")) && list.hasRows()) {
            // The check reads the VALUTA buffer, so the buffer is first brought to the selected
            // row; otherwise an earlier record could decide. An empty list has no record to check
            // and skips this block.
            lw.syncSelection();
            if (mainCurrency(VALUTA->ID_VAL)) {
                message(QStringLiteral("Основная валюта не может быть удалена"),
                        QStringLiteral("Ошибка удаления"), Icon::Stop, Button::OK);
                // Skips lw.handle(), so the delete does not start. With identifier 2 the message
                // appears and the loop goes on here; with 3 the event reaches lw.handle() below.
                continue;
            }
        }
        if (e.is(Event::Accepted, QStringLiteral("close"))) break;
        if (e.is(Event::Accepted, QStringLiteral("help"))) {
            standardHelp();
            continue;
        }
        lw.handle(e);
    }
    tables.release();
    lw.close();
    ReturnOutcome(list.ownOutcome());
}

}  // namespace vesk
