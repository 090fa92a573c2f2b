#include "shell/setup_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <map>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/fiber/scheduler.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"
#include "shell_fixture.h"
#include "support/answers.h"
#include "support/damage.h"
#include "support/data_folder.h"
#include "support/driver.h"
#include "support/station.h"

namespace vesk {
namespace {

struct Row {
    quint32 id;
    QString name;
    // Lets a test compare the id and the text of a row in one EXPECT_EQ.
    bool operator==(const Row&) const = default;
};

// Opens the table without UpgradeFile, so the file must already exist. Rows with the same NOM
// share one map entry, so the size of the result does not reveal duplicates.
std::map<int, Row> settingsRows() {
    std::map<int, Row> rows;
    test::runOnNewThread([&] {
        UseTable(KONFIG);
        KONFIG.setFileOrder();
        while (KONFIG.next() == 0) rows[KONFIG->NOM] = {KONFIG->ID, clipRight(KONFIG->NAME)};
        ReleaseTable(KONFIG);
    });
    return rows;
}

void setRow(int nom, quint32 id, const QString& name) {
    test::runOnNewThread([&] {
        // Some tests call this before the first SetupData, when the folder has no settings file
        // yet, so the file is prepared here first.
        UpgradeFile(KONFIG, KONFIG_PATH, false);
        UseTable(KONFIG);
        KONFIG.clear();
        KONFIG->NOM = quint8(nom);
        // Changes the row if the number is found and adds it otherwise, so a test need not know
        // whether SetupData has already run.
        if (KONFIG.get(KONFIG.key("KON:BY_NOM")) == 0) {
            KONFIG->ID = id;
            KONFIG->NAME = name;
            KONFIG.put();
        } else {
            KONFIG->ID = id;
            KONFIG->NAME = name;
            KONFIG.add();
        }
        ReleaseTable(KONFIG);
    });
}

std::vector<ValutaRecord> currencies() {
    std::vector<ValutaRecord> list;
    test::runOnNewThread([&] {
        UseTable(VALUTA);
        // Reading by this key sorts the records by ID_VAL, so list[0] and list[1] do not depend on
        // the order in which they were written.
        VALUTA.setKey(VALUTA.key("VAL:BY_ID"));
        while (VALUTA.next() == 0) list.push_back(VALUTA.rec());
        ReleaseTable(VALUTA);
    });
    return list;
}

// Waits for the end: a lock wait on a shared file suspends the thread.
void runSetup() {
    const int thread = test::runOnNewThread([] {
        SetupData();
        // Cancelled is the expected outcome of a successful preparation too, so it says nothing
        // about failure. It is checked on the thread that ran SetupData.
        EXPECT_EQ(*ActionOutcome, Outcome::Cancelled);
    });
    ASSERT_TRUE(test::runUntil([thread] { return !threadAlive(thread); }, 60000));
}

const std::map<int, QString> kStandardTexts{
    {1, "СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ"},
    {2, "СВОЯ ОРГАНИЗАЦИЯ ВАЛЮТНАЯ"},
    {3, "-=0"},
    {4, "ПОРУЧЕНИЕ:Очередность платежа"},
    {5, "ПОРУЧЕНИЕ:Вид оплаты"},
    {6, "ТРЕБОВАНИЕ:Очередность платежа"},
    {7, "ТРЕБОВАНИЕ:Вид оплаты"},
};

TEST(SetupData, EmptyFolderGetsSettingsRowsAndBothCurrencies) {
    test::ShellData data;
    test::Answers answers;  // nothing may be asked
    runSetup();

    const auto rows = settingsRows();
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& [nom, text] : kStandardTexts) {
        // Guards the at() below, which would throw for a missing row.
        ASSERT_TRUE(rows.count(nom)) << nom;
        EXPECT_EQ(rows.at(nom), (Row{0, text})) << nom;
    }
    EXPECT_EQ(SumFormat, "-=0");

    const auto list = currencies();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ID_VAL, 1);
    EXPECT_EQ(clipRight(list[0].NAME_VAL), "Рубль");
    EXPECT_EQ(clipRight(list[0].CEL[0]), "рубль");
    EXPECT_EQ(clipRight(list[0].CEL[1]), "рубля");
    EXPECT_EQ(clipRight(list[0].CEL[2]), "рублей");
    EXPECT_EQ(clipRight(list[0].SOT[0]), "копейка");
    EXPECT_EQ(clipRight(list[0].SOT[1]), "копейки");
    EXPECT_EQ(clipRight(list[0].SOT[2]), "копеек");
    EXPECT_EQ(list[1].ID_VAL, 2);
    EXPECT_EQ(clipRight(list[1].NAME_VAL), "Доллар США");
    EXPECT_EQ(clipRight(list[1].CEL[0]), "доллар");
    EXPECT_EQ(clipRight(list[1].CEL[1]), "доллара");
    EXPECT_EQ(clipRight(list[1].CEL[2]), "долларов");
    EXPECT_EQ(clipRight(list[1].SOT[0]), "цент");
    EXPECT_EQ(clipRight(list[1].SOT[1]), "цента");
    EXPECT_EQ(clipRight(list[1].SOT[2]), "центов");

    // The data files were made; the frame's window is not open yet.
    EXPECT_TRUE(QFile::exists(data.file("KONFIG.TPS")));
    EXPECT_TRUE(QFile::exists(data.file("VALUTA.TPS")));
    EXPECT_TRUE(Window::allOpenWindows().isEmpty());
}

// Every commit waits for the disk: the seven settings rows and the two
// currencies go in with one commit per file, and the versions of all the
// files made with one more.
TEST(SetupData, EachFileIsSeededWithOneCommit) {
    test::ShellData data;
    test::runOnNewThread([] {
        const std::pair<storage::TableBase*, const QString*> files[] = {{&KONFIG, &KONFIG_PATH},
                                                                        {&VALUTA, &VALUTA_PATH}};
        for (const auto& [table, name] : files) {
            UpgradeFile(*table, *name, false);
            UseTable(*table);
            ReleaseTable(*table);
        }
    });
    const quint32 settings = test::commitsOf(data.file("KONFIG.TPS"));
    const quint32 currencyCommits = test::commitsOf(data.file("VALUTA.TPS"));
    const quint32 versionCommits = test::commitsOf(data.file("File.upg"));
    ASSERT_GT(settings, 0u);
    ASSERT_GT(currencyCommits, 0u);

    runSetup();
    EXPECT_EQ(settingsRows().size(), 7u);
    EXPECT_EQ(currencies().size(), 2u);
    EXPECT_EQ(test::commitsOf(data.file("KONFIG.TPS")), settings + 1);
    EXPECT_EQ(test::commitsOf(data.file("VALUTA.TPS")), currencyCommits + 1);
    // ORGAN.TPS, VESK.TPS and TREB.TPS were made and recorded: one commit.
    EXPECT_EQ(test::commitsOf(data.file("File.upg")), versionCommits + 1);
}

TEST(SetupData, StandardTextsComeBackValuesStayAndSumFormatIsKept) {
    test::ShellData data;
    runSetup();
    setRow(1, 17, "Моя фирма");
    setRow(2, 18, "");
    setRow(3, 0, ". ,1");
    setRow(5, 3, "вид");
    // This row already has its standard text, so just its value differs from a new row.
    setRow(7, 9, "ТРЕБОВАНИЕ:Вид оплаты");
    // Emptied so that the value checked at the end has to come from the second run reading row 3.
    SumFormat.clear();

    runSetup();
    const auto rows = settingsRows();
    EXPECT_EQ(rows.at(1), (Row{17, kStandardTexts.at(1)}));
    EXPECT_EQ(rows.at(2), (Row{18, kStandardTexts.at(2)}));
    EXPECT_EQ(rows.at(3), (Row{0, ". ,1"}));
    EXPECT_EQ(rows.at(4), (Row{0, kStandardTexts.at(4)}));
    EXPECT_EQ(rows.at(5), (Row{3, kStandardTexts.at(5)}));
    EXPECT_EQ(rows.at(7), (Row{9, kStandardTexts.at(7)}));
    EXPECT_EQ(SumFormat, ". ,1");
}

// A start with its files in place and right writes nothing: every write is
// a commit that waits for the disk.
TEST(SetupData, ASecondStartLeavesEveryDataFileAsItWas) {
    test::ShellData data;
    runSetup();
    // A format other than the standard one, so that a run which rewrote row 3 would change the
    // bytes of the file.
    setRow(3, 0, ". ,1");
    std::map<QString, QByteArray> before;
    for (const QString& name : QDir(data.folder().path()).entryList({"*.TPS"}, QDir::Files)) {
        QFile f(data.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before[name] = f.readAll();
    }
    // Makes sure that the comparison below covers all five tables; with an empty list it would
    // pass without checking anything.
    ASSERT_EQ(before.size(), 5u);
    runSetup();
    for (const auto& [name, bytes] : before) {
        QFile f(data.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == bytes) << name.toStdString();
    }
    EXPECT_EQ(SumFormat, ". ,1");
}

TEST(SetupData, MissingRowsAreAddedBesideTheExistingOnes) {
    test::ShellData data;
    // No SetupData has run yet, so the file holds just these two rows when the preparation starts.
    setRow(3, 4, "..");
    setRow(6, 2, "x");
    runSetup();
    const auto rows = settingsRows();
    ASSERT_EQ(rows.size(), 7u);
    // Row 3 keeps both its value and its text, while row 6 keeps its value 2 and gets its standard
    // text back in place of "x".
    EXPECT_EQ(rows.at(3), (Row{4, ".."}));
    EXPECT_EQ(rows.at(6), (Row{2, kStandardTexts.at(6)}));
    EXPECT_EQ(rows.at(1), (Row{0, kStandardTexts.at(1)}));
    EXPECT_EQ(SumFormat, "..");
}

// Only a missing row 3 is made again: one that fails to read for another
// reason (here its key is damaged) is still there, and a second row 3 would
// make the key refuse the file once it is rebuilt.
TEST(SetupData, ARowThatDoesNotReadIsNotMadeAgain) {
    test::ShellData data;
    runSetup();
    setRow(3, 0, ". ,1");
    ASSERT_TRUE(test::damagePageOf(data.file("KONFIG.TPS"), "RECORDS:BY_NOM"));

    runSetup();  // ended the program with "Ошибка добавления записи" before
    const auto rows = settingsRows();
    EXPECT_EQ(rows.size(), 7u);
    int rowsThree = 0;
    test::runOnNewThread([&] {
        UseTable(KONFIG);
        // Counts the rows themselves in file order, which does not use the damaged key. The map
        // above could not show a second row 3, as both would share one entry.
        KONFIG.setFileOrder();
        while (KONFIG.next() == 0) rowsThree += KONFIG->NOM == 3;
        ReleaseTable(KONFIG);
    });
    EXPECT_EQ(rowsThree, 1);
    EXPECT_EQ(rows.at(3), (Row{0, ". ,1"}));
    EXPECT_EQ(SumFormat, "-=0");  // the standard format while the row does not read
}

TEST(SetupData, CurrencyTableWithAnyRecordStaysUnchanged) {
    test::ShellData data;
    test::runOnNewThread([] {
        UpgradeFile(VALUTA, VALUTA_PATH, false);
        UseTable(VALUTA);
        VALUTA.clear();
        // An id other than the 1 and 2 of the standard currencies, so a single foreign record is
        // enough to keep both from being added.
        VALUTA->ID_VAL = 7;
        VALUTA->NAME_VAL = "Евро";
        VALUTA.add();
        ReleaseTable(VALUTA);
    });
    runSetup();
    const auto list = currencies();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID_VAL, 7);
    EXPECT_EQ(clipRight(list[0].NAME_VAL), "Евро");
}

// Two stations starting at once on one empty shared folder: each runs the
// preparation in a process of its own.
TEST(SetupData, TwoStationsStartingAtOnceOnAnEmptyFolderBothStart) {
    test::ShellData data;
    test::Station stations[2] = {test::Station(data.folder().path()),
                                 test::Station(data.folder().path())};
    // Both are started before either is waited for; finishing the first inside this loop would run
    // them one after the other.
    for (test::Station& s : stations) s.start("setup-data");
    for (test::Station& s : stations) {
        EXPECT_EQ(s.finish(), 0) << s.said().join("\n").toStdString();
        EXPECT_TRUE(s.said().contains("SumFormat=-=0")) << s.said().join("\n").toStdString();
        // A question on either station would mean that it ran into the other's work and turned to
        // the user.
        EXPECT_TRUE(s.asked().isEmpty()) << s.asked().join("\n").toStdString();
        EXPECT_EQ(s.exitCode(), 0);
    }
    EXPECT_EQ(settingsRows().size(), 7u);
    // The currencies are a plain list, so a pair added by each station would show here as four.
    EXPECT_EQ(currencies().size(), 2u);
}

}  // namespace
}  // namespace vesk
