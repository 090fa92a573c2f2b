/*
 * Starts the program's frame on a thread of its own, passes its splash and drives it through menu
 * items, timer events and close requests. The fixture writes any settings first, then starts the
 * frame, and at the end closes it and expects no live thread. Windows opened by the tests run on
 * further threads, so an action is followed by letting the threads run before its effect is
 * checked. Where a menu item asks something, a queue of prepared answers stands in for the user.
 * Some tests need no frame and call the status texts or the procedure lookup directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <set>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "designer/designer_procedures.h"
#include "directories/directories.h"
#include "documents/documents_procedures.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/pages/page_file.h"
#include "platform/storage/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "printing/printing_procedures.h"
#include "reports/preview/print_pages.h"
#include "shell/main_frame.h"
#include "shell/shell_procedures.h"
#include "shell_fixture.h"
#include "support/answers.h"
#include "support/driver.h"
#include "support/private_cups.h"

namespace vesk {
namespace {

using test::runUntilIdle;

// The program's frame on a thread of its own, past its splash.
class FrameTest : public ::testing::Test {
protected:
    // The order matters: `before` runs ahead of Main, so that a derived fixture can store settings
    // which the frame reads as it starts.
    void SetUp() override {
        registerPrintingProcedures();
        registerDesignerProcedures();
        registerShellProcedures();
        before();
        frameThread_ = test::runOnNewThread(Main);
        // The frame already exists under the splash but takes no input. The active window is
        // therefore the splash, and the frame has to be found by name.
        splash_ = test::activeWindow();
        frame_ = test::findWindow("Main");
        ASSERT_NE(frame_, nullptr);
        ASSERT_NE(splash_, frame_);
        EXPECT_FALSE(frame_->takesInput());  // the splash comes first
        test::click("picture");
        EXPECT_TRUE(frame_->takesInput());
    }
    void TearDown() override {
        // Cleared first, because the frame refuses to close while a designer thread is noted here,
        // and the wait below would then not end with the frame gone.
        DesignerThread = 0;
        // A test may have closed the frame itself.
        if (threadAlive(frameThread_)) {
            closeFrame();
            test::runUntil([&] { return !threadAlive(frameThread_); });
        }
        EXPECT_EQ(liveThreadCount(), 0);
    }
    // Hook for derived fixtures, called before the frame's thread exists.
    virtual void before() {}

    void closeFrame() { test::closeWindow(frame_); }
    // An unchecked cast: it relies on the frame being built on a QMainWindow.
    QMainWindow* mainWindow() const { return static_cast<QMainWindow*>(frame_->widget()); }
    QAction* action(const QString& name) const { return frame_->action(name); }

    test::ShellData data_;
    int frameThread_ = 0;
    Window* splash_ = nullptr;
    Window* frame_ = nullptr;
};

// Compares each item with a row of the table, then the order of items in every menu. A new,
// renamed or moved item has to be entered in both tables below.
TEST_F(FrameTest, CaptionMenuItemsAndTheirStates) {
    EXPECT_EQ(frame_->caption(), "Зорвел!!!");
    EXPECT_TRUE(frame_->takesInput());

    struct Item {
        const char* name;
        const char* text;
        const char* message;
        bool enabled;
    } items[] = {
        {"actionOrders", "&Платежные поручения", "просмотр платежных поручений", true},
        {"actionRequests", "Платежные требования", "", true},
        {"actionOrganizations", "Организации", "Справочник организаций", true},
        {"actionCurrencies", "Валюты", "Справочник валюты", true},
        {"actionPreview", "Просмотр отчетов перед печатью", "", true},
        {"actionPrinter", "Выбор &принтера...", "Выбор и настройка принтера", true},
        {"actionExit", "Вы&ход", "Выход из программы", true},
        {"actionCut", "&Вырезать на...", "Перенести фрагмент на Windows Clipboard", true},
        {"actionCopy", "&Копировать на...", "Копировать фрагмент на Windows Clipboard", true},
        {"actionPaste", "&Вставить из...", "Вставить содержимое Windows Clipboard", true},
        {"actionOrderRegisters", "Платежных поручений", "Печать реестров платежных поручений",
         true},
        {"actionRequestRegisters", "Платежных требований", "Печать реестров платежных требований",
         true},
        {"actionSettings", "Настройка программы", "", true},
        {"actionReportManager", "Редактор бланков", "", true},
        {"actionSaveData", "Сохранение данных", "Сохранение данных", false},
        {"actionRestoreData", "Восстановление данных", "Восстановление данных", false},
        {"actionDeleteAll", "Удаление всех платежных документов", "Удаление платежных поручений",
         true},
        {"actionDeleteOrdersByNumber", "Удаление  платежных поручений по номерам",
         "Удаление  платежных поручений по номерам", true},
        {"actionDeleteRequestsByNumber", "Удаление  платежных требований по номерам",
         "Удаление  платежных требований по номерам", true},
        {"actionImportPartners", "Импорт данных справочника партнеров БЭСТ", "", true},
        {"actionTile", "&Мозаикой", "Показать все открытые окна", true},
        {"actionCascade", "&Каскадом", "Каскадировать все открытые окна", true},
        {"actionArrangeIcons", "&Расставить пиктограммы", "Расставить пиктограммы", true},
        {"actionHelpContents", "&Содержание", "Просмотр оглавления справочника", true},
        {"actionHelpSearch", "&Поиск справки о...", "Поиск справки по ключевым словам", true},
        {"actionHelpOnHelp", "&Работа со справочником",
         "Как пользоваться справочной системой в Windows", true},
        {"actionAbout", "О программе", "", true},
    };
    for (const Item& i : items) {
        QAction* a = action(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.text)) << i.name;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(i.message)) << i.name;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
        // Only the preview item is a toggle. The name is wrapped in a QByteArray because comparing
        // two char pointers would compare addresses and not the text.
        EXPECT_EQ(a->isCheckable(), QByteArray(i.name) == "actionPreview") << i.name;
    }

    // Menus in order, their items in order, "-" for a separator.
    auto layout = [](QWidget* menu) {
        QStringList names;
        for (QAction* a : menu->actions()) {
            // A separator is asked for first and a submenu next. A submenu is listed under the
            // name of its menu and not of its action, which is why menuSpecial stands among the
            // service items.
            if (a->isSeparator())
                names << "-";
            else if (a->menu())
                names << a->menu()->objectName();
            else
                names << a->objectName();
        }
        return names.join(' ');
    };
    EXPECT_EQ(layout(mainWindow()->menuBar()),
              "menuDocuments menuEditor menuRegisters menuService menuWindows menuHelp");
    struct Menu {
        const char* name;
        const char* title;
        const char* message;
        const char* items;
    } menus[] = {
        {"menuDocuments", "&Документы", "",
         "actionOrders actionRequests - actionOrganizations actionCurrencies - actionPreview "
         "actionPrinter - "
         "actionExit"},
        {"menuEditor", "&Редактор", "", "actionCut actionCopy actionPaste"},
        {"menuRegisters", "Реестры", "Печать реестров ",
         "actionOrderRegisters actionRequestRegisters"},
        {"menuService", "Сервис", "", "actionSettings - actionReportManager - menuSpecial"},
        {"menuSpecial", "Специальное", "",
         "actionSaveData actionRestoreData actionDeleteAll actionDeleteOrdersByNumber "
         "actionDeleteRequestsByNumber - actionImportPartners"},
        {"menuWindows", "&Окна", "Переупорядочивание окон и пиктограмм",
         "actionTile actionCascade actionArrangeIcons"},
        {"menuHelp", "&Справка", "Справочная система",
         "actionHelpContents actionHelpSearch actionHelpOnHelp - actionAbout"},
    };
    for (const Menu& m : menus) {
        // Searches at any depth, so the nested menuSpecial is found the same way as the menus of
        // the bar.
        auto* menu = mainWindow()->findChild<QMenu*>(m.name);
        ASSERT_NE(menu, nullptr) << m.name;
        EXPECT_EQ(menu->title(), QString::fromUtf8(m.title));
        EXPECT_EQ(menu->menuAction()->statusTip(), QString::fromUtf8(m.message)) << m.name;
        EXPECT_EQ(layout(menu), m.items) << m.name;
    }
}

TEST_F(FrameTest, ClockZonesShowWeekdayDateAndTimeAfterATick) {
    EXPECT_EQ(frame_->timer(), 1000);
    auto* date = mainWindow()->findChild<QLabel*>("statusDate");
    auto* time = mainWindow()->findChild<QLabel*>("statusTime");
    ASSERT_NE(date, nullptr);
    ASSERT_NE(time, nullptr);
    // Emptied first, so the texts checked below can only come from the tick.
    date->clear();
    time->clear();
    // The tick is posted by hand instead of waiting a second for the timer.
    frame_->post(Event::Timer);
    runUntilIdle();
    EXPECT_EQ(date->text(), statusDateText(todayDay()));
    // The time may be one minute behind by now, so the text for 6000 units earlier is accepted
    // too; the clock counts hundredths of a second, and 60 × 100 = 6000.
    const QString now = statusTimeText(clockNow());
    // The minute may turn between the tick and the check.
    EXPECT_TRUE(time->text() == now || time->text() == statusTimeText(clockNow() - 6000))
        << time->text().toStdString();
    EXPECT_TRUE(date->text().contains(", "));
}

// Seven days in a row, from a Sunday to a Saturday, cover each weekday once without a frame.
TEST(StatusClock, WeekdayNamesFollowTheDayNumber) {
    struct Case {
        int year, month, day;
        const char* weekday;
    } cases[] = {
        {2001, 2, 18, "Воскресенье"}, {2001, 2, 19, "Понедельник"}, {2001, 2, 20, "Вторник"},
        {2001, 2, 21, "Среда"},       {2001, 2, 22, "Четверг"},     {2001, 2, 23, "Пятница"},
        {2001, 2, 24, "Суббота"},
    };
    for (const Case& c : cases) {
        const QString text = statusDateText(dayNumber(c.year, c.month, c.day));
        // The comma belongs to the comparison, so the weekday must be followed at once by the
        // date.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.weekday) + ", ")) << text.toStdString();
    }
    // Five minutes must show as 05. The check looks inside the text, so padding before the hour is
    // allowed.
    EXPECT_TRUE(statusTimeText(timeValue(9, 5, 0)).contains("9:05"));
}

TEST_F(FrameTest, StartUpWritesTheShippedTemplatesIntoAnEmptyTemplateFolder) {
    // Sorted by name, so the expected list has to stay in alphabetical order.
    const QStringList written = QDir(data_.file(QStringLiteral("Template")))
                                    .entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written,
              (QStringList{"org.rpt", "tr_reestr.rpt", "treb.rpt", "ve_reestr.rpt", "vesk.rpt"}));
}

// The variable, the check mark and the stored setting must agree after each choice, without the
// program having to end first.
TEST_F(FrameTest, PreviewToggleIsWrittenAtOnce) {
    EXPECT_EQ(PreviewBeforePrint, 1);  // no setting yet: on
    EXPECT_TRUE(action("actionPreview")->isChecked());
    test::choose("actionPreview");
    EXPECT_EQ(PreviewBeforePrint, 0);
    EXPECT_FALSE(action("actionPreview")->isChecked());
    // The default "none" tells a setting that was never written from a stored 0.
    EXPECT_EQ(getIni(u"Print", u"Preview", u"none", ProgramIniPath), "0");
    test::choose("actionPreview");
    EXPECT_EQ(PreviewBeforePrint, 1);
    EXPECT_TRUE(action("actionPreview")->isChecked());
    EXPECT_EQ(getIni(u"Print", u"Preview", u"none", ProgramIniPath), "1");
}

// Stores the setting in the hook, since a value written after Main has started would come too late
// for the first reading.
class FrameWithPreviewOff : public FrameTest {
    void before() override { putIni(u"Print", u"Preview", u"0", ProgramIniPath); }
};

TEST_F(FrameWithPreviewOff, StartsWithTheStoredSetting) {
    EXPECT_EQ(PreviewBeforePrint, 0);
    EXPECT_FALSE(action("actionPreview")->isChecked());
}

TEST_F(FrameTest, ClosingWhileTheDesignerIsOpenIsRefused) {
    int closeDowns = 0;
    const int designer = test::runOnNewThread([&] {
        Window w([](QWidget* root) { root->setObjectName("designer"); }, "designer");
        for (const Event& e : w.events()) {
            if (e.is(Event::CloseDown)) {
                ++closeDowns;
                break;
            }
            if (e.is(Event::CloseRequest)) w.refuseClose();
        }
    });
    // Noting the thread here is what makes the frame treat it as the designer.
    DesignerThread = designer;
    closeFrame();
    EXPECT_TRUE(frame_->isOpen());
    EXPECT_TRUE(threadAlive(frameThread_));
    // Exactly one CloseDown: the loop breaks at the first, and the thread ends with it.
    EXPECT_EQ(closeDowns, 1);
    EXPECT_FALSE(threadAlive(designer));

    // Once the designer has gone, the frame closes through "Вы&ход".
    DesignerThread = 0;
    test::choose("actionExit");
    EXPECT_TRUE(test::runUntil([&] { return !threadAlive(frameThread_); }));
}

TEST_F(FrameTest, ClosingTheFrameClosesTheOtherWindowsFirst) {
    bool listClosed = false;
    const int list = test::runOnNewThread([&] {
        Window w([](QWidget*) {}, "browse:vesk");
        // Reading the events is enough, since an unrefused close request ends the loop. The flag
        // after it is set only once the window has closed.
        for (const Event& e : w.events()) (void)e;
        listClosed = true;
    });
    closeFrame();
    EXPECT_TRUE(test::runUntil([&] { return !threadAlive(frameThread_); }));
    EXPECT_TRUE(listClosed);
    EXPECT_FALSE(threadAlive(list));
}

// The user leaves the program with lists open and a form over one of them:
// every thread closes down to its end before the program ends.
TEST_F(FrameTest, ClosingTheFrameOverListsAndAFormEndsEveryThread) {
    registerDirectoriesProcedures();
    registerDocumentsProcedures();
    test::choose("actionCurrencies");
    test::choose("actionOrders");
    test::press("insert");
    ASSERT_NE(test::findWindow("UPDATE:VESK"), nullptr);
    ASSERT_NE(test::findWindow("browse:val"), nullptr);
    // At least the frame and the two lists; without this check the wait for zero threads could
    // pass with little having been open.
    ASSERT_GE(liveThreadCount(), 3);

    closeFrame();
    EXPECT_TRUE(test::runUntil([] { return liveThreadCount() == 0; }));
    EXPECT_TRUE(Window::allOpenWindows().isEmpty());
}

TEST_F(FrameTest, MenuItemsStartTheirWindowsOnNewThreads) {
    struct Started {
        QString procedure;
        int thread;
        int stack;
    };
    std::vector<Started> started;
    const char* names[] = {"browse:vesk",
                           "browse:treb",
                           "SELECT:ORG",
                           "browse:val",
                           "Report:Browse:VE:Reestr",
                           "Report:Browse:TR:Reestr",
                           "Set:Blank",
                           "Report:Manager",
                           "SERVIS:DEL_VE_N",
                           "SERVIS:DEL_TR_N",
                           "Import:Partner"};
    for (const char* name : names) {
        const QString procedure = QString::fromUtf8(name);
        // The name is copied, as the loop's own string is gone by the time the procedure runs.
        // `started` is taken by reference, so these registrations must not outlast the test.
        registerProcedure(procedure, [&started, procedure] {
            started.push_back({procedure, currentThread(), stackSizeOf(currentThread())});
            // A new thread has to begin without a request, whatever the frame's own thread was
            // doing.
            EXPECT_EQ(*RequestedAction, Request::None);
            Window w([](QWidget*) {}, procedure);
            // The window stays open after the item was handled. Its thread stays alive, so no
            // thread number can be used again and the numbers collected below are distinct.
            for (const Event& e : w.events()) (void)e;
        });
    }
    struct Item {
        const char* action;
        const char* procedure;
    } items[] = {
        {"actionOrders", "browse:vesk"},
        {"actionRequests", "browse:treb"},
        {"actionOrganizations", "SELECT:ORG"},
        {"actionCurrencies", "browse:val"},
        {"actionOrderRegisters", "Report:Browse:VE:Reestr"},
        {"actionRequestRegisters", "Report:Browse:TR:Reestr"},
        {"actionSettings", "Set:Blank"},
        {"actionReportManager", "Report:Manager"},
        {"actionDeleteOrdersByNumber", "SERVIS:DEL_VE_N"},
        {"actionDeleteRequestsByNumber", "SERVIS:DEL_TR_N"},
        {"actionImportPartners", "Import:Partner"},
        {"actionAbout", "Set:Blank"},
    };
    std::set<int> threads;
    for (const Item& i : items) {
        // Exactly one more start is expected per item, which also rules out an item that starts
        // two windows.
        const size_t before = started.size();
        frame_->post(Event::Accepted, i.action);
        runUntilIdle();
        ASSERT_EQ(started.size(), before + 1) << i.action;
        EXPECT_EQ(started.back().procedure, QString::fromUtf8(i.procedure));
        EXPECT_EQ(started.back().stack, 25000);
        EXPECT_NE(started.back().thread, frameThread_);
        threads.insert(started.back().thread);
    }
    // As many different threads as items: the second start of Set:Blank gets a thread of its own
    // and doesn't go to the first.
    EXPECT_EQ(threads.size(), std::size(items));
    for (const char* name : names) registerProcedure(QString::fromUtf8(name), [] {});
}

TEST_F(FrameTest, HelpWithoutAHelpFileSaysItIsNotInstalled) {
    test::Answers answers;
    answers.push(Button::OK);
    test::choose("actionHelpContents");
    EXPECT_EQ(answers.lastShown().text, "Справочная система не установлена.");
    EXPECT_EQ(liveThreadCount(), 2);  // the frame and the launcher: no help window
}

// The same button name is pressed twice: first with the list in front, then with the form that
// insert opened over it. Both must give the frame's own message.
TEST_F(FrameTest, HelpButtonsOfListsAndFormsSayWhatTheFrameSays) {
    registerDirectoriesProcedures();
    registerDocumentsProcedures();
    struct Case {
        const char* menuItem;
        const char* list;
        const char* form;
    };
    const Case cases[] = {
        {"actionOrders", "browse:vesk", "UPDATE:VESK"},
        {"actionRequests", "browse:treb", "UPDATE:TREB"},
        {"actionCurrencies", "browse:val", "UPDATE:VAL"},
        {"actionOrganizations", "SELECT:ORG", "UPDATE:ORG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        test::choose(QString::fromLatin1(c.menuItem));
        Window* list = test::findWindow(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        // Made anew for each list, so the count of 2 below covers one list and its form.
        test::Answers answers;
        answers.push(Button::OK);
        test::press("help");
        EXPECT_EQ(answers.lastShown().text, "Справочная система не установлена.");
        test::press("insert");
        Window* form = test::findWindow(QString::fromLatin1(c.form));
        ASSERT_NE(form, nullptr);
        answers.push(Button::OK);
        test::press("help");
        EXPECT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.lastShown().text, "Справочная система не установлена.");
        // The form goes first; only then is the list free to close.
        test::press("cancel");
        EXPECT_EQ(test::findWindow(QString::fromLatin1(c.form)), nullptr);
        test::closeWindow(list);
        EXPECT_EQ(test::findWindow(QString::fromLatin1(c.list)), nullptr);
    }
}

// Starting gives 0 in place of a thread number and calling gives false. Each also shows message 6
// with the procedure's name, hence the two queued answers, and no thread is created.
TEST(ProcedureByName, AWindowNotInThisBuildSaysSoInsteadOfDoingNothing) {
    test::Answers answers;
    answers.push(Button::OK);
    answers.push(Button::OK);
    EXPECT_EQ(StartProcedureOrSay(QStringLiteral("Report:Nowhere"), 25000), 0);
    EXPECT_FALSE(CallProcedureOrSay(QStringLiteral("Report:Nowhere")));
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.lastShown().number, 6);
    EXPECT_EQ(answers.lastShown().text, "Процедура Report:Nowhere еще не разработана.");
    EXPECT_EQ(liveThreadCount(), 0);
}

TEST_F(FrameTest, TilingAndCascadingKeepClearOfTheLauncherPanel) {
    Window* panel = test::findWindow("_Toolbar");
    ASSERT_NE(panel, nullptr);
    // Remembered before any arranging: the panel must keep its place, and the lists are measured
    // against it.
    const QRect panelPlace = panel->geometry();
    ASSERT_EQ(panelPlace.topLeft(), QPoint(0, 0));
    std::vector<int> lists;
    for (int i = 0; i < 2; ++i)
        lists.push_back(test::runOnNewThread([] {
            Window w([](QWidget* root) { root->setMinimumSize(300, 200); }, "list");
            for (const Event& e : w.events()) (void)e;
        }));
    for (const char* item : {"actionTile", "actionCascade"}) {
        frame_->post(Event::Accepted, item);
        runUntilIdle();
        EXPECT_EQ(panel->geometry(), panelPlace) << item;
        for (int list : lists) {
            const QRect r = Window::openWindows(list).value(0)->geometry();
            // QRect's bottom is the last row inside the rectangle. For a panel 40 high at the top
            // it is 39, so a list may start at 40.
            EXPECT_GE(r.top(), panelPlace.bottom() + 1) << item;
            EXPECT_GT(r.height(), 100) << item;
        }
    }
    // The requests name the list's thread, because the test itself isn't running on it.
    for (int list : lists) post(Event::CloseRequest, QString(), list);
    runUntilIdle();
}

// Cancelling must leave it at one box, and the kind shows that it was the printer dialog and not a
// message.
TEST_F(FrameTest, PrinterSetupGoesThroughTheDialogService) {
    test::Answers answers;
    answers.pushCancel();
    test::choose("actionPrinter");
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastShown().kind, Question::Printer);
}

// Every later print follows the printer chosen here: a queue, or the file
// output of the print dialog when there is no printer at all.
TEST_F(FrameTest, PrinterSetupChoosesTheFileEveryPrintGoesTo) {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("печать.pdf"));
    const QString page = out.filePath(QStringLiteral("page.vpg"));
    pages::PageImage image;
    image.addText({QPoint(800, 900),
                   QStringLiteral("Страница 1"),
                   pages::FontSpec{QStringLiteral("Arial"), 28, 0, 700},
                   {}});
    // A page file on disk is what the printing takes, so one with a single line of text is written
    // first.
    ASSERT_TRUE(pages::writePageFile(image, page));
    test::Answers answers;
    answers.pushPrinterFile(pdf);
    test::choose("actionPrinter");
    EXPECT_EQ(answers.lastShown().kind, Question::Printer);
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Выбор принтера"));
    // The file's path stands in for a printer name once output goes to a file, written with the
    // system's own separators.
    EXPECT_EQ(printerShownName(reportPrinter()), QDir::toNativeSeparators(pdf));

    PrintChoices all;
    all.pageRanges = {{1, 1}};
    // Printed twice to show that the choice lasts beyond the first print. The file is removed
    // before each, so its size can only come from the print just made.
    for (int print = 1; print <= 2; ++print) {
        QFile::remove(pdf);
        QString error;
        EXPECT_EQ(PrintPageImages(all, {page}, reportPrinter(), &error), 1) << error.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0) << print;
    }
    // The report printer is shared and outlives this test. Left as it is, later prints would go to
    // a path in a temporary folder that is deleted at the end of this test.
    reportPrinter().setOutputFileName(QString());
}

// The same through real CUPS queues: the queue chosen takes the prints.
class FrameWithTwoPrinters : public FrameTest {
protected:
    // Skipping or failing here leaves only this hook; SetUp still goes on to start the frame and
    // TearDown closes it. The test body is then not run.
    void before() override {
        const QString missing = test::PrivateCups::missing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        QString why;
        ASSERT_TRUE(cups_.start(&why)) << why.toStdString();
        for (const char* queue : {"PDF", "Office"})
            ASSERT_TRUE(cups_.addPdfQueue(QString::fromLatin1(queue), &why)) << why.toStdString();
    }
    // Destroyed only after TearDown, so the queues are there for as long as the frame is.
    test::PrivateCups cups_;
};

TEST_F(FrameWithTwoPrinters, ThePrinterChosenTakesTheNextPrint) {
    QTemporaryDir out;
    const QString page = out.filePath(QStringLiteral("page.vpg"));
    // An empty page will do, as only the job and the file it leaves are looked at.
    ASSERT_TRUE(pages::writePageFile(pages::PageImage{}, page));
    const QString folder = test::PrivateCups::pdfDriverOutFolder(QStringLiteral("Office"));
    // Noted so that the folder is removed at the end only if this test caused it to appear.
    const bool folderExisted = QFileInfo::exists(folder);
    test::Answers answers;
    struct Case {
        const char* chosen;
        int officeJobs;
        int pdfJobs;
    };
    // Whichever of the two is the system's first printer, one choice is not it.
    for (const Case& c : {Case{"Office", 1, 0}, Case{"PDF", 1, 1}}) {
        SCOPED_TRACE(c.chosen);
        answers.pushPrinter(QString::fromLatin1(c.chosen));
        test::choose("actionPrinter");
        EXPECT_EQ(answers.lastShown().kind, Question::Printer);

        PrintChoices all;
        // The process number and the queue make the name unique, so the file of another run or of
        // the pass before isn't taken for this one.
        all.reportName = QStringLiteral("vesk-frame-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QString::fromLatin1(c.chosen));
        all.pageRanges = {{1, 1}};
        QString error;
        ASSERT_EQ(PrintPageImages(all, {page}, reportPrinter(), &error), 1) << error.toStdString();
        // Printing runs outside the program, so the test waits for the file before it counts
        // completed jobs. Both queues are expected to write into this same folder.
        const QString written = cups_.waitForJobFile(folder, all.reportName);
        EXPECT_FALSE(written.isEmpty()) << cups_.log().toStdString();
        QFile::remove(written);
        EXPECT_EQ(cups_.completedJobs(QStringLiteral("Office")), c.officeJobs);
        EXPECT_EQ(cups_.completedJobs(QStringLiteral("PDF")), c.pdfJobs);
    }
    // rmdir removes only an empty folder, so files of others in it are kept.
    if (!folderExisted) QDir().rmdir(folder);
}

// Runs copy, cut and paste in one chain, each step using what the one before left in the entry and
// on the clipboard.
TEST_F(FrameTest, ClipboardItemsActOnTheFocusedEntry) {
    const int form = test::runOnNewThread([] {
        Window w(
            [](QWidget* root) {
                auto* entry = new QLineEdit(root);
                entry->setObjectName("entry");
            },
            "form");
        for (const Event& e : w.events()) (void)e;
    });
    auto* entry = qobject_cast<QLineEdit*>(test::findControl("entry"));
    ASSERT_NE(entry, nullptr);
    // The items work on whichever entry has the focus, so the form is made active and the focus
    // checked before anything is sent.
    entry->window()->activateWindow();
    QApplication::setActiveWindow(entry->window());
    entry->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), entry);
    QClipboard* clipboard = QApplication::clipboard();

    entry->setText("Назначение платежа");
    entry->selectAll();
    // Posted straight to the frame instead of going through the menu, so the focus stays in the
    // entry.
    frame_->post(Event::Accepted, "actionCopy");
    runUntilIdle();
    EXPECT_EQ(clipboard->text(), "Назначение платежа");

    // Copying left the text selected, so cutting empties the whole entry. The clipboard keeps the
    // same text for the paste below.
    frame_->post(Event::Accepted, "actionCut");
    runUntilIdle();
    EXPECT_EQ(entry->text(), "");

    frame_->post(Event::Accepted, "actionPaste");
    runUntilIdle();
    EXPECT_EQ(entry->text(), "Назначение платежа");
    post(Event::CloseRequest, QString(), form);
    runUntilIdle();
}

}  // namespace
}  // namespace vesk
