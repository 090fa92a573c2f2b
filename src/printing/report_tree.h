#pragma once
// The templates of one folder as a three-level tree: one root entry, one
// entry per report kind the owning window knows, and below each kind the
// templates of that kind. Every list of report templates is built on it.
//
//   ReportTree tree;
//   tree.NewKinds();
//   tree.addKind("F:Vesk", "Платежные поручения");
//   tree.FINDPATH = TemplateFolder;
//   tree.ROOTLEVELNAME = "Бланки отчетов";
//   tree.Fill();
//
// Listing a folder only reads: a template is opened read-only to learn its
// kind and name, and is never changed or journalled for it.

#include <QString>
#include <functional>
#include <vector>

namespace vesk {

// A report kind known to the window: its code (compared with the kind kept
// in a template), its caption, and its entry's remembered LEVEL (1 expanded,
// -1 collapsed, 0 not known yet).
struct ReportKind {
    QString REPORTTYPE;
    QString TYPEDESCRIPTION;
    qint32 STATUS = 0;
};

// One entry of the tree. Root and kind entries have a blank file name and
// zero file values.
struct ReportTreeEntry {
    QString FILENAME;     // the file's name in the folder
    QString SHORTNAME;    // the name the file is removed by: here the same name
    qint32 FILEDATE = 0;  // day number
    qint32 FILETIME = 0;  // time value
    qint32 FILESIZE = 0;
    quint8 FILEATTRIB = 0;
    QString DISPLAY;
    qint16 ICON = 0;   // 1 root, 2 kind, 3 template
    qint32 LEVEL = 0;  // 0 root, 1 or -1 kind (expanded or collapsed), 2 template
    QString REPORTTYPE;
    qint32 SORTFIELD = 0;  // keeps kinds and their templates together
};

class ReportTree {
public:
    // Columns of the tree list, as SORTORDER and HeaderClick number them.
    enum Column {
        NoColumn = 0,
        ReportColumn = 1,
        FileColumn = 2,
        DateColumn = 3,
        TimeColumn = 4,
        SizeColumn = 5
    };
    static constexpr int kFindPathWidth = 128;
    static constexpr int kDisplayWidth = 64;

    QString FINDPATH;       // the template folder; blank: the current folder
    QString ROOTLEVELNAME;  // caption of the root entry
    std::vector<ReportTreeEntry> REPORTTREEQUEUE;
    std::vector<ReportKind> REPORTTYPES;
    quint8 SORTORDER = 0;
    quint8 SORTDIRECTION = 0;  // 0 ascending

    // Called after the entries were rebuilt or reordered and after the
    // selection moved, so the list shows them (the tree list control).
    std::function<void()> redisplay;

    void NewKinds();
    void DisposeKinds();
    void addKind(const QString& type, const QString& description, qint32 status = 0);

    void Fill();
    void Sort();
    void HeaderClick(int column);
    void CollapseAll();
    void ExpandAll();
    void DeleteSelected();
    void SelectPrevious();
    void SelectNext();
    void SelectPreviousSameLevel();
    void SelectNextSameLevel();
    void SelectPreviousKind();
    void SelectNextKind();

    // The selected entry: 1 the first, 0 none.
    int selected() const { return selected_; }
    void select(int position);
    const ReportTreeEntry* selectedEntry() const;
    // The row of REPORTTYPES (1 first) whose code is `type`; 0 when none.
    int kindOf(const QString& type) const;
    // Whether entry `position` (1 first) is shown: not under a collapsed kind.
    bool shown(int position) const;
    // The folder the tree lists, as Fill takes it from FINDPATH.
    QString folder() const;
    // The platform name of a file of the folder ("folder\file").
    QString pathOf(const QString& fileName) const;

private:
    bool folderUsable(const QString& folder);
    void listFolder(const QString& folder);
    void redisplayNow() {
        if (redisplay) redisplay();
    }
    int selected_ = 0;
};

}  // namespace vesk
