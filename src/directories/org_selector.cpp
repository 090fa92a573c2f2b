/*
 * Runs the window in which organizations are listed and, on request, chosen. RunOrgSelector builds
 * a Selector for one run: it takes the requested action, sets up the list, then handles the
 * window's events itself or passes them to the ListWindow. Typed keys go into the locator of the
 * current order, whose text is put into the ORGANIZ buffer and searched for by key. That buffer
 * thus serves the search, the bank data and the chosen result alike. The request has to be stored
 * before selecting() is first asked, and lw_ is set only while run() is at work.
 */
#include "directories/org_selector.h"

#include <QPushButton>
#include <algorithm>

#include "browse/browse_view.h"
#include "browse/list_window.h"
#include "browse/procedure_support.h"
#include "data/tables.h"
#include "directories/update_org.h"
#include "directories/window_support.h"
#include "platform/text/text.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace vesk {

// --- The incremental locator ------------------------------------------------

void IncrementalLocator::backspace() {
    if (length_ == 0) return;
    --length_;
    // Past 30 typed characters this lowers the count alone: at length 33 the new length is 32, and
    // left(32) leaves the 30 kept characters as they are.
    text_ = text_.left(length_);
}

void IncrementalLocator::append(QChar c) {
    // Cutting to length_ first drops trailing blanks that take() may have kept: with "AB  " and
    // length 2, adding C gives "ABC". Once 30 characters are kept, a new one is cut off again but
    // still counted.
    text_ = (text_.left(length_) + c).left(kKept);
    ++length_;
}

void IncrementalLocator::space() {
    append(u' ');
}

void IncrementalLocator::character(QChar c) {
    if (c.isSpace()) return;
    append(c);
}

void IncrementalLocator::take(const QString& typed) {
    text_ = typed.left(kKept);
    length_ = int(clipRight(typed).size());
}

void IncrementalLocator::clear() {
    text_.clear();
    length_ = 0;
}

ListTab orderBy(const QString& key, const QString& filter) {
    ListTab tab;
    tab.key = key;
    tab.filter = filter;
    return tab;
}

QStringList organizationColumns() {
    // Listed in the order of the columns in both list formats; a field moved here has to move
    // there too.
    return {QStringLiteral("ORG:NAME"), QStringLiteral("ORG:INN"),  QStringLiteral("ORG:ADRESS"),
            QStringLiteral("ORG:R_C"),  QStringLiteral("ORG:BANK"), QStringLiteral("ORG:K_C"),
            QStringLiteral("ORG:BIK"),  QStringLiteral("ORG:BIK1")};
}

namespace {

const QString kList = QStringLiteral("list");
const QString kSelect = QStringLiteral("select");
const QString kInsert = QStringLiteral("insert");
const QString kChange = QStringLiteral("change");
const QString kDelete = QStringLiteral("remove");
const QString kRestore = QStringLiteral("restoreFormat");
const QString kDirection = QStringLiteral("direction");

const int kBackspace = Key::code(Qt::Key_Backspace);
const int kReturn = Key::code(Qt::Key_Return);
// The keypad's Enter has a code of its own, so run() has to alert and test both keys.
const int kEnter = Key::code(Qt::Key_Enter, Qt::KeypadModifier);

class Selector {
public:
    Selector(Window& w, const SelectorSettings& s)
        : w_(w), s_(s), list_(view_), locators_(s.orders.size()) {}
    void run();

private:
    bool selecting() const { return list_.ownRequest() == Request::Select; }
    // Orders count from 1, the vectors from 0. A tab state of 0 counts as the first order: states
    // 0 and 1 lead to orders[0], state 2 to orders[1]. The settings must therefore hold at least
    // one order.
    int order() const { return std::max(1, list_.tabState()); }
    const SelectorSettings::Order& current() const { return s_.orders[std::size_t(order() - 1)]; }
    IncrementalLocator& locator() { return locators_[std::size_t(order() - 1)]; }
    bool enabled(const QString& b) const { return w_.hasControl(b) && w_.enabled(b); }
    // Posts the button's own event, so that Enter takes the same path as a click and does nothing
    // while the button is disabled.
    void pressIfEnabled(const QString& b) {
        if (enabled(b)) w_.post(Event::Accepted, b);
    }

    void show();
    void locate();
    void typed(const Event& e);
    void entryAccepted();
    void choose();
    void clearLocators();

    Window& w_;
    // Held by reference: the caller's settings have to outlive the run.
    const SelectorSettings& s_;
    // Must stay declared before list_, which is constructed from it; members are initialized in
    // the order of declaration.
    BrowseView view_{ORGANIZ};
    BrowseList list_;
    // One for each order, at the same index as in s_.orders.
    std::vector<IncrementalLocator> locators_;
    ListWindow* lw_ = nullptr;
};

void Selector::show() {
    lw_->display();
    const bool rows = list_.hasRows();
    if (selecting()) w_.setEnabled(kSelect, rows);
    for (std::size_t i = 0; i < s_.orders.size(); ++i) {
        const QString& entry = s_.orders[i].locatorEntry;
        const bool now = int(i) + 1 == order();
        if (now) w_.setEnabled(entry, rows);
        // An entry whose typing is not accepted yet is left alone; writing the locator into it
        // would wipe out what the user typed.
        if (entryPending(w_, entry)) continue;
        if (now || !s_.editableEntry) w_.setText(entry, locators_[i].text());
    }
    // The bank data of the current organization.
    w_.setText(QStringLiteral("rc"), clipRight(ORGANIZ->R_C));
    w_.setText(QStringLiteral("bank"), clipRight(ORGANIZ->BANK));
    w_.setText(QStringLiteral("kc"), clipRight(ORGANIZ->K_C));
    w_.setText(QStringLiteral("bik"), clipRight(ORGANIZ->BIK));
    w_.setText(QStringLiteral("bik1"), clipRight(ORGANIZ->BIK1));
}

void Selector::locate() {
    ORGANIZ.setValue(current().locatorField, Value(locator().text()));
    list_.LocateByKey(Locate::ByValue);
    // run() passes this event on to the list window and then calls show().
    w_.post(Event::NewSelection, kList);
}

void Selector::typed(const Event& e) {
    if (e.key == kBackspace) {
        locator().backspace();
    } else if (e.text == QStringLiteral(" ")) {
        locator().space();
    } else if (!e.text.isEmpty() && !e.text.front().isSpace()) {
        locator().character(e.text.front());
    } else {
        return;
    }
    locate();
}

// The typed name of "SELECT:SELF": positions the list when it is not blank.
void Selector::entryAccepted() {
    const QString typed = w_.text(current().locatorEntry);
    // Cleared before the test for blanks, so that show() may write to the entry again: one left
    // blank gets back the locator's last text.
    setEntryPending(w_, current().locatorEntry, false);
    if (clipRight(typed).isEmpty()) return;
    locator().take(typed);
    ORGANIZ.setValue(current().locatorField, Value(typed));
    list_.LocateByKey(Locate::ByValue);
    w_.setFocusTo(kList);
    w_.post(Event::NewSelection, kList);
}

void Selector::choose() {
    if (!selecting() || !list_.hasRows()) return;
    lw_->syncSelection();
    // The chosen organization is handed back as it is stored now; one that
    // another station deleted meanwhile cannot be chosen.
    if (!list_.TakeSelectedRow()) {
        // The row could not be taken: the list is refreshed and the window stays open for another
        // choice.
        list_.setForced();
        list_.ListRefresh();
        return;
    }
    list_.setOwnOutcome(Outcome::Completed);
    // The close is only posted, so the window is still there for the show() that run() calls next.
    w_.post(Event::CloseRequest);
}

void Selector::clearLocators() {
    for (IncrementalLocator& l : locators_) l.clear();
    for (const SelectorSettings::Order& o : s_.orders) w_.setText(o.locatorEntry, QString());
}

void Selector::run() {
    const Request request = TakeRequestedAction();
    list_.setOwnRequest(request);
    TakenTables tables{&ORGANIZ};
    list_.setColumns(s_.format, organizationColumns());
    for (const SelectorSettings::Order& o : s_.orders) list_.addTab(o.tab);
    list_.setForm([] { UpdateOrg(); });
    list_.setLayoutSection(s_.procedure, QStringLiteral("?List"));
    // Both uses start at the first organization of the order.
    list_.setSelectStartsAtValue(false);

    ListControls controls;
    controls.remove = kDelete;
    controls.tabs = s_.tabsControl;
    if (s_.viewCommands) {
        controls.restore = kRestore;
        controls.direction = kDirection;
    }
    controls.select = kSelect;
    if (selecting()) controls.doubleClick = kSelect;
    ListWindow lw(w_, list_, controls);
    lw_ = &lw;
    lw.open();
    placeFirstTime(w_, s_.procedure, QPoint(0, 0));
    fillMissingIcons(w_);
    if (auto* select = w_.control<QPushButton>(kSelect)) {
        select->setDefault(selecting());
        select->setAutoDefault(selecting());
    }
    w_.setHidden(kSelect, !selecting());
    w_.setEnabled(kSelect, selecting());
    w_.alert(kBackspace, kList);
    if (selecting()) {
        w_.alert(kReturn, kList);
        w_.alert(kEnter, kList);
    }

    for (const Event& e : w_.events()) {
        if (e.is(Event::AlertKey, kList)) {
            if (e.key == kReturn || e.key == kEnter) {
                if (list_.hasRows()) pressIfEnabled(kSelect);
                continue;
            }
            if (e.key == Key::Printable || e.key == kBackspace) {
                // On an empty list typing is dropped, so the locator gathers no text that nothing
                // could match.
                if (list_.hasRows()) {
                    lw.syncSelection();
                    typed(e);
                    show();
                }
                continue;
            }
        }
        if (e.is(Event::Accepted, kSelect)) {
            choose();
            show();
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("help"))) {
            standardHelp();
            continue;
        }
        if (s_.editableEntry && e.is(Event::Accepted, current().locatorEntry)) {
            entryAccepted();
            show();
            continue;
        }
        if (!s_.tabsControl.isEmpty() && e.is(Event::NewSelection, s_.tabsControl)) {
            // The order changes: the new order's locator starts empty.
            const int now = std::clamp(w_.selectedRow(s_.tabsControl), 1, int(s_.orders.size()));
            // Compared before lw.handle() gets the event, while the list still has its old tab
            // state. The clamp keeps the index valid: with two orders, row 0 becomes 1 and row 3
            // becomes 2.
            if (now != list_.tabState()) locators_[std::size_t(now - 1)].clear();
        }
        const bool recordButton =
            e.is(Event::Accepted) &&
            (e.control == kInsert || e.control == kChange || e.control == kDelete);
        lw.handle(e);
        if (recordButton) {
            // Done whatever came of the button: the locators are emptied after a cancelled form
            // too.
            clearLocators();
            w_.setFocusTo(kList);
        }
        // The event may have closed the window, and show() writes to its controls.
        if (w_.isOpen()) show();
    }
    tables.release();
    lw.close();
    lw_ = nullptr;
    ReturnOutcome(list_.ownOutcome());
}

}  // namespace

void RunOrgSelector(Window& w, const SelectorSettings& settings) {
    Selector(w, settings).run();
}

}  // namespace vesk
