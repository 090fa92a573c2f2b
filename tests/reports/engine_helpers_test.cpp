/*
 * Checks the helpers around the report engine: replacing marks inside page files, fixing file
 * extensions and names, reading ini values and environment variables, looking for picture files,
 * and converting template units to inches. Tests that touch the disk write small files into data
 * folders, call the helper and compare the bytes or the path it gives back. Environment variables
 * are process-wide, so tests change them through ScopedEnv, which undoes the change when it goes
 * out of scope. The remaining tests run tables of inputs and results.
 */
#include "reports/model/engine_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ini/ini.h"
#include "support/answers.h"
#include "support/data_folder.h"

namespace vesk {
using namespace Qt::StringLiterals;
namespace {

// A file that cannot be opened reads as empty, so it shows up as a mismatch wherever contents are
// expected.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, so a test can reuse one name. The file is closed on return, before
// the helper under test opens it. ASSERT_TRUE leaves only this function: the calling test goes on
// after a failure.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // The old value is saved before the new one is set. Only the pointer to the name is kept, so
    // the name must outlive the object.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, value);
    }
    // had_ tells a variable that was unset from one that was empty. Nested objects for the same
    // variable unwind in reverse order, so the outermost one restores the first value.
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// ---- ReplaceInFile ----------------------------------------------------------

constexpr qsizetype kBlock = 36862;

// The file must keep its length, so the count is padded with blanks or cut to the mark's 4 bytes:
// "10000" becomes "1000". Two marks in a row check that the search goes on directly after a
// replaced one.
TEST(ReplaceInFile, PageCountTakesExactlyThePlaceOfTheMark) {
    const struct {
        const char* count;
        const char* written;
    } cases[] = {{"12", "12  "}, {"7", "7   "}, {"1234", "1234"}, {"10000", "1000"}};
    test::DataFolder folder;
    for (const auto& c : cases) {
        const QString page = folder.file(QStringLiteral("page.img"));
        writeAll(page, "head #??# middle #??##??# tail");
        EXPECT_TRUE(ReplaceInFile(page, QStringLiteral("#??#"), QString::fromLatin1(c.count)));
        const QByteArray w = c.written;
        EXPECT_EQ(readAll(page), "head " + w + " middle " + w + w + " tail") << c.count;
    }
}

// A mark at kBlock - 2 covers bytes 36860 to 36863, two on each side of the boundary, and would be
// missed if blocks were searched separately. Comparing whole files also reveals a byte written in
// the wrong place.
TEST(ReplaceInFile, MarkAcrossTheBlockBoundaryIsFound) {
    test::DataFolder folder;
    const QString page = folder.file(QStringLiteral("page.img"));
    // Marks starting 3, 2 and 1 bytes before the end of the first block, one
    // at the very start of the overlap and one in the third block.
    for (qsizetype start : {kBlock - 3, kBlock - 2, kBlock - 1, kBlock - 4, 2 * kBlock + 10}) {
        QByteArray bytes(3 * kBlock, 'x');
        bytes.replace(start, 4, "#??#");
        writeAll(page, bytes);
        ReplaceInFile(page, QStringLiteral("#??#"), QStringLiteral("12"));
        QByteArray expected(3 * kBlock, 'x');
        expected.replace(start, 4, "12  ");
        EXPECT_EQ(readAll(page), expected) << "mark at " << start;
    }
}

// The mark fills the last 4 bytes and no second block follows, so it must be found in the first
// pass.
TEST(ReplaceInFile, FileOfExactlyOneBlockIsScannedToItsEnd) {
    test::DataFolder folder;
    const QString page = folder.file(QStringLiteral("page.img"));
    QByteArray bytes(kBlock, 'x');
    bytes.replace(kBlock - 4, 4, "#??#");
    writeAll(page, bytes);
    ReplaceInFile(page, QStringLiteral("#??#"), QStringLiteral("3"));
    EXPECT_TRUE(readAll(page).endsWith("3   "));
    EXPECT_EQ(readAll(page).size(), kBlock);
}

TEST(ReplaceInFile, ReplacementKeepsTheByteLengthOfTheText) {
    test::DataFolder folder;
    const QString page = folder.file(QStringLiteral("page.img"));
    // "Лист" is 8 bytes in UTF-8: into 4 bytes only two letters fit.
    writeAll(page, "a#??#b");
    ReplaceInFile(page, QStringLiteral("#??#"), QStringLiteral("Лист"));
    EXPECT_EQ(readAll(page), "a" + QStringLiteral("Ли").toUtf8() + "b");
    // A letter that does not fit whole is left out, never cut in half.
    writeAll(page, "a#??#b");
    ReplaceInFile(page, QStringLiteral("#??#"), QStringLiteral("1Ли"));
    // "1" and "Л" take 1 + 2 = 3 bytes; "и" would make 5, so a blank fills the fourth.
    EXPECT_EQ(readAll(page), "a1" + QStringLiteral("Л").toUtf8() + " b");
}

TEST(ReplaceInFile, NothingToFindLeavesTheFileAlone) {
    test::DataFolder folder;
    const QString page = folder.file(QStringLiteral("page.img"));
    writeAll(page, "no marks here #?#");
    ReplaceInFile(page, QStringLiteral("#??#"), QStringLiteral("12"));
    ReplaceInFile(page, QString(), QStringLiteral("12"));
    EXPECT_EQ(readAll(page), "no marks here #?#");
}

TEST(ReplaceInFile, TextLongerThanABlockIsStillFound) {
    test::DataFolder folder;
    const QString page = folder.file(QStringLiteral("page.img"));
    // 36872 characters, more than one block holds. The replacement "x" is then followed by 36871
    // blanks to keep the length.
    const QString find(kBlock + 10, u'#');
    writeAll(page, "ab" + find.toLatin1() + "cd");
    ReplaceInFile(page, find, QStringLiteral("x"));
    EXPECT_EQ(readAll(page), "abx" + QByteArray(kBlock + 9, ' ') + "cd");
}

TEST(ReplaceInFile, FileThatCannotBeOpenedIsReported) {
    test::DataFolder folder;
    test::Answers answers;
    // Pushed before the call, so that the error message finds its answer waiting.
    answers.push(Button::OK);
    const QString missing = folder.file(QStringLiteral("gone.img"));
    EXPECT_FALSE(ReplaceInFile(missing, QStringLiteral("#??#"), QStringLiteral("1")));
    const Question& shown = answers.lastShown();
    EXPECT_EQ(shown.text, QStringLiteral("File can not be opened: \"%1\"").arg(missing));
    EXPECT_EQ(shown.caption, u"File Error");
    EXPECT_EQ(shown.icon, Icon::Stop);
    EXPECT_EQ(shown.buttons, Button::OK);
    // Nothing is created in its place.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(ReplaceInFile, WindowsSeparatorsReachTheFile) {
    test::DataFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("pages"));
    writeAll(folder.file(QStringLiteral("pages/1.img")), "#??#");
    // On Unix toNativeSeparators changes nothing, so the replace is what makes the backslashes.
    const QString windowsName = QDir::toNativeSeparators(folder.path()).replace(u'/', u'\\');
    EXPECT_TRUE(ReplaceInFile(windowsName + QStringLiteral("\\pages\\1.img"),
                              QStringLiteral("#??#"), QStringLiteral("9")));
    EXPECT_EQ(readAll(folder.file(QStringLiteral("pages/1.img"))), "9   ");
}

// ---- ForceExtension ---------------------------------------------------------

TEST(ForceExtension, GivesTheNameTheExtension) {
    // The name is changed in place. Only a dot after the last separator starts an extension, so
    // "dir.x\name" gains one instead of losing ".x\name". A matching extension is recognised in
    // either case. A size of -1 sets no limit, while 10 cuts "LONGNAME.rpt" to "LONGNAME.r".
    const struct {
        const char* name;
        const char* extension;
        qsizetype size;
        const char* result;
    } cases[] = {
        {"REPORT", "rpt", -1, "REPORT.rpt"},
        {"A.TXT", "rpt", -1, "A.rpt"},
        {"a.RPT", "rpt", -1, "a.RPT"},
        {"a.rpt   ", "rpt", -1, "a.rpt   "},  // already right: left as it was
        {"dir.x\\name", "rpt", -1, "dir.x\\name.rpt"},
        {"dir.x/name", "rpt", -1, "dir.x/name.rpt"},
        {".\\Template\\old.bak", "rpt", -1, ".\\Template\\old.rpt"},
        {"REPORT   ", "rpt", -1, "REPORT.rpt"},
        {"REPORT.", "rpt", -1, "REPORT.rpt"},
        {"a.b.c", "rpt", -1, "a.b.rpt"},
        {"Отчет", "rpt", -1, "Отчет.rpt"},
        {"REPORT", "rpt ", -1, "REPORT.rpt"},
        {"LONGNAME", "rpt", 10, "LONGNAME.r"},
        // Extensions that are not 1 to 3 characters without "." change nothing.
        {"REPORT", "rptx", -1, "REPORT"},
        {"REPORT", "", -1, "REPORT"},
        {"REPORT", "   ", -1, "REPORT"},
        {"REPORT", ".rp", -1, "REPORT"},
    };
    for (const auto& c : cases) {
        QString name = QString::fromUtf8(c.name);
        ForceExtension(name, QString::fromUtf8(c.extension), c.size);
        EXPECT_EQ(name, QString::fromUtf8(c.result)) << c.name << " + " << c.extension;
    }
}

// ---- BlanksToUnderscores ----------------------------------------------------

TEST(BlanksToUnderscores, OnlyBlanksBeforeTheLastWordChange) {
    // Trailing blanks stay because they follow the last word, and a text of blanks alone has no
    // word, so it is unchanged. Leading and repeated blanks become one underscore each.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"Счетчик Записей", "Счетчик_Записей"},
        {"Наименование отчета   ", "Наименование_отчета   "},
        {"  a  b", "__a__b"},
        {"word", "word"},
        {"   ", "   "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlanksToUnderscores(QString::fromUtf8(c.text)), QString::fromUtf8(c.result));
}

// ---- ReadIniValue -----------------------------------------------------------

class ReadIniValueTest : public ::testing::Test {
protected:
    // config_ is declared before env_ because its path is needed here. Members are destroyed in
    // reverse, so the variable is restored before the folder object goes.
    ReadIniValueTest() : env_("XDG_CONFIG_HOME", config_.path().toUtf8()) {}
    QString profile() const { return config_.path() + QStringLiteral("/vesk/win.ini"); }

    test::DataFolder config_;
    ScopedEnv env_;
    test::DataFolder data_;
};

// With the first argument false, a missing value is answered with the default, which is also
// stored. A value of blanks counts as missing, so 110 replaces it. The lower-case section name
// still finds the stored 97.
TEST_F(ReadIniValueTest, ProfileValueIsCreatedWithItsDefault) {
    const QString key = QStringLiteral("HP LaserJet:Xpercent");
    EXPECT_EQ(ReadIniValue(false, true, u"KeladReportBuilder"_s, key, u"100"_s), u"100");
    EXPECT_EQ(getIni(u"KeladReportBuilder", key, u"-", profile()), u"100");

    putIni(u"KeladReportBuilder", key, u"97", profile());
    EXPECT_EQ(ReadIniValue(false, true, u"keladreportbuilder"_s, key, u"100"_s), u"97");

    putIni(u"KeladReportBuilder", key, u"   ", profile());
    EXPECT_EQ(ReadIniValue(false, true, u"KeladReportBuilder"_s, key, u"110"_s), u"110");
    EXPECT_EQ(getIni(u"KeladReportBuilder", key, u"-", profile()), u"110");
}

// The first argument true asks for a plain read: a missing key gives the default without creating
// the file, and a stored empty value is not replaced by the default.
TEST_F(ReadIniValueTest, PlainReadWritesNothing) {
    const QString file = data_.file(QStringLiteral("settings.ini"));
    EXPECT_EQ(ReadIniValue(true, false, u"S"_s, u"K"_s, u"dflt"_s, file), u"dflt");
    EXPECT_FALSE(QFile::exists(file));
    putIni(u"S", u"K", u"stored", file);
    EXPECT_EQ(ReadIniValue(true, false, u"S"_s, u"K"_s, u"dflt"_s, file), u"stored");
    // A plain read of an empty value gives it as it stands.
    putIni(u"S", u"K", u"", file);
    EXPECT_EQ(ReadIniValue(true, false, u"S"_s, u"K"_s, u"dflt"_s, file), u"");
}

TEST_F(ReadIniValueTest, GivenFileIsCreatedWithItsDefault) {
    const QString file = data_.file(QStringLiteral("settings.ini"));
    EXPECT_EQ(ReadIniValue(false, false, u"S"_s, u"K"_s, u"dflt"_s, file), u"dflt");
    EXPECT_EQ(getIni(u"S", u"K", u"-", file), u"dflt");
    EXPECT_FALSE(QFile::exists(profile()));
}

// ---- EnvironmentValue -------------------------------------------------------

TEST(EnvironmentValue, ReadsVariablesThatFit) {
    // A value of 512 characters is returned whole, while one of 513 gives an empty text and not
    // its first 512 characters. An unset variable and an empty name give an empty text too.
    const QByteArray name = "VESK_TEST_ENVIRONMENT_VALUE";
    {
        ScopedEnv env(name.constData(), "C:\\Шаблоны");
        EXPECT_EQ(EnvironmentValue(QString::fromLatin1(name)), u"C:\\Шаблоны");
    }
    EXPECT_EQ(EnvironmentValue(QString::fromLatin1(name)), u"");
    EXPECT_EQ(EnvironmentValue(QString()), u"");
    {
        ScopedEnv env(name.constData(), QByteArray(512, 'v'));
        EXPECT_EQ(EnvironmentValue(QString::fromLatin1(name)), QString(512, u'v'));
    }
    {
        ScopedEnv env(name.constData(), QByteArray(513, 'v'));
        EXPECT_EQ(EnvironmentValue(QString::fromLatin1(name)), u"");
    }
}

TEST(EnvironmentValue, NameIsCutTo64Characters) {
    const QByteArray name = "VESK_" + QByteArray(59, 'N');  // 64 characters
    ScopedEnv env(name.constData(), "found");
    // The name passed has 64 + 9 = 73 characters; its first 64 are the variable that was set.
    EXPECT_EQ(EnvironmentValue(QString::fromLatin1(name + "_AND_MORE")), u"found");
}

// ---- FindOnPath -------------------------------------------------------------

class FindOnPathTest : public ::testing::Test {
protected:
    // The folders are declared before path_, so their paths exist here. LOGO.BMP lies in the start
    // folder and in the second PATH folder, ONLY.BMP just in the first, so the path returned tells
    // which folder was searched.
    FindOnPathTest() : path_("PATH", (pathA_.path() + u':' + pathB_.path()).toUtf8()) {
        writeAll(start_.file(QStringLiteral("LOGO.BMP")), "start");
        writeAll(pathB_.file(QStringLiteral("LOGO.BMP")), "path");
        writeAll(pathA_.file(QStringLiteral("ONLY.BMP")), "a");
    }

    test::DataFolder start_, pathA_, pathB_;
    ScopedEnv path_;
};

TEST_F(FindOnPathTest, NameThatExistsIsReturnedAsGiven) {
    const QString given = start_.file(QStringLiteral("LOGO.BMP"));
    EXPECT_EQ(FindOnPath(false, pathB_.path(), given), given);
}

// The base name begins after the last slash, backslash or drive colon. Blanks after the start
// folder are ignored, and a separator already there is not doubled.
TEST_F(FindOnPathTest, BaseNameIsLookedUpInTheStartFolderFirst) {
    EXPECT_EQ(FindOnPath(false, start_.path(), u"C:\\PICS\\LOGO.BMP"_s),
              start_.path() + QStringLiteral("/LOGO.BMP"));
    EXPECT_EQ(FindOnPath(false, start_.path() + QStringLiteral("   "), u"D:LOGO.BMP"_s),
              start_.path() + QStringLiteral("/LOGO.BMP"));
    // A start folder written the Windows way, ending in its separator.
    EXPECT_EQ(FindOnPath(false, start_.path() + QStringLiteral("\\"), u"/gone/LOGO.BMP"_s),
              start_.path() + QStringLiteral("/LOGO.BMP"));
}

// The result carries the spelling found on disk. The second case matches along its whole path, as
// Photo.Jpg is not directly in the start folder.
TEST_F(FindOnPathTest, NamesMatchWithoutRegardToCase) {
    QDir(start_.path()).mkdir(QStringLiteral("pics"));
    writeAll(start_.file(QStringLiteral("pics/Photo.Jpg")), "photo");
    writeAll(pathA_.file(QStringLiteral("stamp.bmp")), "stamp");
    const struct {
        bool skipStart;
        QString name;
        QString found;
    } cases[] = {
        // The drive is not meaningful here: the base name is looked for.
        {false, u"C:\\PICS\\LOGO.BMP"_s, start_.path() + u"/LOGO.BMP"_s},
        {false, start_.path() + u"\\PICS\\PHOTO.JPG"_s, start_.path() + u"/pics/Photo.Jpg"_s},
        {true, u"\\\\SERVER\\SHARE\\STAMP.BMP"_s, pathA_.path() + u"/stamp.bmp"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindOnPath(c.skipStart, start_.path(), c.name), c.found) << c.name.toStdString();
}

TEST_F(FindOnPathTest, FolderEndingInADotGetsItsSeparator) {
    QDir(start_.path()).mkdir(QStringLiteral("sub"));
    EXPECT_EQ(FindOnPath(false, start_.path() + QStringLiteral("/sub/.."), u"LOGO.BMP"_s),
              start_.path() + QStringLiteral("/sub/../LOGO.BMP"));
}

// The first call skips the start folder although LOGO.BMP is there, passes the first PATH folder,
// which lacks it, and finds it in the second.
TEST_F(FindOnPathTest, PathFoldersFollowInOrder) {
    EXPECT_EQ(FindOnPath(true, start_.path(), u"C:\\PICS\\LOGO.BMP"_s),
              pathB_.path() + QStringLiteral("/LOGO.BMP"));
    EXPECT_EQ(FindOnPath(false, start_.path(), u"ONLY.BMP"_s),
              pathA_.path() + QStringLiteral("/ONLY.BMP"));
}

TEST_F(FindOnPathTest, EmptyPathEntryEndsTheSearch) {
    // The two colons leave an empty entry between the folders, so the second one, which holds
    // LOGO.BMP, is not reached.
    ScopedEnv path("PATH", (pathA_.path() + QStringLiteral("::") + pathB_.path()).toUtf8());
    EXPECT_EQ(FindOnPath(true, start_.path(), u"X\\LOGO.BMP"_s), u"X\\LOGO.BMP");
}

TEST_F(FindOnPathTest, NothingFoundGivesTheNameBack) {
    EXPECT_EQ(FindOnPath(false, start_.path(), u"C:\\PICS\\NONE.BMP"_s), u"C:\\PICS\\NONE.BMP");
    // A folder is not a picture file.
    QDir(start_.path()).mkdir(QStringLiteral("PICS"));
    EXPECT_EQ(FindOnPath(false, start_.path(), u"C:\\PICS"_s), u"C:\\PICS");
    EXPECT_EQ(FindOnPath(false, start_.path(), u"C:\\PICS\\.."_s), u"C:\\PICS\\..");
}

// ---- Inches form ------------------------------------------------------------

TEST(InchesForm, ConvertsBothWays) {
    // An inch has 48 units. From 48 up, the last two digits are the remaining 48ths and the digits
    // before them whole inches: 408 = 8 * 48 + 24 gives 824. Smaller values stay as they are.
    const struct {
        qint32 units;
        qint32 inches;
    } cases[] = {{0, 0}, {47, 47}, {48, 100}, {408, 824}, {432, 900}, {433, 901}, {4800, 10000}};
    for (const auto& c : cases) {
        EXPECT_EQ(UnitsToInches(c.units), c.inches) << c.units;
        EXPECT_EQ(InchesToUnits(c.inches), c.units) << c.inches;
    }
    // Last two digits of 48 and more read as further 48ths.
    EXPECT_EQ(InchesToUnits(849), 433);
    EXPECT_EQ(InchesToUnits(99), 99);
}

}  // namespace
}  // namespace vesk
