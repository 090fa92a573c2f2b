#pragma once
// The list control of a page-loaded list: a QTableView that keeps its
// fixed columns in sight when scrolled sideways, draws column groups under
// a group header, and can give every row two lines.
//
// The fixed columns are a second view laid over the first columns of this
// one (sharing its model and its selection), so that the rest scrolls
// under them. Choosing a row never scrolls the list sideways; only the
// user does that (the scroll bar, or the cursor moving left and right).

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace vesk {

// A horizontal header that draws, above the sections of a group, one band
// with the group's header (ListModel::GroupRole and GroupHeaderRole).
class GroupHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GroupHeaderView(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasGroups() const;
    // Where the band of `section`'s group spans in the viewport; empty
    // when the section is in no group.
    QRect groupRect(int section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class ListView : public QTableView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // The leading columns that stay in sight; 0: none.
    void setFixedColumns(int count);
    int fixedColumns() const { return fixed_; }
    // Every row two lines high.
    void setTwoLineRows(bool on);
    bool twoLineRows() const { return twoLines_; }
    // Rows the list shows whole at its present height.
    int rowsShown() const;
    // Takes over the widths and hidden columns after the program set them.
    void syncFixed();
    // The view showing the fixed columns; nullptr without any.
    QTableView* fixedView() const { return fixed_ > 0 ? overlay_.data() : nullptr; }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    int fixedWidth() const;
    void placeOverlay();
    void rowHeightChanged();
    void followFont();

    QPointer<QTableView> overlay_;
    int fixed_ = 0;
    int lineHeight_ = 0;
    bool twoLines_ = false;
    bool sideways_ = false;  // the cursor is moving left or right
};

}  // namespace vesk
