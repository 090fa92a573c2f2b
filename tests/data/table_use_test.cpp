// Table use counting and the standard open with its repairs.

#include "data/table_use.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "data/globals.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "data_test_support.h"
#include "platform/expr/binding.h"
#include "platform/storage/errors.h"
#include "platform/storage/paths.h"
#include "platform/ui/dialogs.h"
#include "support/answers.h"
#include "support/damage.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::Answers;
using test::DataFiles;

// Two uses open the table once and bring the count to 2. The first release leaves 1, so the table
// has to stay open; the second reaches 0 and closes it. The same pairing holds everywhere in these
// tests: a UseTable without its ReleaseTable leaves the table open.
TEST(TableUse, CountsUsesAndClosesOnTheLastRelease) {
    DataFiles data;
    Answers answers;
    UseTable(VALUTA);
    UseTable(VALUTA);
    EXPECT_EQ(TableUseCount(VALUTA), 2);
    ReleaseTable(VALUTA);
    EXPECT_TRUE(VALUTA.isOpen());
    ReleaseTable(VALUTA);
    EXPECT_FALSE(VALUTA.isOpen());

    // A release without a use neither goes below zero nor keeps the next
    // use from opening the table.
    ReleaseTable(VALUTA);
    EXPECT_EQ(TableUseCount(VALUTA), 0);
    UseTable(VALUTA);
    EXPECT_TRUE(VALUTA.isOpen());
    ReleaseTable(VALUTA);
}

TEST(TableUse, BindsTheRecordForExpressions) {
    DataFiles data;
    Answers answers;
    BindScope scope;
    UseTable(VALUTA);
    // The buffer is filled after UseTable and no record is added, so the values found below can
    // come only from the live buffer, not from the file.
    VALUTA.clear();
    VALUTA->NAME_VAL = QStringLiteral("Рубль");
    VALUTA->CEL[1] = QStringLiteral("рубля");
    EXPECT_EQ(boundValue("VAL:NAME_VAL").value_or(Value()).toString(), "Рубль");
    // Names are looked up without regard to case, and the elements of an array field are bound
    // counting from one: CEL[1], the second element, is "cel_2".
    EXPECT_EQ(boundValue("val:cel_2").value_or(Value()).toString(), "рубля");
    ReleaseTable(VALUTA);
}

TEST(TableUse, TablesAreCountedPerThreadAndViewsAreIndependent) {
    DataFiles data;
    Answers answers;
    UseTable(ORGANIZ);
    // ALIAS_ORG is a second view of the same file, with a buffer, a use count and a current record
    // apart from ORGANIZ.
    UseTable(ALIAS_ORG);
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = 1;
    ORGANIZ->NAME = QStringLiteral("ООО Ромашка");
    ASSERT_EQ(ORGANIZ.add(), 0);
    ALIAS_ORG.clear();
    ALIAS_ORG->ID_ORG = 1;
    // A keyed get takes the value to look for from the buffer, which is why ID_ORG is set after
    // the clear and before the call.
    ASSERT_EQ(ALIAS_ORG.get(ALIAS_ORG.key("ALI:BY_ID")), 0);
    EXPECT_EQ(ALIAS_ORG->NAME, "ООО Ромашка");

    // A write through one view is seen in the other only once it reads again.
    ORGANIZ->NAME = QStringLiteral("ООО Ромашка-2");
    ASSERT_EQ(ORGANIZ.put(), 0);
    EXPECT_EQ(ALIAS_ORG->NAME, "ООО Ромашка");

    // Another thread: counts, buffers and opens of its own.
    bool ran = false;
    test::runOnNewThread([&] {
        // The starting thread still has its use of ORGANIZ at this point, so a count shared
        // between threads would give 1 here.
        EXPECT_EQ(TableUseCount(ORGANIZ), 0);
        EXPECT_FALSE(ORGANIZ.isOpen());
        EXPECT_EQ(ORGANIZ->ID_ORG, 0u) << "a new thread starts with a cleared buffer";
        UseTable(ORGANIZ);
        ORGANIZ->ID_ORG = 1;
        // A failed ASSERT inside the lambda returns from the lambda only and does not stop the
        // test. The flag set as its last step tells the test outside whether the whole body was
        // run.
        ASSERT_EQ(ORGANIZ.get(ORGANIZ.key("ORG:BY_ID")), 0);
        EXPECT_EQ(ORGANIZ->NAME, "ООО Ромашка-2");
        ORGANIZ->NAME = QStringLiteral("ООО Ромашка-3");
        EXPECT_EQ(ORGANIZ.put(), 0);
        ReleaseTable(ORGANIZ);
        EXPECT_FALSE(ORGANIZ.isOpen());
        ran = true;
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(ORGANIZ->NAME, "ООО Ромашка-2") << "this thread's buffer is its own";
    EXPECT_EQ(ALIAS_ORG->NAME, "ООО Ромашка");
    EXPECT_TRUE(ORGANIZ.isOpen());
    EXPECT_EQ(TableUseCount(ORGANIZ), 1);
    EXPECT_EQ(TableUseCount(ALIAS_ORG), 1);
    // ID_ORG is still 1 in this buffer, so the same get reads the record again and brings in the
    // name the other thread wrote.
    ASSERT_EQ(ALIAS_ORG.get(ALIAS_ORG.key("ALI:BY_ID")), 0);
    EXPECT_EQ(ALIAS_ORG->NAME, "ООО Ромашка-3");
    ReleaseTable(ALIAS_ORG);
    ReleaseTable(ORGANIZ);
}

// --- The standard open ----------------------------------------------------------

TEST(StandardOpen, CreatesMissingFoldersAndFilesSilently) {
    DataFiles data;
    Answers answers;  // any question fails the test
    // The two relative names use backslashes and folders that do not exist yet. They have to end
    // up below the test's data folder, as base/orgs and base/docs, with both levels made on the
    // way.
    ORGANIZ_PATH = QStringLiteral(".\\base\\orgs\\ORGAN.TPS");
    VESK_PATH = QStringLiteral(".\\base\\docs\\VESK.TPS");
    KONFIG_PATH = data.file("other/place/KONFIG.TPS");  // an absolute path, past File_PATH
    // The casts give the list one element type; the three tables hold different record types and
    // share only TableBase.
    for (storage::TableBase* t : {static_cast<storage::TableBase*>(&ORGANIZ),
                                  static_cast<storage::TableBase*>(&VESK_PORUCH),
                                  static_cast<storage::TableBase*>(&KONFIG)}) {
        OpenTable(*t);
        EXPECT_TRUE(t->isOpen()) << t->label().toStdString();
        EXPECT_EQ(t->records(), 0);
    }
    EXPECT_TRUE(QFileInfo::exists(data.file("base/orgs/ORGAN.TPS")));
    EXPECT_TRUE(QFileInfo::exists(data.file("base/docs/VESK.TPS")));
    EXPECT_TRUE(QFileInfo::exists(data.file("other/place/KONFIG.TPS")));
    // VESK_PORUCH is a table with older layouts, so its file is made through the upgrade. The
    // temporary file of that step must not stay in the folder of the new one.
    EXPECT_FALSE(QFileInfo::exists(data.file("base/docs/FileUpg.$$$")));
    EXPECT_TRUE(answers.shown().isEmpty());
}

// A station killed in the middle of a commit over several files leaves its
// commit journal behind; the standard open clears those no journal names.
TEST(StandardOpen, RemovesCommitJournalsLeftByAKilledStation) {
    DataFiles data;
    Answers answers;
    const QString gone = data.file("ORGAN.TPS-mj5E1A2B3C");
    const QString live = data.file("VESK.TPS-mj0F0F0F0F");
    // Both commit journals hold the name of a file's journal, ended by a zero byte. They differ in
    // what lies on the disk: ORGAN.TPS-journal is never made, so the first journal is a leftover,
    // while VESK.TPS-journal is written as the third file and keeps the second one in place.
    for (const auto& [file, content] :
         {std::pair{gone, QFile::encodeName(data.file("ORGAN.TPS-journal")) + '\0'},
          std::pair{live, QFile::encodeName(data.file("VESK.TPS-journal")) + '\0'},
          std::pair{data.file("VESK.TPS-journal"), QByteArray("being committed")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    OpenTable(ORGANIZ);
    EXPECT_TRUE(ORGANIZ.isOpen());
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(live)) << "its commit may still be under way";
    ORGANIZ.close();
}

// A damaged key page opens as if sound; the first read that meets it says
// 46, and the next standard open rebuilds the keys behind the wait window.
TEST(StandardOpen, AKeyPageAReadFoundDamagedIsRebuiltAtTheNextOpen) {
    DataFiles data;
    Answers answers;
    OpenTable(ORGANIZ);
    for (quint32 id = 1; id <= 4; ++id) {
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = id;
        ORGANIZ->NAME = QStringLiteral("Фирма %1").arg(id);
        ASSERT_EQ(ORGANIZ.add(), 0);
    }
    ORGANIZ.close();
    ASSERT_TRUE(test::damagePageOf(data.file("ORGAN.TPS"), "RECORDS:BY_NAME"));
    // Counts the records reached in name order. Setting the key first starts the walk at its
    // beginning, and the loop ends on any error, so the caller has to read the error code to tell
    // the end of the file from damage.
    const auto listed = [] {
        int n = 0;
        ORGANIZ.setKey(ORGANIZ.key("ORG:BY_NAME"));
        while (ORGANIZ.next() == 0) ++n;
        return n;
    };
    OpenTable(ORGANIZ);
    // The very first read meets the damaged page, so nothing is listed. At an ordinary end of the
    // list the code would be RecordNotAvailable; here it has to be 46.
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(storage::errorCode(), storage::KeyFileMustBeRebuilt) << "never a short list unsaid";
    ORGANIZ.close();

    OpenTable(ORGANIZ);
    EXPECT_EQ(listed(), 4);
    ORGANIZ.close();
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(StandardOpen, RelativeNamesLiveInTheDatabaseFolder) {
    DataFiles data;
    Answers answers;
    UseTable(VESK_TREB);
    ReleaseTable(VESK_TREB);
    EXPECT_TRUE(QFileInfo::exists(data.file("TREB.TPS")));

    // A relative database folder lies in the current folder, whatever folder
    // the driver was told of.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back below, before the test
    // ends.
    ASSERT_TRUE(QDir::setCurrent(data.path()));
    File_PATH = QStringLiteral("base\\");
    // A decoy: were the relative "base\" resolved against this folder, the file would appear under
    // elsewhere/base and the last check would fail.
    storage::setDataFolder(data.file("elsewhere"));
    UseTable(VALUTA);
    ReleaseTable(VALUTA);
    storage::setDataFolder(QString());
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo::exists(data.file("base/VALUTA.TPS")));
}

// Watches for the rebuild window while the keys are rebuilt.
class ShownWindows : public QObject {
public:
    // A filter installed on the application sees the events of all objects in its thread, so
    // windows made deep inside the rebuild are caught without a pointer to them.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList captions;
    QStringList texts;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Child widgets get Show events as well, so only top-level windows are taken. The test for
        // a widget has to come before the cast, since other objects pass through here too.
        if (e->type() == QEvent::Show && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow()) {
            auto* w = static_cast<QWidget*>(o);
            captions << w->windowTitle();
            // The labels are read at the moment of showing; a text set later is not recorded.
            for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
        }
        // False passes the event on, so the window behaves as it would without the watcher.
        return false;
    }
};

TEST(StandardOpen, RebuildsDamagedKeysBehindTheWaitWindow) {
    DataFiles data;
    Answers answers;
    OpenTable(ORGANIZ);
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = 1;
    ORGANIZ->NAME = QStringLiteral("Ромашка");
    ASSERT_EQ(ORGANIZ.add(), 0);
    ORGANIZ.close();

    // A crash of an old program left the file without its keys.
    const QString file = data.file("ORGAN.TPS");
    ASSERT_TRUE(
        test::execSql(file, "DROP INDEX IF EXISTS \"" + test::recordTableOf(file) + ":BY_NAME\""));
    // IF EXISTS lets the drop succeed even when no such index is there. This open proves that the
    // key is really gone; it reports 46 and still needs a close.
    ASSERT_EQ(ORGANIZ.open(), storage::KeyFileMustBeRebuilt);
    ORGANIZ.close();

    ShownWindows shown;
    UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);  // as every window does first
    UseTable(ORGANIZ);
    ASSERT_TRUE(ORGANIZ.isOpen());
    // The rebuild needs the file alone, but the table must be left open in the shared mode, or
    // other stations would be shut out.
    EXPECT_EQ(ORGANIZ.openMode(), storage::SharedReadWrite);
    EXPECT_TRUE(shown.captions.contains("Ждите...")) << shown.captions.join(", ").toStdString();
    EXPECT_TRUE(shown.texts.contains("Идет переиндексация файла"));
    EXPECT_TRUE(shown.texts.contains(ORGANIZ_PATH));

    // The rebuilt name key refuses a second "РОМАШКА".
    ORGANIZ.clear();
    // The number differs from the first record's, so only the name key can refuse this one. It
    // compares without regard to case.
    ORGANIZ->ID_ORG = 2;
    ORGANIZ->NAME = QStringLiteral("РОМАШКА");
    EXPECT_EQ(ORGANIZ.add(), storage::DuplicateKey);
    EXPECT_TRUE(answers.shown().isEmpty());
    ReleaseTable(ORGANIZ);
}

// A file that is no data file at all: message 30, then the halt; the file
// is left exactly as it was.
struct NotADataFileCase {
    QString table;
    QString file;
    QString haltText;
};

class NotADataFile : public ::testing::TestWithParam<NotADataFileCase> {};

TEST_P(NotADataFile, ShowsMessage30AndHaltsWithoutTouchingTheFile) {
    test::DataFolder folder;
    const NotADataFileCase& c = GetParam();
    const QByteArray garbage = QByteArray("Это не база данных.\r\n").repeated(200);
    {
        // The inner block closes the file before the station starts, so all of its bytes are
        // written by then.
        QFile f(folder.file(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    // The halt ends the process, so the open runs in a station of its own. Each of the two
    // expected boxes, the message and the halt, gets one OK.
    const test::StationRun run =
        test::runStation(folder.path(), "open-table", {c.table}, {Button::OK, Button::OK});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.asked.size(), 2) << run.asked.join("\n").toStdString();
    EXPECT_TRUE(
        run.asked[0].startsWith("30|Ошибка доступа к файлу|Невозможно открыть файл .\\" + c.file))
        << run.asked[0].toStdString();
    EXPECT_EQ(run.asked[1], "0|Halt|" + c.haltText);
    EXPECT_EQ(test::fileBytes(folder.file(c.file)), garbage);
}

INSTANTIATE_TEST_SUITE_P(Files, NotADataFile,
                         ::testing::Values(NotADataFileCase{"ORGANIZ", "ORGAN.TPS", "Ошибка диска"},
                                           // Never taken for a file of the orders' first layout.
                                           NotADataFileCase{"VESK_PORUCH", "VESK.TPS",
                                                            "Ошибка диска"}));

// What the standard open cannot repair ends the program after its message.
TEST(StandardOpen, WhatCannotBeRepairedEndsTheProgram) {
    struct Case {
        const char* what;
        // Run on the fresh folder before the station starts, to leave it in the state the case is
        // about.
        std::function<void(const test::DataFolder&)> prepare;
        QString organizPath;  // empty: the default
        QStringList asked;    // the beginnings of the boxes, in order
    };
    const Case cases[] = {
        {"a folder that cannot be made",
         [](const test::DataFolder& f) {
             // A plain file named "base" stands where the folder should go, so .\base\orgs cannot
             // be made. The failed folder is reported first, then the file that could not be
             // created in it.
             QFile blocker(f.file("base"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         ".\\base\\orgs\\ORGAN.TPS",
         {"101|Ошибка создания директории|Ошибка - [", "4|Ошибка создания файла|Ошибка - ["}},
        {"a layout no version converts from",
         [](const test::DataFolder& f) {
             {
                 test::DataFiles data;
                 // Points the open at the station's folder, so the file is made there and not in
                 // the folder DataFiles set up.
                 File_PATH = f.path();
                 OpenTable(ORGANIZ);
             }
             // The records stay as they are; only the layout noted in the file changes, to one
             // that is neither the current nor a known older one.
             ASSERT_TRUE(test::execSql(f.file("ORGAN.TPS"),
                                       "UPDATE vesk_layout SET signature = 'FIELDS ID_ORG ULONG'"));
         },
         {},
         {"1|Недопустимая структура файла|Файл .\\ORGAN.TPS не соответствует описанию."}},
        {"a column renamed by one changed byte",
         [](const test::DataFolder& f) {
             {
                 test::DataFiles data;
                 File_PATH = f.path();
                 OpenTable(ORGANIZ);
             }
             // The declaration still asks for ID_ORG, which the table no longer has. Rebuilding
             // the keys cannot cure that, so the message is the one of a failed rebuild.
             ASSERT_TRUE(test::renameColumnOf(f.file("ORGAN.TPS"), "records", "ID_ORG", "ID_ORH"));
         },
         {},
         {"3|Ошибка при переиндексации ключа|Ошибка - [Key File Must Be Rebuilt (46)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DataFolder folder;
        c.prepare(folder);
        const test::StationRun run = test::runStation(
            folder.path(), "open-table", {"ORGANIZ", c.organizPath}, {Button::OK, Button::OK});
        EXPECT_EQ(run.exitCode, 1);
        // The exact count is asserted before the loop indexes both lists; it also catches a box
        // too many. The loop compares only beginnings, so the first case does not depend on which
        // error the system gives.
        ASSERT_EQ(run.asked.size(), c.asked.size()) << run.asked.join("\n").toStdString();
        for (int i = 0; i < c.asked.size(); ++i)
            EXPECT_TRUE(run.asked[i].startsWith(c.asked[i])) << run.asked[i].toStdString();
    }
}

}  // namespace
}  // namespace vesk
