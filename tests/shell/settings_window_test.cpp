// The settings window "Установка данных программы".
#include "shell/settings_window.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <functional>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "designer/designer_procedures.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "printing/printing_procedures.h"
#include "printing/report_manager.h"
#include "printing/shipped_templates.h"
#include "settings_support.h"
#include "shell/main_frame.h"
#include "shell/shell_procedures.h"
#include "shell_fixture.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {

// Takes the addresses the program opens with the system's "Open".
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name, given here as text, so renaming open() or moving it
    // out of the slots section still compiles but leaves the addresses unrecorded. Two schemes are
    // taken over; an address with another one, such as file, does not arrive here.
    OpenedUrls() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // The handlers are registered for the whole process, not for this object, so they are given
    // back here and a later test meets the system's own handling again.
    ~OpenedUrls() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    // Kept in the order of opening. Tests compare the whole list where an extra opening must fail
    // as well.
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

namespace {

// The position, counted from 1, is the page number that the tests pass to selectRow: 2 is the
// program's location, 5 the sum format, 6 the defaults. The loop over the pages takes its upper
// bound from the size of this list.
const QStringList kPages{QStringLiteral("Информация"),
                         QStringLiteral("Расположение программы"),
                         QStringLiteral("Основной бланк платежного поручения"),
                         QStringLiteral("Основной бланк платежного требования"),
                         QStringLiteral("Формат печати документов"),
                         QStringLiteral("Установка данных по умолчанию (при вводе)")};

// The window on a thread of its own, as the frame starts it.
struct SettingsRun {
    // Stays false while SetBlank() still waits for the user. The window's thread writes this field
    // and the outcome through the captured this, so a test presses "close" before the run goes out
    // of scope.
    bool returned = false;
    // Copied on the window's own thread straight after SetBlank() returns, before anything else
    // there can set another outcome.
    Outcome outcome = Outcome::None;
    // Looked up once, in the constructor. It is null if the window did not open, and it must not
    // be used after "close".
    Window* w = nullptr;
    SettingsRun() {
        // Control comes back here while SetBlank() is still waiting in its window, which is why
        // the window can be looked up by name next.
        runOnNewThread([this] {
            SetBlank();
            outcome = ActionOutcome.get();
            returned = true;
        });
        w = findWindow(QStringLiteral("Set:Blank"));
    }
    // The stack counts from 0 and the page list from 1: index 4 is page 5, the sum format.
    int page() const {
        return w->control<QStackedWidget>(QStringLiteral("pageStack"))->currentIndex() + 1;
    }
};

// Reads one column of a list through its view's model, so it gives the rows as the window holds
// them, not as the file does. Columns and the returned texts count from 0, while selectRow counts
// from 1. Blanks at both ends are dropped. A control that is not a table gives an empty list.
QStringList column(const QString& list, int col) {
    auto* view = qobject_cast<QTableView*>(findControl(list));
    QStringList texts;
    if (!view) return texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << view->model()->index(r, col).data().toString().trimmed();
    return texts;
}

}  // namespace

// Checks the fixed texts of the first page, then the page switching, the site button and the
// outcome of a plain close.
TEST(SetBlank, OpensOnTheInformationPageAndShowsEveryPage) {
    ShellData data;
    prepareSettings();
    SettingsRun run;
    ASSERT_NE(run.w, nullptr);
    Window& w = *run.w;
    EXPECT_EQ(w.caption(), QStringLiteral("Установка данных программы"));
    EXPECT_EQ(run.page(), 1);
    EXPECT_EQ(w.text(QStringLiteral("version")), QStringLiteral("3.0434"));
    EXPECT_EQ(w.text(QStringLiteral("buildWord")), QStringLiteral("32 bit"));
    EXPECT_EQ(w.text(QStringLiteral("buildNumber")), QStringLiteral("0434"));
    EXPECT_EQ(w.text(QStringLiteral("buildDate")), QStringLiteral("20.02.2001"));
    EXPECT_EQ(w.text(QStringLiteral("buildTime")), QStringLiteral("22:37:09"));
    EXPECT_EQ(w.text(QStringLiteral("productName")), QStringLiteral("Зорвел!!!"));
    // With this variable set, the test also saves a picture of each page into that folder; without
    // it nothing is written.
    const QString look = qEnvironmentVariable("VESK_LOOK_DIR");
    // Runs from page 6 down to 1 because the window opens on page 1: the first selection is then a
    // real change, and page 1 is reached by switching back to it. The site button is pressed after
    // that, with page 1 in front.
    for (int page = kPages.size(); page >= 1; --page) {
        selectRow(QStringLiteral("pages"), page);
        EXPECT_EQ(run.page(), page);
        if (!look.isEmpty())
            w.frameWidget()->grab().save(look + QStringLiteral("/settings_page%1.png").arg(page));
    }
    OpenedUrls urls;
    press(QStringLiteral("site"));
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://vesk.example.org/"))});
    press(QStringLiteral("close"));
    // True only if SetBlank() has returned to its thread, so this tells a window that really ended
    // from one that merely disappeared.
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.outcome, Outcome::Cancelled);
}

TEST(SetBlank, OnlyAWebAddressIsOpenedAsTheSupportSite) {
    ShellData data;
    prepareSettings();
    // A file address in the configuration must not reach the system's "Open". The button is
    // expected to open the same address as in the test above, where no entry was put.
    putIni(QStringLiteral("Environment"), QStringLiteral("SupportSite"),
           QStringLiteral("file:///bin/sh"), LayoutIniPath);
    SettingsRun run;
    OpenedUrls urls;
    press(QStringLiteral("site"));
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://vesk.example.org/"))});
    // The entry changes while the window is open and the next press must follow it, so a value
    // remembered from the opening would fail here.
    putIni(QStringLiteral("Environment"), QStringLiteral("SupportSite"),
           QStringLiteral("https://support.example.com/vesk"), LayoutIniPath);
    press(QStringLiteral("site"));
    EXPECT_EQ(urls.opened.last(), QUrl(QStringLiteral("https://support.example.com/vesk")));
    press(QStringLiteral("close"));
}

TEST(SetBlank, TheFramesMenuReachesIt) {
    ShellData data;
    prepareSettings();
    // The registrations have to come before the loop, which asks whether the procedure behind each
    // menu item is registered.
    registerPrintingProcedures();
    registerDesignerProcedures();
    registerShellProcedures();
    // Both menu items lead to the same window. It is closed and checked to be gone within each
    // pass, so the second pass cannot find the window of the first.
    for (const char* item : {"actionSettings", "actionAbout"}) {
        const QString procedure = procedureOfMenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(procedureRegistered(procedure)) << item;
        startProcedure(procedure, 25000);
        // The started procedure needs its turn to run before its window can be found.
        runUntilIdle();
        Window* w = findWindow(QStringLiteral("Set:Blank"));
        ASSERT_NE(w, nullptr) << item;
        press(QStringLiteral("close"));
        EXPECT_EQ(findWindow(QStringLiteral("Set:Blank")), nullptr);
    }
}

// Follows the format through the whole path: stored in row 3, split into the page's controls,
// changed by the user, then joined again into the row and SumFormat. The characters are, in order,
// the fraction separator, the whole-sum mark, the zeros flag and an optional flag for zeros in
// words. So ".,01" shows "." and ",", with the first box clear and the second ticked.
TEST(SetBlank, SumFormatRoundTrip) {
    struct Case {
        const char* name;
        // The last character may be absent: "-=0" reads as both boxes clear and is saved back
        // without a fourth character. Ticking the second box makes it "-=01".
        QString stored;
        QString fraction, wholeMark;
        bool zeros, zerosInWords;
        // what the user changes
        QString typeFraction;  // null: left alone
        // The numbers are the places of the flags in the format string: 3 for zeros, 4 for zeros
        // in words. 0 clicks nothing.
        int tick = 0;          // 3 or 4: the check box clicked
        QString saved;
    };
    // In the last case the emptied separator is saved as a blank, " =1". The place has to be kept:
    // without the blank, "=" would be read as the fraction separator and "1" as the whole-sum
    // mark.
    const Case cases[] = {
        {"the default, saved unchanged", "-=0", "-", "=", false, false, {}, 0, "-=0"},
        {"ticking the zeros", "-=0", "-", "=", false, false, {}, 3, "-=1"},
        {"ticking the zeros in words", "-=0", "-", "=", false, false, {}, 4, "-=01"},
        {"another separator", ".,01", ".", ",", false, true, ",", 0, ",,01"},
        {"an emptied separator", "-=1", "-", "=", true, false, "", 0, " =1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so that one case's saved format is not the next one's
        // starting point.
        ShellData data;
        prepareSettings();
        {  // row 3 holds what the user set earlier
            SumFormatChars chars(c.stored);
            // The row is saved before the window opens, on a separate thread that opens the table
            // and releases it again.
            runOnNewThread([&] {
                UseTable(KONFIG);
                SaveSumFormat(chars);
                ReleaseTable(KONFIG);
            });
        }
        SettingsRun run;
        selectRow(QStringLiteral("pages"), 5);
        Window& w = *run.w;
        EXPECT_EQ(w.text(QStringLiteral("fraction")), c.fraction);
        EXPECT_EQ(w.text(QStringLiteral("wholeMark")), c.wholeMark);
        EXPECT_EQ(w.checked(QStringLiteral("zeros")), c.zeros);
        EXPECT_EQ(w.checked(QStringLiteral("zerosInWords")), c.zerosInWords);
        // Tests for null, not for empty: {} leaves the entry alone, while "" clears it. With
        // isEmpty() the emptied separator case would type nothing.
        if (!c.typeFraction.isNull()) type(QStringLiteral("fraction"), c.typeFraction);
        if (c.tick) press(c.tick == 3 ? QStringLiteral("zeros") : QStringLiteral("zerosInWords"));
        press(QStringLiteral("saveFormat"));
        if (const QString look = qEnvironmentVariable("VESK_LOOK_DIR");
            !look.isEmpty() && c.tick == 3)
            w.frameWidget()->grab().save(look + QStringLiteral("/settings_sum_format_changed.png"));
        // The button must change both places: the row, for later starts, and SumFormat, for the
        // program now running.
        EXPECT_EQ(settingsRows().at(3).name, c.saved);
        EXPECT_EQ(SumFormat, c.saved);
        press(QStringLiteral("close"));
    }
}

TEST(SetBlank, AMissingRowThreeShowsABlankFormatAndIsNotAdded) {
    ShellData data;
    prepareSettings();
    // Removed after the preparation, which would otherwise put the row back.
    removeSettingsRow(3);
    SettingsRun run;
    selectRow(QStringLiteral("pages"), 5);
    EXPECT_EQ(run.w->text(QStringLiteral("fraction")), QString());
    EXPECT_FALSE(run.w->checked(QStringLiteral("zeros")));
    type(QStringLiteral("fraction"), QStringLiteral(","));
    press(QStringLiteral("saveFormat"));
    EXPECT_EQ(settingsRows().count(3), 0u);
    // The typed separator alone is expected, without the "0" that the default "-=0" carries for
    // the zeros flag.
    EXPECT_EQ(SumFormat, QStringLiteral(","));  // holds until the program ends
    press(QStringLiteral("close"));
}

// The list leaves out row 3, so places and row numbers part after the second: list row 4 is
// settings row 5. The test clicks by place and checks the file by number. Keep the two apart when
// changing it.
TEST(SetBlank, TheDefaultsListLeavesOutRowThreeAndFollowsTheEditedRow) {
    ShellData data;
    prepareSettings();
    addOrganization(7, QStringLiteral("Ромашка"), 1, QStringLiteral("7701"),
                    QStringLiteral("40702810"), QStringLiteral("Сбербанк"));
    // Row 1 points at organization 7, which the group below the list must show. Row 5 starts at 1,
    // so the later change to 2 is visible.
    setSettingsValue(1, 7);
    setSettingsValue(5, 1);
    SettingsRun run;
    Window& w = *run.w;
    selectRow(QStringLiteral("pages"), 6);
    EXPECT_EQ(column(QStringLiteral("defaults"), 0),
              (QStringList{QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ"),
                           QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ ВАЛЮТНАЯ"),
                           QStringLiteral("ПОРУЧЕНИЕ:Очередность платежа"),
                           QStringLiteral("ПОРУЧЕНИЕ:Вид оплаты"),
                           QStringLiteral("ТРЕБОВАНИЕ:Очередность платежа"),
                           QStringLiteral("ТРЕБОВАНИЕ:Вид оплаты")}));
    // Index 0 is list row 1, whose value is the organization's number and not its name.
    EXPECT_EQ(column(QStringLiteral("defaults"), 1)[0], QStringLiteral("7"));

    // Rows 1 and 2 show their organization, the others do not.
    selectRow(QStringLiteral("defaults"), 1);
    EXPECT_FALSE(w.hidden(QStringLiteral("orgGroup")));
    EXPECT_EQ(w.text(QStringLiteral("orgName")), QStringLiteral("Ромашка"));
    EXPECT_EQ(w.text(QStringLiteral("orgBank")), QStringLiteral("Сбербанк"));
    selectRow(QStringLiteral("defaults"), 4);
    EXPECT_TRUE(w.hidden(QStringLiteral("orgGroup")));

    // List row 4 is settings row 5, as the form's name entry confirms before anything is typed.
    doubleClickRow(QStringLiteral("defaults"), 4);
    Window* form = findWindow(QStringLiteral("Update:KONFIG1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(QStringLiteral("name")), QStringLiteral("ПОРУЧЕНИЕ:Вид оплаты"));
    type(QStringLiteral("id"), QStringLiteral("2"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(findWindow(QStringLiteral("Update:KONFIG1")), nullptr);
    // Saving refreshes the list, and the selection must still be on the edited row afterwards.
    EXPECT_EQ(w.selectedRow(QStringLiteral("defaults")), 4);
    EXPECT_EQ(column(QStringLiteral("defaults"), 1)[3], QStringLiteral("2"));
    EXPECT_EQ(settingsRows().at(5).id, 2u);
    // Still six after the refresh: row 3 has not slipped in and the edited row is not listed
    // twice.
    EXPECT_EQ(column(QStringLiteral("defaults"), 0).size(), 6);

    // The organization row goes to the drop-list form.
    selectRow(QStringLiteral("defaults"), 2);
    press(QStringLiteral("change"));
    ASSERT_NE(findWindow(QStringLiteral("Update:Konfig2")), nullptr);
    type(QStringLiteral("organization"), QStringLiteral("Ромашка"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(w.selectedRow(QStringLiteral("defaults")), 2);
    // Row 2 had no organization until now, so its tax number appearing here shows that the group
    // is filled again after the form closes, without a new selection.
    EXPECT_EQ(w.text(QStringLiteral("orgInn")), QStringLiteral("7701"));
    EXPECT_EQ(settingsRows().at(2).id, 7u);
    press(QStringLiteral("close"));
}

TEST(SetBlank, InstallWritesTheDataFileKeysAsTheyWereRead) {
    ShellData data;
    // The folder has to exist before "install", which refuses one that does not.
    QDir(data.folder().path()).mkpath(QStringLiteral("Базы"));
    // Set before the preparation, with letter case unlike the usual names. The checks below expect
    // the same spelling in the configuration, so a path rebuilt or put into one case would fail.
    ORGANIZ_PATH = QStringLiteral(".\\Organ.tps");
    KONFIG_PATH = QStringLiteral(".\\konfig.TPS");
    prepareSettings();
    const QString openedWith = File_PATH;
    SettingsRun run;
    selectRow(QStringLiteral("pages"), 2);
    EXPECT_EQ(run.w->text(QStringLiteral("filePath")), QStringLiteral(".\\"));
    Answers answers;
    // The answer is queued before the button is pressed, because the message asks for it during
    // the press.
    answers.push(Button::OK);
    type(QStringLiteral("filePath"), QStringLiteral(".\\Базы"));
    press(QStringLiteral("install"));
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Информация"));
    EXPECT_EQ(
        answers.lastShown().text,
        QStringLiteral("Сохранен новый путь к базам данных. Чтобы изменения вступили в силу - "
                       "перезапустите программу."));
    const QString ini = ProgramIniPath;
    const QString section = QStringLiteral("FILE_NAME");
    // Only the folder key takes the new path. The file keys keep their ".\" form and do not get
    // the new folder written into them.
    EXPECT_EQ(getIni(section, QStringLiteral("File_PATH"), {}, ini), QStringLiteral(".\\Базы"));
    EXPECT_EQ(getIni(section, QStringLiteral("ORGANIZ_PATH"), {}, ini),
              QStringLiteral(".\\Organ.tps"));
    EXPECT_EQ(getIni(section, QStringLiteral("KONFIG_PATH"), {}, ini),
              QStringLiteral(".\\konfig.TPS"));
    EXPECT_EQ(getIni(section, QStringLiteral("VESK_PATH"), {}, ini), QStringLiteral(".\\VESK.TPS"));
    // The open program goes on with the folder it started with.
    EXPECT_EQ(File_PATH, openedWith);
    press(QStringLiteral("close"));
}

TEST(SetBlank, InstallRefusesAFolderThatCannotHoldTheData) {
    ShellData data;
    prepareSettings();
    // 120 Cyrillic letters are 240 bytes in UTF-8, still under the usual limit of 255 bytes for
    // one name. The folder can therefore be created, and its length is the one reason left to
    // refuse it.
    const QString tooLong = data.folder().path() + u'/' + QString(120, u'д');
    QDir().mkpath(tooLong);
    // The first folder does not exist, the second exists but is too long. Each gets a window of
    // its own, so the entry starts fresh.
    for (const QString& folder : {data.folder().path() + QStringLiteral("/нет такого"), tooLong}) {
        SCOPED_TRACE(qPrintable(folder));
        SettingsRun run;
        selectRow(QStringLiteral("pages"), 2);
        Answers answers;
        answers.push(Button::OK);
        // What the configuration could never hold cannot even be typed.
        type(QStringLiteral("filePath"), folder);
        press(QStringLiteral("install"));
        EXPECT_NE(answers.lastShown().text.indexOf(QStringLiteral("не сохранен")), -1);
        EXPECT_EQ(answers.lastShown().icon, Icon::Exclamation);
        // The default comes back, so the refused folder was not written.
        EXPECT_EQ(getIni(QStringLiteral("FILE_NAME"), QStringLiteral("FILE_PATH"),
                         QStringLiteral("none"), ProgramIniPath),
                  QStringLiteral("none"));
        press(QStringLiteral("close"));
    }
    // Asked directly with the full path: the entry may have cut the typed text, in which case the
    // window refused a shorter path that does not exist rather than this one.
    EXPECT_EQ(DataFolderProblem(tooLong).isEmpty(), false);
}

TEST(SetBlank, TheFolderButtonsChangeTheEntryOnlyOnOk) {
    ShellData data;
    QDir(data.folder().path()).mkpath(QStringLiteral("Шаблоны"));
    prepareSettings();
    // TemplateFolder is a global that outlives the window, so its value is kept here and put back
    // at the end of the test.
    const QString before = TemplateFolder;
    const QString openedWith = File_PATH;
    SettingsRun run;
    Window& w = *run.w;
    selectRow(QStringLiteral("pages"), 2);
    press(QStringLiteral("pickTemplatePath"));
    ASSERT_NE(findWindow(QStringLiteral("Выбор каталога")), nullptr);
    press(QStringLiteral("cancel"));
    EXPECT_EQ(w.text(QStringLiteral("templatePath")), before);
    EXPECT_EQ(TemplateFolder, before);

    press(QStringLiteral("pickFilePath"));
    ASSERT_NE(findWindow(QStringLiteral("Выбор каталога")), nullptr);
    press(QStringLiteral("ok"));  // the current folder, where ".\" points
    // The chosen folder arrives as an absolute path with a closing slash, no longer as ".\".
    EXPECT_EQ(w.text(QStringLiteral("filePath")), QDir::currentPath() + u'/');
    EXPECT_EQ(File_PATH, openedWith);  // saved only by "Установить"
    press(QStringLiteral("close"));
    TemplateFolder = before;
}

// A template folder with the shipped templates and a copy of the order
// form under another file name; the list settings in a folder of their own.
class FormPagesData {
public:
    // Both old values are taken in the initializer list, before the body replaces them. The new
    // configuration folder is set before any window opens, so the list settings saved by these
    // tests stay out of the user's own.
    FormPagesData() : savedFolder_(TemplateFolder), savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        folder_ = data_.file(QStringLiteral("Template"));
        EXPECT_EQ(WriteShippedTemplates(folder_), int(ShippedTemplates().size()));
        // The pages start from no main form, not from the ones the shipped templates name.
        for (const char* section : {"DEFVESK", "DEFTREB"})
            deleteIniSection(QString::fromLatin1(section), ProgramIniPath);
        // The copy carries the same title as its source, so the two differ in the tree by file
        // name alone. That is why the tests choose templates by column 1.
        EXPECT_TRUE(QFile::copy(folder_ + QStringLiteral("/vesk.rpt"),
                                folder_ + QStringLiteral("/mine.rpt")));
        TemplateFolder = folder_;
        prepareSettings();
    }
    // Runs before the members are destroyed, so neither global still names a temporary folder once
    // that is gone. If the variable was not set before, it comes back empty, which the XDG rules
    // treat the same way.
    ~FormPagesData() {
        TemplateFolder = savedFolder_;
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }
    QString folder() const { return folder_; }
    // A key that was never written gives "-", which keeps it apart from a key written with an
    // empty value.
    static QString form(const char* section, const char* key) {
        return getIni(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("-"),
                      ProgramIniPath);
    }

private:
    // Declared first because the constructor's body takes the template folder from it, and so that
    // it is destroyed last.
    ShellData data_;
    QTemporaryDir config_;
    QString folder_, savedFolder_;
    QByteArray savedConfig_;
};

// Control names are built from the page's prefix: "orders" gives "ordersTree" and "requests" gives
// "requestsTree".
QTreeView* formTree(const QString& prefix) {
    return qobject_cast<QTreeView*>(findControl(prefix + QStringLiteral("Tree")));
}

// Every entry of a page's tree as "display|file", in tree order.
QStringList treeEntries(const QString& prefix) {
    QStringList rows;
    QAbstractItemModel* m = formTree(prefix)->model();
    // A std::function, because the walk calls itself for the children of each row. A parent is
    // listed before its children; rows without a file get no "|".
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            const QString file = m->index(r, 1, parent).data().toString();
            rows << i.data().toString() + (file.isEmpty() ? QString() : QStringLiteral("|") + file);
            walk(i);
        }
    };
    // The invalid index stands for the level above the root, so the root entry itself is listed
    // first.
    walk({});
    return rows;
}

// The user clicks the entry whose column `column` shows `text`.
void chooseEntry(const QString& prefix, const QString& text, int column) {
    QTreeView* v = formTree(prefix);
    QAbstractItemModel* m = v->model();
    // Stops at the first hit, so a size of 1 means found, not unique. A title shared by two
    // templates would choose the upper one; pass the file name with column 1 to be exact.
    const QModelIndexList found = m->match(m->index(0, column), Qt::DisplayRole, text, 1,
                                           Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The hit may lie in the file column, so the selection is moved to column 0 of the same row.
    v->setCurrentIndex(found[0].siblingAtColumn(0));
    runUntilIdle();
}

// Gives the file name for a template, and the displayed text for the root and the kind, which have
// no file.
QString currentEntry(const QString& prefix) {
    const QModelIndex i = formTree(prefix)->currentIndex();
    const QString file = i.siblingAtColumn(1).data().toString();
    return file.isEmpty() ? i.data().toString() : file;
}

TEST(SetBlankFormPages, EachPageListsOnlyItsKind) {
    FormPagesData data;
    SettingsRun run;
    // The root's caption is cut to 64 characters as a whole, after the folder is put in. The text
    // up to and including the bracket takes 28, so 36 are left for the folder and the closing
    // bracket; a long path loses its end.
    EXPECT_EQ(
        treeEntries(QStringLiteral("orders")),
        (QStringList{QStringLiteral("Бланки платежных поручений (%1)").arg(data.folder()).left(64),
                     QStringLiteral("Бланки платежных поручений"),
                     QStringLiteral("Платежное поручение|mine.rpt"),
                     QStringLiteral("Платежное поручение|vesk.rpt")}));
    const QStringList requests = treeEntries(QStringLiteral("requests"));
    // The root, the kind and one template: neither order form may appear on this page.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1], QStringLiteral("Бланки платежных требований"));
    EXPECT_TRUE(requests[2].endsWith(QStringLiteral("|treb.rpt"))) << requests[2].toStdString();
    if (const QString look = qEnvironmentVariable("VESK_LOOK_DIR"); !look.isEmpty()) {
        selectRow(QStringLiteral("pages"), 3);
        chooseEntry(QStringLiteral("orders"), QStringLiteral("vesk.rpt"), 1);
        run.w->frameWidget()->grab().save(look + QStringLiteral("/settings_orders_form.png"));
    }
    press(QStringLiteral("close"));
}

TEST(SetBlankFormPages, ChoosingATemplateWritesItsSectionAndOnlyThen) {
    FormPagesData data;
    {
        SettingsRun run;
        selectRow(QStringLiteral("pages"), 3);
        // The check box alone, the root and the kind write nothing.
        press(QStringLiteral("ordersQuery"));
        chooseEntry(QStringLiteral("orders"), QStringLiteral("Бланки платежных поручений"), 0);
        press(QStringLiteral("ordersSelect"));
        EXPECT_EQ(FormPagesData::form("DEFVESK", "ReportFileName"), QStringLiteral("-"));
        EXPECT_EQ(FormPagesData::form("DEFVESK", "QUERY"), QStringLiteral("-"));

        // Now a real template is selected, so the same button writes the file, the folder and the
        // box together.
        chooseEntry(QStringLiteral("orders"), QStringLiteral("mine.rpt"), 1);
        press(QStringLiteral("ordersSelect"));
        EXPECT_EQ(FormPagesData::form("DEFVESK", "ReportFileName"), QStringLiteral("mine.rpt"));
        EXPECT_EQ(FormPagesData::form("DEFVESK", "ReportSearchPath"), data.folder());
        EXPECT_EQ(FormPagesData::form("DEFVESK", "QUERY"), QStringLiteral("0"));
        EXPECT_EQ(ChosenReportFile, QStringLiteral("mine.rpt"));
        EXPECT_EQ(currentEntry(QStringLiteral("orders")), QStringLiteral("mine.rpt"));
        // The orders page must leave the section of the other page alone; the reverse is checked
        // after Enter below.
        EXPECT_EQ(FormPagesData::form("DEFTREB", "ReportFileName"), QStringLiteral("-"));

        // Enter on the other page chooses too; the box cleared is "QUERY" 1.
        selectRow(QStringLiteral("pages"), 4);
        chooseEntry(QStringLiteral("requests"), QStringLiteral("treb.rpt"), 1);
        pressKey(QStringLiteral("requestsTree"), Qt::Key_Return);
        EXPECT_EQ(FormPagesData::form("DEFTREB", "ReportFileName"), QStringLiteral("treb.rpt"));
        EXPECT_EQ(FormPagesData::form("DEFTREB", "QUERY"), QStringLiteral("1"));
        EXPECT_EQ(FormPagesData::form("DEFVESK", "ReportFileName"), QStringLiteral("mine.rpt"));
        press(QStringLiteral("close"));
    }
    // Opened again: each page shows the entry it closed on, and the box as
    // its section keeps it; the two pages keep their lists apart.
    SettingsRun again;
    EXPECT_EQ(currentEntry(QStringLiteral("orders")), QStringLiteral("mine.rpt"));
    EXPECT_EQ(currentEntry(QStringLiteral("requests")), QStringLiteral("treb.rpt"));
    EXPECT_TRUE(again.w->checked(QStringLiteral("ordersQuery")));
    EXPECT_FALSE(again.w->checked(QStringLiteral("requestsQuery")));
    // The place is counted from 1 in tree order. In either tree the root is 1 and the kind 2, so 3
    // is the first template.
    EXPECT_EQ(
        getIni(QStringLiteral("Set:Blank5"), QStringLiteral("SelectedReport"), {}, kReportListIni),
        QStringLiteral("3"));
    press(QStringLiteral("close"));
}

// The popup's insert must start the designer for a new template, and the page must pick up the
// result when the window gets the focus back. A procedure registered under the designer's name
// records how it was started and saves a file.
TEST(SetBlankFormPages, ThePopupDesignsTheKindAndTheTreeShowsTheNewTemplateOnReturn) {
    FormPagesData data;
    // The values are copied as the procedure starts, since the globals they come from may change
    // before the test looks at them.
    struct Start {
        QString file, path;
        int mode = -1, stack = 0;
    };
    std::vector<Start> starts;
    const QString folder = data.folder();
    registerProcedure(QStringLiteral("Print:Vesk"), [&] {
        starts.push_back(
            {ChosenReportFile, ChosenReportPath, ReportDesignMode, stackSizeOf(currentThread())});
        // The mode is a global, so it is put back to 0 here once recorded; otherwise it would
        // still be 1 after the procedure ends.
        ReportDesignMode = 0;
        // The designer saves a new template, on a station whose clock is
        // behind: its file time is older than the folder's other templates.
        QFile::copy(folder + QStringLiteral("/vesk.rpt"), folder + QStringLiteral("/new.rpt"));
        // The file has to be open for its time to be set, hence ReadWrite although no content is
        // written.
        QFile saved(folder + QStringLiteral("/new.rpt"));
        if (saved.open(QIODevice::ReadWrite))
            saved.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)),
                              QFileDevice::FileModificationTime);
    });
    SettingsRun run;
    selectRow(QStringLiteral("pages"), 3);
    chooseEntry(QStringLiteral("orders"), QStringLiteral("vesk.rpt"), 1);
    click(QStringLiteral("ordersTree"), Qt::RightButton);
    choose(QStringLiteral("ordersPopupInsert"));
    ASSERT_EQ(starts.size(), 1u);
    // Empty although vesk.rpt is selected in the tree: a new template starts from no file, while
    // the folder and the mode are passed on.
    EXPECT_EQ(starts[0].file, QString());
    EXPECT_EQ(starts[0].path, folder);
    EXPECT_EQ(starts[0].mode, 1);
    EXPECT_EQ(starts[0].stack, 50000);
    // The procedure above opens no window, so no focus change follows by itself; the event is
    // posted to make the page read its folder again.
    run.w->post(Event::GainedFocus);
    runUntilIdle();
    // The four entries of the untouched folder and the new template.
    EXPECT_EQ(treeEntries(QStringLiteral("orders")).size(), 5);
    // Its file time is the oldest in the folder, so picking the latest file would select another
    // entry.
    EXPECT_EQ(currentEntry(QStringLiteral("orders")), QStringLiteral("new.rpt"));
    // Designing never chooses the main form.
    EXPECT_EQ(FormPagesData::form("DEFVESK", "ReportFileName"), QStringLiteral("-"));
    press(QStringLiteral("close"));
}

}  // namespace vesk::test

#include "settings_window_test.moc"
