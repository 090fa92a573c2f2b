/*
 * Runs the window that lists report templates as a tree by kind and lets the user print, design or
 * delete them. A setup chosen by procedure name supplies the captions and the kinds; ReportManager
 * opens the window, hands its events to handle one at a time and closes it on a close request.
 * Printing and designing both go through startRun, which leaves the file, folder and mode in
 * shared values and then starts the print run of the selected entry's kind. The sort order, the
 * kept selection and the return from the designer are left to the keeper.
 */
#include "printing/report_manager.h"

#include <QAction>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeView>
#include <array>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/window_position.h"
#include "platform/fiber/procedures.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "printing/report_tree.h"
#include "printing/report_tree_keeper.h"
#include "printing/report_tree_model.h"
#include "reports/model/local_text.h"
#include "ui_ReportManager.h"

namespace vesk {

namespace {

const QString kTree = QStringLiteral("reportTree");
const QString kHeader = QStringLiteral("reportTreeHeader");
const QString kPopup = QStringLiteral("reportPopup");
constexpr int kPrintStack = 25000;
constexpr int kDesignStack = 50000;

class ReportManagerWindow {
public:
    ReportManagerWindow(const ReportManagerSetup& setup, Window& w)
        : setup_(setup), w_(w), model_(tree_), kept_(setup.name) {
        // Taken once, when the window is created, so moving through the list afterwards does not
        // change what this window prints. The other managers pass 0.
        document_ = setup.printsCurrentDocument ? CurrentRec : 0;
    }

    void open();
    bool handle(const Event& e);
    void close();

private:
    const ReportManagerKind* kindOf(const QString& type) const;
    void print();
    void design(int mark);
    void showPopup(const QPoint& at);
    bool startRun(const ReportManagerKind& kind, const QString& file, int designMode, int stack);
    QTreeView* view() const { return w_.control<QTreeView>(kTree); }

    // Held by reference: the caller's setup must outlive this object, and kindOf returns pointers
    // into its kinds.
    const ReportManagerSetup& setup_;
    Window& w_;
    // Must stay declared before model_, which is constructed over it.
    ReportTree tree_;
    ReportTreeModel model_;
    ReportTreeKeeper kept_;
    quint32 document_ = 0;
};

// Finds the setup's kind for a type text taken from the tree, which is clipped before the
// comparison. Gives null when the setup has no such kind, and callers then start nothing.
const ReportManagerKind* ReportManagerWindow::kindOf(const QString& type) const {
    for (const ReportManagerKind& k : setup_.kinds)
        if (k.type == clipRight(type)) return &k;
    return nullptr;
}

// The order matters: the tree gets its kinds, sort order and folder before it is filled, and the
// kept selection is looked up last, when there are entries to select.
void ReportManagerWindow::open() {
    tree_.NewKinds();
    for (const ReportManagerKind& k : setup_.kinds) tree_.addKind(k.type, k.description, 1);
    kept_.applySort(tree_);
    // The folder is taken whole: one too long for the tree is refused by
    // the tree, never cut to a folder nobody meant.
    tree_.FINDPATH = clipRight(TemplateFolder);
    tree_.ROOTLEVELNAME = QStringLiteral("Бланки отчетов");

    w_.setCaption(setup_.caption);
    if (auto* sheet = w_.control<QTabWidget>(QStringLiteral("sheet")))
        sheet->setTabText(0, setup_.tab);
    w_.open();
    // Done before the saved position is restored, so the minimum comes from the size the window
    // opens with and not from the size the user left it at.
    KeepOpenedSizeAsMinimum(w_);
    RestoreWindowPosition(w_, LayoutIniPath, setup_.name);

    // A header click only posts an event with the column as its key; the sorting itself happens in
    // handle, in turn with the other actions.
    kept_.show(model_, view(),
               [this](int column) { w_.post(Event(Event::Accepted, kHeader, column)); });

    tree_.Fill();
    tree_.CollapseAll();

    w_.alert(Key::code(Qt::Key_Return), kTree);
    w_.alert(Key::code(Qt::Key_Enter), kTree);
    w_.alert(Key::MouseLeftDouble, kTree);
    w_.alert(Key::MouseRight, kTree);

    kept_.selectKept(tree_);
    w_.setFocusTo(kTree);
}

void ReportManagerWindow::print() {
    const ReportTreeEntry* e = tree_.selectedEntry();
    if (!e) return;
    if (e->ICON == 2) {
        // A kind opens or closes instead of printing.
        const int position = tree_.selected();
        // The selected position counts from 1 and the queue from 0, hence the step down. The sign
        // of LEVEL holds the open or closed state: 1 becomes -1, and the next time 1 again.
        tree_.REPORTTREEQUEUE[position - 1].LEVEL = -e->LEVEL;
        model_.refresh();
        return;
    }
    if (e->ICON != 3) return;
    if (const ReportManagerKind* kind = kindOf(e->REPORTTYPE))
        startRun(*kind, clipRight(e->FILENAME), 0, kPrintStack);
}

// Mark 1 starts a new template and passes an empty file name; mark 2 opens the selected file. Past
// the check on the kind the entry cannot be null, because a kind is only looked up through an
// entry.
void ReportManagerWindow::design(int mark) {
    const ReportTreeEntry* e = tree_.selectedEntry();
    const ReportManagerKind* kind = e ? kindOf(e->REPORTTYPE) : nullptr;
    if (!kind) return;
    kept_.designStarted(tree_, mark);
    const QString file = mark == 2 ? clipRight(e->FILENAME) : QString();
    // A refused name or a failed start takes the design back, so that the next focus event is not
    // mistaken for a return from the designer.
    if (!startRun(*kind, file, 1, kDesignStack)) kept_.designAbandoned();
}

// The shared values a run takes over when it starts. A name that does not
// fit them is refused rather than cut: a cut name would print or save
// another file than the one chosen.
bool ReportManagerWindow::startRun(const ReportManagerKind& kind, const QString& file,
                                   int designMode, int stack) {
    // Both lengths are checked before any shared value is written, so a refused start leaves the
    // earlier choice as it was. A name exactly as long as the width still passes.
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

void ReportManagerWindow::showPopup(const QPoint& at) {
    ShowReportTreePopup(
        w_.widget(), view(), kPopup,
        [](const char* item) { return QStringLiteral("popup") + QString::fromLatin1(item); }, at);
}

// Gives true when the event was one of the window's own. Each button shares its branch with the
// popup item of the same action, so both always behave alike.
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
        // Posted rather than closed on the spot, so the button leaves through the same loop exit
        // in ReportManager as any other close request.
        w_.post(Event::CloseRequest);
    } else if (e.is(Event::Accepted, kHeader)) {
        tree_.HeaderClick(e.key);
    } else if (e.is(Event::AlertKey, kTree)) {
        if (e.key == Key::MouseRight) {
            showPopup(e.point);
        } else if (e.key == Key::MouseLeftDouble) {
            // Positions count from 1, so a lower value means the click hit no entry. A double
            // click acts only on the entry that is already selected.
            const int p = model_.positionOf(view()->indexAt(e.point));
            if (p >= 1 && p == tree_.selected()) print();
        } else {
            // The keys left here are Return and Enter, the other two alerted in open.
            print();
        }
    } else if (e.is(Event::GainedFocus) && kept_.designPending()) {
        // Focus alone does not tell where the user comes from; only with a design pending does it
        // count as coming back from the designer.
        kept_.designReturned(tree_);
    } else {
        return false;
    }
    return true;
}

// Writes back only what changed since the window opened.
void ReportManagerWindow::close() {
    // The keeper reads the tree and its view, so this has to come before the window closes and the
    // kinds are disposed of. The window position is likewise saved while the window is still open.
    kept_.store(tree_, view());
    SaveWindowPosition(w_, LayoutIniPath, setup_.name);
    w_.close();
    // Cleared before the kinds go, so that disposing of them has no hook left through which to
    // redraw a closed window.
    tree_.redisplay = nullptr;
    tree_.DisposeKinds();
}

}  // namespace

// Names are compared without regard to case. An unknown name gives a setup with nothing but the
// name filled in; having no kinds, it can neither print nor design.
ReportManagerSetup reportManagerSetup(const QString& name) {
    const ReportManagerKind vesk{QStringLiteral("F:Vesk"), QStringLiteral("Платежные поручения"),
                                 kPrintVesk};
    const ReportManagerKind treb{QStringLiteral("F:Treb"), QStringLiteral("Платежные требования"),
                                 kPrintTreb};
    const ReportManagerKind org{QStringLiteral("F:Print:Org"), QStringLiteral("Реестр предприятий"),
                                kPrintOrg};
    const QString manager = QStringLiteral("Менеджер отчетов");
    const QString reports = QStringLiteral("Отчеты");
    ReportManagerSetup s;
    s.name = name;
    if (name.compare(kReportManager, Qt::CaseInsensitive) == 0) {
        s.caption = manager;
        s.tab = reports;
        s.kinds = {vesk,
                   treb,
                   {QStringLiteral("F:VE:Reestr"), QStringLiteral("Реестр платежных поручений"),
                    kPrintVeReestr},
                   {QStringLiteral("F:TR:Reestr"), QStringLiteral("Реестр платежных требований"),
                    kPrintTrReestr},
                   org};
    } else if (name.compare(kReportManagerVesk, Qt::CaseInsensitive) == 0) {
        s.caption = s.tab = QStringLiteral("Бланки платежных поручений");
        s.kinds = {vesk};
        s.printsCurrentDocument = true;
    } else if (name.compare(kReportManagerTreb, Qt::CaseInsensitive) == 0) {
        s.caption = s.tab = QStringLiteral("Бланки платежных требований");
        s.kinds = {treb};
        s.printsCurrentDocument = true;
    } else if (name.compare(kReportManagerOrg, Qt::CaseInsensitive) == 0) {
        s.caption = manager;
        s.tab = reports;
        s.kinds = {org};
    } else if (name.compare(kReportBrowseVeReestr, Qt::CaseInsensitive) == 0) {
        s.caption = QStringLiteral("Реестры платежных поручений");
        s.tab = reports;
        s.kinds = {{QStringLiteral("F:VE:Reestr"), QStringLiteral("Реестры платежных поручений"),
                    kPrintVeReestr}};
    } else if (name.compare(kReportBrowseTrReestr, Qt::CaseInsensitive) == 0) {
        s.caption = QStringLiteral("Реестры платежных требований");
        s.tab = reports;
        s.kinds = {{QStringLiteral("F:TR:Reestr"), QStringLiteral("Реестры платежных требований"),
                    kPrintTrReestr}};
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
    // The caller gets Cancelled whatever was printed or designed here, since the window itself
    // hands back no choice.
    ReturnOutcome(Outcome::Cancelled);
}

}  // namespace vesk
