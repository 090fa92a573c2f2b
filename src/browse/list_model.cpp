/*
 * Serves the rows of a page to Qt views from a private copy of their texts.
 * ColumnLooks::fromFormat turns a parsed list format into per-column looks, which setColumns
 * installs and the colour and icon setters then adjust. Only pageChanged() reads the page: it
 * compares the page with the copy, updates the copy and signals the difference. data() and
 * headerData() answer from the copy and the looks alone, so a repaint never reaches the page.
 */
#include "browse/list_model.h"

#include <QFont>
#include <algorithm>

#include "browse/page_queue.h"

namespace vesk {

namespace {

Qt::Alignment alignmentOf(QChar letter) {
    switch (letter.unicode()) {
        case u'R':
        case u'D':  // decimal: the digits line up on the right
            return Qt::AlignRight;
        case u'C':
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

}  // namespace

// Group headers are copied in their order, so a column's group index stays valid in looks.groups.
ColumnLooks ColumnLooks::fromFormat(const ListFormat& format) {
    ColumnLooks looks;
    for (const ListFormat::Group& g : format.groups()) looks.groups << g.header;
    bool second = false;
    for (int c = 0; c < format.columnCount(); ++c) {
        const ListFormat::Column& col = format.column(c);
        ColumnLook look;
        look.header = col.header;
        look.alignment = alignmentOf(col.alignment);
        look.headerAlignment =
            col.headerAlignment.isNull() ? look.alignment : alignmentOf(col.headerAlignment);
        look.group = col.group;
        look.underline = col.underline;
        look.resizable = col.resizable;
        // Set before the break is looked at: the column carrying the "/" stays on the first line
        // and those after it go to the second. With three columns and a break after the first, the
        // values are false, true, true. A break after the last column counts for nothing, as no
        // column follows it.
        look.secondLine = second;
        if (col.breakAfter && c + 1 < format.columnCount()) second = looks.lineBreak = true;
        looks.columns.push_back(look);
    }
    looks.fixed = format.fixedColumns();
    return looks;
}

// The model starts without rows, even over a filled page, until the first pageChanged(). The page
// is held by pointer, so it must outlive the model or be released with detach().
ListModel::ListModel(const PageQueue& page, QObject* parent)
    : QAbstractTableModel(parent), page_(&page) {}

// A full reset, since the number of columns may change. The new looks replace colours and icons
// set earlier, so those setters belong after this call.
void ListModel::setColumns(ColumnLooks looks) {
    beginResetModel();
    looks_ = std::move(looks);
    endResetModel();
}

void ListModel::columnChanged(int column) {
    if (!shown_.empty())
        Q_EMIT dataChanged(index(0, column), index(int(shown_.size()) - 1, column));
}

// A column that does not exist yet is ignored and the colour is not remembered. An invalid colour
// gives the column back to the view's own.
void ListModel::setForeground(int column, const QColor& colour) {
    if (column < 0 || column >= int(looks_.columns.size())) return;
    looks_.columns[std::size_t(column)].foreground = colour;
    columnChanged(column);
}

void ListModel::setBackground(int column, const QColor& colour) {
    if (column < 0 || column >= int(looks_.columns.size())) return;
    looks_.columns[std::size_t(column)].background = colour;
    columnChanged(column);
}

void ListModel::setIcon(int column, const QIcon& icon) {
    if (column < 0 || column >= int(looks_.columns.size())) return;
    looks_.columns[std::size_t(column)].icon = icon;
    columnChanged(column);
}

// Only the vertical alignment reported by data() depends on this, so the rows are announced as
// changed and none are added or removed.
void ListModel::setTwoLineRows(bool on) {
    twoLines_ = on;
    if (!shown_.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(shown_.size()) - 1, columnCount() - 1));
}

// Rows are matched by position, not by record: scrolling a full page by one row rewrites texts in
// place, and views keep their selection on the same row number.
void ListModel::pageChanged() {
    if (!page_) return;
    const int now = page_->count();
    const int before = int(shown_.size());
    // Qt requires the row count to change between the begin and end calls, and the last row given
    // is inclusive: going from 5 rows to 3 removes rows 2 + 1 = 3 to 4.
    if (now < before) {
        beginRemoveRows({}, now, before - 1);
        shown_.resize(std::size_t(now));
        endRemoveRows();
    }
    int firstChanged = -1, lastChanged = -1;
    // Page rows count from 1, model rows from 0.
    for (int r = 0; r < std::min(now, before); ++r) {
        const QStringList& texts = page_->row(r + 1).texts;
        if (shown_[std::size_t(r)] == texts) continue;
        shown_[std::size_t(r)] = texts;
        if (firstChanged < 0) firstChanged = r;
        lastChanged = r;
    }
    // One range covers everything from the first to the last difference: if rows 1 and 4 differ,
    // rows 2 and 3 are repainted too.
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged, 0), index(lastChanged, columnCount() - 1));
    if (now > before) {
        beginInsertRows({}, before, now - 1);
        for (int r = before; r < now; ++r) shown_.push_back(page_->row(r + 1).texts);
        endInsertRows();
    }
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(looks_.columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(shown_.size()) ||
        index.column() >= int(looks_.columns.size()))
        return {};
    const ColumnLook& look = looks_.columns[std::size_t(index.column())];
    switch (role) {
        case Qt::DisplayRole: {
            const QStringList& texts = shown_[std::size_t(index.row())];
            // A row may carry fewer texts than there are columns; the cells beyond them show
            // blank.
            return index.column() < texts.size() ? texts[index.column()] : QString();
        }
        case Qt::TextAlignmentRole: {
            // A two-line row: the columns before the break on its first line,
            // the others on its second.
            const Qt::Alignment vertical = !twoLines_        ? Qt::AlignVCenter
                                           : look.secondLine ? Qt::AlignBottom
                                                             : Qt::AlignTop;
            return QVariant::fromValue(look.alignment | vertical);
        }
        case Qt::ForegroundRole:
            return look.foreground.isValid() ? QVariant(look.foreground) : QVariant();
        case Qt::BackgroundRole:
            return look.background.isValid() ? QVariant(look.background) : QVariant();
        case Qt::DecorationRole:
            return look.icon.isNull() ? QVariant() : QVariant(look.icon);
        case Qt::FontRole:
            // Only the underline is set on this font; Qt's standard delegate fills in the rest
            // from the view's font.
            if (look.underline) {
                QFont f;
                f.setUnderline(true);
                return f;
            }
            return {};
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections out of range get Qt's default, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(looks_.columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnLook& look = looks_.columns[std::size_t(section)];
    switch (role) {
        case Qt::DisplayRole:
            return look.header;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(look.headerAlignment | Qt::AlignVCenter);
        case GroupRole:
            return look.group;
        case GroupHeaderRole:
            // A column outside any group has index -1 and yields an empty header.
            return look.group >= 0 && look.group < looks_.groups.size() ? looks_.groups[look.group]
                                                                        : QString();
        default:
            return {};
    }
}

// Cells can be selected but not edited in place.
Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vesk
