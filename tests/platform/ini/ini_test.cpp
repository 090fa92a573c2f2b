/*
 * Exercises reading and writing of ini files on real files and checks the raw bytes they leave
 * behind. Each test makes its own DataFolder, puts a file there with writeAll or a fixture copy,
 * calls getIni, putIni or the delete functions, and often compares the result through readAll, so
 * that spacing, comments and line ends count as well as values. Several tests start from the same
 * kSettings text, so changing it means changing their expected outputs too. The last test also
 * changes an environment variable of the whole process and puts it back at its end.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/data_folder.h"

namespace vesk {
namespace {

using test::DataFolder;

// A file that cannot be opened gives an empty array, the same as an empty file, so compare with
// non-empty content to prove that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; on failure it leaves only this helper, not the
// calling test. The file is closed when f goes out of scope, so the bytes are on hand for the next
// read.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// GoogleTest prints a std::string as readable text and can stream it into messages, which it
// cannot do with a QString.
std::string s(const QString& q) {
    return q.toStdString();
}

// The traps are deliberate parts of the data: Main occurs twice in different case, Y has blanks
// around its value, Empty has none, and a comment stands directly above a section.
const QByteArray kSettings =
    "; window places\n"
    "[Main]\n"
    "X=10\n"
    "Y = 20  \n"
    "Empty=\n"
    "\n"
    "; list layouts\n"
    "[browse:vesk]\n"
    "Columns=5\n"
    "\n"
    "[Настройки]\n"
    "Путь=./Данные\n"
    "[main]\n"
    "Z=30\n";

TEST(IniRead, LooksUpWithoutRegardToCaseAndFallsBackToTheDefault) {
    DataFolder data;
    const QString file = data.file("vesk.ini");
    writeAll(file, kSettings);
    struct Case {
        QString section, key, expected;
    };
    const Case cases[] = {
        {u"Main"_qs, u"X"_qs, u"10"_qs},
        {u"MAIN"_qs, u"x"_qs, u"10"_qs},
        {u"main"_qs, u"Y"_qs, u"20"_qs},    // blanks around the value removed
        {u"Main"_qs, u"Empty"_qs, u""_qs},  // present but empty: not the default
        {u"Main"_qs, u"Z"_qs, u"30"_qs},    // second occurrence of the section
        {u"НАСТРОЙКИ"_qs, u"пУТЬ"_qs, u"./Данные"_qs},
        {u" Main "_qs, u" X "_qs, u"10"_qs},
        {u"Main"_qs, u"Columns"_qs, u"default"_qs},
        {u"Nowhere"_qs, u"X"_qs, u"default"_qs},
        {u"Main"_qs, u"window places"_qs, u"default"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(getIni(c.section, c.key, u"default", file)), s(c.expected))
            << s(c.section) << '/' << s(c.key);
    // A missing file is no error when reading; the default comes back.
    EXPECT_EQ(getIni(u"Main", u"X", u"d", data.file("missing.ini")), u"d"_qs);
    // The repeated section is listed once, with the spelling and place of its first occurrence.
    EXPECT_EQ(iniSections(file), QStringList({u"Main"_qs, u"browse:vesk"_qs, u"Настройки"_qs}));
    // Keys of both occurrences are joined in file order; Z comes from the second one.
    EXPECT_EQ(iniKeys(u"main", file), QStringList({u"X"_qs, u"Y"_qs, u"Empty"_qs, u"Z"_qs}));
    EXPECT_TRUE(iniKeys(u"none", file).isEmpty());
}

TEST(IniWrite, KeepsEveryOtherLineAsItWas) {
    DataFolder data;
    const QString file = data.file("vesk.ini");
    writeAll(file, kSettings);
    struct Step {
        QString section, key, value;
    };
    const Step steps[] = {
        {u"MAIN"_qs, u"y"_qs, u"25"_qs},           // existing key: its spelling and spacing kept
        {u"browse:vesk"_qs, u"Sort"_qs, u"2"_qs},  // new key after the section's last key
        {u"настройки"_qs, u"Архив"_qs, u".\\"_qs},
        {u"Environment"_qs, u"DataArchiv"_qs, u".\\"_qs},  // new section at the end
        {u"Main"_qs, u"Z"_qs, u"31"_qs},
    };
    // The steps build on each other in one file, so the expected text below is the sum of all
    // five. Z is changed inside the later [main] where it already stands, not added to the first
    // [Main].
    for (const Step& step : steps) ASSERT_TRUE(putIni(step.section, step.key, step.value, file));
    EXPECT_EQ(readAll(file).toStdString(),
              "; window places\n"
              "[Main]\n"
              "X=10\n"
              "Y = 25\n"
              "Empty=\n"
              "\n"
              "; list layouts\n"
              "[browse:vesk]\n"
              "Columns=5\n"
              "Sort=2\n"
              "\n"
              "[Настройки]\n"
              "Путь=./Данные\n"
              "Архив=.\\\n"
              "[main]\n"
              "Z=31\n"
              "\n"
              "[Environment]\n"
              "DataArchiv=.\\\n");
    EXPECT_EQ(getIni(u"environment", u"dataarchiv", u"", file), u".\\"_qs);
}

TEST(IniWrite, DeletesKeysAndSections) {
    DataFolder data;
    const QString file = data.file("vesk.ini");
    writeAll(file, kSettings);
    // A null QString deletes the key, while an empty one is stored as "Empty=" further down;
    // mixing them up would lose the setting.
    ASSERT_TRUE(putIni(u"main", u"x", QString(), file));  // a null value deletes
    ASSERT_TRUE(deleteIniKey(u"Настройки", u"ПУТЬ", file));
    ASSERT_TRUE(deleteIniSection(u"BROWSE:VESK", file));
    // Deleting a key that is not there counts as success and leaves the file alone.
    ASSERT_TRUE(deleteIniKey(u"Main", u"NoSuchKey", file));
    // Removing its last key leaves the header [Настройки] in place. Removing a whole section also
    // takes the blank line after its keys.
    EXPECT_EQ(readAll(file).toStdString(),
              "; window places\n"
              "[Main]\n"
              "Y = 20  \n"
              "Empty=\n"
              "\n"
              "; list layouts\n"  // a comment above a section is not part of it
              "[Настройки]\n"
              "[main]\n"
              "Z=30\n");
    ASSERT_TRUE(putIni(u"Main", u"Empty", u"", file));  // an empty value is a value
    EXPECT_EQ(getIni(u"Main", u"Empty", u"d", file), u""_qs);
}

// Neither folder level exists beforehand. A section that starts a new file gets no blank line
// above it, and the second key joins the section just created.
TEST(IniWrite, CreatesTheFileAndItsFolder) {
    DataFolder data;
    const QString file = data.file("new/folder/settings.ini");
    ASSERT_TRUE(putIni(u"Print", u"Preview", u"1", file));
    ASSERT_TRUE(putIni(u"Print", u"Copies", u"2", file));
    EXPECT_EQ(readAll(file).toStdString(), "[Print]\nPreview=1\nCopies=2\n");
}

TEST(IniWrite, RefusesNamesThatWouldBreakTheFile) {
    DataFolder data;
    const QString file = data.file("vesk.ini");
    writeAll(file, kSettings);
    struct Case {
        QString section, key;
    };
    // Each name would be read back as something else: "]" would close the header early, "=" would
    // end the key, a leading "[" or ";" would turn the line into a header or a comment, and a line
    // break would split it.
    const Case cases[] = {
        {u""_qs, u"X"_qs},          {u"Main"_qs, u""_qs},   {u"   "_qs, u"X"_qs},
        {u"a]b"_qs, u"X"_qs},       {u"a\nb"_qs, u"X"_qs},  {u"Main"_qs, u"a=b"_qs},
        {u"Main"_qs, u"a\r\nb"_qs}, {u"Main"_qs, u"[x"_qs}, {u"Main"_qs, u";x"_qs},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(putIni(c.section, c.key, u"v", file)) << s(c.section) << '/' << s(c.key);
    EXPECT_EQ(readAll(file), kSettings);

    // A value can never add lines of its own.
    ASSERT_TRUE(putIni(u"Main", u"X", u"1\n[Evil]\r\nkey=2", file));
    // Each line break in the value becomes one blank, "\r\n" included, so "[Evil]" stays inside
    // the value of X.
    EXPECT_EQ(getIni(u"Main", u"X", u"", file), u"1 [Evil] key=2"_qs);
    EXPECT_FALSE(iniSections(file).contains(u"Evil"_qs));
}

TEST(IniWrite, ReportsAFileThatCannotBeWritten) {
    DataFolder data;
    // A plain file where a folder is needed, and next a folder where the file should be. Neither
    // depends on access rights, so both fail for every user.
    writeAll(data.file("plain"), "not a folder");
    ASSERT_TRUE(QDir(data.path()).mkdir(u"folder.ini"_qs));
    for (const char* name : {"plain/vesk.ini", "folder.ini"}) {
        const QString file = data.file(QString::fromLatin1(name));
        EXPECT_FALSE(putIni(u"Main", u"X", u"99", file)) << name;
        EXPECT_EQ(getIni(u"Main", u"X", u"none", file), u"none"_qs) << name;
    }
    EXPECT_EQ(readAll(data.file("plain")), "not a folder");
}

TEST(IniFiles, Cp1251FileIsReadRightAndWrittenBackAsUtf8) {
    DataFolder data;
    const QString file = data.file("old.ini");
    // The fixture is copied because putIni rewrites the file; the stored original must stay in its
    // old encoding for the next run.
    ASSERT_TRUE(QFile::copy(test::fixturePath("ini/cp1251.ini"), file));
    EXPECT_EQ(getIni(u"окна", u"главное", u"", file), u"10,20,300,400"_qs);
    EXPECT_EQ(getIni(u"Окна", u"Путь к данным", u"", file), u"C:\\ДАННЫЕ\\"_qs);
    EXPECT_EQ(getIni(u"FILE_NAME", u"ORGANIZ_PATH", u"", file), u".\\ORGAN.TPS"_qs);

    ASSERT_TRUE(putIni(u"Окна", u"Главное", u"1,2,3,4", file));
    const QByteArray bytes = readAll(file);
    // One changed key converts the whole file to UTF-8, but the "\r\n" line ends, the spelling of
    // the key and the trailing blanks of the untouched line all stay.
    EXPECT_EQ(bytes.toStdString(), QStringLiteral("; Настройки рабочего места\r\n"
                                                  "[Окна]\r\n"
                                                  "Главное=1,2,3,4\r\n"
                                                  "Путь к данным = C:\\ДАННЫЕ\\   \r\n"
                                                  "\r\n"
                                                  "[FILE_NAME]\r\n"
                                                  "ORGANIZ_PATH=.\\ORGAN.TPS\r\n")
                                       .toUtf8()
                                       .toStdString());
    // Read once more after the conversion: the encoding has to be recognised anew, or the Russian
    // key would no longer be found.
    EXPECT_EQ(getIni(u"Окна", u"Путь к данным", u"", file), u"C:\\ДАННЫЕ\\"_qs);
}

TEST(IniFiles, SeesChangesMadeByAnotherProgram) {
    DataFolder data;
    const QString file = data.file("shared.ini");
    writeAll(file, "[A]\nkey=111\n");
    EXPECT_EQ(getIni(u"A", u"key", u"", file), u"111"_qs);
    // Size is unchanged and the time of change may be too, so neither is enough to tell that the
    // file is different.
    writeAll(file, "[A]\nkey=222\n");  // same size, written behind our back
    EXPECT_EQ(getIni(u"A", u"key", u"", file), u"222"_qs);

    // A write starts from the file as it is now, so the other change survives.
    writeAll(file, "[A]\nkey=222\nother=3\n");
    // Writing from remembered content would drop "other=3", which was added since the last read.
    ASSERT_TRUE(putIni(u"A", u"mine", u"4", file));
    EXPECT_EQ(readAll(file).toStdString(), "[A]\nkey=222\nother=3\nmine=4\n");

    QFile::remove(file);
    EXPECT_EQ(getIni(u"A", u"key", u"gone", file), u"gone"_qs);
}

TEST(IniFiles, BareNamesLiveInTheConfigurationFolder) {
    DataFolder data;
    // A null result means the variable was unset, which differs from being set but empty; the end
    // of the test uses this to restore the exact state.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    EXPECT_EQ(iniFolder(), data.path() + u"/vesk"_qs);
    // Blanks after the name are dropped before the configuration folder is put in front.
    EXPECT_EQ(resolveIniPath(u"vesk.ini   "_qs), data.path() + u"/vesk/vesk.ini"_qs);
    // A name with a folder part stays relative to the current folder and only has its backslashes
    // turned into slashes.
    EXPECT_EQ(resolveIniPath(u".\\sub\\a.ini"_qs), u"./sub/a.ini"_qs);
    EXPECT_EQ(userProfileFile(), data.path() + u"/vesk/win.ini"_qs);
    ASSERT_TRUE(putIni(u"Report", u"SortOrder", u"1", u"vesk.ini"_qs));
    EXPECT_EQ(readAll(data.path() + u"/vesk/vesk.ini"_qs), "[Report]\nSortOrder=1\n");
    EXPECT_EQ(getIni(u"report", u"sortorder", u"", u"vesk.ini"_qs), u"1"_qs);
    // A relative value is ignored in favour of the usual .config folder.
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_TRUE(iniFolder().endsWith(u"/.config/vesk"));
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    // With no file name, reading falls back to the default and writing reports failure.
    EXPECT_EQ(getIni(u"A", u"B", u"d", QString()), u"d"_qs);
    EXPECT_FALSE(putIni(u"A", u"B", u"v", QString()));
}

}  // namespace
}  // namespace vesk
