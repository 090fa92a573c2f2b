/*
 * Lists the organizations by name and shows the bank data of the current one beside the list. The
 * list reads through a view on ORGANIZ, and the fields outside it are filled from the ORGANIZ
 * record buffer, so showStates has to run again after whatever may move or change that record.
 * Closing, help and printing are handled here; other events go to the ListWindow. The procedure
 * reports Cancelled however it ends, because nothing is chosen in it.
 */
#include "directories/browse_org.h"

#include <QColor>
#include <QIcon>
#include <QPlainTextEdit>

#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "browse/list_window.h"
#include "browse/procedure_support.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "directories/update_org.h"
#include "directories/window_support.h"
#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"
#include "platform/values/value.h"
#include "ui_BrowseOrg.h"

namespace vesk {

namespace {

const QString kSearch = QStringLiteral("search");

// One group of four columns; the row goes on to a second line after the name.
const QString kBrowseOrgFormat = QStringLiteral(
    "[80L(2)|M*I~Организация~S(100)@s200@/83L(2)|_M~Адрес~@s100@74L(2)|_M~ИНН~@s20@"
    "810L(2)|_M~Расчетный счет~@s20@]|M~Атрибуты организации~");

// Teal: red 0, green 128, blue 128.
const QColor kNameColour(0, 128, 128);

void showBankData(Window& w) {
    // An identifier of 0 stands for no organization and shows as an empty field. Otherwise
    // trimmed() takes off blanks the picture leaves around the number.
    w.setText(QStringLiteral("id"), ORGANIZ->ID_ORG
                                        ? format(Value(qint64(ORGANIZ->ID_ORG)), u"@n_13").trimmed()
                                        : QString());
    w.setText(QStringLiteral("rc"), clipRight(ORGANIZ->R_C));
    w.control<QPlainTextEdit>(QStringLiteral("bank"))->setPlainText(clipRight(ORGANIZ->BANK));
    w.setText(QStringLiteral("kc"), clipRight(ORGANIZ->K_C));
    w.setText(QStringLiteral("bik"), clipRight(ORGANIZ->BIK));
    w.setText(QStringLiteral("bik1"), clipRight(ORGANIZ->BIK1));
}

// With rows the search, the record buttons and the direction work; an empty
// directory offers only the insert (and the print).
void showStates(Window& w, const BrowseList& list) {
    const bool rows = list.hasRows();
    for (const char* c : {"search", "change", "remove", "direction"})
        w.setEnabled(QString::fromLatin1(c), rows);
    // The buffer may still hold the last organization shown, for example one just deleted. It is
    // emptied before showBankData reads it, or its bank data would stay on the window.
    if (!rows) ORGANIZ.clear();
    showBankData(w);
}

}  // namespace

void BrowseOrg() {
    BrowseView view(ORGANIZ);
    BrowseList list(view);
    list.setOwnRequest(TakeRequestedAction());
    TakenTables tables{&ORGANIZ};
    // The fields are matched to the format's columns by position: name, address, INN, account. A
    // column added to one needs its place in the other.
    list.setColumns(kBrowseOrgFormat, {QStringLiteral("ORG:NAME"), QStringLiteral("ORG:ADRESS"),
                                       QStringLiteral("ORG:INN"), QStringLiteral("ORG:R_C")});
    ListTab byName;
    byName.key = QStringLiteral("ORG:BY_NAME");
    byName.searchEntry = kSearch;
    // The locator field is the one the key sorts by, so a name typed into the search entry can be
    // found in the list's order.
    byName.locatorField = QStringLiteral("ORG:NAME");
    list.addTab(byName);
    list.setForm([] { UpdateOrg(); });
    list.setLayoutSection(kBrowseOrg);

    Window w(Ui::BrowseOrg{}, kBrowseOrg);
    ListControls controls;
    controls.tabs = QStringLiteral("tabs");
    controls.restore = QStringLiteral("restoreFormat");
    controls.direction = QStringLiteral("direction");
    controls.popupButtons = {QStringLiteral("print")};
    ListWindow lw(w, list, controls);
    lw.open();
    // Goes with the line break in kBrowseOrgFormat: without that break the rows would need a
    // single line.
    lw.setTwoLineRows(true);
    // Column 0 is the name, the first field given to setColumns; reordering the columns means
    // changing this number and the icon's.
    lw.model().setForeground(0, kNameColour);
    lw.model().setIcon(0, QIcon(QStringLiteral(":/icons/org.svg")));
    placeFirstTime(w, kBrowseOrg, QPoint(0, 0));
    fillMissingIcons(w);
    // Called once before the loop so that the buttons and bank data are right before the first
    // event arrives.
    showStates(w, list);

    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted, QStringLiteral("close"))) break;
        if (e.is(Event::Accepted, QStringLiteral("help"))) {
            standardHelp();
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("print"))) {
            // The report manager runs on a thread of its own; the list stays usable.
            StartProcedureOrSay(kReportManagerOrg, 25000);
            // The list is read again and drawn first; showStates comes last because it depends on
            // the rows and the record this leaves.
            list.setForced();
            list.ListRefresh();
            lw.display();
            showStates(w, list);
            continue;
        }
        lw.handle(e);
        // Handling the event may have closed the window, and its controls are touched only while
        // it is open.
        if (w.isOpen()) showStates(w, list);
    }
    tables.release();
    lw.close();
    ReturnOutcome(Outcome::Cancelled);
}

}  // namespace vesk
