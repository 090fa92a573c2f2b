// The template list windows on the offscreen platform, over a real template
// folder, with stand-in print runs that record what they were handed.

#include "printing/report_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTreeView>

#include "data/globals.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "printing/report_tree_model.h"
#include "report_tree_fixture.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::Answers;

// What a print run found when it started.
struct RunStart {
    QString run, file, path;
    // The start value -1 equals neither mode the tests expect, 0 for printing and 1 for designing,
    // so a record whose mode was never filled in cannot compare equal by chance.
    int designMode = -1;
    quint32 document = 0;
    int stack = 0;
    bool operator==(const RunStart&) const = default;
};
// GoogleTest finds this operator by argument-dependent lookup and uses it to print both sides when
// a comparison of runs fails; without it the records would appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const RunStart& r) {
    return os << r.run.toStdString() << " '" << r.file.toStdString() << "' " << r.path.toStdString()
              << " mode " << r.designMode << " doc " << r.document << " stack " << r.stack;
}

// Sends a press and a release to the header's viewport, the widget that receives a header view's
// mouse events, at a point 5 pixels inside the section. The loop then runs until idle, so that
// whatever the click set off is finished when the caller goes on.
void clickHeader(QTreeView* v, int section) {
    QWidget* at = v->header()->viewport();
    const QPointF p(v->header()->sectionViewportPosition(section) + 5, 5);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event's button state describes the moment after the event, so the left button is
        // still held in the press and no longer in the release.
        QMouseEvent e(t, p, at->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(at, &e);
    }
    test::runUntilIdle();
}

// The procedures that SetUp replaces with recorders. A manager that started a run under a name
// outside this list would leave no record in starts_.
const char* const kRuns[] = {"Print:Vesk", "Print:Treb", "Print:VE:Reestr", "Print:TR:Reestr",
                             "Print:Org"};

// Registers a recorder under each print procedure's name, so that a test can drive the window's
// buttons and then compare starts_ with the runs it expects. A test may set designed_ to play the
// work of a design run, such as saving a template. The template folder and the layout path are
// program globals, so they are saved before each test and put back after it.
class ReportManagerTest : public test::TemplateFolderTest {
protected:
    void SetUp() override {
        TemplateFolderTest::SetUp();
        savedFolder_ = TemplateFolder;
        savedLayout_ = LayoutIniPath;
        TemplateFolder = folder();
        LayoutIniPath = layout_.file("layout.ini");
        for (const char* run : kRuns) {
            const QString name = QString::fromLatin1(run);
            // The name is captured by value because the loop's variable is gone when a run starts.
            // The captured fixture pointer ties the recorder to the current test, whose SetUp
            // registers it anew.
            registerProcedure(name, [this, name] {
                // The chosen file, folder, mode and document are globals, read here on the thread
                // of the run itself. The stack size belongs to that same thread and tells a print
                // run (25000) from a design run (50000).
                starts_.push_back({name, ChosenReportFile, ChosenReportPath, ReportDesignMode,
                                   CurrentRec, stackSizeOf(currentThread())});
                // The mode is cleared only after it was recorded. The next line therefore has to
                // ask the record, not the global, whether this was a design run.
                ReportDesignMode = 0;
                if (starts_.back().designMode == 1 && designed_) designed_();
            });
        }
    }
    void TearDown() override {
        // Windows a test left open are closed first, while the template folder and the layout path
        // are still those of the test.
        for (Window* w : Window::allOpenWindows()) test::closeWindow(w);
        TemplateFolder = savedFolder_;
        LayoutIniPath = savedLayout_;
        ResetProgramValues();
        TemplateFolderTest::TearDown();
    }

    // One template of every kind.
    void writeEveryKind() {
        test::writeTemplate(file("order.rpt"), "F:Vesk", "Поручение");
        test::writeTemplate(file("request.rpt"), "F:Treb", "Требование");
        test::writeTemplate(file("orders.rpt"), "F:VE:Reestr", "Реестр поручений");
        test::writeTemplate(file("requests.rpt"), "F:TR:Reestr", "Реестр требований");
        test::writeTemplate(file("orgs.rpt"), "F:Print:Org", "Предприятия");
    }
    // Opens the manager on a thread of its own and finds its window by the same name that chose
    // the setup. A function returning a value cannot use a fatal assertion, so a missing window is
    // reported here and returned as null; callers assert on the result before using it.
    Window* open(const QString& name) {
        test::runOnNewThread([name] { ReportManager(reportManagerSetup(name)); });
        Window* w = test::findWindow(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    static QTreeView* tree(Window* w) { return w->control<QTreeView>("reportTree"); }
    // Every entry as "display|file", in tree order, shown or not.
    static QStringList entries(Window* w) {
        QStringList rows;
        QAbstractItemModel* m = tree(w)->model();
        // Visits an entry before its children, which gives the order of the tree. Asking the model
        // instead of the view includes entries under collapsed kinds. A template becomes
        // "Поручение|order.rpt", while the root and the kinds have no file in column 1 and give
        // their display text alone. The std::function lets the lambda call itself.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                const QString file = m->index(r, 1, parent).data().toString();
                rows << i.data().toString() + (file.isEmpty() ? "" : "|" + file);
                walk(i);
            }
        };
        walk({});
        return rows;
    }
    // The user clicks the entry whose column `column` shows `text`.
    static void choose(Window* w, const QString& text, int column = 1) {
        QAbstractItemModel* m = tree(w)->model();
        // The search starts at the root entry and descends through all levels. It stops at the
        // first hit, so a size of 1 proves that the text exists, not that it is unique.
        const QModelIndexList found = m->match(m->index(0, column), Qt::DisplayRole, text, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // The match may lie in the file column, but the current index is set in column 0, where
        // current() reads the display text and where expansion is asked for.
        tree(w)->setCurrentIndex(found[0].siblingAtColumn(0));
        test::runUntilIdle();
    }
    // A button of this window, where several windows show the same buttons.
    static void pressIn(Window* w, const QString& button) {
        w->control<QAbstractButton>(button)->click();
        test::runUntilIdle();
    }
    // Identifies the selected entry by its file name when it is a template, and by its display
    // text when it is the root or a kind.
    static QString current(Window* w) {
        const QModelIndex i = tree(w)->currentIndex();
        const QString file = i.siblingAtColumn(1).data().toString();
        return file.isEmpty() ? i.data().toString() : file;
    }

    // Filled in the order in which the runs start, so comparing the whole vector checks their
    // order and number as well.
    std::vector<RunStart> starts_;
    // Called by the recorder for runs in design mode only. While it is empty, a design run is
    // recorded and does nothing more.
    std::function<void()> designed_;
    // Keeps layout.ini in a folder apart from the templates, so the settings never appear among
    // the files being listed.
    test::DataFolder layout_;

private:
    QString savedFolder_, savedLayout_;
};

// Opens each manager in turn and checks its caption, tab and tree, then presses Print, Change and
// New for each kind it lists. For "Report:Manager:Vesk" this makes three runs of "Print:Vesk":
// order.rpt in mode 0, order.rpt in mode 1, and an empty file name in mode 1.
TEST_F(ReportManagerTest, EachWindowListsOnlyItsKindsAndStartsOnlyTheirRuns) {
    writeEveryKind();
    // The three lists run in parallel: entry k of kinds, files and runs belong together, and the
    // loops below index them with the same k.
    struct Case {
        QString name, caption, tab;
        QStringList kinds;  // kind captions in order
        QStringList files;  // their templates, one per kind
        QStringList runs;
    } cases[] = {
        {"Report:Manager",
         "Менеджер отчетов",
         "Отчеты",
         {"Платежные поручения", "Платежные требования", "Реестр платежных поручений",
          "Реестр платежных требований", "Реестр предприятий"},
         {"order.rpt", "request.rpt", "orders.rpt", "requests.rpt", "orgs.rpt"},
         {"Print:Vesk", "Print:Treb", "Print:VE:Reestr", "Print:TR:Reestr", "Print:Org"}},
        {"Report:Manager:Vesk",
         "Бланки платежных поручений",
         "Бланки платежных поручений",
         {"Платежные поручения"},
         {"order.rpt"},
         {"Print:Vesk"}},
        {"Report:Manager:Treb",
         "Бланки платежных требований",
         "Бланки платежных требований",
         {"Платежные требования"},
         {"request.rpt"},
         {"Print:Treb"}},
        {"Report:Manager:Org",
         "Менеджер отчетов",
         "Отчеты",
         {"Реестр предприятий"},
         {"orgs.rpt"},
         {"Print:Org"}},
        {"Report:Browse:VE:Reestr",
         "Реестры платежных поручений",
         "Отчеты",
         {"Реестры платежных поручений"},
         {"orders.rpt"},
         {"Print:VE:Reestr"}},
        {"Report:Browse:TR:Reestr",
         "Реестры платежных требований",
         "Отчеты",
         {"Реестры платежных требований"},
         {"requests.rpt"},
         {"Print:TR:Reestr"}},
    };
    // The root entry shows its title with the folder in brackets. The same text serves as the
    // first expected entry and, later, to select the root.
    const QString root = "Бланки отчетов (" + folder() + ")";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        starts_.clear();
        Window* w = open(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->caption(), c.caption);
        EXPECT_EQ(w->control<QTabWidget>("sheet")->tabText(0), c.tab);
        QStringList expected{root};
        for (int k = 0; k < c.kinds.size(); ++k) {
            expected << c.kinds[k];
            // The file's place in the second list picks the display name from the first. For
            // "orders.rpt" the place is 2, which gives "Реестр поручений|orders.rpt".
            expected << QStringLiteral("%1|%2").arg(
                QStringList{"Поручение", "Требование", "Реестр поручений", "Реестр требований",
                            "Предприятия"}[QStringList{"order.rpt", "request.rpt", "orders.rpt",
                                                       "requests.rpt", "orgs.rpt"}
                                               .indexOf(c.files[k])],
                c.files[k]);
        }
        EXPECT_EQ(entries(w), expected);

        std::vector<RunStart> expectedStarts;
        for (int k = 0; k < c.files.size(); ++k) {
            choose(w, c.files[k]);
            test::press("buttonPrint");
            expectedStarts.push_back({c.runs[k], c.files[k], folder(), 0, 0, 25000});
            test::press("buttonChange");
            expectedStarts.push_back({c.runs[k], c.files[k], folder(), 1, 0, 50000});
            // A new template is asked for with the kind itself selected, so the run receives an
            // empty file name. Kinds show their text in column 0 and have nothing in the file
            // column, hence the explicit column.
            choose(w, c.kinds[k], 0);
            test::press("buttonNew");
            expectedStarts.push_back({c.runs[k], "", folder(), 1, 0, 50000});
        }
        // On the root nothing starts.
        choose(w, root, 0);
        for (const char* button : {"buttonPrint", "buttonNew", "buttonChange"}) test::press(button);
        // Compared only after the presses on the root, so a run started from there would show up
        // as a surplus record.
        EXPECT_EQ(starts_, expectedStarts);
        // Each window is closed before the next case because test::press takes only a button name,
        // and every manager shows the same buttons.
        test::press("buttonClose");
        EXPECT_FALSE(test::findWindow(c.name));
    }
}

// The Print button and the Return key share one behaviour: on a kind they toggle its expansion and
// start nothing, on a template they start the print run.
TEST_F(ReportManagerTest, PrintOnAKindOpensOrClosesItAndTheKeysPrint) {
    writeEveryKind();
    Window* w = open("Report:Manager");
    ASSERT_TRUE(w);
    QTreeView* v = tree(w);
    // Kinds with templates come up collapsed.
    choose(w, "Платежные поручения", 0);
    const QModelIndex kind = v->currentIndex();
    EXPECT_FALSE(v->isExpanded(kind));
    test::press("buttonPrint");
    EXPECT_TRUE(v->isExpanded(kind));
    test::pressKey("reportTree", Qt::Key_Return);
    EXPECT_FALSE(v->isExpanded(kind));
    EXPECT_TRUE(starts_.empty());
    // The kind was just collapsed by the Return key, so it is opened again before one of its
    // templates is chosen.
    v->setExpanded(kind, true);
    choose(w, "order.rpt");
    test::pressKey("reportTree", Qt::Key_Return);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].run, "Print:Vesk");
    // Setting VESK_LOOK_DIR saves a picture of the window into that folder for a person to look
    // at. The outcome of the test does not depend on it.
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      "/report_manager.png");

    // The right button offers the pop-up; its items act on the selected entry.
    const QRect at = v->visualRect(v->currentIndex());
    // The press is aimed at the middle of the selected row, so the pop-up opens over the entry
    // that its items are then expected to act on.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(at.center()),
                      v->viewport()->mapToGlobal(QPointF(at.center())), Qt::RightButton,
                      Qt::RightButton, {});
    QApplication::sendEvent(v->viewport(), &right);
    test::runUntilIdle();
    auto* popup = w->widget()->findChild<QMenu*>("reportPopup");
    ASSERT_TRUE(popup);
    QStringList texts;
    for (QAction* a : popup->actions()) texts << a->text();
    // The empty texts are the separators between the groups, and the ampersands mark the shortcut
    // letters.
    EXPECT_EQ(texts, QStringList({"&Печатать", "", "&Добавить", "&Править", "&Удалить", "",
                                  "&Раскрыть все", "&Свернуть все"}));
    test::choose("popupChange");
    ASSERT_EQ(starts_.size(), 2u);
    // The pop-up's Change item must start the same kind of run as the button: design mode 1 on the
    // large stack, with the selected file.
    EXPECT_EQ(starts_[1], (RunStart{"Print:Vesk", "order.rpt", folder(), 1, 0, 50000}));
}

// Covers three focus events in one window: after a design that saved a template, after a design
// that saved nothing, and with no design before it. Only the first may move the selection, and the
// last must not even reread the folder.
TEST_F(ReportManagerTest, AfterANewTemplateTheNewestIsSelectedAndOtherwiseTheEntryStays) {
    test::writeTemplate(file("a.rpt"), "F:Vesk", "Первый");
    test::writeTemplate(file("b.rpt"), "F:Vesk", "Второй");
    Window* w = open("Report:Manager:Vesk");
    ASSERT_TRUE(w);
    // The design run saves a new template; the window notices on its return.
    // The folder's other templates carry later times than the new one, as when
    // they were written on a station whose clock runs ahead.
    designed_ = [this] {
        test::writeTemplate(file("new.rpt"), "F:Vesk", "Новый");
        const QDateTime saved = QFileInfo(file("new.rpt")).lastModified();
        // With these times a.rpt is two days and b.rpt one minute later than new.rpt. Picking the
        // latest time in the whole folder would select a.rpt, so the manager has to look for what
        // the design added.
        test::setChanged(file("a.rpt"), saved.addDays(2));
        test::setChanged(file("b.rpt"), saved.addSecs(60));
    };
    choose(w, "a.rpt");
    test::press("buttonNew");
    ASSERT_EQ(starts_.size(), 1u);
    test::activate(w);
    w->post(Event::GainedFocus);  // the designer's window closing gives the focus back
    test::runUntilIdle();
    EXPECT_EQ(current(w), "new.rpt");
    EXPECT_TRUE(entries(w).contains("Новый|new.rpt"));
    // A design that saved nothing leaves the selection where it was.
    designed_ = nullptr;
    choose(w, "a.rpt");
    // The design run still starts and is recorded, but with designed_ empty it writes no file, so
    // the focus event finds nothing new to select.
    test::press("buttonChange");
    w->post(Event::GainedFocus);
    test::runUntilIdle();
    EXPECT_EQ(current(w), "a.rpt");
    // Gaining the focus with no design pending changes nothing.
    test::writeTemplate(file("later.rpt"), "F:Vesk", "Позже");
    // The focus event before this one used up the pending design. The folder is therefore not read
    // again, and later.rpt stays out of the list although it is on disk.
    w->post(Event::GainedFocus);
    test::runUntilIdle();
    EXPECT_FALSE(entries(w).contains("Позже|later.rpt"));
}

// Both new templates carry the same date and differ only in the hour, 10 against 11, so comparing
// dates alone cannot decide. The hours are swapped in the second pass, which rules out an answer
// that comes from file names or from the order of writing.
TEST_F(ReportManagerTest, OfTwoTemplatesSavedTheSameDayTheLaterIsSelected) {
    test::writeTemplate(file("a.rpt"), "F:Vesk", "Первый");
    const QDate day(2024, 1, 2);
    for (const bool secondLater : {true, false}) {
        SCOPED_TRACE(secondLater);
        // The files of the first pass must be gone before the window opens, or it would list them
        // from the start and they would not count as new. In the first pass there is nothing to
        // remove and the result is ignored.
        QFile::remove(file("one.rpt"));
        QFile::remove(file("two.rpt"));
        Window* w = open("Report:Manager:Vesk");
        ASSERT_TRUE(w);
        // One design run saves its template twice, under two names.
        designed_ = [&] {
            test::writeTemplate(file("one.rpt"), "F:Vesk", "Один");
            test::writeTemplate(file("two.rpt"), "F:Vesk", "Два");
            test::setChanged(file("one.rpt"), QDateTime(day, QTime(secondLater ? 10 : 11, 0)));
            test::setChanged(file("two.rpt"), QDateTime(day, QTime(secondLater ? 11 : 10, 0)));
        };
        choose(w, "a.rpt");
        // a.rpt was written just now and is later than both files dated 2024. The expected
        // selection can therefore come only from among the templates the design added.
        test::press("buttonNew");
        test::activate(w);
        w->post(Event::GainedFocus);
        test::runUntilIdle();
        EXPECT_EQ(current(w), secondLater ? "two.rpt" : "one.rpt");
        test::press("buttonClose");
    }
}

// Follows the settings through four openings: one that changes nothing, one that changes sorting,
// width and selection, one that only restores them, and one that turns the direction. Each window
// keeps its settings in a section named after itself.
TEST_F(ReportManagerTest, ListSettingsAreWrittenBackOnlyWhenChangedEachUnderItsOwnWindow) {
    writeEveryKind();
    const QString ini = resolveIniPath(kReportListIni);
    {
        Window* w = open("Report:Manager");
        ASSERT_TRUE(w);
        test::press("buttonClose");
        // Opening and closing alone must leave no key behind, not even one holding a default.
        EXPECT_TRUE(iniKeys(u"Report:Manager", kReportListIni).isEmpty());
    }
    {
        Window* w = open("Report:Manager:Vesk");
        ASSERT_TRUE(w);
        QTreeView* v = tree(w);
        // The user clicks the header "Файл".
        clickHeader(v, 1);
        test::runUntilIdle();
        // Widens the column by 60 pixels so that the width counts as changed; the stored value is
        // later expected to be above 160.
        v->header()->resizeSection(0, v->header()->sectionSize(0) + 60);
        choose(w, "Платежные поручения", 0);
        test::press("buttonClose");
    }
    const QStringList keys = iniKeys(u"Report:Manager:Vesk", kReportListIni);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"SortOrder", "SortDirection", "ReportColumnWidth", "SelectedReport"}));
    // Columns are stored counting from 1, so header section 1 is saved as "2". The direction stays
    // "0", ascending, because the first click on another column changes only the column.
    EXPECT_EQ(getIni(u"Report:Manager:Vesk", u"SortOrder", u"", kReportListIni), "2");
    EXPECT_EQ(getIni(u"Report:Manager:Vesk", u"SortDirection", u"", kReportListIni), "0");
    // Entries are counted from 1 as well: the root is 1, and the first kind, chosen above, is 2.
    EXPECT_EQ(getIni(u"Report:Manager:Vesk", u"SelectedReport", u"", kReportListIni), "2");
    EXPECT_GT(getIni(u"Report:Manager:Vesk", u"ReportColumnWidth", u"", kReportListIni).toInt(),
              160);
    // A sample of the other managers, to show that the changes stayed in the section of the window
    // where they were made.
    for (const char* other : {"Report:Manager", "Report:Manager:Treb", "Report:Browse:VE:Reestr"})
        EXPECT_TRUE(iniKeys(QString::fromLatin1(other), kReportListIni).isEmpty()) << other;
    // Opened again, the same settings come back and nothing is written anew.
    const QByteArray before = test::bytesOf(ini);
    Window* w = open("Report:Manager:Vesk");
    ASSERT_TRUE(w);
    EXPECT_EQ(current(w), "Платежные поручения");
    test::press("buttonClose");
    // Comparing the bytes of the whole file also catches a rewrite that would leave the values the
    // same but alter the text.
    EXPECT_EQ(test::bytesOf(ini), before);
    // A second click on the same header turns only the direction; that too is kept.
    w = open("Report:Manager:Vesk");
    ASSERT_TRUE(w);
    // The reopened window already sorts by this column, as restored from the settings, so a single
    // click is a repeated one: order "2" stays and direction "0" becomes "1".
    clickHeader(tree(w), 1);
    test::press("buttonClose");
    EXPECT_EQ(getIni(u"Report:Manager:Vesk", u"SortOrder", u"", kReportListIni), "2");
    EXPECT_EQ(getIni(u"Report:Manager:Vesk", u"SortDirection", u"", kReportListIni), "1");
}

// The saved number is a position in the full tree, including templates under collapsed kinds, and
// is forced into the range of the list when the window opens.
TEST_F(ReportManagerTest, TheSavedSelectionIsKeptWithinTheListAndOpensItsKind) {
    writeEveryKind();
    // The tree has 11 entries: the root, five kinds and one template under each. Position 3 is
    // order.rpt, behind the root and the first kind; 99 is brought down to 11, which is orgs.rpt;
    // -4 is brought up to 1, the root.
    struct Case {
        QString saved, selected;
        bool kindOpen;
    } cases[] = {
        {"3", "order.rpt", true},  // a template under a collapsed kind
        {"99", "orgs.rpt", true},  // beyond the last entry: the last one
        {"-4", "Бланки отчетов (", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        // Written before the window opens, because the saved selection is applied on opening.
        putIni(u"Report:Manager", u"SelectedReport", c.saved, kReportListIni);
        Window* w = open("Report:Manager");
        ASSERT_TRUE(w);
        // A prefix is enough here because the root's text goes on with the folder, which differs
        // from run to run.
        EXPECT_TRUE(current(w).startsWith(c.selected)) << current(w).toStdString();
        const QModelIndex i = tree(w)->currentIndex();
        if (c.kindOpen) {
            EXPECT_TRUE(tree(w)->isExpanded(i.parent()));
        }
        test::press("buttonClose");
    }
}

// CurrentRec is one global shared by all lists, so each form manager has to remember the document
// it was opened with and put it in place for its own runs. Two managers are kept open together,
// with documents 7 and 9, to show that neither uses the other's.
TEST_F(ReportManagerTest, AFormManagerPrintsTheDocumentCurrentWhenItOpened) {
    test::writeTemplate(file("order.rpt"), "F:Vesk", "Поручение");
    test::writeTemplate(file("request.rpt"), "F:Treb", "Требование");
    // The order list calls its manager with its current order.
    test::runOnNewThread([] {
        SetForCall<quint32> document(CurrentRec, 7);
        ReportManager(reportManagerSetup("Report:Manager:Vesk"));
    });
    Window* orders = test::findWindow("Report:Manager:Vesk");
    ASSERT_TRUE(orders);
    // Meanwhile the request list prints its own document and waits in it.
    test::runOnNewThread([] {
        SetForCall<quint32> document(CurrentRec, 9);
        ReportManager(reportManagerSetup("Report:Manager:Treb"));
    });
    Window* requests = test::findWindow("Report:Manager:Treb");
    ASSERT_TRUE(requests);
    // The manager opened last has left its document in the global. A run of the first manager that
    // simply read CurrentRec would now print 9 instead of 7.
    EXPECT_EQ(CurrentRec, 9u);

    test::activate(orders);
    tree(orders)->expandAll();
    choose(orders, "order.rpt");
    // Both windows have a button of this name, so it is pressed through the window and not by name
    // alone.
    pressIn(orders, "buttonPrint");
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].document, 7u);
    EXPECT_EQ(CurrentRec, 9u);  // the other list keeps its own document

    test::activate(requests);
    tree(requests)->expandAll();
    choose(requests, "request.rpt");
    pressIn(requests, "buttonPrint");
    ASSERT_EQ(starts_.size(), 2u);
    EXPECT_EQ(starts_[1].document, 9u);

    // The manager of every kind hands its runs no document.
    test::runOnNewThread([] { ReportManager(reportManagerSetup("Report:Manager")); });
    Window* all = test::findWindow("Report:Manager");
    ASSERT_TRUE(all);
    tree(all)->expandAll();
    choose(all, "order.rpt");
    pressIn(all, "buttonPrint");
    ASSERT_EQ(starts_.size(), 3u);
    // The general manager hands over 0 even though the two form managers, with documents 7 and 9,
    // are still open.
    EXPECT_EQ(starts_[2].document, 0u);
}

// Both Print and Change must refuse such a name with a message and start no run. A shortened name
// could lead to a different file or to none.
TEST_F(ReportManagerTest, NamesTooLongForTheRunsAreRefusedNotCut) {
    const QString longName = QString(81, u'ф') + ".rpt";
    test::writeTemplate(file("order.rpt"), "F:Vesk", "Поручение");
    // A copy of a valid template is used, so its content is in order and the name is the only
    // reason left for a refusal.
    ASSERT_TRUE(QFile::copy(file("order.rpt"), file(longName)));
    Answers answers;
    Window* w = open("Report:Manager:Vesk");
    ASSERT_TRUE(w);
    tree(w)->expandAll();
    choose(w, longName);
    // The answer is queued before the press because the message is shown, and has to be answered,
    // while the press is being handled.
    answers.push(Button::OK);
    test::press("buttonPrint");
    answers.push(Button::OK);
    test::press("buttonChange");
    EXPECT_TRUE(starts_.empty());
    // The message has to carry the whole name, all 81 letters and the extension.
    EXPECT_TRUE(answers.lastShown().text.contains(longName));
    // A template with a short name still prints from the same window, so the refusal concerns the
    // name and does not block the manager.
    choose(w, "order.rpt");
    test::press("buttonPrint");
    EXPECT_EQ(starts_.size(), 1u);
}

}  // namespace
}  // namespace vesk
