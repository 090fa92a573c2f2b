#pragma once
// The page of a list as an item model: a QTableView (or, for the template
// trees, any view over the same column description) shows the page's rows
// through it.
//
//   ListModel model(list.page());
//   model.setColumns(ColumnLooks::fromFormat(ListFormat(designed)));
//   model.setForeground(0, QColor(0, 128, 128));   // the directory's names
//   view->setModel(&model);
//   ...
//   model.pageChanged();                            // after every change of the page
//
// The model shows the page as it was at the last pageChanged(): views may
// paint while the list is halfway through re-reading its page (a form is
// open, another thread runs), and they must never see a page in between.
// pageChanged() tells the views only what changed: rows added or taken at
// the end, and the range of rows whose texts differ.

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <vector>

#include "browse/list_format.h"

namespace vesk {

class PageQueue;

// How one column looks: what a view needs from the list format, and what
// the program sets at run time (colours, icon).
struct ColumnLook {
    QString header;
    Qt::Alignment alignment = Qt::AlignLeft;  // of the values
    Qt::Alignment headerAlignment = Qt::AlignLeft;
    int group = -1;  // index into ColumnLooks::groups; -1 none
    bool underline = false;
    bool resizable = true;  // the user may drag its border
    // Placed on the first line of a two-line row (columns up to the line
    // break) or on the second.
    bool secondLine = false;
    QColor foreground;  // invalid: the view's own
    QColor background;
    QIcon icon;
};

struct ColumnLooks {
    std::vector<ColumnLook> columns;
    QStringList groups;  // the group headers
    int fixed = 0;       // leading columns that stay when scrolled sideways
    // The format continues its rows on a second line; the list shows them
    // so when it asks for two-line rows.
    bool lineBreak = false;

    static ColumnLooks fromFormat(const ListFormat& format);
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // headerData roles of a horizontal section: the group it belongs to
    // (int, -1 none) and that group's header.
    enum Role { GroupRole = Qt::UserRole + 1, GroupHeaderRole };

    explicit ListModel(const PageQueue& page, QObject* parent = nullptr);

    void setColumns(ColumnLooks looks);
    const ColumnLooks& columns() const { return looks_; }
    void setForeground(int column, const QColor& colour);
    void setBackground(int column, const QColor& colour);
    void setIcon(int column, const QIcon& icon);
    // Rows of two lines: the columns up to the format's line break on the
    // first, the others on the second.
    void setTwoLineRows(bool on);
    bool twoLineRows() const { return twoLines_; }

    // The page changed: the views learn what differs from what they show.
    void pageChanged();
    // The page is going away: the model keeps what it shows and reads no more.
    void detach() { page_ = nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void columnChanged(int column);

    const PageQueue* page_;
    ColumnLooks looks_;
    bool twoLines_ = false;
    std::vector<QStringList> shown_;  // the texts the views were last told of
};

}  // namespace vesk
