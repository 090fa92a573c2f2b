/*
 * Checks what the program sets up before any window opens: the path of its configuration file, the
 * data paths and shared values read or defaulted from it, the locale, and the clipboard keys. Most
 * tests write a settings file into the folder of a fresh ShellData, call prepareProgram with a
 * program path in that folder, and then read the global variables. Those globals keep their values
 * between tests, so a test that could pass on leftovers first overwrites them.
 */
#include "shell/program_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include "data/globals.h"
#include "platform/ini/ini.h"
#include "platform/text/locale.h"
#include "shell_fixture.h"

namespace vesk {
namespace {

// Opening for writing empties an existing file, and the file is closed on return, so its text is
// on disk before prepareProgram reads it. ASSERT_TRUE requires a function that returns void.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(ConfigurationPath, ExtensionReplacedOrAppended) {
    struct Case {
        const char* program;
        const char* ini;
    } cases[] = {
        {"/opt/vesk/vesk", "/opt/vesk/vesk.ini"},
        {"/opt/vesk/VESK.EXE", "/opt/vesk/VESK.ini"},
        {"/opt/vesk/kassa.bin", "/opt/vesk/kassa.ini"},
        {"/opt/v.1/vesk", "/opt/v.1/vesk.ini"},  // a dot in the folder is no extension
        {"/opt/vesk/.vesk", "/opt/vesk/.vesk.ini"},
        {"/opt/vesk/vesk   ", "/opt/vesk/vesk.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(configurationPathFor(QString::fromUtf8(c.program)), QString::fromUtf8(c.ini))
            << c.program;
}

TEST(ProgramStart, WithoutFileNameSectionTheFiveDefaultPaths) {
    test::ShellData data;
    writeFile(data.file("vesk.ini"), "[Print]\nPreview=0\n");
    // Overwrites all six values, so a path that prepareProgram failed to set would still read
    // "stale".
    ORGANIZ_PATH = VESK_PATH = TREB_PATH = VALUTA_PATH = KONFIG_PATH = File_PATH = "stale";
    prepareProgram(data.programFile());
    EXPECT_EQ(ORGANIZ_PATH, ".\\ORGAN.TPS");
    EXPECT_EQ(VESK_PATH, ".\\VESK.TPS");
    EXPECT_EQ(TREB_PATH, ".\\TREB.TPS");
    EXPECT_EQ(VALUTA_PATH, ".\\VALUTA.TPS");
    EXPECT_EQ(KONFIG_PATH, ".\\KONFIG.TPS");
    EXPECT_EQ(File_PATH, ".\\");
}

TEST(ProgramStart, PathsReadFromTheConfigurationFile) {
    test::ShellData data;
    // The lower-case section and the lower-case vesk_path show that lookup ignores case. FILE_PATH
    // ends in a backslash right before the line break, which must stay part of the value and not
    // join the next line.
    writeFile(data.file("vesk.ini"),
              "[file_name]\nORGANIZ_PATH=d:\\base\\o.tps\nvesk_path=v.tps\nTREB_PATH=t.tps\n"
              "VALUTA_PATH=val.tps\nKONFIG_PATH=k.tps\nFILE_PATH=d:\\base\\\n");
    prepareProgram(data.programFile());
    EXPECT_EQ(ORGANIZ_PATH, "d:\\base\\o.tps");
    EXPECT_EQ(VESK_PATH, "v.tps");
    EXPECT_EQ(TREB_PATH, "t.tps");
    EXPECT_EQ(VALUTA_PATH, "val.tps");
    EXPECT_EQ(KONFIG_PATH, "k.tps");
    EXPECT_EQ(File_PATH, "d:\\base\\");
}

TEST(ProgramStart, ProgramOfAnotherNameReadsItsOwnIniButKeepsPositionsInVeskIni) {
    test::ShellData data;
    writeFile(data.file("kassa.ini"), "[FILE_NAME]\nVESK_PATH=.\\KASSA.TPS\n");
    // A decoy: WRONG.TPS would turn up in VESK_PATH if the paths were read from the layout file.
    writeFile(data.file("vesk.ini"), "[FILE_NAME]\nVESK_PATH=.\\WRONG.TPS\n");
    prepareProgram(data.file("kassa.exe"));
    EXPECT_EQ(ProgramIniPath, data.file("kassa.ini"));
    EXPECT_EQ(LayoutIniPath, data.file("vesk.ini"));
    EXPECT_EQ(VESK_PATH, ".\\KASSA.TPS");
    // The section exists but lacks this key, so defaults apply key by key and not only when the
    // whole section is missing.
    EXPECT_EQ(ORGANIZ_PATH, ".\\ORGAN.TPS");
}

TEST(ProgramStart, SharedValuesAndLocale) {
    test::ShellData data;
    // Starts from the other locale, so the Russian names below can only come from prepareProgram.
    // Months count from 1.
    setEnglishLocale();
    baseval = 0;
    BuildWord.clear();
    prepareProgram(data.programFile());
    EXPECT_EQ(baseval, 1);
    EXPECT_EQ(BuildWord, "32 bit");
    EXPECT_EQ(HelpFileName, "VESKHLP.HLP");
    EXPECT_EQ(programLocale().shortMonth(1), "Янв");
    EXPECT_EQ(programLocale().longMonth(2), "февраля");
    EXPECT_EQ(programLocale().buttonText(LocaleButton::Yes), "&Да");
}

TEST(ProgramStart, DataArchivWrittenOnlyWhenEmpty) {
    struct Case {
        const char* settings;  // the settings file before the start
        const char* expected;
    } cases[] = {
        {"", ".\\"},
        {"[Environment]\n", ".\\"},
        {"[Environment]\nDataArchiv=\n", ".\\"},
        {"[Environment]\nDataArchiv=   \n", ".\\"},
        {"[Environment]\nDataArchiv=/srv/archive/\n", "/srv/archive/"},
        {"[environment]\ndataarchiv=arch\\\n", "arch\\"},
    };
    for (const Case& c : cases) {
        test::ShellData data;
        writeFile(data.file("vesk.ini"), c.settings);
        prepareProgram(data.programFile());
        EXPECT_EQ(getIni(u"Environment", u"DataArchiv", u"none", data.file("vesk.ini")),
                  QString::fromUtf8(c.expected))
            << c.settings;
    }
}

TEST(KeySubstitutions, InsertAndDeleteKeysActAsClipboardKeys) {
    test::ShellData data;  // installs the substitutions
    QLineEdit entry;
    auto press = [&entry](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&entry, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&entry, &up);
    };
    QClipboard* clipboard = QApplication::clipboard();

    entry.setText("платеж");
    entry.selectAll();
    // Emptied first, so the text found afterwards must come from Ctrl+Insert.
    clipboard->clear();
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "платеж");
    EXPECT_EQ(entry.text(), "платеж");

    entry.setText("сумма");
    entry.selectAll();
    press(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(), "сумма");
    EXPECT_EQ(entry.text(), "");

    // Pastes what Shift+Delete has just cut, so this step depends on the one before it.
    press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(entry.text(), "сумма");

    // Other Insert and Delete keys keep their own meaning.
    entry.setText("abc");
    // setText leaves the cursor at the end, where Delete has nothing to remove; from position 0 it
    // takes the "a".
    entry.setCursorPosition(0);
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(entry.text(), "bc");
}

}  // namespace
}  // namespace vesk
