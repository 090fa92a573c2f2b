#include "shell/settings_window_forms.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "printing/report_manager.h"
#include "printing/report_tree.h"
#include "printing/report_tree_keeper.h"
#include "printing/report_tree_model.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {

constexpr int kDesignStack = 50000;

}  // namespace

const std::array<MainFormSetup, 2>& MainFormSetups() {
    static const std::array<MainFormSetup, 2> setups{
        MainFormSetup{QStringLiteral("orders"), QStringLiteral("F:Vesk"),
                      QStringLiteral("Бланки платежных поручений"), kPrintVesk, kSetBlank,
                      QStringLiteral("DEFVESK")},
        MainFormSetup{QStringLiteral("requests"), QStringLiteral("F:Treb"),
                      QStringLiteral("Бланки платежных требований"), kPrintTreb,
                      QStringLiteral("Set:Blank5"), QStringLiteral("DEFTREB")}};
    return setups;
}

struct MainFormPage::Impl {
    Impl(const MainFormSetup& s, Window& window)
        : setup(s), w(window), model(tree), kept(s.listSection) {}

    // Both pages share one window, so the prefix keeps their controls apart: "orders" and "Tree"
    // give "ordersTree".
    QString name(const char* suffix) const { return setup.prefix + QString::fromLatin1(suffix); }
    QTreeView* view() const { return w.control<QTreeView>(name("Tree")); }

    void choose();
    void design(int mark);
    void showPopup(const QPoint& at);

    const MainFormSetup& setup;
    Window& w;
    // Must stay declared before model, which is built on it: members are initialised in the order
    // of declaration.
    ReportTree tree;
    ReportTreeModel model;
    ReportTreeKeeper kept;
};

MainFormPage::MainFormPage(const MainFormSetup& setup, Window& w)
    : d_(std::make_unique<Impl>(setup, w)) {}
MainFormPage::~MainFormPage() = default;

void MainFormPage::prepare() {
    ReportTree& t = d_->tree;
    // The kinds made here are disposed of in close().
    t.NewKinds();
    t.addKind(d_->setup.kind, d_->setup.description, 1);
    d_->kept.applySort(t);
    // The folder is taken whole, as the report managers take it: a folder
    // cut to fit would be written as the main form's folder and name
    // another folder than the one the user set.
    t.FINDPATH = clipRight(TemplateFolder);
    t.ROOTLEVELNAME = d_->setup.description;
}

void MainFormPage::opened() {
    Impl& d = *d_;
    const QString header = d.name("TreeHeader");
    d.kept.show(d.model, d.view(),
                [&d, header](int column) { d.w.post(Event(Event::Accepted, header, column)); });

    d.tree.Fill();
    d.tree.CollapseAll();

    const QString treeName = d.name("Tree");
    d.w.alert(Key::code(Qt::Key_Return), treeName);
    d.w.alert(Key::code(Qt::Key_Enter), treeName);
    d.w.alert(Key::MouseLeftDouble, treeName);
    d.w.alert(Key::MouseRight, treeName);

    d.kept.selectKept(d.tree);

    const QString query = getIni(d.setup.formSection, QStringLiteral("QUERY"), QStringLiteral("1"),
                                 clipRight(ProgramIniPath));
    d.w.setChecked(d.name("Query"), query.trimmed() == u"0");
}

void MainFormPage::Impl::choose() {
    const ReportTreeEntry* e = tree.selectedEntry();
    if (!e) return;
    if (e->ICON == 2) {
        const int position = tree.selected();
        // Choosing an entry with icon 2 only flips the sign of its level: 1 becomes -1, and 1
        // again the next time. Positions count from 1, the queue from 0, and the view changes only
        // after refresh().
        tree.REPORTTREEQUEUE[position - 1].LEVEL = -e->LEVEL;
        model.refresh();
        return;
    }
    // What remains must be a template of this page's own kind; other entries are ignored.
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
    // Reached only when both lengths fit, so a refused choice leaves the globals and the
    // configuration file as they were.
    ChosenReportFile = file;
    ChosenReportPath = path;
    const QString ini = clipRight(ProgramIniPath);
    putIni(setup.formSection, QStringLiteral("ReportFileName"), file, ini);
    putIni(setup.formSection, QStringLiteral("ReportSearchPath"), path, ini);
    // The tick is saved together with the chosen form, reversed in the same way as opened() reads
    // it.
    putIni(setup.formSection, QStringLiteral("QUERY"),
           w.checked(name("Query")) ? QStringLiteral("0") : QStringLiteral("1"), ini);
}

// Mark 2 designs the selected template; mark 1 starts a new one, with an empty file name. Either
// way an entry of this page's kind must be selected.
void MainFormPage::Impl::design(int mark) {
    const ReportTreeEntry* e = tree.selectedEntry();
    if (!e || clipRight(e->REPORTTYPE) != setup.kind) return;
    const QString file = mark == 2 ? clipRight(e->FILENAME) : QString();
    const QString path = clipRight(tree.FINDPATH);
    if (path.size() > kChosenReportPathWidth || file.size() > kChosenReportFileWidth) {
        message(QStringLiteral("Invalid path: ") + toUpperRu(path + u'\\' + file),
                QStringLiteral("Error"), Icon::Stop, Button::OK);
        return;
    }
    ChosenReportFile = file;
    ChosenReportPath = path;
    ReportDesignMode = 1;
    // Noted before the start, so that handle() can pick up the designer's return on a later focus
    // event. A start that gives 0 brings no return, and the note is withdrawn.
    kept.designStarted(tree, mark);
    if (StartProcedureOrSay(setup.printRun, kDesignStack) == 0) kept.designAbandoned();
}

void MainFormPage::Impl::showPopup(const QPoint& at) {
    ShowReportTreePopup(
        w.widget(), view(), name("Popup"),
        [this](const char* item) { return name("Popup") + QString::fromLatin1(item); }, at);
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
            // A double click counts only on the selected entry; on empty space or another row it
            // does nothing.
            const int p = d.model.positionOf(d.view()->indexAt(e.point));
            if (p >= 1 && p == d.tree.selected()) d.choose();
        } else {
            // Of the keys alerted in opened(), only Return and Enter are left here.
            d.choose();
        }
    } else if (e.is(Event::GainedFocus) && d.kept.designPending()) {
        d.kept.designReturned(d.tree);
        return false;  // the other page may be waiting for its designer too
    } else {
        return false;
    }
    return true;
}

void MainFormPage::close() {
    Impl& d = *d_;
    // The settings are stored first, while the tree and the view still have their contents.
    d.kept.store(d.tree, d.view());
    // With the callback gone, disposing of the kinds cannot call it any more.
    d.tree.redisplay = nullptr;
    d.tree.DisposeKinds();
}

}  // namespace vesk
