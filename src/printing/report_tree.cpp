/*
 * Keeps a tree of report templates as a flat list in which an entry's place and LEVEL tell what it
 * lies under. Fill saves which kinds are open, reads the folder, adds the kinds and the root, and
 * leaves it to Sort to bring them into tree order and redisplay. CollapseAll, shown and the Select
 * methods look at neighbouring entries and so depend on that order. The selection is a 1-based
 * position, not tied to an entry, so after a refill or a new sort it can rest on another one.
 */
#include "printing/report_tree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "platform/storage/errors.h"
#include "platform/storage/open_mode.h"
#include "platform/storage/paths.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/values/calendar.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {

bool isKindEntry(const ReportTreeEntry& e) {
    return std::abs(e.LEVEL) == 1;
}

// Larger sizes stop at 2147483647 instead of wrapping; a file of 3 GB would otherwise get a
// negative size.
qint32 clampedSize(qint64 size) {
    return qint32(std::min<qint64>(size, std::numeric_limits<qint32>::max()));
}

}  // namespace

// With SORTORDER 0 the templates keep the order in which the folder was listed. A nonzero
// direction counts as descending, so the first column clicked after this sorts descending and a
// second click on it turns to ascending.
void ReportTree::NewKinds() {
    REPORTTYPES.clear();
    SORTDIRECTION = 2;
    SORTORDER = 0;
}

void ReportTree::DisposeKinds() {
    REPORTTYPES.clear();
}

// The order of the calls is the order of the kinds in the tree. A status given here decides the
// first Fill; later ones take the state from the kind entries already in the queue.
void ReportTree::addKind(const QString& type, const QString& description, qint32 status) {
    REPORTTYPES.push_back({type, description, status});
}

QString ReportTree::folder() const {
    QString f = clipRight(FINDPATH);
    if (f.endsWith(u'\\') || f.endsWith(u'/')) f.chop(1);
    return f;
}

QString ReportTree::pathOf(const QString& fileName) const {
    const QString f = folder();
    return f.isEmpty() ? fileName : f + u'\\' + fileName;
}

// The comparison is exact, case included. Of two rows with the same code the first one gets the
// templates.
int ReportTree::kindOf(const QString& type) const {
    for (size_t k = 0; k < REPORTTYPES.size(); ++k)
        if (REPORTTYPES[k].REPORTTYPE == type) return int(k) + 1;
    return 0;
}

// A folder that is missing is made (one level). A folder longer than the
// tree keeps is refused rather than cut, so nothing is made at a cut path.
bool ReportTree::folderUsable(const QString& f) {
    if (f.isEmpty()) return true;
    bool usable = f.size() <= kFindPathWidth && !storage::isForeignName(f);
    if (usable) {
        const QString host = storage::hostPath(f);
        usable = !host.isEmpty() &&
                 (QFileInfo(host).isDir() || (!QFileInfo::exists(host) && QDir().mkdir(host)));
    }
    if (!usable)
        message(QStringLiteral("Invalid path: ") + toUpperRu(f), QStringLiteral("Error"),
                Icon::Stop, Button::OK);
    return usable;
}

void ReportTree::listFolder(const QString& f) {
    const QString host = storage::hostPath(f.isEmpty() ? QStringLiteral(".\\") : f);
    QDir dir(host);
    dir.setNameFilters({QStringLiteral("*.rpt")});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList files = dir.entryInfoList();
    REPORTTREEQUEUE.reserve(files.size() + REPORTTYPES.size() + 1);
    // Each template's kind and name, read without writing to the file; a
    // file that is no template, is locked or is damaged is left out.
    TemplatePropertiesReader properties;
    ProRecord pro;
    for (const QFileInfo& file : files) {
        ReportTreeEntry e;
        if (!properties.read(pathOf(file.fileName()), pro)) continue;
        const QString type = clipRight(pro.REPORTTYPE);
        const QString name = clipRight(pro.REPORTNAME);
        const int k = kindOf(type);
        // A template of a kind that was not added has no entry to hang under.
        if (k == 0) continue;
        e.FILENAME = file.fileName();
        e.SHORTNAME = file.fileName();
        const QDateTime changed = file.lastModified();
        e.FILEDATE = dayOfDate(changed.date());
        e.FILETIME = timeValueOf(changed.time());
        e.FILESIZE = clampedSize(file.size());
        e.FILEATTRIB = file.isWritable() ? 0 : 1;
        e.DISPLAY = fitToWidth(name, kDisplayWidth);
        e.REPORTTYPE = type;
        e.ICON = 3;
        e.LEVEL = 2;
        // Puts a template behind its kind, whose own value is 10 * k: templates of the second kind
        // get 21, after the kind at 20 and before the next kind at 30.
        e.SORTFIELD = 10 * k + 1;
        REPORTTREEQUEUE.push_back(std::move(e));
    }
}

void ReportTree::Fill() {
    const QString f = folder();
    const bool usable = folderUsable(f);
    // The kinds keep the state the user left them in.
    int n = 0;
    // The n-th kind entry belongs to the n-th row of REPORTTYPES, since Sort keeps kinds in row
    // order. This must run before the queue is cleared.
    for (size_t i = 1; i < REPORTTREEQUEUE.size(); ++i)
        if (isKindEntry(REPORTTREEQUEUE[i]) && n < int(REPORTTYPES.size()))
            REPORTTYPES[n++].STATUS = REPORTTREEQUEUE[i].LEVEL;
    REPORTTREEQUEUE.clear();
    if (usable) listFolder(f);
    for (size_t k = 0; k < REPORTTYPES.size(); ++k) {
        ReportTreeEntry e;
        e.DISPLAY = REPORTTYPES[k].TYPEDESCRIPTION;
        e.REPORTTYPE = REPORTTYPES[k].REPORTTYPE;
        e.ICON = 2;
        e.LEVEL = REPORTTYPES[k].STATUS == 0 ? 1 : REPORTTYPES[k].STATUS;
        e.SORTFIELD = 10 * (int(k) + 1);
        REPORTTREEQUEUE.push_back(std::move(e));
    }
    ReportTreeEntry root;
    root.DISPLAY = ROOTLEVELNAME;
    if (!isBlank(FINDPATH)) root.DISPLAY += QStringLiteral(" (") + clipRight(FINDPATH) + u')';
    root.DISPLAY = fitToWidth(root.DISPLAY, kDisplayWidth);
    root.ICON = 1;
    root.LEVEL = 0;
    root.SORTFIELD = 1;
    REPORTTREEQUEUE.push_back(std::move(root));
    // The list may have become shorter: with 12 selected and 9 entries left, 9 is selected. This
    // comes before Sort because Sort redisplays, and the selection is read then.
    if (selected_ > int(REPORTTREEQUEUE.size())) selected_ = int(REPORTTREEQUEUE.size());
    Sort();
}

// SORTFIELD is compared first and is never reversed, so a descending sort turns the templates
// within their kind but leaves root and kinds in place. Ties, and an unknown SORTORDER, keep the
// order the entries had.
void ReportTree::Sort() {
    const bool descending = SORTDIRECTION != 0;
    auto second = [this](const ReportTreeEntry& a, const ReportTreeEntry& b) -> int {
        auto cmp = [](qint64 x, qint64 y) { return x < y ? -1 : x > y ? 1 : 0; };
        switch (SORTORDER) {
            case ReportColumn:
                return collate(a.DISPLAY, b.DISPLAY);
            case FileColumn:
                return collate(a.FILENAME, b.FILENAME);
            case DateColumn: {
                const int c = cmp(a.FILEDATE, b.FILEDATE);
                return c != 0 ? c : cmp(a.FILETIME, b.FILETIME);
            }
            case TimeColumn:
                return cmp(a.FILETIME, b.FILETIME);
            case SizeColumn:
                return cmp(a.FILESIZE, b.FILESIZE);
            default:
                return 0;
        }
    };
    std::stable_sort(REPORTTREEQUEUE.begin(), REPORTTREEQUEUE.end(),
                     [&](const ReportTreeEntry& a, const ReportTreeEntry& b) {
                         if (a.SORTFIELD != b.SORTFIELD) return a.SORTFIELD < b.SORTFIELD;
                         const int c = second(a, b);
                         // Equal entries must give false in both directions, as std::stable_sort
                         // requires; negating c < 0 would break that.
                         return descending ? c > 0 : c < 0;
                     });
    redisplayNow();
}

void ReportTree::HeaderClick(int column) {
    if (column < ReportColumn || column > SizeColumn) return;
    if (column == SORTORDER)
        SORTDIRECTION = SORTDIRECTION != 0 ? 0 : 1;
    else
        SORTORDER = quint8(column);
    Sort();
}

// Whether a kind has templates is read from the entry after it. With levels 0, 1, 2, 1 the first
// kind becomes -1, and the second, which has none, stays 1.
void ReportTree::CollapseAll() {
    for (size_t i = 0; i < REPORTTREEQUEUE.size(); ++i) {
        ReportTreeEntry& e = REPORTTREEQUEUE[i];
        if (!isKindEntry(e)) continue;
        const bool hasTemplates =
            i + 1 < REPORTTREEQUEUE.size() && std::abs(REPORTTREEQUEUE[i + 1].LEVEL) == 2;
        e.LEVEL = hasTemplates ? -1 : 1;
    }
    redisplayNow();
}

void ReportTree::ExpandAll() {
    for (ReportTreeEntry& e : REPORTTREEQUEUE)
        if (isKindEntry(e)) e.LEVEL = 1;
    redisplayNow();
}

// A template is shown when the nearest kind above it is open; with no kind above, it counts as
// shown.
bool ReportTree::shown(int position) const {
    if (position < 1 || position > int(REPORTTREEQUEUE.size())) return false;
    if (std::abs(REPORTTREEQUEUE[position - 1].LEVEL) != 2) return true;
    for (int i = position - 1; i >= 1; --i)
        if (isKindEntry(REPORTTREEQUEUE[i - 1])) return REPORTTREEQUEUE[i - 1].LEVEL > 0;
    return true;
}

void ReportTree::select(int position) {
    if (position < 0 || position > int(REPORTTREEQUEUE.size())) return;
    selected_ = position;
    redisplayNow();
}

// Points into REPORTTREEQUEUE, so the result is good only until Fill replaces the entries or Sort
// moves them.
const ReportTreeEntry* ReportTree::selectedEntry() const {
    if (selected_ < 1 || selected_ > int(REPORTTREEQUEUE.size())) return nullptr;
    return &REPORTTREEQUEUE[selected_ - 1];
}

void ReportTree::DeleteSelected() {
    const ReportTreeEntry* e = selectedEntry();
    if (!e || isBlank(e->FILENAME)) return;
    const QString fileName = clipRight(e->FILENAME);
    const int answer =
        message(LocalText(QStringLiteral("Are You shure to delete file"),
                          QStringLiteral("Вы действительно хотите удалить файл"),
                          QStringLiteral("Message"), QStringLiteral("DeleteFileMessage")) +
                    u' ' + fileName + QStringLiteral(" ?"),
                LocalText(QStringLiteral("Confirm delete"), QStringLiteral("Вы уверены?"),
                          QStringLiteral("Caption"), QStringLiteral("DeleteFileMessage")),
                Icon::Question, Button::Yes | Button::No, Button::No);
    if (answer != Button::Yes) return;
    // Taken before Fill, which may lower selected_ when the list gets shorter.
    const int was = selected_;
    if (!QFile::remove(storage::hostPath(pathOf(clipRight(e->SHORTNAME))))) return;
    Fill();
    // Moves to the entry above the deleted one, from 5 to 4 for example; that is the kind itself
    // when its first template went.
    select(std::max(was - 1, 1));
}

void ReportTree::SelectPrevious() {
    for (int i = selected_ - 1; i >= 1; --i)
        if (shown(i)) return select(i);
}

// With nothing selected the search starts at 1 and so takes the root.
void ReportTree::SelectNext() {
    for (int i = selected_ + 1; i <= int(REPORTTREEQUEUE.size()); ++i)
        if (shown(i)) return select(i);
}

// The sign of LEVEL is dropped, so an open kind also finds a collapsed one. From the first
// template of a kind the search goes on to the last template of an earlier open kind.
void ReportTree::SelectPreviousSameLevel() {
    const ReportTreeEntry* e = selectedEntry();
    if (!e) return;
    const int level = std::abs(e->LEVEL);
    for (int i = selected_ - 1; i >= 1; --i)
        if (std::abs(REPORTTREEQUEUE[i - 1].LEVEL) == level && shown(i)) return select(i);
}

void ReportTree::SelectNextSameLevel() {
    const ReportTreeEntry* e = selectedEntry();
    if (!e) return;
    const int level = std::abs(e->LEVEL);
    for (int i = selected_ + 1; i <= int(REPORTTREEQUEUE.size()); ++i)
        if (std::abs(REPORTTREEQUEUE[i - 1].LEVEL) == level && shown(i)) return select(i);
}

// No test with shown is needed, as kinds are shown whether open or collapsed. From a template this
// reaches its own kind.
void ReportTree::SelectPreviousKind() {
    for (int i = selected_ - 1; i >= 1; --i)
        if (isKindEntry(REPORTTREEQUEUE[i - 1])) return select(i);
}

void ReportTree::SelectNextKind() {
    for (int i = selected_ + 1; i <= int(REPORTTREEQUEUE.size()); ++i)
        if (isKindEntry(REPORTTREEQUEUE[i - 1])) return select(i);
}

}  // namespace vesk
