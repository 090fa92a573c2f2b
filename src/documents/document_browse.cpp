/*
 * Runs the window of a payment-document list from opening to close, with what differs between the
 * kinds supplied by DocumentListKind. The lookups, bound names and tabs are set up before the
 * window opens; the event loop then handles organization choice, printing, registers and copying
 * itself and leaves the rest to ListWindow. The variable id_ ties these together: the organization
 * tab and the bound name read it by reference, so a new choice needs just an assignment and a
 * refresh.
 */
#include "documents/document_browse.h"

#include "browse/browse_view.h"
#include "browse/list_window.h"
#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents/copy_flag.h"
#include "documents/document_list.h"
#include "platform/expr/binding.h"

namespace vesk {

namespace {

const int kPrintKey = Key::code(Qt::Key_F5);

}  // namespace

void addDocumentTabs(BrowseList& list, storage::TableBase& table, const QString& prefix,
                     const quint32& id_) {
    const QString p = prefix + u':';
    ListTab byNumber;
    byNumber.key = p + QStringLiteral("BY_NOM");
    byNumber.searchEntry = QStringLiteral("searchNumber");
    byNumber.locatorField = p + QStringLiteral("NOM");
    byNumber.searchPicture = fieldPicture(table, byNumber.locatorField);
    list.addTab(byNumber);
    ListTab byOrganization;
    byOrganization.key = p + QStringLiteral("BY_ORGAN");
    byOrganization.filter = p + QStringLiteral("ID_ORG = id_");
    // Holds a reference, not a copy, so each call sees the organization chosen last; the caller's
    // variable has to outlive the list.
    byOrganization.filterValue = [&id_] { return Value(qint64(id_)); };
    byOrganization.presetFilter = [&table, p](const Value& v) {
        table.setValue(p + QStringLiteral("ID_ORG"), v);
    };
    // The view reads only that organization's documents: over a large table
    // the filter alone would pass over all the others'.
    byOrganization.keyRange = true;
    list.addTab(byOrganization);
    ListTab byDate;
    byDate.key = p + QStringLiteral("BY_DATE");
    byDate.searchEntry = QStringLiteral("searchDate");
    byDate.locatorField = p + QStringLiteral("DATA");
    byDate.searchPicture = fieldPicture(table, byDate.locatorField);
    list.addTab(byDate);
}

void RunDocumentList(Window& w, const DocumentListKind& kind) {
    BindScope scope;
    BrowseView view(*kind.table);
    BrowseList list(view);
    list.setOwnRequest(TakeRequestedAction());
    TakenTables tables;
    tables.take(kind.tables);
    const QString p = kind.prefix + u':';
    // The own organization is read through ALIAS_ORG and the counterparty through ORGANIZ, so both
    // can be current for one document.
    if (kind.ownOrganization)
        view.addLookup(ALIAS_ORG, QStringLiteral("ALI:BY_ID"), {p + QStringLiteral("ID_SELF")});
    view.addLookup(VALUTA, QStringLiteral("VAL:BY_ID"), {p + QStringLiteral("ID_VAL")});
    view.addLookup(ORGANIZ, QStringLiteral("ORG:BY_ID"), {p + QStringLiteral("ID_ORG")});

    // The organization whose documents the organization tab shows; none at first.
    quint32 id_ = 0;
    bindVariable(QStringLiteral("id_"), [&] { return Value(qint64(id_)); });
    if (kind.bindsRegisterCurrency) {
        bindVariable(
            QStringLiteral("nameval"), [] { return Value(nameval); },
            [](const Value& v) { nameval = v.toString().left(kNamevalLength); });
        bindVariable(
            QStringLiteral("baseval"), [] { return Value(qint64(baseval)); },
            [](const Value& v) { baseval = quint8(v.toInt()); });
    }

    storage::TableBase& table = *kind.table;
    list.setColumns(kind.designedFormat, kind.columns);
    addDocumentTabs(list, table, kind.prefix, id_);
    list.setForm(kind.form);
    list.setLayoutSection(w.name());

    ListControls controls;
    controls.tabs = QStringLiteral("tabs");
    controls.restore = QStringLiteral("restoreFormat");
    controls.direction = QStringLiteral("direction");
    controls.recordButtons = {QStringLiteral("copy"), QStringLiteral("print"),
                              QStringLiteral("report")};
    controls.popupButtons = {QStringLiteral("print"), QStringLiteral("report"),
                             QStringLiteral("copy")};
    ListWindow lw(w, list, controls);
    OrganizationFilter organizations(w, QStringLiteral("orgFilter"));
    DocumentPrinting printing(w, QStringLiteral("print"), kind.printSection, kind.printRun,
                              kind.reportManager);
    // Reads the table's current record, so the selected row has to be taken before this is called.
    auto number = [&] { return quint32(table.value(p + QStringLiteral("NOM")).toInt()); };
    auto refresh = [&] {
        list.setForced();
        list.ListRefresh();
        lw.display();
    };

    lw.open();
    w.alert(kPrintKey);
    for (const Event& e : w.events()) {
        if (e.is(Event::CloseRequest) || e.is(Event::CloseDown)) break;
        // There is no continue here: the event also has to reach lw.handle below.
        if (e.is(Event::Opened)) organizations.fill(id_);
        if (e.is(Event::Accepted, QStringLiteral("orgFilter"))) {
            const quint32 chosen = organizations.accept();
            // 0 means the text names no organization: id_ and the rows stay as they were and the
            // focus goes back to the drop list.
            if (chosen == 0) {
                w.setFocusTo(QStringLiteral("orgFilter"));
                continue;
            }
            id_ = chosen;
            refresh();
            continue;
        }
        const bool printKey = e.is(Event::AlertKey) && e.key == kPrintKey;
        if (printKey || e.is(Event::Accepted, QStringLiteral("print"))) {
            // F5 obeys the same conditions as the button: without rows, or with the button
            // disabled, the key does nothing.
            if (list.hasRows() && w.enabled(QStringLiteral("print"))) {
                list.TakeSelectedRow();
                printing.press(number());
            }
            continue;
        }
        // The pop-up's choice comes as a later event, after press has returned, so the selected
        // row is taken again. The refresh follows even when no row could be taken.
        if (e.is(Event::Accepted, DocumentPrinting::kMainForm) ||
            e.is(Event::Accepted, DocumentPrinting::kOtherForm)) {
            if (list.hasRows() && list.TakeSelectedRow()) printing.handle(e, number());
            refresh();
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("report"))) {
            if (!list.hasRows()) continue;
            list.TakeSelectedRow();
            // Calling an empty std::function would throw, so a kind without registers just
            // refreshes.
            if (kind.registers) kind.registers();
            refresh();
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("help"))) {
            StandardHelp();
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("copy"))) {
            if (!kind.copies || !list.hasRows()) continue;
            {
                // This object lives for the inner block alone, so it covers the form call but not
                // the redisplay. The row is taken before the call because an insert starts from
                // the record in the table, where PrepareDocumentForm looks for the copied
                // document's currency.
                SetForCall copying(CopyFlag, quint8(1));
                list.TakeSelectedRow();
                list.CallForm(Request::Insert);
            }
            lw.display();
            continue;
        }
        lw.handle(e);
    }
    // The window closes while its tables are still taken.
    lw.close();
    tables.release();
    ReturnOutcome(list.ownOutcome());
}

}  // namespace vesk
