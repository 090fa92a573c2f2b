#include "shell/settings_window_forms.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "printing/report_manager.h"
#include "printing/report_tree.h"
#include "printing/report_tree_model.h"
#include "reports/local_text.h"

namespace vesk {

namespace {

constexpr int kDesignStack = 50000;

const std::array<QString, 5> kWidthKeys{
    QStringLiteral("ReportColumnWidth"), QStringLiteral("FileColumnWidth"),
    QStringLiteral("DateColumnWidth"), QStringLiteral("TimeColumnWidth"),
    QStringLiteral("SizeColumnWidth")};
const std::array<int, 5> kDefaultWidths{160, 60, 38, 26, 36};

int iniNumber(const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const int n =
        getIni(section, key, QString::number(fallback), kReportListIni).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QString local(const char* english, const char* russian, const char* key) {
    return LocalText(QString::fromUtf8(english), QString::fromUtf8(russian),
                     QString::fromUtf8(key), QStringLiteral("ReportManager"));
}

}  // namespace

const std::array<MainFormSetup, 2>& MainFormSetups() {
    static const std::array<MainFormSetup, 2> setups{
        MainFormSetup{QStringLiteral("orders"), QStringLiteral("F:Vesk"),
                      QStringLiteral("Бланки платежных поручений"), QStringLiteral("Print:Vesk"),
                      QStringLiteral("Set:Blank"), QStringLiteral("DEFVESK")},
        MainFormSetup{QStringLiteral("requests"), QStringLiteral("F:Treb"),
                      QStringLiteral("Бланки платежных требований"), QStringLiteral("Print:Treb"),
                      QStringLiteral("Set:Blank5"), QStringLiteral("DEFTREB")}};
    return setups;
}

struct MainFormPage::Impl {
    Impl(const MainFormSetup& s, Window& window) : setup(s), w(window), model(tree) {}

    QString name(const char* suffix) const { return setup.prefix + QString::fromLatin1(suffix); }
    QTreeView* view() const { return w.control<QTreeView>(name("Tree")); }
    double dialogUnit() const {
        return std::max(1.0, QFontMetricsF(view()->font()).averageCharWidth() / 4.0);
    }

    void choose();
    void design(int mark);
    void designReturned();
    void showPopup(const QPoint& at);

    const MainFormSetup& setup;
    Window& w;
    ReportTree tree;
    ReportTreeModel model;
    int sortOrder = 0, sortDirection = 0, selectedAtOpen = 1;
    std::array<int, 5> widths = kDefaultWidths;
    std::array<int, 5> openedPixels{};
    int pendingDesign = 0;  // 1 after "new", 2 after "change"
    int countAtDesign = 0;
    int selectedAtDesign = 0;
};

MainFormPage::MainFormPage(const MainFormSetup& setup, Window& w)
    : d_(std::make_unique<Impl>(setup, w)) {}
MainFormPage::~MainFormPage() = default;

void MainFormPage::prepare() {
    const QString& s = d_->setup.listSection;
    d_->sortOrder = iniNumber(s, QStringLiteral("SortOrder"), 0);
    d_->sortDirection = iniNumber(s, QStringLiteral("SortDirection"), 0);
    for (int c = 0; c < 5; ++c) d_->widths[c] = iniNumber(s, kWidthKeys[c], kDefaultWidths[c]);
    d_->selectedAtOpen = iniNumber(s, QStringLiteral("SelectedReport"), 1);

    ReportTree& t = d_->tree;
    t.NewKinds();
    t.addKind(d_->setup.kind, d_->setup.description, 1);
    t.SORTORDER = quint8(std::clamp(d_->sortOrder, 0, 255));
    t.SORTDIRECTION = quint8(std::clamp(d_->sortDirection, 0, 255));
    // The folder is taken whole, as the report managers take it: a folder
    // cut to fit would be written as the main form's folder and name
    // another folder than the one the user set.
    t.FINDPATH = clipRight(TemplateFolder);
    t.ROOTLEVELNAME = d_->setup.description;
}

void MainFormPage::opened() {
    Impl& d = *d_;
    QTreeView* v = d.view();
    d.model.setHeaders({local("Report", "Отчет", "ReportHeaderText"),
                        local("File", "Файл", "FileHeaderText"),
                        local("Date", "Дата", "DateHeaderText"),
                        local("Time", "Время", "TimeHeaderText"),
                        local("Size", "Размер", "SizeHeaderText")});
    QStyle* style = QApplication::style();
    d.model.setIcons(style->standardIcon(QStyle::SP_DriveHDIcon),
                     style->standardIcon(QStyle::SP_DirIcon),
                     style->standardIcon(QStyle::SP_FileIcon));
    const QString header = d.name("TreeHeader");
    d.model.headerClicked = [&d, header](int column) {
        d.w.post(Event(Event::Accepted, header, column));
    };
    d.model.attach(v);
    v->header()->setStretchLastSection(false);
    v->header()->setSectionResizeMode(QHeaderView::Interactive);
    // A font wider than the kept widths were made for would cut a date, a
    // time, a size or a header: such a column is widened on screen only.
    const QFontMetrics metrics(v->font());
    const QFontMetrics headerMetrics(v->header()->font());
    const int margins = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) +
                        v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v) * 2;
    const QString widest[5] = {{}, {}, QStringLiteral("28.12.2026"), QStringLiteral("23:59"),
                               QStringLiteral("999,999,999")};
    for (int c = 0; c < 5; ++c) {
        int pixels = qRound(d.widths[c] * d.dialogUnit());
        if (c > 0)
            pixels = std::max({pixels, metrics.horizontalAdvance(widest[c]) + margins,
                               headerMetrics.horizontalAdvance(
                                   d.model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                                   margins});
        v->header()->resizeSection(c, pixels);
        d.openedPixels[c] = pixels;
    }

    d.tree.Fill();
    d.tree.CollapseAll();

    const QString treeName = d.name("Tree");
    d.w.alert(Key::code(Qt::Key_Return), treeName);
    d.w.alert(Key::code(Qt::Key_Enter), treeName);
    d.w.alert(Key::MouseLeftDouble, treeName);
    d.w.alert(Key::MouseRight, treeName);

    // The entry selected when the window last closed, kept within the
    // list; a template's kind opens so that it shows.
    auto& q = d.tree.REPORTTREEQUEUE;
    const int at = std::clamp(d.selectedAtOpen, 1, int(q.size()));
    if (std::abs(q[at - 1].LEVEL) == 2) {
        for (int i = at - 1; i >= 1; --i)
            if (std::abs(q[i - 1].LEVEL) == 1) {
                q[i - 1].LEVEL = 1;
                break;
            }
    }
    d.tree.select(at);

    const QString query = getIni(d.setup.formSection, QStringLiteral("QUERY"), QStringLiteral("1"),
                                 clipRight(ProgramIniPath));
    d.w.setChecked(d.name("Query"), query.trimmed() == u"0");
}

void MainFormPage::Impl::choose() {
    const ReportTreeEntry* e = tree.selectedEntry();
    if (!e) return;
    if (e->ICON == 2) {
        const int position = tree.selected();
        tree.REPORTTREEQUEUE[position - 1].LEVEL = -e->LEVEL;
        model.refresh();
        return;
    }
    if (e->ICON != 3 || clipRight(e->REPORTTYPE) != setup.kind) return;
    const QString file = clipRight(e->FILENAME);
    const QString path = clipRight(tree.FINDPATH);
    // The lists hand these to the print run as they stand: a name cut to
    // fit would print with another file than the one chosen.
    if (path.size() > kChosenReportPathWidth) {
        message(QStringLiteral("Invalid path: ") + toUpperRu(path), QStringLiteral("Error"),
                Icon::Stop, Button::OK);
        return;
    }
    if (file.size() > kChosenReportFileWidth) {
        message(QStringLiteral("Имя файла бланка длиннее %1 знаков: %2")
                    .arg(kChosenReportFileWidth)
                    .arg(file),
                QStringLiteral("Ошибка"), Icon::Exclamation, Button::OK);
        return;
    }
    ChosenReportFile = file;
    ChosenReportPath = path;
    const QString ini = clipRight(ProgramIniPath);
    putIni(setup.formSection, QStringLiteral("ReportFileName"), file, ini);
    putIni(setup.formSection, QStringLiteral("ReportSearchPath"), path, ini);
    putIni(setup.formSection, QStringLiteral("QUERY"),
           w.checked(name("Query")) ? QStringLiteral("0") : QStringLiteral("1"), ini);
}

void MainFormPage::Impl::design(int mark) {
    pendingDesign = mark;
    countAtDesign = int(tree.REPORTTREEQUEUE.size());
    selectedAtDesign = tree.selected();
    const ReportTreeEntry* e = tree.selectedEntry();
    if (!e || clipRight(e->REPORTTYPE) != setup.kind) {
        pendingDesign = 0;
        return;
    }
    const QString file = mark == 2 ? clipRight(e->FILENAME) : QString();
    const QString path = clipRight(tree.FINDPATH);
    if (path.size() > kChosenReportPathWidth || file.size() > kChosenReportFileWidth) {
        message(QStringLiteral("Invalid path: ") + toUpperRu(path + u'\\' + file),
                QStringLiteral("Error"), Icon::Stop, Button::OK);
        pendingDesign = 0;
        return;
    }
    ChosenReportFile = file;
    ChosenReportPath = path;
    ReportDesignMode = 1;
    if (StartProcedureOrSay(setup.printRun, kDesignStack) == 0) pendingDesign = 0;
}

// Back from the designer: the tree is read again and shows the new
// template, or the one selected before.
void MainFormPage::Impl::designReturned() {
    tree.Fill();
    auto& q = tree.REPORTTREEQUEUE;
    if (int(q.size()) != countAtDesign) {
        int newest = 0;
        for (int p = 1; p <= int(q.size()); ++p) {
            const auto& e = q[p - 1];
            if (e.ICON != 3) continue;
            if (newest == 0 || e.FILEDATE > q[newest - 1].FILEDATE ||
                (e.FILEDATE == q[newest - 1].FILEDATE && e.FILETIME > q[newest - 1].FILETIME))
                newest = p;
        }
        if (newest) {
            for (int i = newest - 1; i >= 1; --i)
                if (std::abs(q[i - 1].LEVEL) == 1) {
                    q[i - 1].LEVEL = 1;
                    break;
                }
            tree.select(newest);
        }
    } else {
        tree.select(std::min(selectedAtDesign, int(q.size())));
    }
    pendingDesign = 0;
}

void MainFormPage::Impl::showPopup(const QPoint& at) {
    QTreeView* v = view();
    auto* menu = new QMenu(w.widget());
    menu->setObjectName(name("Popup"));
    auto add = [&](const char* suffix, const QString& text) {
        menu->addAction(text)->setObjectName(name(suffix));
    };
    add("PopupPrint", local("&Print", "&Печатать", "SelectPopupText"));
    menu->addSeparator();
    add("PopupInsert", local("&Insert", "&Добавить", "InsertPopupText"));
    add("PopupChange", local("&Change", "&Править", "ChangePopupText"));
    add("PopupDelete", local("&Delete", "&Удалить", "DeletePopupText"));
    menu->addSeparator();
    add("PopupExpand", local("&Expand all", "&Раскрыть все", "ExpandPopupText"));
    add("PopupContract", local("C&ontract all", "&Свернуть все", "ContractPopupText"));
    QObject::connect(menu, &QMenu::triggered, menu, &QMenu::close);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(v->viewport()->mapToGlobal(at));
}

bool MainFormPage::handle(const Event& e) {
    Impl& d = *d_;
    auto is = [&](const char* suffix) { return e.is(Event::Accepted, d.name(suffix)); };
    if (is("Select") || is("PopupPrint")) {
        d.choose();
    } else if (is("PopupInsert")) {
        d.design(1);
    } else if (is("PopupChange")) {
        d.design(2);
    } else if (is("PopupDelete")) {
        d.tree.DeleteSelected();
    } else if (is("PopupExpand")) {
        d.tree.ExpandAll();
    } else if (is("PopupContract")) {
        d.tree.CollapseAll();
    } else if (is("TreeHeader")) {
        d.tree.HeaderClick(e.key);
    } else if (e.is(Event::AlertKey, d.name("Tree"))) {
        if (e.key == Key::MouseRight) {
            d.showPopup(e.point);
        } else if (e.key == Key::MouseLeftDouble) {
            const int p = d.model.positionOf(d.view()->indexAt(e.point));
            if (p >= 1 && p == d.tree.selected()) d.choose();
        } else {
            d.choose();
        }
    } else if (e.is(Event::GainedFocus) && d.pendingDesign != 0) {
        d.designReturned();
        return false;  // the other page may be waiting for its designer too
    } else {
        return false;
    }
    return true;
}

void MainFormPage::close() {
    Impl& d = *d_;
    const QString& s = d.setup.listSection;
    if (QTreeView* v = d.view()) {
        for (int c = 0; c < 5; ++c) {
            // A column the user left as it opened keeps its kept width.
            if (v->header()->sectionSize(c) == d.openedPixels[c]) continue;
            const int width = qRound(v->header()->sectionSize(c) / d.dialogUnit());
            if (width != d.widths[c]) putIni(s, kWidthKeys[c], QString::number(width), kReportListIni);
        }
    }
    if (d.tree.selected() != d.selectedAtOpen)
        putIni(s, QStringLiteral("SelectedReport"), QString::number(d.tree.selected()),
               kReportListIni);
    if (d.tree.SORTORDER != d.sortOrder || d.tree.SORTDIRECTION != d.sortDirection) {
        putIni(s, QStringLiteral("SortOrder"), QString::number(d.tree.SORTORDER), kReportListIni);
        putIni(s, QStringLiteral("SortDirection"), QString::number(d.tree.SORTDIRECTION),
               kReportListIni);
    }
    d.tree.redisplay = nullptr;
    d.tree.DisposeKinds();
}

}  // namespace vesk
