#include "printing/report_manager.h"
#include "printing/print_run.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <array>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/window_position.h"
#include "platform/fiber/procedures.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "printing/report_tree.h"
#include "printing/report_tree_model.h"
#include "reports/local_text.h"
#include "ui_ReportManager.h"

namespace vesk {

namespace {

const QString kTree = QStringLiteral("reportTree");
const QString kHeader = QStringLiteral("reportTreeHeader");
const QString kPopup = QStringLiteral("reportPopup");
constexpr int kPrintStack = 25000;
constexpr int kDesignStack = 50000;

// The list settings a window keeps in "vesk.ini" under its own name.
struct ListSettings {
    int sortOrder = 0;
    int sortDirection = 0;
    std::array<int, 5> widths{160, 60, 38, 26, 36};
    int selected = 1;
};
const std::array<QString, 5> kWidthKeys{
    QStringLiteral("ReportColumnWidth"), QStringLiteral("FileColumnWidth"),
    QStringLiteral("DateColumnWidth"), QStringLiteral("TimeColumnWidth"),
    QStringLiteral("SizeColumnWidth")};

int iniNumber(const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const int n = getIni(section, key, QString::number(fallback), kReportListIni).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

ListSettings readSettings(const QString& section) {
    ListSettings s;
    s.sortOrder = iniNumber(section, QStringLiteral("SortOrder"), 0);
    s.sortDirection = iniNumber(section, QStringLiteral("SortDirection"), 0);
    for (int c = 0; c < 5; ++c) s.widths[c] = iniNumber(section, kWidthKeys[c], s.widths[c]);
    s.selected = iniNumber(section, QStringLiteral("SelectedReport"), 1);
    return s;
}

QString local(const char* english, const char* russian, const char* key) {
    return LocalText(QString::fromUtf8(english), QString::fromUtf8(russian),
                     QString::fromUtf8(key), QStringLiteral("ReportManager"));
}

class ReportManagerWindow {
public:
    ReportManagerWindow(const ReportManagerSetup& setup, Window& w)
        : setup_(setup), w_(w), model_(tree_) {
        document_ = setup.printsCurrentDocument ? CurrentRec : 0;
    }

    void open();
    bool handle(const Event& e);
    void close();

private:
    const ReportManagerKind* kindOf(const QString& type) const;
    void print();
    void design(int mark);
    void designReturned();
    void showPopup(const QPoint& at);
    bool startRun(const ReportManagerKind& kind, const QString& file, int designMode, int stack);
    QTreeView* view() const { return w_.control<QTreeView>(kTree); }
    // Column widths are kept in dialog units of the window's font.
    double dialogUnit() const {
        return std::max(1.0, QFontMetricsF(view()->font()).averageCharWidth() / 4.0);
    }
    int widthInUnits(int column) const {
        return qRound(view()->header()->sectionSize(column) / dialogUnit());
    }

    const ReportManagerSetup& setup_;
    Window& w_;
    ReportTree tree_;
    ReportTreeModel model_;
    ListSettings atOpen_;
    std::array<int, 5> openedPixels_{};
    quint32 document_ = 0;
    int pendingDesign_ = 0;  // 1 after "new", 2 after "change"
    int countAtDesign_ = 0;
    int selectedAtDesign_ = 0;
};

const ReportManagerKind* ReportManagerWindow::kindOf(const QString& type) const {
    for (const ReportManagerKind& k : setup_.kinds)
        if (k.type == clipRight(type)) return &k;
    return nullptr;
}

void ReportManagerWindow::open() {
    atOpen_ = readSettings(setup_.name);
    tree_.NewKinds();
    for (const ReportManagerKind& k : setup_.kinds) tree_.addKind(k.type, k.description, 1);
    tree_.SORTORDER = quint8(std::clamp(atOpen_.sortOrder, 0, 255));
    tree_.SORTDIRECTION = quint8(std::clamp(atOpen_.sortDirection, 0, 255));
    // The folder is taken whole: one too long for the tree is refused by
    // the tree, never cut to a folder nobody meant.
    tree_.FINDPATH = clipRight(TemplateFolder);
    tree_.ROOTLEVELNAME = QStringLiteral("Бланки отчетов");

    w_.setCaption(setup_.caption);
    if (auto* sheet = w_.control<QTabWidget>(QStringLiteral("sheet")))
        sheet->setTabText(0, setup_.tab);
    w_.open();
    KeepOpenedSizeAsMinimum(w_);
    RestoreWindowPosition(w_, LayoutIniPath, setup_.name);

    QTreeView* v = view();
    model_.setHeaders({local("Report", "Отчет", "ReportHeaderText"),
                       local("File", "Файл", "FileHeaderText"),
                       local("Date", "Дата", "DateHeaderText"),
                       local("Time", "Время", "TimeHeaderText"),
                       local("Size", "Размер", "SizeHeaderText")});
    QStyle* style = QApplication::style();
    model_.setIcons(style->standardIcon(QStyle::SP_DriveHDIcon),
                    style->standardIcon(QStyle::SP_DirIcon),
                    style->standardIcon(QStyle::SP_FileIcon));
    model_.headerClicked = [this](int column) { w_.post(Event(Event::Accepted, kHeader, column)); };
    model_.attach(v);
    v->header()->setStretchLastSection(false);
    v->header()->setSectionResizeMode(QHeaderView::Interactive);
    // A font wider than the designer's would cut a date, a time or a size
    // the column was made for, or its header: such a column is widened on
    // screen, and the kept width stays as it was.
    const QFontMetrics metrics(v->font());
    const QFontMetrics headerMetrics(v->header()->font());
    const int margins = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) +
                        v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v) * 2;
    const QString widest[5] = {{}, {}, QStringLiteral("28.12.2026"), QStringLiteral("23:59"),
                               QStringLiteral("999,999,999")};
    for (int c = 0; c < 5; ++c) {
        int pixels = qRound(atOpen_.widths[c] * dialogUnit());
        if (c > 0)
            pixels = std::max({pixels, metrics.horizontalAdvance(widest[c]) + margins,
                               headerMetrics.horizontalAdvance(
                                   model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                                   margins});
        v->header()->resizeSection(c, pixels);
        openedPixels_[c] = pixels;
    }

    tree_.Fill();
    tree_.CollapseAll();

    w_.alert(Key::code(Qt::Key_Return), kTree);
    w_.alert(Key::code(Qt::Key_Enter), kTree);
    w_.alert(Key::MouseLeftDouble, kTree);
    w_.alert(Key::MouseRight, kTree);

    // The entry selected when the window last closed, kept within the list.
    const int count = int(tree_.REPORTTREEQUEUE.size());
    const int at = std::clamp(atOpen_.selected, 1, count);
    if (std::abs(tree_.REPORTTREEQUEUE[at - 1].LEVEL) == 2) {
        for (int i = at - 1; i >= 1; --i) {
            auto& e = tree_.REPORTTREEQUEUE[i - 1];
            if (std::abs(e.LEVEL) == 1) {
                e.LEVEL = 1;
                break;
            }
        }
    }
    tree_.select(at);
    w_.setFocusTo(kTree);
}

void ReportManagerWindow::print() {
    const ReportTreeEntry* e = tree_.selectedEntry();
    if (!e) return;
    if (e->ICON == 2) {
        // A kind opens or closes instead of printing.
        const int position = tree_.selected();
        tree_.REPORTTREEQUEUE[position - 1].LEVEL = -e->LEVEL;
        model_.refresh();
        return;
    }
    if (e->ICON != 3) return;
    if (const ReportManagerKind* kind = kindOf(e->REPORTTYPE))
        startRun(*kind, clipRight(e->FILENAME), 0, kPrintStack);
}

void ReportManagerWindow::design(int mark) {
    pendingDesign_ = mark;
    countAtDesign_ = int(tree_.REPORTTREEQUEUE.size());
    selectedAtDesign_ = tree_.selected();
    const ReportTreeEntry* e = tree_.selectedEntry();
    const ReportManagerKind* kind = e ? kindOf(e->REPORTTYPE) : nullptr;
    if (!kind) {
        pendingDesign_ = 0;
        return;
    }
    const QString file = mark == 2 ? clipRight(e->FILENAME) : QString();
    if (!startRun(*kind, file, 1, kDesignStack)) pendingDesign_ = 0;
}

// The shared values a run takes over when it starts. A name that does not
// fit them is refused rather than cut: a cut name would print or save
// another file than the one chosen.
bool ReportManagerWindow::startRun(const ReportManagerKind& kind, const QString& file,
                                   int designMode, int stack) {
    const QString path = clipRight(tree_.FINDPATH);
    if (path.size() > kChosenReportPathWidth) {
        message(QStringLiteral("Invalid path: ") + toUpperRu(path), QStringLiteral("Error"),
                Icon::Stop, Button::OK);
        return false;
    }
    if (file.size() > kChosenReportFileWidth) {
        message(QStringLiteral("Имя файла бланка длиннее %1 знаков: %2")
                    .arg(kChosenReportFileWidth)
                    .arg(file),
                QStringLiteral("Ошибка"), Icon::Exclamation, Button::OK);
        return false;
    }
    ChosenReportFile = file;
    ChosenReportPath = path;
    ReportDesignMode = designMode;
    // The document goes with this start only: a list printing meanwhile
    // keeps its own.
    SetForCall<quint32> document(CurrentRec, document_, quint32(CurrentRec));
    return StartProcedureOrSay(kind.printRun, stack) != 0;
}

void ReportManagerWindow::designReturned() {
    tree_.Fill();
    const auto& q = tree_.REPORTTREEQUEUE;
    if (int(q.size()) != countAtDesign_) {
        int newest = 0;
        for (int p = 1; p <= int(q.size()); ++p) {
            if (q[p - 1].ICON != 3) continue;
            const auto& e = q[p - 1];
            if (newest == 0 || e.FILEDATE > q[newest - 1].FILEDATE ||
                (e.FILEDATE == q[newest - 1].FILEDATE && e.FILETIME > q[newest - 1].FILETIME))
                newest = p;
        }
        if (newest) {
            // Its kind opens, so the user sees what was selected.
            for (int i = newest - 1; i >= 1; --i)
                if (std::abs(tree_.REPORTTREEQUEUE[i - 1].LEVEL) == 1) {
                    tree_.REPORTTREEQUEUE[i - 1].LEVEL = 1;
                    break;
                }
            tree_.select(newest);
        }
    } else {
        tree_.select(std::min(selectedAtDesign_, int(q.size())));
    }
    pendingDesign_ = 0;
}

void ReportManagerWindow::showPopup(const QPoint& at) {
    QTreeView* v = view();
    auto* menu = new QMenu(w_.widget());
    menu->setObjectName(kPopup);
    auto add = [menu](const QString& name, const QString& text) {
        menu->addAction(text)->setObjectName(name);
    };
    add(QStringLiteral("popupPrint"), local("&Print", "&Печатать", "SelectPopupText"));
    menu->addSeparator();
    add(QStringLiteral("popupInsert"), local("&Insert", "&Добавить", "InsertPopupText"));
    add(QStringLiteral("popupChange"), local("&Change", "&Править", "ChangePopupText"));
    add(QStringLiteral("popupDelete"), local("&Delete", "&Удалить", "DeletePopupText"));
    menu->addSeparator();
    add(QStringLiteral("popupExpand"), local("&Expand all", "&Раскрыть все", "ExpandPopupText"));
    add(QStringLiteral("popupContract"), local("C&ontract all", "&Свернуть все", "ContractPopupText"));
    QObject::connect(menu, &QMenu::triggered, menu, &QMenu::close);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(v->viewport()->mapToGlobal(at));
}

bool ReportManagerWindow::handle(const Event& e) {
    auto is = [&](const char* name) { return e.is(Event::Accepted, QString::fromLatin1(name)); };
    if (is("buttonPrint") || is("popupPrint")) {
        print();
    } else if (is("buttonNew") || is("popupInsert")) {
        design(1);
    } else if (is("buttonChange") || is("popupChange")) {
        design(2);
    } else if (is("buttonDelete") || is("popupDelete")) {
        tree_.DeleteSelected();
    } else if (is("popupExpand")) {
        tree_.ExpandAll();
    } else if (is("popupContract")) {
        tree_.CollapseAll();
    } else if (is("buttonClose")) {
        w_.post(Event::CloseRequest);
    } else if (e.is(Event::Accepted, kHeader)) {
        tree_.HeaderClick(e.key);
    } else if (e.is(Event::AlertKey, kTree)) {
        if (e.key == Key::MouseRight) {
            showPopup(e.point);
        } else if (e.key == Key::MouseLeftDouble) {
            const int p = model_.positionOf(view()->indexAt(e.point));
            if (p >= 1 && p == tree_.selected()) print();
        } else {
            print();
        }
    } else if (e.is(Event::GainedFocus) && pendingDesign_ != 0) {
        designReturned();
    } else {
        return false;
    }
    return true;
}

// Writes back only what changed since the window opened.
void ReportManagerWindow::close() {
    const QString& s = setup_.name;
    for (int c = 0; c < 5; ++c) {
        // A column the user left as it opened keeps its kept width.
        if (view()->header()->sectionSize(c) == openedPixels_[c]) continue;
        const int width = widthInUnits(c);
        if (width != atOpen_.widths[c]) putIni(s, kWidthKeys[c], QString::number(width), kReportListIni);
    }
    if (tree_.selected() != atOpen_.selected)
        putIni(s, QStringLiteral("SelectedReport"), QString::number(tree_.selected()), kReportListIni);
    if (tree_.SORTORDER != atOpen_.sortOrder || tree_.SORTDIRECTION != atOpen_.sortDirection) {
        putIni(s, QStringLiteral("SortOrder"), QString::number(tree_.SORTORDER), kReportListIni);
        putIni(s, QStringLiteral("SortDirection"), QString::number(tree_.SORTDIRECTION),
               kReportListIni);
    }
    SaveWindowPosition(w_, LayoutIniPath, s);
    w_.close();
    tree_.redisplay = nullptr;
    tree_.DisposeKinds();
}

}  // namespace

ReportManagerSetup reportManagerSetup(const QString& name) {
    const ReportManagerKind vesk{QStringLiteral("F:Vesk"), QStringLiteral("Платежные поручения"),
                                 QStringLiteral("Print:Vesk")};
    const ReportManagerKind treb{QStringLiteral("F:Treb"), QStringLiteral("Платежные требования"),
                                 QStringLiteral("Print:Treb")};
    const ReportManagerKind org{QStringLiteral("F:Print:Org"), QStringLiteral("Реестр предприятий"),
                                QStringLiteral("Print:Org")};
    const QString manager = QStringLiteral("Менеджер отчетов");
    const QString reports = QStringLiteral("Отчеты");
    ReportManagerSetup s;
    s.name = name;
    if (name.compare(u"Report:Manager", Qt::CaseInsensitive) == 0) {
        s.caption = manager;
        s.tab = reports;
        s.kinds = {vesk, treb,
                   {QStringLiteral("F:VE:Reestr"), QStringLiteral("Реестр платежных поручений"),
                    QStringLiteral("Print:VE:Reestr")},
                   {QStringLiteral("F:TR:Reestr"), QStringLiteral("Реестр платежных требований"),
                    QStringLiteral("Print:TR:Reestr")},
                   org};
    } else if (name.compare(u"Report:Manager:Vesk", Qt::CaseInsensitive) == 0) {
        s.caption = s.tab = QStringLiteral("Бланки платежных поручений");
        s.kinds = {vesk};
        s.printsCurrentDocument = true;
    } else if (name.compare(u"Report:Manager:Treb", Qt::CaseInsensitive) == 0) {
        s.caption = s.tab = QStringLiteral("Бланки платежных требований");
        s.kinds = {treb};
        s.printsCurrentDocument = true;
    } else if (name.compare(u"Report:Manager:Org", Qt::CaseInsensitive) == 0) {
        s.caption = manager;
        s.tab = reports;
        s.kinds = {org};
    } else if (name.compare(u"Report:Browse:VE:Reestr", Qt::CaseInsensitive) == 0) {
        s.caption = QStringLiteral("Реестры платежных поручений");
        s.tab = reports;
        s.kinds = {{QStringLiteral("F:VE:Reestr"), QStringLiteral("Реестры платежных поручений"),
                    QStringLiteral("Print:VE:Reestr")}};
    } else if (name.compare(u"Report:Browse:TR:Reestr", Qt::CaseInsensitive) == 0) {
        s.caption = QStringLiteral("Реестры платежных требований");
        s.tab = reports;
        s.kinds = {{QStringLiteral("F:TR:Reestr"), QStringLiteral("Реестры платежных требований"),
                    QStringLiteral("Print:TR:Reestr")}};
    }
    return s;
}

void ReportManager(const ReportManagerSetup& setup) {
    TakeRequestedAction();
    ReportLanguage = QStringLiteral("Russian");
    Window w(Ui::ReportManager{}, setup.name);
    ReportManagerWindow manager(setup, w);
    manager.open();
    for (const Event& e : w.events()) {
        if (e.is(Event::CloseRequest) || e.is(Event::CloseDown)) break;
        manager.handle(e);
    }
    manager.close();
    ReturnOutcome(Outcome::Cancelled);
}

void registerReportManagers() {
    registerPrintRuns();
    for (const char* name : {"Report:Manager", "Report:Manager:Vesk", "Report:Manager:Treb",
                             "Report:Manager:Org", "Report:Browse:VE:Reestr",
                             "Report:Browse:TR:Reestr"}) {
        const QString n = QString::fromLatin1(name);
        registerProcedure(n, [n] { ReportManager(reportManagerSetup(n)); });
    }
}

}  // namespace vesk
