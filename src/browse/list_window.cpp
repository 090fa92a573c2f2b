/*
 * Joins a page-loaded list to the controls of its window: events go in through handle(), become
 * calls on the BrowseList, and display() then brings the table, buttons and search entry up to
 * date. The list answers back through signals that only post window events, so its requests return
 * through the same event loop. Double clicks, keys and pop-up items likewise post a press of a
 * button and let accepted(), or the program, act on it. Column widths run both ways between table
 * and list, with showing_ telling the program's own changes from the user's. open() prepares the
 * view; rows are refreshed and shown when Opened arrives.
 */
#include "browse/list_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTableView>

#include "browse/list_view.h"
#include "data/globals.h"
#include "data/window_position.h"
#include "platform/picture/picture.h"
#include "platform/ui/dialogs.h"
#include "platform/values/calendar.h"
#include "platform/values/decimal.h"

namespace vesk {

namespace {

// Names of pop-up actions begin with one of these; accepted() cuts the prefix off again, so
// "popup:change" presses "change" and "column:2" toggles column 2.
const QString kPopupPrefix = QStringLiteral("popup:");
const QString kColumnPrefix = QStringLiteral("column:");
const QString kColumnMenu = QStringLiteral("Спрятать/показать колонку");
const QString kNoHeader = QStringLiteral("- Без заголовка -");
const QString kRestoreText = QStringLiteral("&Восстановить формат просмотра");

// open() alerts these codes on the list and alerted() compares against them, so both must use the
// same constants.
const int kCtrlEnter = Key::code(Qt::Key_Return, Qt::ControlModifier);
const int kInsertKey = Key::code(Qt::Key_Insert);
const int kDeleteKey = Key::code(Qt::Key_Delete);

// Decides when the search entry shows nothing: text of spaces only, or a non-text value that is
// not true, would otherwise fill the entry with padding or a meaningless figure.
bool blankValue(const Value& v) {
    if (v.isString()) return v.toString().trimmed().isEmpty();
    return !v.isTrue();
}

// Gives the text box behind a control, also the one inside an editable combo box. Null for an
// empty name, another kind of control or a combo box without a line edit, so callers must test it.
QLineEdit* entryOf(const Window& w, const QString& control) {
    if (control.isEmpty()) return nullptr;
    if (auto* e = w.control<QLineEdit>(control)) return e;
    if (auto* c = w.control<QComboBox>(control)) return c->lineEdit();
    return nullptr;
}

// Text columns up to this many characters hold codes and numbers (accounts,
// INN, BIK) that are useless cut: they are made wide enough for all of it.
// Longer ones (names, addresses) are meant to clip.
constexpr int kWholeTextLength = 20;

// The texts a value of `picture` can show at its widest, every digit an "8";
// none for long text.
QStringList widestTexts(const QString& picture) {
    // "@s20" gives one sample of twenty "8"s, "@s50" gives none, and the column then keeps its
    // stored width. The samples are only measured by applyColumns(), never shown.
    const Picture p = Picture::parse(picture);
    QStringList samples;
    if (p.kind == Picture::Kind::String) {
        if (p.length > 0 && p.length <= kWholeTextLength) samples << QString(p.length, u'8');
    } else if (p.kind == Picture::Kind::Date) {
        // Every month and weekday name a date can show.
        for (int month = 1; month <= 12; ++month)
            for (int day = 22; day <= 28; ++day)
                samples << format(Value(qint64(dayNumber(2888, month, day))), p);
    } else if (p.kind == Picture::Kind::Time) {
        // Both hours have two digits on a 12-hour clock as well, one in each half of the day, so
        // either half's marking is measured.
        for (int hours : {11, 23})
            samples << format(Value(qint64(timeValue(hours, 58, 58, 88))), p);
    } else if (p.kind == Picture::Kind::Number || p.kind == Picture::Kind::Pattern) {
        // The most digits the picture shows without filling it with "#".
        const QString fraction = p.kind == Picture::Kind::Number && p.decimals > 0
                                     ? QStringLiteral(".") + QString(p.decimals, u'9')
                                     : QString();
        // Counts down from the picture's width, at most 18 digits, and ends at the first count
        // that yields a sample. The break below leaves only the loop over signs; the isEmpty()
        // test is what stops this one.
        for (int digits = std::min(p.width, 18); digits >= 1 && samples.isEmpty(); --digits)
            for (const QString& sign : {QStringLiteral("-"), QString()}) {
                // The minus sign is tried first because it takes room too; the unsigned number
                // counts only when the negative one does not fit at this number of digits.
                const std::optional<Decimal> d =
                    Decimal::parse(sign + QString(digits, u'9') + fraction);
                if (!d) continue;
                const QString shown = format(Value(*d), p);
                if (!shown.contains(u'#')) {
                    samples << shown;
                    break;
                }
            }
    }
    // Nines and date digits alike become "8", so the measured width does not depend on which
    // digits the sample happened to have.
    for (QString& t : samples)
        for (QChar& c : t)
            if (c.isDigit()) c = u'8';
    return samples;
}

}  // namespace

// Pending means the line edit's modified flag is set: text typed but not yet accepted. display()
// leaves such an entry alone; a control without a line edit is never pending.
bool entryPending(const Window& window, const QString& control) {
    const QLineEdit* e = entryOf(window, control);
    return e && e->isModified();
}

void setEntryPending(Window& window, const QString& control, bool pending) {
    if (QLineEdit* e = entryOf(window, control)) e->setModified(pending);
}

// The signals capture the window pointer and the list's name, not this object, and post instead of
// acting, so the list is never re-entered from inside its own call. The model belongs to the list
// control, or to the window's widget when there is no such control, and so can outlive this
// object.
ListWindow::ListWindow(Window& window, BrowseList& list, ListControls controls)
    : window_(&window), list_(&list), controls_(std::move(controls)) {
    ListSignals s;
    Window* w = window_;
    const QString name = controls_.list;
    s.closeRequest = [w] { w->post(Event::CloseRequest); };
    s.newSelection = [w, name] { w->post(Event::NewSelection, name); };
    s.focusList = [w, name] { w->setFocusTo(name); };
    list_->setSignals(std::move(s));
    QWidget* owner = window_->control(controls_.list);
    model_ = new ListModel(list_->page(), owner ? owner : window_->widget());
}

ListWindow::~ListWindow() {
    // The connection's context is the table, which may live on, while its lambda uses this object:
    // it has to be cut here. The list's signals are emptied for the same reason, as they hold the
    // window's pointer.
    QObject::disconnect(resized_);
    list_->setSignals({});
    // The widgets may outlive the list by a little: they keep the last page.
    if (model_) model_->detach();
}

// A unit is a quarter of the font's average character width, rounded to the nearest pixel. With an
// average of 7, 80 units give (560 + 2) / 4 = 140 pixels. The average is taken as at least 4, so a
// unit never falls below one pixel.
int ListWindow::toPixels(int units) const {
    const QWidget* c = window_->control(controls_.list);
    const int avg = c ? std::max(4, c->fontMetrics().averageCharWidth()) : 6;
    return (units * avg + 2) / 4;
}

// The inverse of toPixels(), also rounded: at an average of 7, 140 pixels give (560 + 3) / 7 = 80
// units. Since a unit is at least a pixel, units turned into pixels come back unchanged.
int ListWindow::toUnits(int pixels) const {
    const QWidget* c = window_->control(controls_.list);
    const int avg = c ? std::max(4, c->fontMetrics().averageCharWidth()) : 6;
    return (pixels * 4 + avg / 2) / avg;
}

// Alignment, groups and fixed columns come from the designed format, but the headers from the
// list, as far as both have the column. The model gets its columns even when the window has no
// table.
void ListWindow::setUpView() {
    ColumnLooks looks = ColumnLooks::fromFormat(ListFormat(list_->designedFormat()));
    for (int c = 0; c < int(looks.columns.size()) && c < list_->columnCount(); ++c)
        looks.columns[std::size_t(c)].header = list_->columnHeader(c);
    // Read before the looks are moved into the model, since a moved-from object can no longer be
    // relied on.
    const int fixed = looks.fixed;
    model_->setColumns(std::move(looks));
    auto* table = window_->control<QTableView>(controls_.list);
    if (!table) return;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The page is all there is: no thumb to drag through the table.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->hide();
    table->setModel(model_);
    if (auto* view = qobject_cast<ListView*>(table)) view->setFixedColumns(fixed);
    // Keeps the widths the user drags. Widths set by applyColumns() must not come back this way:
    // they may be enlarged for the font, and storing them would overwrite the designed ones.
    resized_ =
        QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, table,
                         [this](int column, int, int now) {
                             if (showing_) return;
                             // Zero stands for a hidden column, so a column dragged very narrow is
                             // stored as at least 1 unit and stays shown.
                             list_->setColumnWidth(column, now > 0 ? std::max(1, toUnits(now)) : 0);
                         });
}

void ListWindow::setTwoLineRows(bool on) {
    // Two lines need a format with a line break; without one the request leaves the rows at one
    // line. The view is then told what the model settled on, not what was asked.
    model_->setTwoLineRows(on && model_->columns().lineBreak);
    if (auto* view = window_->control<ListView>(controls_.list))
        view->setTwoLineRows(model_->twoLineRows());
    // The row height may have changed, and with it the number of rows that make up a page.
    followPageSize();
}

void ListWindow::open() {
    // The view has its model before the window opens: the window follows
    // the selection of the model it finds.
    setUpView();
    // A window of the frame's area would open at what its controls need
    // at least (so the request list, with one button less, opened narrower
    // than the order list it is designed equal to): it opens at its
    // designed size, as far as the area holds it.
    QWidget* root = window_->widget();
    // Taken before the window opens, because opening may change the size. Without an explicit
    // resize the size stays invalid and the correction below is skipped.
    const QSize designed = root && root->testAttribute(Qt::WA_Resized) ? root->size() : QSize();
    window_->open();
    opened_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->frameWidget());
        sub && designed.isValid() && root->size() != designed) {
        // Adds the frame's own share to the designed size: a frame of 410 by 330 around content of
        // 400 by 300, designed 500 by 300, becomes 510 by 330.
        QSize size = sub->size() - root->size() + designed;
        if (QMdiArea* area = sub->mdiArea()) size = size.boundedTo(area->viewport()->size());
        sub->resize(size);
    }
    // Must come after the size correction and before the stored position is applied, so that the
    // minimum is the size the window opened at.
    if (QWidget* outer = window_->frameWidget()) outer->setMinimumSize(outer->size());
    RestoreWindowPosition(*window_, LayoutIniPath, window_->name());
    // The stored widths have to be in the list before applyColumns() carries them to the table.
    list_->restoreLayout();
    applyColumns();
    const QString& l = controls_.list;
    // These keys reach alerted() as AlertKey events for the list; a key handled there needs its
    // entry here.
    for (int key : {Key::MouseLeftDouble, Key::MouseRight, kInsertKey, kDeleteKey, kCtrlEnter,
                    Key::Printable})
        window_->alert(key, l);
    window_->setPageScrolling(l);
    // The list opens in forward order, and the direction button's caption is set to match.
    list_->view().setReversed(false);
    if (!controls_.direction.isEmpty()) window_->setText(controls_.direction, kDirectionUp);
    followPageSize();
}

void ListWindow::close() {
    // Layout and position are saved once per opening: a second close(), or one without open(),
    // writes nothing but still closes the window.
    if (opened_) {
        list_->saveLayout();
        SaveWindowPosition(*window_, LayoutIniPath, window_->name());
        opened_ = false;
    }
    window_->close();
}

// Without a table the present page size is returned, so followPageSize() changes nothing. A plain
// table counts whole rows: a viewport of 205 pixels with rows of 20 gives 10, and never less than
// 1, however small the window.
int ListWindow::visibleRows() const {
    const auto* table = window_->control<QTableView>(controls_.list);
    if (!table) return list_->pageSize();
    if (auto* view = qobject_cast<const ListView*>(table)) return view->rowsShown();
    const int rowHeight = std::max(1, table->verticalHeader()->defaultSectionSize());
    return std::max(1, table->viewport()->height() / rowHeight);
}

void ListWindow::followPageSize() {
    list_->setPageSize(visibleRows());
}

void ListWindow::applyColumns() {
    auto* table = window_->control<QTableView>(controls_.list);
    if (!table) return;
    // From here on sectionResized comes from the program; the flag keeps the resize handler from
    // storing these widths. The return for a missing table stands before it, so the flag cannot
    // stay set.
    showing_ = true;
    const ListFormat shown(list_->currentFormat());
    const QFontMetrics metrics = table->fontMetrics();
    // A cell draws its text inside the focus frame's margin on either side
    // and gives one pixel to the grid.
    const int margins =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
        (table->showGrid() ? 1 : 0);
    // A width of 0 hides the column. Otherwise the larger of stored width and widest sample wins:
    // an "@s20" column of 80 units is 120 pixels at an average of 6, but if twenty "8"s measure
    // 140 and the margins 7, it becomes 147.
    for (int c = 0; c < list_->columnCount(); ++c) {
        const int w = list_->columnWidth(c);
        table->setColumnHidden(c, w <= 0);
        if (w <= 0) continue;
        // Fonts wider than the designer's would cut a value the column was
        // made for; the stored format keeps its designed width.
        int pixels = toPixels(w);
        if (c < shown.columnCount())
            for (const QString& t : widestTexts(shown.column(c).picture))
                pixels = std::max(pixels, metrics.horizontalAdvance(t) + margins);
        table->setColumnWidth(c, pixels);
        if (c < shown.columnCount())
            table->horizontalHeader()->setSectionResizeMode(
                c, shown.column(c).resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    // The overlay with the fixed columns has widths of its own and takes them over only once all
    // columns are set.
    if (auto* view = qobject_cast<ListView*>(table)) view->syncFixed();
    showing_ = false;
}

// Called after whatever may change the page, the current row or the direction. The model is
// updated first, so that the row selected next exists in the view.
void ListWindow::display() {
    showing_ = true;
    model_->pageChanged();
    showing_ = false;
    window_->setSelectedRow(controls_.list, list_->currentRow());

    // An empty list disables everything that needs a record. The insert button is left out, as
    // adding must stay possible.
    const bool rows = list_->hasRows();
    for (const QString& b : {controls_.change, controls_.remove, controls_.direction})
        if (!b.isEmpty()) window_->setEnabled(b, rows);
    for (const QString& b : controls_.recordButtons) window_->setEnabled(b, rows);
    for (int t = 1; t <= list_->tabCount(); ++t) {
        const ListTab& tab = list_->tab(t);
        if (tab.searchEntry.isEmpty()) continue;
        // Entries of other tabs keep their state, except when the tab state is 0: then every tab's
        // entry follows the rows.
        if (t == list_->tabState() || list_->tabState() == 0)
            window_->setEnabled(tab.searchEntry, rows);
        // Only the current tab's entry shows the record's locator value, and not over text the
        // user is still typing.
        if (t == list_->tabState() && !tab.locatorField.isEmpty() &&
            !entryPending(*window_, tab.searchEntry)) {
            const Value v = list_->view().main().value(tab.locatorField);
            window_->setText(tab.searchEntry, blankValue(v) ? QString()
                                              : tab.searchPicture.isEmpty()
                                                  ? v.toString().trimmed()
                                                  : format(v, tab.searchPicture).trimmed());
        }
    }
    if (!controls_.direction.isEmpty())
        window_->setText(controls_.direction, list_->reversed() ? kDirectionDown : kDirectionUp);
}

// Brings the list to the row highlighted in the window before an action uses the current record. A
// row below 1 means no selection and leaves the list where it is.
void ListWindow::syncSelection() {
    const int row = window_->selectedRow(controls_.list);
    if (row >= 1 && row != list_->currentRow()) list_->selectRow(row);
}

// The press is posted, not carried out: it comes back as an Accepted event, so a button the list
// does not know still reaches the program. Empty, absent and disabled buttons are ignored.
void ListWindow::pressIfEnabled(const QString& button) {
    if (!button.isEmpty() && window_->hasControl(button) && window_->enabled(button))
        window_->post(Event::Accepted, button);
}

// A character typed in the list moves to the current tab's search entry; if that is disabled it is
// dropped. Without a tab or entry, only the first character is used to step through the list.
void ListWindow::typed(const QString& text) {
    if (text.isEmpty()) return;
    const int t = list_->tabState();
    const ListTab* tab = t >= 1 && t <= list_->tabCount() ? &list_->tab(t) : nullptr;
    if (tab && !tab->searchEntry.isEmpty()) {
        if (!window_->enabled(tab->searchEntry)) return;
        window_->setFocusTo(tab->searchEntry);
        // Text first, then the mark: QLineEdit::setText() clears the modified flag, and an
        // unmarked entry would be overwritten by the next display().
        window_->setText(tab->searchEntry, text);
        // The user goes on typing there: the letter is theirs, not the list's.
        setEntryPending(*window_, tab->searchEntry, true);
        return;
    }
    list_->stepLocate(text.front());
    display();
}

void ListWindow::searchAccepted(int t) {
    const ListTab& tab = list_->tab(t);
    const QString typed = window_->text(tab.searchEntry);
    if (!tab.locatorField.isEmpty()) {
        // Without a picture the text is taken as typed. When the picture cannot read it, the field
        // is left unchanged and the entry stays pending, so the user can correct the text.
        std::optional<Value> v = tab.searchPicture.isEmpty() ? std::optional<Value>(Value(typed))
                                                             : deformat(typed, tab.searchPicture);
        if (!v) {
            beep();
            window_->setFocusTo(tab.searchEntry);
            return;
        }
        list_->view().main().setValue(tab.locatorField, *v);
    }
    // Cleared before display(), which would otherwise skip the entry and not show the value of the
    // record found.
    setEntryPending(*window_, tab.searchEntry, false);
    if (list_->searchAccepted()) display();
}

// The list machinery's answer to each kind of event it takes.
struct ListWindow::KindCommand {
    Event::Kind kind;
    bool (ListWindow::*run)(const Event&);
};

// The buttons of the list machinery and what pressing each does.
struct ListWindow::ButtonCommand {
    // A pointer to member, so that one static table serves every ListWindow: the actual name is
    // read from the window's own controls at each event.
    QString ListControls::*button;
    void (ListWindow::*run)();
};

// True means the list machinery took the event; false, for an unlisted kind or a control it does
// not own, leaves it to the program's loop.
bool ListWindow::handle(const Event& e) {
    static const KindCommand commands[] = {
        {Event::Opened, &ListWindow::opened},      {Event::GainedFocus, &ListWindow::focused},
        {Event::Resized, &ListWindow::resized},    {Event::NewSelection, &ListWindow::selected},
        {Event::ScrollUp, &ListWindow::scrolled},  {Event::ScrollDown, &ListWindow::scrolled},
        {Event::PageUp, &ListWindow::scrolled},    {Event::PageDown, &ListWindow::scrolled},
        {Event::ScrollTop, &ListWindow::scrolled}, {Event::ScrollBottom, &ListWindow::scrolled},
        {Event::AlertKey, &ListWindow::alerted},   {Event::Accepted, &ListWindow::accepted},
    };
    for (const KindCommand& command : commands)
        if (command.kind == e.kind) return (this->*command.run)(e);
    return false;
}

bool ListWindow::opened(const Event&) {
    // The page size comes first, so that the refresh already works with the rows that fit. With no
    // tab selected, tab 1 is used.
    followPageSize();
    if (!controls_.tabs.isEmpty())
        list_->selectTab(std::max(1, window_->selectedRow(controls_.tabs)));
    list_->ListRefresh();
    display();
    window_->setFocusTo(controls_.list);
    return true;
}

bool ListWindow::focused(const Event&) {
    // The list is marked as forced before the refresh, unlike after a change of selection or tab.
    list_->setForced();
    list_->ListRefresh();
    display();
    return true;
}

bool ListWindow::resized(const Event&) {
    followPageSize();
    // The event is not looked at there, so an empty one will do.
    return focused(Event());
}

bool ListWindow::selected(const Event& e) {
    // The list must follow the highlighted row before it refreshes, or display() would put the
    // selection back on the old row.
    if (e.control == controls_.list) {
        syncSelection();
        list_->ListRefresh();
        display();
        return true;
    }
    if (!controls_.tabs.isEmpty() && e.control == controls_.tabs) {
        list_->selectTab(std::max(1, window_->selectedRow(controls_.tabs)));
        list_->ListRefresh();
        display();
        window_->setFocusTo(controls_.list);
        return true;
    }
    return false;
}

bool ListWindow::scrolled(const Event& e) {
    if (e.control != controls_.list) return false;
    static const struct {
        Event::Kind kind;
        void (BrowseList::*move)(ReadDirection);
        ReadDirection direction;
    } moves[] = {
        {Event::ScrollUp, &BrowseList::ScrollOne, ReadDirection::Up},
        {Event::ScrollDown, &BrowseList::ScrollOne, ReadDirection::Down},
        {Event::PageUp, &BrowseList::ScrollPage, ReadDirection::Up},
        {Event::PageDown, &BrowseList::ScrollPage, ReadDirection::Down},
        {Event::ScrollTop, &BrowseList::ScrollEnd, ReadDirection::Up},
        {Event::ScrollBottom, &BrowseList::ScrollEnd, ReadDirection::Down},
    };
    // Scrolling starts from the row the user sees highlighted, which the list may not know of yet.
    syncSelection();
    for (const auto& m : moves)
        if (m.kind == e.kind) (list_->*m.move)(m.direction);
    display();
    return true;
}

bool ListWindow::alerted(const Event& e) {
    if (e.control != controls_.list) return false;
    // Tested before the check for rows, because Insert must also work in an empty list. The other
    // keys need a record and are swallowed without one.
    if (e.key == kInsertKey) {
        pressIfEnabled(controls_.insert);
        return true;
    }
    if (!list_->hasRows()) return true;
    syncSelection();
    // A double click prefers the button named for it and falls back to change; Ctrl+Enter goes to
    // change in either case.
    if (e.key == Key::MouseLeftDouble || e.key == kCtrlEnter)
        pressIfEnabled(e.key == Key::MouseLeftDouble && !controls_.doubleClick.isEmpty()
                           ? controls_.doubleClick
                           : controls_.change);
    else if (e.key == kDeleteKey)
        pressIfEnabled(controls_.remove);
    else if (e.key == Key::MouseRight)
        RowPopup(e.point);
    else if (e.key == Key::Printable)
        typed(e.text);
    return true;
}

bool ListWindow::accepted(const Event& e) {
    const QString& c = e.control;
    // The item's button gets a press of its own, which arrives as a separate event. For "popup:"
    // with no name behind it, pressIfEnabled() does nothing.
    if (c.startsWith(kPopupPrefix)) {
        pressIfEnabled(c.mid(kPopupPrefix.size()));
        return true;
    }
    if (c.startsWith(kColumnPrefix)) {
        list_->toggleColumn(c.mid(kColumnPrefix.size()).toInt());
        applyColumns();
        return true;
    }
    static const ButtonCommand buttons[] = {
        {&ListControls::insert, &ListWindow::insertPressed},
        {&ListControls::change, &ListWindow::changePressed},
        {&ListControls::remove, &ListWindow::removePressed},
        {&ListControls::direction, &ListWindow::directionPressed},
        {&ListControls::restore, &ListWindow::restorePressed},
    };
    for (const ButtonCommand& b : buttons) {
        const QString& name = controls_.*b.button;
        // An unnamed button is skipped, or an event without a control name would match it.
        if (!name.isEmpty() && c == name) {
            (this->*b.run)();
            return true;
        }
    }
    for (int t = 1; t <= list_->tabCount(); ++t) {
        if (!list_->tab(t).searchEntry.isEmpty() && c == list_->tab(t).searchEntry) {
            // An entry of a tab that is not current is taken without searching, since the search
            // runs on the current tab.
            if (t == list_->tabState()) searchAccepted(t);
            return true;
        }
    }
    return false;
}

void ListWindow::insertPressed() {
    syncSelection();
    list_->pressInsert();
    display();
}

void ListWindow::changePressed() {
    // The press was posted earlier and the list may have become empty since, so the button's state
    // alone is not enough.
    if (!list_->hasRows()) return;
    syncSelection();
    list_->pressChange();
    display();
}

void ListWindow::removePressed() {
    if (!list_->hasRows()) return;
    syncSelection();
    list_->pressDelete();
    display();
}

void ListWindow::directionPressed() {
    syncSelection();
    list_->toggleDirection();
    display();
}

void ListWindow::restorePressed() {
    // The widths must be back in the list before applyColumns() reads them.
    list_->restoreFormat();
    applyColumns();
    display();
}

// Builds the row menu from the buttons' current captions and states and returns at once; the
// choice arrives later as an Accepted event.
void ListWindow::RowPopup(const QPoint& point) {
    auto* table = window_->control<QTableView>(controls_.list);
    QWidget* parent = window_->widget();
    // One pop-up at a time: a forgotten one would answer for the new one.
    for (QMenu* old :
         parent->findChildren<QMenu*>(QStringLiteral("rowPopup"), Qt::FindDirectChildrenOnly))
        delete old;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowPopup"));
    const bool rows = list_->hasRows();
    // Uses the button's own caption, so menu and window read alike, and the fallback where the
    // control is absent or has no text.
    auto buttonText = [this](const QString& button, const QString& fallback) {
        const QString t = window_->hasControl(button) ? window_->text(button) : QString();
        return t.isEmpty() ? fallback : t;
    };
    auto item = [&](QMenu* m, const QString& name, const QString& text, bool enabled) {
        QAction* a = m->addAction(text);
        // The object name carries the command: accepted() goes by it and not by the text.
        a->setObjectName(name);
        a->setEnabled(enabled);
        return a;
    };
    auto buttonEnabled = [this](const QString& b) {
        return !b.isEmpty() && window_->hasControl(b) && window_->enabled(b);
    };

    item(menu, kPopupPrefix + controls_.insert,
         buttonText(controls_.insert, QStringLiteral("&Добавить")),
         buttonEnabled(controls_.insert));
    item(menu, kPopupPrefix + controls_.change,
         buttonText(controls_.change, QStringLiteral("&Изменить")),
         rows && buttonEnabled(controls_.change));
    item(menu, kPopupPrefix + controls_.remove,
         buttonText(controls_.remove, QStringLiteral("&Удалить")),
         rows && buttonEnabled(controls_.remove));

    menu->addSeparator();
    if (!controls_.select.isEmpty())
        item(menu, kPopupPrefix + controls_.select,
             buttonText(controls_.select, QStringLiteral("&Выбрать")),
             rows && list_->ownRequest() == Request::Select && buttonEnabled(controls_.select));
    QMenu* columns = menu->addMenu(kColumnMenu);
    columns->setObjectName(QStringLiteral("columnMenu"));
    for (int c = 0; c < list_->columnCount(); ++c) {
        const QString header = list_->columnHeader(c).trimmed();
        // The name holds the column's index, since headers may be blank or repeated. The check
        // mark shows whether the column is visible now.
        QAction* a = item(columns, kColumnPrefix + QString::number(c),
                          header.isEmpty() ? kNoHeader : header, true);
        a->setCheckable(true);
        a->setChecked(list_->columnShown(c));
    }

    if (!controls_.popupButtons.isEmpty()) {
        menu->addSeparator();
        for (const QString& b : controls_.popupButtons)
            item(menu, kPopupPrefix + b, buttonText(b, b), rows && buttonEnabled(b));
    }
    if (!controls_.restore.isEmpty()) {
        menu->addSeparator();
        item(menu, kPopupPrefix + controls_.restore, kRestoreText,
             !rows || buttonEnabled(controls_.restore));
    }
    if (!controls_.direction.isEmpty()) {
        menu->addSeparator();
        item(menu, kPopupPrefix + controls_.direction,
             list_->reversed() ? kDirectionDown : kDirectionUp,
             rows && buttonEnabled(controls_.direction));
    }
    // Hiding on a choice also covers an action triggered from code. Deletion is deferred because
    // QMenu announces hiding before it reports the chosen action, which must still exist then.
    QObject::connect(menu, &QMenu::triggered, menu, &QMenu::hide);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // The point is relative to the table's viewport, or to the window's widget when there is no
    // table.
    const QPoint at = table ? table->viewport()->mapToGlobal(point) : parent->mapToGlobal(point);
    menu->popup(at);
}

}  // namespace vesk
