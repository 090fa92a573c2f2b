#pragma once
// The template tree shown in a QTreeView: the model reads the tree's
// entries (root, kinds, templates) and keeps the view's expanded kinds and
// current entry in step with the tree's LEVEL and selection, both ways.

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <vector>

class QTreeView;

namespace vesk {

class ReportTree;

class ReportTreeModel : public QAbstractItemModel {
public:
    explicit ReportTreeModel(ReportTree& tree, QObject* parent = nullptr);

    // Shows the tree in `view` and follows it from now on: the tree's
    // redisplay refreshes the view, expanding or collapsing a kind in the
    // view sets its LEVEL, moving the view's current entry selects it.
    void attach(QTreeView* view);
    // A left click on a column header, with its column number (1 first).
    std::function<void(int column)> headerClicked;
    // The column headers (five); set before attach.
    void setHeaders(const QStringList& headers) { headers_ = headers; }
    void setIcons(const QIcon& root, const QIcon& kind, const QIcon& report);

    // The tree position (1 first) of an index, and back.
    int positionOf(const QModelIndex& index) const;
    QModelIndex indexOf(int position, int column = 0) const;

    // Rebuilds from the tree's entries and shows its state.
    void refresh();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rebuild();
    void showState();

    ReportTree* tree_;
    QTreeView* view_ = nullptr;
    QStringList headers_;
    QIcon icons_[3];
    // By tree position (0 stands for "no parent"): parent position, row
    // under it, and the children of every position.
    std::vector<int> parentOf_, rowOf_;
    std::vector<std::vector<int>> children_;
    bool syncing_ = false;
};

}  // namespace vesk
