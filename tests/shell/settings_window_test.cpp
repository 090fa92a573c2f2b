// The settings window "Установка данных программы".
#include "shell/settings_window.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/fiber/procedures.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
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
    OpenedUrls() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~OpenedUrls() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

namespace {

const QStringList kPages{QStringLiteral("Информация"),
                         QStringLiteral("Расположение программы"),
                         QStringLiteral("Основной бланк платежного поручения"),
                         QStringLiteral("Основной бланк платежного требования"),
                         QStringLiteral("Формат печати документов"),
                         QStringLiteral("Установка данных по умолчанию (при вводе)")};

// The window on a thread of its own, as the frame starts it.
struct SettingsRun {
    bool returned = false;
    Outcome outcome = Outcome::None;
    Window* w = nullptr;
    SettingsRun() {
        runOnNewThread([this] {
            SetBlank();
            outcome = ActionOutcome.get();
            returned = true;
        });
        w = findWindow(QStringLiteral("Set:Blank"));
    }
    int page() const {
        return w->control<QStackedWidget>(QStringLiteral("pageStack"))->currentIndex() + 1;
    }
};

QStringList column(const QString& list, int col) {
    auto* view = qobject_cast<QTableView*>(findControl(list));
    QStringList texts;
    if (!view) return texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << view->model()->index(r, col).data().toString().trimmed();
    return texts;
}

}  // namespace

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
    const QString look = qEnvironmentVariable("VESK_LOOK_DIR");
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
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.outcome, Outcome::Cancelled);
}

TEST(SetBlank, OnlyAWebAddressIsOpenedAsTheSupportSite) {
    ShellData data;
    prepareSettings();
    putIni(QStringLiteral("Environment"), QStringLiteral("SupportSite"),
           QStringLiteral("file:///bin/sh"), LayoutIniPath);
    SettingsRun run;
    OpenedUrls urls;
    press(QStringLiteral("site"));
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://vesk.example.org/"))});
    putIni(QStringLiteral("Environment"), QStringLiteral("SupportSite"),
           QStringLiteral("https://support.example.com/vesk"), LayoutIniPath);
    press(QStringLiteral("site"));
    EXPECT_EQ(urls.opened.last(), QUrl(QStringLiteral("https://support.example.com/vesk")));
    press(QStringLiteral("close"));
}

TEST(SetBlank, TheFramesMenuReachesIt) {
    ShellData data;
    prepareSettings();
    registerShellProcedures();
    for (const char* item : {"actionSettings", "actionAbout"}) {
        const QString procedure = procedureOfMenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(procedureRegistered(procedure)) << item;
        startProcedure(procedure, 25000);
        runUntilIdle();
        Window* w = findWindow(QStringLiteral("Set:Blank"));
        ASSERT_NE(w, nullptr) << item;
        press(QStringLiteral("close"));
        EXPECT_EQ(findWindow(QStringLiteral("Set:Blank")), nullptr);
    }
}

TEST(SetBlank, SumFormatRoundTrip) {
    struct Case {
        const char* name;
        QString stored;
        QString fraction, wholeMark;
        bool zeros, zerosInWords;
        // what the user changes
        QString typeFraction;  // null: left alone
        int tick = 0;          // 3 or 4: the check box clicked
        QString saved;
    };
    const Case cases[] = {
        {"the default, saved unchanged", "-=0", "-", "=", false, false, {}, 0, "-=0"},
        {"ticking the zeros", "-=0", "-", "=", false, false, {}, 3, "-=1"},
        {"ticking the zeros in words", "-=0", "-", "=", false, false, {}, 4, "-=01"},
        {"another separator", ".,01", ".", ",", false, true, ",", 0, ",,01"},
        {"an emptied separator", "-=1", "-", "=", true, false, "", 0, " =1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellData data;
        prepareSettings();
        {  // row 3 holds what the user set earlier
            SumFormatChars chars(c.stored);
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
        if (!c.typeFraction.isNull()) type(QStringLiteral("fraction"), c.typeFraction);
        if (c.tick) press(c.tick == 3 ? QStringLiteral("zeros") : QStringLiteral("zerosInWords"));
        press(QStringLiteral("saveFormat"));
        if (const QString look = qEnvironmentVariable("VESK_LOOK_DIR");
            !look.isEmpty() && c.tick == 3)
            w.frameWidget()->grab().save(look + QStringLiteral("/settings_sum_format_changed.png"));
        EXPECT_EQ(settingsRows().at(3).name, c.saved);
        EXPECT_EQ(SumFormat, c.saved);
        press(QStringLiteral("close"));
    }
}

TEST(SetBlank, AMissingRowThreeShowsABlankFormatAndIsNotAdded) {
    ShellData data;
    prepareSettings();
    removeSettingsRow(3);
    SettingsRun run;
    selectRow(QStringLiteral("pages"), 5);
    EXPECT_EQ(run.w->text(QStringLiteral("fraction")), QString());
    EXPECT_FALSE(run.w->checked(QStringLiteral("zeros")));
    type(QStringLiteral("fraction"), QStringLiteral(","));
    press(QStringLiteral("saveFormat"));
    EXPECT_EQ(settingsRows().count(3), 0u);
    EXPECT_EQ(SumFormat, QStringLiteral(","));  // holds until the program ends
    press(QStringLiteral("close"));
}

TEST(SetBlank, TheDefaultsListLeavesOutRowThreeAndFollowsTheEditedRow) {
    ShellData data;
    prepareSettings();
    addOrganization(7, QStringLiteral("Ромашка"), 1, QStringLiteral("7701"),
                    QStringLiteral("40702810"), QStringLiteral("Сбербанк"));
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
    EXPECT_EQ(column(QStringLiteral("defaults"), 1)[0], QStringLiteral("7"));

    // Rows 1 and 2 show their organization, the others do not.
    selectRow(QStringLiteral("defaults"), 1);
    EXPECT_FALSE(w.hidden(QStringLiteral("orgGroup")));
    EXPECT_EQ(w.text(QStringLiteral("orgName")), QStringLiteral("Ромашка"));
    EXPECT_EQ(w.text(QStringLiteral("orgBank")), QStringLiteral("Сбербанк"));
    selectRow(QStringLiteral("defaults"), 4);
    EXPECT_TRUE(w.hidden(QStringLiteral("orgGroup")));

    doubleClickRow(QStringLiteral("defaults"), 4);
    Window* form = findWindow(QStringLiteral("Update:KONFIG1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(QStringLiteral("name")), QStringLiteral("ПОРУЧЕНИЕ:Вид оплаты"));
    type(QStringLiteral("id"), QStringLiteral("2"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(findWindow(QStringLiteral("Update:KONFIG1")), nullptr);
    EXPECT_EQ(w.selectedRow(QStringLiteral("defaults")), 4);
    EXPECT_EQ(column(QStringLiteral("defaults"), 1)[3], QStringLiteral("2"));
    EXPECT_EQ(settingsRows().at(5).id, 2u);
    EXPECT_EQ(column(QStringLiteral("defaults"), 0).size(), 6);

    // The organization row goes to the drop-list form.
    selectRow(QStringLiteral("defaults"), 2);
    press(QStringLiteral("change"));
    ASSERT_NE(findWindow(QStringLiteral("Update:Konfig2")), nullptr);
    type(QStringLiteral("organization"), QStringLiteral("Ромашка"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(w.selectedRow(QStringLiteral("defaults")), 2);
    EXPECT_EQ(w.text(QStringLiteral("orgInn")), QStringLiteral("7701"));
    EXPECT_EQ(settingsRows().at(2).id, 7u);
    press(QStringLiteral("close"));
}

TEST(SetBlank, InstallWritesTheDataFileKeysAsTheyWereRead) {
    ShellData data;
    QDir(data.folder().path()).mkpath(QStringLiteral("Базы"));
    ORGANIZ_PATH = QStringLiteral(".\\Organ.tps");
    KONFIG_PATH = QStringLiteral(".\\konfig.TPS");
    prepareSettings();
    const QString openedWith = File_PATH;
    SettingsRun run;
    selectRow(QStringLiteral("pages"), 2);
    EXPECT_EQ(run.w->text(QStringLiteral("filePath")), QStringLiteral(".\\"));
    Answers answers;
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
    const QString tooLong = data.folder().path() + u'/' + QString(120, u'д');
    QDir().mkpath(tooLong);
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
        EXPECT_EQ(getIni(QStringLiteral("FILE_NAME"), QStringLiteral("FILE_PATH"),
                         QStringLiteral("none"), ProgramIniPath),
                  QStringLiteral("none"));
        press(QStringLiteral("close"));
    }
    EXPECT_EQ(DataFolderProblem(tooLong).isEmpty(), false);
}

TEST(SetBlank, TheFolderButtonsChangeTheEntryOnlyOnOk) {
    ShellData data;
    QDir(data.folder().path()).mkpath(QStringLiteral("Шаблоны"));
    prepareSettings();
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
    EXPECT_EQ(w.text(QStringLiteral("filePath")), QDir::currentPath() + u'/');
    EXPECT_EQ(File_PATH, openedWith);  // saved only by "Установить"
    press(QStringLiteral("close"));
    TemplateFolder = before;
}

}  // namespace vesk::test

#include "settings_window_test.moc"
