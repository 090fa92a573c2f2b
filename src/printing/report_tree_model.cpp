/*
 * Presents the flat list of a ReportTree to a QTreeView as a real hierarchy and carries changes
 * both ways. A redisplay of the tree rebuilds the parent and row tables, resets the model and sets
 * the view's expansion and selection again. In the other direction, expanding, collapsing or
 * moving in the view writes to the tree. The syncing_ flag keeps the two from answering each
 * other. Positions are 1-based as in the tree, and 0 stands for the invisible parent of the top
 * entries.
 */
#include "printing/report_tree_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "printing/report_tree.h"

namespace vesk {

// The tables are built here so that children_[0] exists before a view asks for rows. The model
// keeps a pointer, so the tree has to outlive its use.
ReportTreeModel::ReportTreeModel(ReportTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(&tree) {
    rebuild();
}

// The order matches ICON, which data uses less one. The view is not notified, so set the icons
// before attach.
void ReportTreeModel::setIcons(const QIcon& root, const QIcon& kind, const QIcon& report) {
    icons_[0] = root;
    icons_[1] = kind;
    icons_[2] = report;
}

// One pass is enough because a parent stands before its children in the list. Levels 0, 1, 2, 2, 1
// give the parents 0, 1, 2, 2, 1 and the rows 0, 0, 0, 1, 1. A template with no kind before it
// goes under the root.
void ReportTreeModel::rebuild() {
    const auto& q = tree_->REPORTTREEQUEUE;
    const int n = int(q.size());
    parentOf_.assign(n + 1, 0);
    rowOf_.assign(n + 1, 0);
    children_.assign(n + 1, {});
    int root = 0, kind = 0;
    for (int p = 1; p <= n; ++p) {
        const int level = std::abs(q[p - 1].LEVEL);
        int parent = 0;
        if (level == 0)
            root = p, kind = 0;
        else if (level == 1)
            parent = root, kind = p;
        else
            parent = kind ? kind : root;
        parentOf_[p] = parent;
        rowOf_[p] = int(children_[parent].size());
        children_[parent].push_back(p);
    }
}

void ReportTreeModel::refresh() {
    beginResetModel();
    rebuild();
    endResetModel();
    // The reset makes the view forget what was expanded and selected, so both are set again from
    // the tree.
    showState();
}

// Brings the view to the tree's expanded kinds and selection; the view's
// own signals meanwhile change nothing in the tree.
void ReportTreeModel::showState() {
    if (!view_) return;
    syncing_ = true;
    const auto& q = tree_->REPORTTREEQUEUE;
    for (int p = 1; p <= int(q.size()); ++p) {
        const int level = q[p - 1].LEVEL;
        // The root is opened at each refresh, as its collapse is not recorded in the tree.
        if (level == 0) view_->setExpanded(indexOf(p), true);
        if (std::abs(level) == 1) view_->setExpanded(indexOf(p), level > 0);
    }
    const QModelIndex current = indexOf(tree_->selected());
    if (current.isValid()) {
        view_->selectionModel()->setCurrentIndex(
            current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(current);
    } else {
        view_->selectionModel()->clear();
    }
    syncing_ = false;
}

void ReportTreeModel::attach(QTreeView* view) {
    view_ = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(false);
    // From here on Fill, Sort and select reach the view through this callback, which is good only
    // as long as the model lives.
    tree_->redisplay = [this] { refresh(); };
    auto level = [this](const QModelIndex& index, bool expanded) {
        if (syncing_) return;
        const int p = positionOf(index);
        if (p < 1) return;
        auto& e = tree_->REPORTTREEQUEUE[p - 1];
        if (std::abs(e.LEVEL) == 1) e.LEVEL = expanded ? 1 : -1;
    };
    connect(view, &QTreeView::expanded, this, [level](const QModelIndex& i) { level(i, true); });
    connect(view, &QTreeView::collapsed, this, [level](const QModelIndex& i) { level(i, false); });
    connect(view->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Sections count from 0, the tree's columns from 1: section 0 is ReportColumn.
        if (headerClicked) headerClicked(section + 1);
    });
    // The view keeps its selection model across resets.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_) return;
                const int p = positionOf(current);
                if (p >= 1) {
                    syncing_ = true;
                    // select would redisplay and so reset the model in the middle of the view's
                    // own selection change. The callback is therefore moved aside for the call and
                    // put back afterwards.
                    auto redisplay = std::move(tree_->redisplay);
                    tree_->select(p);
                    tree_->redisplay = std::move(redisplay);
                    syncing_ = false;
                }
            });
    refresh();
}

// An index holds its parent's position, not its own, so the entry is looked up by row among the
// parent's children. An index that fits no entry gives 0.
int ReportTreeModel::positionOf(const QModelIndex& index) const {
    if (!index.isValid()) return 0;
    const int parent = int(index.internalId());
    if (parent < 0 || parent >= int(children_.size())) return 0;
    const auto& rows = children_[parent];
    return index.row() < int(rows.size()) ? rows[index.row()] : 0;
}

QModelIndex ReportTreeModel::indexOf(int position, int column) const {
    if (position < 1 || position >= int(parentOf_.size())) return {};
    return createIndex(rowOf_[position], column, quintptr(parentOf_[position]));
}

QModelIndex ReportTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const int p = parent.isValid() ? positionOf(parent) : 0;
    if (parent.isValid() && p < 1) return {};
    if (row < 0 || row >= int(children_[p].size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, quintptr(p));
}

// The stored number is the parent's position already; for a top entry it is 0, for which indexOf
// gives an invalid index, as Qt expects.
QModelIndex ReportTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return indexOf(int(child.internalId()));
}

int ReportTreeModel::rowCount(const QModelIndex& parent) const {
    // Only cells of the first column have children, by Qt's convention for trees.
    if (parent.isValid() && parent.column() != 0) return 0;
    const int p = parent.isValid() ? positionOf(parent) : 0;
    if (parent.isValid() && p < 1) return 0;
    return int(children_[p].size());
}

int ReportTreeModel::columnCount(const QModelIndex&) const {
    // Matches the columns 1 to 5 of ReportTree and the five widths in ReportTreeKeeper.
    return 5;
}

QVariant ReportTreeModel::data(const QModelIndex& index, int role) const {
    const int p = positionOf(index);
    if (p < 1) return {};
    const ReportTreeEntry& e = tree_->REPORTTREEQUEUE[p - 1];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case 0:
                return clipRight(e.DISPLAY);
            case 1:
                return clipRight(e.FILENAME);
            // The pictures blank zero values: root and kinds show their caption only.
            case 2:
                return format(Value(e.FILEDATE), u"@D17b").trimmed();
            case 3:
                return format(Value(e.FILETIME), u"@T1b").trimmed();
            case 4:
                return format(Value(e.FILESIZE), u"@N9b").trimmed();
        }
    }
    if (role == Qt::DecorationRole && index.column() == 0 && e.ICON >= 1 && e.ICON <= 3)
        return icons_[e.ICON - 1];
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
            case 2:
            case 3:
                return int(Qt::AlignCenter);
            case 4:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return {};
}

QVariant ReportTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Before setHeaders has been called the list may be too short, and the header then gets no
    // text from here.
    if (role == Qt::DisplayRole && section < headers_.size()) return headers_[section];
    if (role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    return {};
}

}  // namespace vesk
