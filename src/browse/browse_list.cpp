/*
 * Keeps one page of a view's rows in memory and moves the selection over it. The view reads a
 * record into the table buffers, a row copies the needed values and their formatted texts from
 * there, and the selected row is written back into the buffers, where the window's code and the
 * forms find it. Rows and tabs are numbered from 1, with 0 for none yet. A change of tab, filter
 * value or direction takes effect in ListRefresh, which reopens the view and fills the page again.
 * Columns and tabs are set up before the first refresh.
 */
#include "browse/browse_list.h"

#include <QHash>
#include <algorithm>
#include <memory>

#include "data/globals.h"
#include "data/standard_message.h"
#include "platform/ini/ini.h"
#include "platform/picture/picture.h"
#include "platform/storage/errors.h"
#include "platform/storage/read_scope.h"
#include "platform/storage/table_ops.h"
#include "platform/text/text.h"
#include "platform/ui/wait.h"

namespace vesk {

using namespace storage;

namespace {

// A message waits for the user: no read transaction is held meanwhile.
void tell(int number, const QString& name = QString()) {
    endSharedReads();
    StandardMessage(number, name);
}

// The designed formats are the program's own few texts, and every list
// window opened parses its own again: each is parsed once, with the
// pictures of its columns.
struct Designed {
    ListFormat format;
    std::vector<Picture> pictures;
};

const Designed& parsedDesigned(const QString& text) {
    static QHash<QString, Designed> parsed;
    auto it = parsed.constFind(text);
    if (it == parsed.constEnd()) {
        Designed d{ListFormat(text), {}};
        // One picture for each column, in column order: RowFromRecord looks them up by column
        // number.
        for (int c = 0; c < d.format.columnCount(); ++c)
            d.pictures.push_back(Picture::parse(d.format.column(c).picture));
        it = parsed.insert(text, std::move(d));
    }
    return *it;
}

// A string of nothing but spaces is blank; a value of another type is blank when it does not count
// as true.
bool blankValue(const Value& v) {
    if (v.isString()) return v.toString().trimmed().isEmpty();
    return !v.isTrue();
}

}  // namespace

// The view is held by pointer, so it has to outlive the list.
BrowseList::BrowseList(BrowseView& view) : view_(&view) {}

// --- Configuration ------------------------------------------------------------

void BrowseList::setColumns(const QString& designedFormat, const QStringList& fields) {
    const Designed& designed = parsedDesigned(designedFormat);
    designed_ = designed.format;
    format_ = designed_;
    fields_.clear();
    const auto& tables = view_->tables();
    // Each name is resolved to a table of the view and a slot in its record. "VAL:CEL_1" is looked
    // for in tables whose prefix is VAL, in any case of letters; a name without a colon is
    // compared with the prefixes whole.
    for (const QString& name : fields) {
        ColumnField cf;
        const qsizetype colon = name.indexOf(u':');
        const QStringView prefix = colon < 0 ? QStringView(name) : QStringView(name).left(colon);
        for (int t = 0; t < int(tables.size()); ++t) {
            if (QStringView(tables[t]->prefix()).compare(prefix, Qt::CaseInsensitive) != 0)
                continue;
            const FieldRef ref = tables[t]->findField(name);
            // A matching prefix is not enough: when the table lacks the field, the search goes on
            // to the next table.
            if (!ref.isValid()) continue;
            cf.table = t;
            cf.slot = slotOf(t, ref);
            break;
        }
        // A name that was not found gets its entry too. Otherwise the fields after it would slip
        // one column to the left.
        fields_.push_back(cf);
    }
    pictures_ = &designed.pictures;
    // Comes after the loop, as it works from the resolved slots.
    keepFields();
    shown_.assign(std::size_t(format_.columnCount()), true);
    remembered_.clear();
    for (int i = 0; i < format_.columnCount(); ++i) {
        // A column designed with width 0 starts hidden.
        shown_[std::size_t(i)] = format_.width(i) > 0;
        remembered_.push_back(format_.width(i));
    }
}

// Settles which values a row stores of each table, has the view read just those fields, and then
// gives each column its index among the stored values. Slots number the elements of a record in
// order: fields of dimension 1, 3 and 1 take slot 0, slots 1 to 3 and slot 4. slotOf counts the
// same way and has to stay in step.
void BrowseList::keepFields() {
    const auto& tables = view_->tables();
    kept_.assign(tables.size(), {});
    slotCounts_.assign(tables.size(), 0);
    std::vector<std::vector<bool>> shownSlot(tables.size());
    const auto keep = [&](std::size_t table, int slot) {
        if (slot < 0) return;
        auto& slots = shownSlot[table];
        if (slots.size() <= std::size_t(slot)) slots.resize(std::size_t(slot) + 1, false);
        slots[std::size_t(slot)] = true;
    };
    for (const ColumnField& cf : fields_) keep(std::size_t(cf.table), cf.slot);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const TableBase& table = *tables[t];
        // Of the main record a row also keeps its key fields: the view
        // reads them anyway, and the list goes by them.
        std::vector<bool> keyField(std::size_t(table.fieldCount()), false);
        if (t == 0)
            for (const storage::KeyDecl& key : table.layout().keys)
                for (const QString& name : key.fields)
                    if (const int f = table.layout().fieldIndex(name); f >= 0)
                        keyField[std::size_t(f)] = true;
        int slot = 0;
        for (int f = 0; f < table.fieldCount(); ++f)
            for (int e = 0; e < table.field(f).dim; ++e, ++slot) {
                const auto& slots = shownSlot[t];
                // The marks reach only as far as the highest slot shown, hence the size check for
                // the slots beyond it.
                if (keyField[std::size_t(f)] ||
                    (std::size_t(slot) < slots.size() && slots[std::size_t(slot)]))
                    kept_[t].push_back(Kept{FieldRef{f, e}, slot});
            }
        // The full number of slots. RecordFromRow compares the kept ones with it to see whether a
        // row holds its whole main record.
        slotCounts_[t] = slot;
        // The view reads of each record what its rows keep.
        std::vector<int> fields;
        for (const Kept& k : kept_[t]) fields.push_back(k.field.field);
        // A table of which rows keep nothing still asks for its field 0, so the view is never
        // given an empty list.
        if (fields.empty()) fields.push_back(0);
        view_->setReadFields(int(t), std::move(fields));
    }
    // From a slot in the whole record to an index in the row's shorter list. With slots 0, 2 and 5
    // kept, a column of slot 5 gets index 2; -1 marks a column without a value, which shows empty
    // text.
    for (ColumnField& cf : fields_) {
        cf.kept = -1;
        if (cf.slot < 0) continue;
        const std::vector<Kept>& kept = kept_[std::size_t(cf.table)];
        for (std::size_t i = 0; i < kept.size() && cf.kept < 0; ++i)
            if (kept[i].slot == cf.slot) cf.kept = int(i);
    }
}

// Elements count from 0: after a field of dimension 1, the third element of an array in field 1 is
// slot 1 + 2 = 3.
int BrowseList::slotOf(int table, FieldRef ref) const {
    const TableBase& t = *view_->tables()[std::size_t(table)];
    int slot = 0;
    for (int f = 0; f < ref.field; ++f) slot += t.field(f).dim;
    return slot + ref.element;
}

// Returns the tab's number, 1 for the first one added, the numbering tabState_ uses.
int BrowseList::addTab(const ListTab& tab) {
    tabs_.push_back(tab);
    return int(tabs_.size());
}

// At least one row: with 0 a fill would ask for nothing and leave an empty page over a table with
// records. A page already filled is not cut here.
void BrowseList::setPageSize(int rows) {
    pageSize_ = std::max(1, rows);
}

void BrowseList::setLayoutSection(const QString& section, const QString& key) {
    section_ = section;
    layoutKey_ = key;
}

// Null before the first ListRefresh and for a list without tabs. Callers then go by the view's own
// key or the first tab's, without a filter.
const ListTab* BrowseList::currentTab() const {
    if (tabState_ < 1 || tabState_ > int(tabs_.size())) return nullptr;
    return &tabs_[std::size_t(tabState_ - 1)];
}

// --- Rows and record buffers ------------------------------------------------------

void BrowseList::RowFromRecord(PageRow& row) const {
    const auto& tables = view_->tables();
    // Tables may have joined the view since the columns were set. The kept fields are then worked
    // out again, as the lists below are indexed by table.
    if (kept_.size() != tables.size()) const_cast<BrowseList*>(this)->keepFields();
    row.records.resize(tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const TableBase& table = *tables[t];
        std::vector<Value>& values = row.records[t];
        const std::vector<Kept>& kept = kept_[t];
        values.resize(kept.size());
        const void* record = table.recordBuffer();
        for (std::size_t i = 0; i < kept.size(); ++i)
            values[i] = table.value(kept[i].field, record);
    }
    row.texts.clear();
    // The shorter of the two counts: a field beyond the last column gets no text, yet its value is
    // kept in the row.
    const int columns = std::min(int(fields_.size()), format_.columnCount());
    row.texts.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const ColumnField& cf = fields_[std::size_t(c)];
        if (cf.kept < 0) {
            row.texts << QString();
            continue;
        }
        const Value& v = row.records[std::size_t(cf.table)][std::size_t(cf.kept)];
        row.texts << (pictures_ && std::size_t(c) < pictures_->size()
                          ? format(v, (*pictures_)[std::size_t(c)])
                          : format(v, format_.column(c).picture));
    }
    // The position is what later leads back to this record: to read on from the page's edge, to
    // find the row after a refill, or to read the record whole.
    row.position = view_->position();
}

// The reverse of RowFromRecord. Of a lookup table just the kept fields come back and its others
// are blank, while the main record is completed from the file when the row holds less than all of
// it.
void BrowseList::RecordFromRow(const PageRow& row) const {
    const auto& tables = view_->tables();
    for (std::size_t t = 0; t < tables.size() && t < row.records.size(); ++t) {
        TableBase& table = *tables[t];
        const std::vector<Value>& values = row.records[t];
        if (t < kept_.size()) {
            const std::vector<Kept>& kept = kept_[t];
            if (t == 0 && kept.size() < std::size_t(slotCounts_[0]))
                wholeMainRecord(row);
            else
                table.clear();
            // The row's values go in last, over what the file holds by now, so the buffer agrees
            // with what the list shows.
            for (std::size_t i = 0; i < kept.size() && i < values.size(); ++i)
                table.setValue(kept[i].field, values[i]);
            continue;
        }
        // Without a list of kept fields the values are taken as the whole record in slot order.
        table.clear();
        std::size_t i = 0;
        for (int f = 0; f < table.fieldCount(); ++f)
            for (int e = 0; e < table.field(f).dim && i < values.size(); ++e, ++i)
                table.setValue(FieldRef{f, e}, values[i]);
    }
}

// A row keeps only some of its main record, and the window's code reads any
// field of the selected one: the rest comes from the file, for this row
// alone (unless the buffer holds the whole record already, read last). A
// record gone since leaves those fields blank. Either way the buffer holds
// values only, no stored record (see RecordFromRow).
void BrowseList::wholeMainRecord(const PageRow& row) const {
    TableBase& main = view_->main();
    const storage::detail::TableState& st = main.threadState();
    storage::detail::Position at;
    const bool known = storage::detail::decodePosition(row.position, at);
    // A record read in part does not count, nor does a buffer with id 0, which stands for no
    // stored record.
    const bool inBuffer = known && st.id != 0 && !st.partial && st.id == at.id;
    if (!inBuffer && (!known || main.reget(row.position) != NoError)) {
        main.clear();
        return;
    }
    // The values stay where the read put them; only the record's identity goes.
    storage::detail::TableState& held = main.threadState();
    // With the id gone the check above fails the next time, so another call for the same row reads
    // the file again. ListRefresh avoids one such read by watching rowsTaken_.
    held.partial = false;
    held.id = 0;
    held.uid = 0;
    held.revision = 0;
}

// --- Reading --------------------------------------------------------------------

int BrowseList::readRows(int count, ReadDirection direction, bool& ok) {
    // Adds up to `count` rows at one edge of the page and returns how many came. An empty page is
    // read from wherever the caller has set the view. Running out of data is no failure: `ok`
    // turns false only on an error, which the user has then been told of.
    ok = true;
    const bool down = direction == ReadDirection::Down;
    if (!page_.empty()) {
        const QString& from = down ? page_.bottom().position : page_.top().position;
        // Reading goes on beyond the edge row, which the page already has.
        if (view_->setAtPosition(from, false) != NoError) {
            tell(35, view_->main().label());
            if (signals_.closeRequest) signals_.closeRequest();
            ok = false;
            return 0;
        }
    }
    // A single row is the one to select: read whole, it needs no second read.
    view_->setWholeReads(count == 1);
    int read = 0;
    while (count > 0) {
        const int rc = down ? view_->readDown() : view_->readUp();
        // The end of the data: the rows read so far stay, and the main buffer gets the tab's
        // filter value back, if it presets one.
        if (rc == RecordNotAvailable) {
            const ListTab* tab = currentTab();
            if (tab && tab->presetFilter) tab->presetFilter(filterInUse_);
            break;
        }
        if (rc != NoError) {
            tell(35, view_->main().label());
            if (signals_.closeRequest) signals_.closeRequest();
            ok = false;
            break;
        }
        PageRow row;
        // A full page slides: it gives up the row at its far end, and that row object is filled
        // anew. With records 1 to 10 on a page of 10, three rows read down leave 4 to 13.
        if (page_.count() >= pageSize_) row = down ? page_.takeTop() : page_.takeBottom();
        RowFromRecord(row);
        if (down)
            page_.append(std::move(row));
        else
            page_.insertTop(std::move(row));
        --count;
        ++read;
    }
    return read;
}

// True also when fewer rows came, or none. The selected row number is not adjusted, so after the
// page slides it stands for another record.
bool BrowseList::ReadRows(int count, ReadDirection direction) {
    ReadScope reads;
    bool ok = true;
    readRows(count, direction, ok);
    return ok;
}

void BrowseList::FillPage(FillMode mode) {
    ReadScope reads;
    WaitCursor cursor;
    QString remembered;
    // Three starts: the record the view has just read, the present page's top row, or, with no
    // page, an end of the data. The first two remember a position that afterFill selects again.
    if (mode == FillMode::FromCurrent) {
        remembered = view_->position();
        view_->setAtPosition(remembered, true);
    } else if (!page_.empty()) {
        // The number may lie past the end after CallForm dropped a row: row 5 of 5 deleted leaves
        // 4 rows, and row 4 is taken.
        const int row = std::clamp(currentRow_, 1, page_.count());
        remembered = page_.row(row).position;
        view_->setAtPosition(page_.top().position, true);
    } else {
        remembered.clear();
        if (!ResetView()) {
            afterFill(mode, remembered);
            return;
        }
    }
    // Cleared only now, since the positions above come from it. On an empty page readRows starts
    // where the view was just set instead of at an edge row.
    page_.clear();
    bool ok = true;
    const ReadDirection first = mode == FillMode::FromEnd ? ReadDirection::Up : ReadDirection::Down;
    const int read = readRows(pageSize_, first, ok);
    // With nothing remembered the fill began at an end of the data, and a short page means there
    // are no more rows. Otherwise, if 3 of 10 rows came, the other 7 are sought in the opposite
    // direction.
    if (ok && !remembered.isEmpty() && read < pageSize_) {
        // The data ended first: fill the page from the other side, so that
        // it is full whenever the table has enough records.
        if (page_.empty()) ResetView();
        readRows(pageSize_ - page_.count(),
                 first == ReadDirection::Down ? ReadDirection::Up : ReadDirection::Down, ok);
    }
    afterFill(mode, remembered);
}

// Chooses the selected row and puts it into the buffers.
void BrowseList::afterFill(FillMode mode, const QString& remembered) {
    if (page_.empty()) {
        noRows();
        return;
    }
    int row = 0;
    if (!remembered.isEmpty()) {
        for (int i = 1; i <= page_.count() && !row; ++i)
            if (BrowseView::samePlace(page_.row(i).position, remembered)) row = i;
        // The remembered record is no longer on the page, for instance because it was deleted: the
        // last row is taken.
        if (!row) row = page_.count();
    } else {
        row = mode == FillMode::FromEnd ? page_.count() : 1;
    }
    currentRow_ = row;
    RecordFromRow(page_.row(row));
    // Tells ListRefresh that the buffers already hold the selected row.
    ++rowsTaken_;
}

void BrowseList::noRows() {
    view_->main().clear();
    currentRow_ = 0;
}

// Reopens the view by the tab's key and filter and fills the page around a place: the value
// standing in the main buffer, or the record it holds.
void BrowseList::LocateByKey(Locate how) {
    ReadScope reads;
    const ListTab* tab = currentTab();
    view_->close();
    view_->setKey(tab ? tab->key : view_->keyLabel());
    view_->setFilter(tab ? tab->filter : QString());
    view_->setKeyRange(tab && tab->keyRange);
    // Where to start is taken from the buffer before the tab's preset
    // touches it.
    const QString at = how == Locate::AtCurrent ? view_->position() : QString();
    // The preset value: the range of the view and the field of its filter.
    std::vector<Value> keep;
    TableBase& main = view_->main();
    auto eachField = [&main](const std::function<void(FieldRef)>& f) {
        for (int i = 0; i < main.fieldCount(); ++i)
            for (int e = 0; e < main.field(i).dim; ++e) f(FieldRef{i, e});
    };
    if (tab && tab->presetFilter) {
        // The preset is the tab's own code and may write any field, so the main record's values
        // are all set aside, element by element.
        eachField([&](FieldRef r) { keep.push_back(main.value(r)); });
        tab->presetFilter(filterInUse_);
    }
    // Opened while the preset is in the buffer, since the range and the filter take their value
    // from there.
    const int opened = view_->open();
    if (!keep.empty()) {
        // Locating by value goes by the value the user gave.
        std::size_t i = 0;
        eachField([&](FieldRef r) { main.setValue(r, keep[i++]); });
    }
    if (opened != NoError) {
        tell(36);
        return;
    }
    if (how == Locate::ByValue)
        view_->setAtValue();
    else
        view_->setAtPosition(at, true);
    // The values put back may include another filter value; the tab's own has to be in place again
    // before reading.
    if (tab && tab->presetFilter) tab->presetFilter(filterInUse_);
    page_.clear();
    addRows_ = false;
    // One read to see whether a record lies at or after the place. If so, the page is built from
    // it and it becomes the selected row. If not, as for a number beyond the greatest, the last
    // page is shown with its last row selected.
    const int rc = view_->readDown();
    addRows_ = true;
    if (rc == RecordNotAvailable) {
        FillPage(FillMode::FromEnd);
    } else if (rc == NoError) {
        FillPage(FillMode::FromCurrent);
    } else {
        noRows();
        tell(35, view_->main().label());
        if (signals_.closeRequest) signals_.closeRequest();
    }
}

// Opens the view afresh by the tab's key, filter and filter value, and leaves the page alone.
// False means that it did not open and the user has been told.
bool BrowseList::ResetView() {
    const ListTab* tab = currentTab();
    view_->close();
    // Before the first refresh there is no current tab, so the first tab's key is taken, though
    // not its filter.
    view_->setKey(tab ? tab->key : (tabs_.empty() ? view_->keyLabel() : tabs_.front().key));
    view_->setFilter(tab ? tab->filter : QString());
    view_->setKeyRange(tab && tab->keyRange);
    if (tab && tab->presetFilter) tab->presetFilter(filterInUse_);
    if (view_->open() != NoError) {
        tell(36);
        return false;
    }
    return true;
}

// --- Scrolling ------------------------------------------------------------------

void BrowseList::ScrollOne(ReadDirection direction) {
    ReadScope reads;
    if (page_.empty()) return;
    const bool down = direction == ReadDirection::Down;
    // Within the page only the selection moves; at its edge one more row is read and the page
    // slides by it.
    if (down && currentRow_ < page_.count()) {
        ++currentRow_;
    } else if (!down && currentRow_ > 1) {
        --currentRow_;
    } else {
        bool ok = true;
        readRows(1, direction, ok);
        if (!ok) return;
        // At the end of the data no row came, and the selection stays on the edge row.
        currentRow_ = down ? page_.count() : 1;
    }
    RecordFromRow(page_.row(currentRow_));
    emitNewSelection();
}

void BrowseList::ScrollPage(ReadDirection direction) {
    ReadScope reads;
    if (page_.empty()) return;
    bool ok = true;
    const int read = readRows(pageSize_, direction, ok);
    if (!ok) return;
    // The selection keeps its place on the page and moves on by the rows that could not be read.
    // On row 4 of 10, ten new rows leave it at 4; with three, 4 + 7 = 11 is cut to 10, the last
    // row.
    const int missing = pageSize_ - read;
    if (direction == ReadDirection::Down)
        currentRow_ += missing;
    else
        currentRow_ -= missing;
    currentRow_ = std::clamp(currentRow_, 1, page_.count());
    RecordFromRow(page_.row(currentRow_));
    emitNewSelection();
}

void BrowseList::ScrollEnd(ReadDirection direction) {
    ReadScope reads;
    if (page_.empty()) return;
    page_.clear();
    if (!ResetView()) return;
    bool ok = true;
    const bool bottom = direction == ReadDirection::Down;
    // The last page is read upwards from the end, each row put in at the top, so the rows still
    // stand in the view's order.
    readRows(pageSize_, bottom ? ReadDirection::Up : ReadDirection::Down, ok);
    if (page_.empty()) {
        noRows();
    } else {
        currentRow_ = bottom ? page_.count() : 1;
        RecordFromRow(page_.row(currentRow_));
    }
    emitNewSelection();
}

// --- Refresh --------------------------------------------------------------------

void BrowseList::ListRefresh() {
    if (acceptWalk_) return;
    ReadScope reads;
    // Compared again below to see whether a fill has already put the selected row into the
    // buffers.
    const int taken = rowsTaken_;
    // At least 1 even without tabs. As tabState_ starts at 0, the first call counts as a change of
    // tab and brings the first fill.
    const int tab = std::clamp(selectedTab_, 1, std::max(1, int(tabs_.size())));
    const bool tabChanged = tab != tabState_;
    const ListTab* shownTab = tabs_.empty() ? nullptr : &tabs_[std::size_t(tab - 1)];
    const Value filterNow = shownTab && shownTab->filterValue ? shownTab->filterValue() : Value();
    const bool filterChanged =
        !tabChanged && shownTab && shownTab->filterValue && !(filterNow == filterInUse_);
    if (tabChanged || filterChanged || forced_) {
        const bool first = tabState_ == 0;
        filterInUse_ = filterNow;
        // Done while the old page is still there: it puts the selected record into the buffer,
        // from which LocateByKey finds the same record under the new tab's key. On the first call
        // the page is empty and the buffer is left as it is.
        TakeSelectedRow();
        tabState_ = tab;
        if (!ResetView()) {
            // The list stays as it is.
            forced_ = false;
            return;
        }
        if (first) {
            // A list opened for choosing starts at the value the buffer already holds.
            if (ownRequest_ == Request::Select && selectAtValue_) {
                LocateByKey(Locate::ByValue);
            } else {
                page_.clear();
                FillPage(FillMode::Keep);
            }
        } else if (filterChanged) {
            // Without the old page the fill starts at the top of the newly filtered data, not at
            // the former row's position.
            page_.clear();
            FillPage(FillMode::Keep);
        } else {
            LocateByKey(Locate::AtCurrent);
        }
    }
    // A page filled just now has its selected row in the buffer already.
    if (!page_.empty() && rowsTaken_ == taken)
        RecordFromRow(page_.row(std::clamp(currentRow_, 1, page_.count())));
    const ListTab* now = currentTab();
    // The search field is blanked after the row went into the buffer. Otherwise the selected
    // record's own value would pass for one the user typed, see locatorBlank.
    if (now && !now->searchEntry.isEmpty() && !now->locatorField.isEmpty())
        view_->main().setValue(now->locatorField, Value());
    forced_ = false;
}

bool BrowseList::TakeSelectedRow() {
    ReadScope reads;
    if (page_.empty() || currentRow_ < 1) return false;
    const PageRow& row = page_.row(std::min(currentRow_, page_.count()));
    RecordFromRow(row);
    // The row alone gives values without a stored record; this read puts the record itself behind
    // the buffer, as changing or deleting it requires.
    const int rc = view_->reget(row.position, true);
    if (rc != NoError) {
        // Gone from the file: the row's values stay, with no stored record
        // behind them.
        RecordFromRow(row);
        return false;
    }
    return true;
}

Outcome BrowseList::CallForm(Request request) {
    // The view is closed while the form runs. The request goes out and the outcome comes back
    // through shared variables, so the outcome is read right after the form returns.
    view_->close();
    RequestedAction.get() = request;
    if (form_) form_();
    const Outcome outcome = ActionOutcome.get();
    ResetView();
    const bool completed = outcome == Outcome::Completed;
    if (completed && (request == Request::Insert || request == Request::Change)) {
        // The record the form left in the buffer may sort elsewhere now, so the page is built
        // around its new place.
        LocateByKey(Locate::AtCurrent);
    } else {
        // The deleted row leaves the page before the refill and the row after it moves up: with B
        // deleted from A, B, C, row 2 is C and stays selected.
        if (completed && request == Request::Delete && currentRow_ >= 1 &&
            currentRow_ <= page_.count())
            page_.drop(currentRow_);
        FillPage(FillMode::Keep);
    }
    emitNewSelection();
    focus();
    ListRefresh();
    return outcome;
}

// --- The user's actions ----------------------------------------------------------

void BrowseList::selectRow(int row) {
    // A number outside the page is brought to its nearest row. No new-selection signal is sent
    // here.
    if (page_.empty()) return;
    currentRow_ = std::clamp(row, 1, page_.count());
    RecordFromRow(page_.row(currentRow_));
}

void BrowseList::pressInsert() {
    TakeSelectedRow();
    // The new record starts blank but for the tab's filter value, so one added under an
    // organization's tab already belongs to that organization. Unlike changing and deleting, this
    // also works on an empty page.
    view_->main().clear();
    const ListTab* tab = currentTab();
    if (tab && tab->presetFilter) tab->presetFilter(filterInUse_);
    CallForm(Request::Insert);
}

void BrowseList::pressChange() {
    if (page_.empty()) return;
    // The form works on the main buffer, so the record is read from the file first; the page's
    // copy may be older.
    TakeSelectedRow();
    CallForm(Request::Change);
}

void BrowseList::pressDelete() {
    if (page_.empty()) return;
    TakeSelectedRow();
    CallForm(Request::Delete);
}

void BrowseList::toggleDirection() {
    view_->setReversed(!view_->reversed());
    // The tab and the filter value are the same as before, so ListRefresh would see no reason to
    // reopen the view. The selected record is found again in the new order.
    forced_ = true;
    ListRefresh();
    focus();
}

bool BrowseList::locatorBlank() const {
    const ListTab* tab = currentTab();
    // A tab without a search field counts as blank, so searchAccepted does nothing there.
    if (!tab || tab->locatorField.isEmpty()) return true;
    return blankValue(view_->main().value(tab->locatorField));
}

bool BrowseList::searchAccepted() {
    // The typed value is expected in the main buffer's locator field by now. A blank one returns
    // false and leaves the list where it is.
    if (locatorBlank()) return false;
    LocateByKey(Locate::ByValue);
    focus();
    emitNewSelection();
    return true;
}

// The text of the current key's first field, taken from the row without touching the buffers. It
// is found even when no column shows it, because rows keep the main table's key fields.
QString BrowseList::keyText(const PageRow& row) const {
    const ListTab* tab = currentTab();
    const Key k = view_->main().key(tab ? tab->key : view_->keyLabel());
    if (!k.isValid() || k.decl().fields.isEmpty() || row.records.empty()) return {};
    const FieldRef ref = view_->main().findField(k.decl().fields.front());
    if (!ref.isValid()) return {};
    const int slot = slotOf(0, ref);
    if (kept_.empty()) return {};
    const std::vector<Kept>& kept = kept_[0];
    for (std::size_t i = 0; i < kept.size() && i < row.records[0].size(); ++i)
        if (kept[i].slot == slot) return row.records[0][i].toString().trimmed();
    return {};
}

void BrowseList::stepLocate(QChar typed) {
    if (page_.empty() || typed.isSpace()) return;
    const QChar c = typed.toLower();
    auto startsWith = [&] {
        const QString k = keyText(page_.row(currentRow_));
        return !k.isEmpty() && k.front().toLower() == c;
    };
    // A letter typed again steps through the rows that begin with it. On A1 of A1, A2, B1 an "a"
    // moves to A2; the next one reaches B1, which does not match, so the search below starts over
    // from the letter. On the data's last row the step stays put, and a match ends it.
    if (startsWith()) ScrollOne(ReadDirection::Down);
    if (startsWith()) return;
    const ListTab* tab = currentTab();
    const Key k = view_->main().key(tab ? tab->key : view_->keyLabel());
    if (!k.isValid() || k.decl().fields.isEmpty()) return;
    view_->main().setValue(k.decl().fields.front(), Value(QString(typed)));
    LocateByKey(Locate::ByValue);
    emitNewSelection();
}

// --- Columns ------------------------------------------------------------------------

void BrowseList::setColumnWidth(int column, int width) {
    if (column < 0 || column >= format_.columnCount()) return;
    format_.setWidth(column, width);
    // Width 0 hides the column but leaves the remembered width: 80, then 0, then toggleColumn
    // gives 80 again. Columns count from 0, unlike rows.
    if (width > 0) {
        shown_[std::size_t(column)] = true;
        remembered_[std::size_t(column)] = width;
    } else {
        shown_[std::size_t(column)] = false;
    }
}

void BrowseList::toggleColumn(int column) {
    if (column < 0 || column >= format_.columnCount()) return;
    const std::size_t i = std::size_t(column);
    shown_[i] = !shown_[i];
    if (shown_[i]) {
        if (format_.width(column) == 0) {
            int w = remembered_[i];
            // With no remembered width the column comes back in its designed one.
            if (w <= 0) w = designed_.width(column);
            format_.setWidth(column, w);
        }
    } else {
        if (format_.width(column) > 0) remembered_[i] = format_.width(column);
        format_.setWidth(column, 0);
    }
}

// Beside the user's widths the settings hold the designed format they were made for. When the
// program's design has changed since, the saved widths are passed over and the new design is
// recorded.
void BrowseList::restoreLayout() {
    const QString designed = designed_.text();
    const QString originalKey = layoutKey_ + QStringLiteral(":Original");
    // A missing key reads as the designed format, and is written all the same.
    const QString missing = QStringLiteral("\x01");
    const QString stored = getIni(section_, originalKey, missing, LayoutIniPath);
    const QString original = stored == missing ? designed : stored;
    if (stored != designed) putIni(section_, originalKey, designed, LayoutIniPath);
    format_ = designed_;
    // Spaces at the end make no difference here. Only widths are taken over; the rest of the
    // format stays as designed.
    if (clipRight(original) == clipRight(designed)) {
        format_.takeWidths(ListFormat(getIni(section_, layoutKey_, designed, LayoutIniPath)));
    }
    for (int i = 0; i < format_.columnCount(); ++i) {
        const std::size_t c = std::size_t(i);
        shown_[c] = format_.width(i) > 0;
        // A column saved as hidden remembers its designed width for when it is shown again.
        remembered_[c] = shown_[c] ? format_.width(i) : designed_.width(i);
    }
}

void BrowseList::saveLayout() const {
    const QString now = format_.text();
    // Written only when it differs. A missing key reads as a text no format has, so the first save
    // writes it.
    if (getIni(section_, layoutKey_, QStringLiteral("\x01"), LayoutIniPath) != now)
        putIni(section_, layoutKey_, now, LayoutIniPath);
}

void BrowseList::restoreFormat() {
    const QString original =
        getIni(section_, layoutKey_ + QStringLiteral(":Original"), format_.text(), LayoutIniPath);
    ListFormat f(original);
    // When the stored format's widths cannot be taken over, the designed format is used whole.
    if (!format_.takeWidths(f)) format_ = designed_;
    for (int i = 0; i < format_.columnCount(); ++i) {
        // Brings hidden columns back too; one designed with width 0 gets width 1.
        if (format_.width(i) <= 0)
            format_.setWidth(i, designed_.width(i) > 0 ? designed_.width(i) : 1);
        shown_[std::size_t(i)] = true;
        remembered_[std::size_t(i)] = format_.width(i);
    }
    ListRefresh();
    focus();
}

// The signals are optional, so the list also works without a window attached.
void BrowseList::emitNewSelection() const {
    if (signals_.newSelection) signals_.newSelection();
}

void BrowseList::focus() const {
    if (signals_.focusList) signals_.focusList();
}

}  // namespace vesk
