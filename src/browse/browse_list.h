#pragma once
// The page-loaded list: the logic that every list window of the program
// shares, in a plain class that tests drive without a window.
//
// The list never holds the whole table. It reads through its view only as
// many rows as the list control shows, in the key order of the selected
// tab, and reads further records as the user scrolls. The window
// (list_window.h) feeds it the user's actions and shows its page.
//
//   BrowseView view(VALUTA);
//   BrowseList list(view);
//   list.setColumns(kDesignedFormat, {"VAL:NAME_VAL", "VAL:CEL_1", ...});
//   list.addTab({.key = "VAL:BY_NAME"});                 // step locator on the key
//   list.setForm([] { UpdateVal(); });                   // "UPDATE:VAL"
//   list.setLayoutSection("browse:val");                 // "?Browse:1" in LayoutIniPath
//   list.setPageSize(12);
//   list.restoreLayout();
//   list.ListRefresh();                                  // first display
//   list.ScrollOne(ReadDirection::Down);
//   list.pressChange();                  // TakeSelectedRow, CallForm(Request::Change)
//   list.saveLayout();
//
// Messages: a read error other than the end of the data shows standard
// message 35 naming the main table and asks the window to close; a view
// that cannot be opened shows message 36.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "browse/browse_view.h"
#include "browse/list_format.h"
#include "browse/page_queue.h"
#include "data/globals.h"
#include "platform/picture/picture.h"
#include "platform/values/value.h"

namespace vesk {

// Down appends rows at the bottom, up inserts them at the top.
enum class ReadDirection { Down, Up };

// How FillPage starts.
enum class FillMode {
    Keep = 0,         // re-read the page from its top row, select the same row again;
                      // from the start of the order when the page is empty
    FromCurrent = 1,  // from the record the view stands at
    FromEnd = 4,      // upwards from the end of the order
};

enum class Locate { ByValue, AtCurrent };

// One tab of a list: its sort order and what goes with it.
struct ListTab {
    QString key;       // "VES:BY_NOM"
    QString filter{};  // the view's filter on this tab, e.g. "VES:ID_ORG = id_"
    // The search entry of the tab: its control and the field of the main
    // record behind it ("VES:NOM"). Without one, typing walks the rows by
    // the first character of the key's first field (the step locator).
    QString searchEntry{};
    QString locatorField{};
    // Tabs with a filter value: the value the window shows now (its id_),
    // and how the main record is preset with the value in use, before the
    // view opens and for an insert on this tab.
    std::function<Value()> filterValue{};
    std::function<void(const Value& inUse)> presetFilter{};
    // The picture of the search entry ("@n13", "@D6."); none: plain text.
    QString searchPicture{};
    // The preset sets the whole key of the tab: only the records with that
    // key value are read (see BrowseView::setKeyRange); the filter still
    // holds for them.
    bool keyRange = false;
};

// What the list asks of its window. Every member may be left empty.
struct ListSignals {
    std::function<void()> closeRequest;  // a read error: post the close request
    std::function<void()> newSelection;  // post one new-selection event
    std::function<void()> focusList;     // the list control gets the focus
};

class BrowseList {
public:
    explicit BrowseList(BrowseView& view);
    BrowseView& view() const { return *view_; }

    // --- Configuration ------------------------------------------------------
    // The designed list format and the field behind each of its columns
    // (any field of the view's tables: "VAL:NAME_VAL", "VAL:CEL_1").
    void setColumns(const QString& designedFormat, const QStringList& fields);
    // Returns the tab's number (1 first).
    int addTab(const ListTab& tab);
    // The form that "&Добавить", "&Изменить" and "&Удалить" call.
    void setForm(std::function<void()> form) { form_ = std::move(form); }
    // The request the window was opened with (Select: choose a record).
    void setOwnRequest(Request request) { ownRequest_ = request; }
    Request ownRequest() const { return ownRequest_; }
    // What the window returns in ActionOutcome: cancelled unless it selected.
    void setOwnOutcome(Outcome outcome) { ownOutcome_ = outcome; }
    Outcome ownOutcome() const { return ownOutcome_; }
    // Where a list opened to select (Request::Select) starts at its first
    // display: at the key value in the record buffer (the default), or at
    // the top of the order.
    void setSelectStartsAtValue(bool atValue) { selectAtValue_ = atValue; }
    // Rows the list control shows (at least 1).
    void setPageSize(int rows);
    int pageSize() const { return pageSize_; }
    void setSignals(ListSignals s) { signals_ = std::move(s); }
    // Section of LayoutIniPath and key of the column layout
    // ("?Browse:1"; the selectors use "?List").
    void setLayoutSection(const QString& section, const QString& key = QStringLiteral("?Browse:1"));

    // --- State ------------------------------------------------------------------
    const PageQueue& page() const { return page_; }
    int rows() const { return page_.count(); }
    bool hasRows() const { return !page_.empty(); }
    int currentRow() const { return currentRow_; }
    int tabCount() const { return int(tabs_.size()); }
    const ListTab& tab(int number) const { return tabs_[std::size_t(number - 1)]; }
    // The tab the window shows (1 first); ListRefresh follows it.
    void selectTab(int number) { selectedTab_ = number; }
    int selectedTab() const { return selectedTab_; }
    // The tab the view uses now; 0 before the first display.
    int tabState() const { return tabState_; }
    Value filterInUse() const { return filterInUse_; }
    bool reversed() const { return view_->reversed(); }
    void setForced() { forced_ = true; }
    // While set, ListRefresh does nothing (the window accepts all its fields).
    void setAcceptWalk(bool on) { acceptWalk_ = on; }

    // --- The list's routines ------------------------------------------------------
    void RowFromRecord(PageRow& row) const;
    void RecordFromRow(const PageRow& row) const;
    // False after a read error (message 35 shown, the close requested).
    bool ReadRows(int count, ReadDirection direction);
    void FillPage(FillMode mode);
    void LocateByKey(Locate how);
    void ScrollOne(ReadDirection direction);
    void ScrollPage(ReadDirection direction);
    // Down: to the bottom of the order; up: to the top.
    void ScrollEnd(ReadDirection direction);
    // False when the view could not be opened (message 36 shown).
    bool ResetView();
    void ListRefresh();
    // The selected row becomes the current record, re-read from the file
    // and watched; false when the list is empty or the record is no longer
    // stored (the buffer then holds the row's values and no stored record).
    bool TakeSelectedRow();
    // Calls the form with RequestedAction = request and re-reads the page
    // as the outcome says; returns the outcome.
    Outcome CallForm(Request request);

    // The user moved the selection to `row` inside the page (a click):
    // it becomes current.
    void selectRow(int row);
    // Buttons: each takes the selected row first.
    void pressInsert();  // clears the main record, presets the tab's filter field
    void pressChange();
    void pressDelete();
    // The direction button: flips the order, keeps the selected record.
    void toggleDirection();
    // Accepting the search entry (its value already in the locator field):
    // locates when the value is not blank or zero; false when it did nothing.
    bool searchAccepted();
    // A printable character typed on a tab without a search entry.
    void stepLocate(QChar typed);

    // --- Columns ----------------------------------------------------------------
    int columnCount() const { return format_.columnCount(); }
    // Columns count from 0.
    QString columnHeader(int column) const { return format_.column(column).header; }
    bool columnShown(int column) const { return shown_[std::size_t(column)]; }
    int columnWidth(int column) const { return format_.width(column); }
    // The user resized a column: a shown column remembers its width.
    void setColumnWidth(int column, int width);
    // Shown: its remembered width; hidden: width 0.
    void toggleColumn(int column);
    // Reads the layout from the settings file (opening steps 4 and 5): the
    // stored format is used only while it was stored against the designed one.
    void restoreLayout();
    // Writes the current format under the layout key.
    void saveLayout() const;
    // "&Восстановить формат просмотра": the stored designed format, every
    // column shown; then a refresh.
    void restoreFormat();
    QString currentFormat() const { return format_.text(); }
    QString designedFormat() const { return designed_.text(); }

private:
    struct ColumnField {
        int table = 0;  // index in view().tables()
        int slot = -1;  // the field's slot in that table (DIM elements count one each)
        int kept = -1;  // index in that table's values of a row
    };
    // Where a field of a view table stands among a row's values.
    int slotOf(int table, storage::FieldRef ref) const;
    int readRows(int count, ReadDirection direction, bool& ok);
    const ListTab* currentTab() const;
    bool locatorBlank() const;
    QString keyText(const PageRow& row) const;
    void afterFill(FillMode mode, const QString& remembered);
    void noRows();
    void emitNewSelection() const;
    void focus() const;

    // What a row keeps of a table, in slot order: what the columns show and,
    // of the main record, its key fields.
    struct Kept {
        storage::FieldRef field;
        int slot = 0;
    };
    void keepFields();
    void wholeMainRecord(const PageRow& row) const;

    BrowseView* view_;
    std::vector<ListTab> tabs_;
    std::vector<ColumnField> fields_;
    // Per column, parsed once with the designed format (kept for the program's life).
    const std::vector<Picture>* pictures_ = nullptr;
    std::vector<std::vector<Kept>> kept_;  // per view table
    std::vector<int> slotCounts_;          // per view table: its values in a row
    ListFormat designed_;
    ListFormat format_;
    std::vector<bool> shown_;
    std::vector<int> remembered_;
    PageQueue page_;
    std::function<void()> form_;
    ListSignals signals_;
    QString section_;
    QString layoutKey_ = QStringLiteral("?Browse:1");
    Value filterInUse_;
    int pageSize_ = 10;
    int currentRow_ = 0;
    int selectedTab_ = 1;
    int tabState_ = 0;
    Request ownRequest_ = Request::None;
    Outcome ownOutcome_ = Outcome::Cancelled;
    bool selectAtValue_ = true;
    bool forced_ = false;
    bool acceptWalk_ = false;
    bool addRows_ = true;
    int rowsTaken_ = 0;  // pages filled whose selected row went into the buffer
};

}  // namespace vesk
