#pragma once
// What a window that chooses templates from the template tree keeps: its
// list settings in "vesk.ini" under the window's own section (sort, the
// selected entry, the column widths in dialog units of the view's font),
// written back only where they changed; the five columns with their
// headers and icons; the pop-up of the tree; and the selection around a
// designer run started from the window. The report managers and the
// settings window's form pages share it.

#include <QPoint>
#include <QSet>
#include <QString>
#include <array>
#include <functional>

class QTreeView;
class QWidget;

namespace vesk {

class ReportTree;
class ReportTreeModel;

// The ini file of the template lists' settings.
inline const QString kReportListIni = QStringLiteral("vesk.ini");

class ReportTreeKeeper {
public:
    // Reads the list settings of `section`.
    explicit ReportTreeKeeper(QString section);

    // The kept sort on a tree about to be filled.
    void applySort(ReportTree& tree) const;
    // Headers, icons and header clicks; the model attached to `view`; the
    // kept widths, widened on screen where the view's font would cut a
    // date, a time, a size or a header.
    void show(ReportTreeModel& model, QTreeView* view,
              std::function<void(int column)> headerClicked);
    // Selects the entry selected when the window last closed, kept within
    // the list; a template's kind opens so that it shows.
    void selectKept(ReportTree& tree) const;
    // Writes back what changed since the window opened.
    void store(const ReportTree& tree, const QTreeView* view) const;

    // A designer run was asked for: 1 for a new template, 2 for a change.
    void designStarted(const ReportTree& tree, int mark);
    void designAbandoned() { pendingDesign_ = 0; }
    bool designPending() const { return pendingDesign_ != 0; }
    // The designer returned: the tree is read again; a template added meanwhile
    // (the newest of those) is selected with its kind open, else the entry
    // selected before.
    void designReturned(ReportTree& tree);

private:
    QString section_;
    int sortOrder_ = 0, sortDirection_ = 0, selected_ = 1;
    std::array<int, 5> widths_{160, 60, 38, 26, 36};
    std::array<int, 5> openedPixels_{};
    int pendingDesign_ = 0;
    int countAtDesign_ = 0;
    int selectedAtDesign_ = 0;
    QSet<QString> filesAtDesign_;  // the templates listed when the run started
};

// The tree's pop-up at `at` in the view's viewport; its items are named by
// `itemName` from "Print", "Insert", "Change", "Delete", "Expand" and
// "Contract", so the window's accept loop sees which was chosen.
void ShowReportTreePopup(QWidget* parent, QTreeView* view, const QString& menuName,
                         const std::function<QString(const char* item)>& itemName, QPoint at);

}  // namespace vesk
