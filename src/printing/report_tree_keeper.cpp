/*
 * Carries a template list's sort, selection and column widths between the ini file, the tree and
 * the view, and finds the right entry again after a designer run. The constructor reads the
 * settings; applySort has to come before the tree is filled, because the kept selection is a
 * position and means the same entry only in the same order. show must run before store, which
 * compares the columns with the pixels they opened at. designStarted takes a snapshot that
 * designReturned compares with the refilled tree.
 */
#include "printing/report_tree_keeper.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>

#include "platform/ini/ini.h"
#include "printing/report_tree.h"
#include "printing/report_tree_model.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {

const std::array<QString, 5> kWidthKeys{
    QStringLiteral("ReportColumnWidth"), QStringLiteral("FileColumnWidth"),
    QStringLiteral("DateColumnWidth"), QStringLiteral("TimeColumnWidth"),
    QStringLiteral("SizeColumnWidth")};

// A missing key and a text that is no number both give the fallback.
int iniNumber(const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const int n =
        getIni(section, key, QString::number(fallback), kReportListIni).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QString local(const char* english, const char* russian, const char* key) {
    return LocalText(QString::fromUtf8(english), QString::fromUtf8(russian), QString::fromUtf8(key),
                     QStringLiteral("ReportManager"));
}

// Column widths are kept in dialog units of the view's font.
double dialogUnit(const QTreeView* view) {
    // A quarter of the average character width, but at least one pixel: at 8 pixels a character
    // the unit is 2, so a kept width of 160 opens at 320 pixels.
    return std::max(1.0, QFontMetricsF(view->font()).averageCharWidth() / 4.0);
}

// The kind above the entry at `position` opens.
void openKindAbove(ReportTree& tree, int position) {
    for (int i = position - 1; i >= 1; --i) {
        auto& e = tree.REPORTTREEQUEUE[i - 1];
        if (std::abs(e.LEVEL) == 1) {
            // Only the tree changes here, without a redisplay; the callers select an entry next,
            // and that redisplays.
            e.LEVEL = 1;
            return;
        }
    }
}

}  // namespace

ReportTreeKeeper::ReportTreeKeeper(QString section) : section_(std::move(section)) {
    sortOrder_ = iniNumber(section_, QStringLiteral("SortOrder"), 0);
    sortDirection_ = iniNumber(section_, QStringLiteral("SortDirection"), 0);
    // The defaults of widths_ are already set at this point and serve as the fallback for each
    // column.
    for (int c = 0; c < 5; ++c) widths_[c] = iniNumber(section_, kWidthKeys[c], widths_[c]);
    selected_ = iniNumber(section_, QStringLiteral("SelectedReport"), 1);
}

void ReportTreeKeeper::applySort(ReportTree& tree) const {
    // Clamped before the cast, which would wrap: 256 would become 0. A value that is no column,
    // such as 255, makes Sort leave the templates in their order.
    tree.SORTORDER = quint8(std::clamp(sortOrder_, 0, 255));
    tree.SORTDIRECTION = quint8(std::clamp(sortDirection_, 0, 255));
}

void ReportTreeKeeper::show(ReportTreeModel& model, QTreeView* v,
                            std::function<void(int)> headerClicked) {
    model.setHeaders(
        {local("Report", "Отчет", "ReportHeaderText"), local("File", "Файл", "FileHeaderText"),
         local("Date", "Дата", "DateHeaderText"), local("Time", "Время", "TimeHeaderText"),
         local("Size", "Размер", "SizeHeaderText")});
    QStyle* style = QApplication::style();
    model.setIcons(style->standardIcon(QStyle::SP_DriveHDIcon),
                   style->standardIcon(QStyle::SP_DirIcon),
                   style->standardIcon(QStyle::SP_FileIcon));
    model.headerClicked = std::move(headerClicked);
    // Must come before the resizing below, since the header has no sections until the view has a
    // model. The header texts are set earlier because they are measured here too.
    model.attach(v);
    v->header()->setStretchLastSection(false);
    v->header()->setSectionResizeMode(QHeaderView::Interactive);
    // A font wider than the kept widths were made for would cut a date, a
    // time, a size or a header: such a column is widened on screen, and the
    // kept width stays as it was.
    const QFontMetrics metrics(v->font());
    const QFontMetrics headerMetrics(v->header()->font());
    const int margins =
        2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) +
        v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v) * 2;
    const QString widest[5] = {{},
                               {},
                               QStringLiteral("28.12.2026"),
                               QStringLiteral("23:59"),
                               QStringLiteral("999,999,999")};
    for (int c = 0; c < 5; ++c) {
        int pixels = qRound(widths_[c] * dialogUnit(v));
        // The first column opens at its kept width, however narrow. The file column has no sample
        // text, so only its header can widen it. With a unit of 2, a kept date width of 38 gives
        // 76 pixels; if the sample needs 90 with margins, the column opens at 90.
        if (c > 0)
            pixels =
                std::max({pixels, metrics.horizontalAdvance(widest[c]) + margins,
                          headerMetrics.horizontalAdvance(
                              model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                              margins});
        v->header()->resizeSection(c, pixels);
        openedPixels_[c] = pixels;
    }
}

void ReportTreeKeeper::selectKept(ReportTree& tree) const {
    const int count = int(tree.REPORTTREEQUEUE.size());
    if (count == 0) return;
    // The list may be shorter than when the position was kept: 12 in a list of 9 selects the last
    // entry.
    const int at = std::clamp(selected_, 1, count);
    if (std::abs(tree.REPORTTREEQUEUE[at - 1].LEVEL) == 2) openKindAbove(tree, at);
    tree.select(at);
}

void ReportTreeKeeper::store(const ReportTree& tree, const QTreeView* v) const {
    if (v) {
        for (int c = 0; c < 5; ++c) {
            // A column the user left as it opened keeps its kept width.
            if (v->header()->sectionSize(c) == openedPixels_[c]) continue;
            const int width = qRound(v->header()->sectionSize(c) / dialogUnit(v));
            // A small drag can round back to the kept width: with a unit of 2, going from 320 to
            // 319 pixels gives 159.5, which rounds to 160, and nothing is written.
            if (width != widths_[c])
                putIni(section_, kWidthKeys[c], QString::number(width), kReportListIni);
        }
    }
    if (tree.selected() != selected_)
        putIni(section_, QStringLiteral("SelectedReport"), QString::number(tree.selected()),
               kReportListIni);
    // Order and direction are written together even if just one of them changed.
    if (tree.SORTORDER != sortOrder_ || tree.SORTDIRECTION != sortDirection_) {
        putIni(section_, QStringLiteral("SortOrder"), QString::number(tree.SORTORDER),
               kReportListIni);
        putIni(section_, QStringLiteral("SortDirection"), QString::number(tree.SORTDIRECTION),
               kReportListIni);
    }
}

// Notes the number of entries, the selection and the template names, so that designReturned can
// tell which templates are new.
void ReportTreeKeeper::designStarted(const ReportTree& tree, int mark) {
    pendingDesign_ = mark;
    countAtDesign_ = int(tree.REPORTTREEQUEUE.size());
    selectedAtDesign_ = tree.selected();
    filesAtDesign_.clear();
    for (const auto& e : tree.REPORTTREEQUEUE)
        if (e.ICON == 3) filesAtDesign_.insert(e.FILENAME);
}

void ReportTreeKeeper::designReturned(ReportTree& tree) {
    tree.Fill();
    const auto& q = tree.REPORTTREEQUEUE;
    // An unchanged number of entries is taken to mean that no template was added, and the old
    // position is selected again.
    if (int(q.size()) != countAtDesign_) {
        // The newest of the templates that were not there before the run: the
        // folder may lie on a station whose clock is behind the others', so a
        // template saved just now need not be the newest of the folder. When
        // no file is new (one was removed meanwhile), the newest of all.
        auto newestOf = [&q](auto&& counts) {
            int newest = 0;
            for (int p = 1; p <= int(q.size()); ++p) {
                const auto& e = q[p - 1];
                if (e.ICON != 3 || !counts(e)) continue;
                // Dates decide first, then times. The test is strict, so of two templates with the
                // same date and time the one higher in the list wins.
                if (newest == 0 || e.FILEDATE > q[newest - 1].FILEDATE ||
                    (e.FILEDATE == q[newest - 1].FILEDATE && e.FILETIME > q[newest - 1].FILETIME))
                    newest = p;
            }
            return newest;
        };
        int newest = newestOf(
            [this](const ReportTreeEntry& e) { return !filesAtDesign_.contains(e.FILENAME); });
        // If no template is left at all this gives 0 too, and the selection stays where Fill put
        // it.
        if (newest == 0) newest = newestOf([](const ReportTreeEntry&) { return true; });
        if (newest) {
            // Its kind opens, so the user sees what was selected.
            openKindAbove(tree, newest);
            tree.select(newest);
        }
    } else {
        tree.select(std::min(selectedAtDesign_, int(q.size())));
    }
    pendingDesign_ = 0;
    filesAtDesign_.clear();
}

void ShowReportTreePopup(QWidget* parent, QTreeView* v, const QString& menuName,
                         const std::function<QString(const char*)>& itemName, QPoint at) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(menuName);
    auto add = [&](const char* item, const QString& text) {
        menu->addAction(text)->setObjectName(itemName(item));
    };
    add("Print", local("&Print", "&Печатать", "SelectPopupText"));
    menu->addSeparator();
    add("Insert", local("&Insert", "&Добавить", "InsertPopupText"));
    add("Change", local("&Change", "&Править", "ChangePopupText"));
    add("Delete", local("&Delete", "&Удалить", "DeletePopupText"));
    menu->addSeparator();
    add("Expand", local("&Expand all", "&Раскрыть все", "ExpandPopupText"));
    // The mnemonic is O because Change already uses C.
    add("Contract", local("C&ontract all", "&Свернуть все", "ContractPopupText"));
    QObject::connect(menu, &QMenu::triggered, menu, &QMenu::close);
    // popup returns at once, so the menu has to dispose of itself when it hides. Deletion waits
    // for the event loop, which leaves the chosen action time to send its signal.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(v->viewport()->mapToGlobal(at));
}

}  // namespace vesk
