// A data file that another open holds alone for longer than the lock wait:
// the standard open and the rebuild of the keys wait behind the wait window
// and ask the user to retry or cancel; nothing halts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <functional>

#include "data/file_making.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data_test_support.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"

namespace vesk {
namespace {

// The user while a file is held elsewhere: every question is recorded with
// the wait windows showing at that moment, and answered by `decide`.
class WaitingUser : public Answerer {
public:
    explicit WaitingUser(std::function<int(int asked)> decide)
        : decide_(std::move(decide)), previous_(answerer()) {
        setAnswerer(this);
    }
    ~WaitingUser() override { setAnswerer(previous_); }
    Answer answer(const Question& q) override {
        asked << q;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QStringLiteral("Ждите...")) ++waitWindows;
        Answer a;
        a.button = decide_(int(asked.size()));
        return a;
    }
    QList<Question> asked;
    int waitWindows = 0;

private:
    std::function<int(int)> decide_;
    Answerer* previous_;
};

class LockedFile : public ::testing::Test {
protected:
    void SetUp() override {
        setLockWaitSeconds(0);  // every wait ends at once: the user decides
        OpenTable(ORGANIZ);
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = 1;
        ORGANIZ->NAME = QStringLiteral("ООО Ромашка");
        ASSERT_EQ(ORGANIZ.add(), 0);
        ORGANIZ.close();
    }
    void TearDown() override {
        other.close();
        setLockWaitSeconds(5);
    }

    test::DataFiles data;
    // Another open of the same file, as another station's.
    storage::Table<OrganizRecord> other{organizDeclaration()};
};

TEST_F(LockedFile, TheOpenWaitsAsLongAsTheUserRetries) {
    ASSERT_EQ(other.open(storage::Exclusive), 0);
    WaitingUser user([&](int asked) {
        if (asked == 2) other.close();  // the other station is done
        return Button::Retry;
    });
    OpenTable(ORGANIZ);
    ASSERT_TRUE(ORGANIZ.isOpen());
    EXPECT_EQ(ORGANIZ.records(), 1);
    ASSERT_EQ(user.asked.size(), 2);
    const Question& q = user.asked[0];
    EXPECT_EQ(q.caption, "Файл занят");
    EXPECT_EQ(q.text,
              "Файл .\\ORGAN.TPS занят другой станцией. Ошибка - [File Is Already Locked (32)]. "
              "Повторить попытку?");
    EXPECT_EQ(q.buttons, Button::Retry | Button::Cancel);
    EXPECT_EQ(user.waitWindows, 2);  // the wait window shows while the user decides
    ORGANIZ.close();
}

TEST_F(LockedFile, CancelFailsTheOpenAndTheNextUseTriesAgain) {
    ASSERT_EQ(other.open(storage::Exclusive), 0);
    {
        WaitingUser user([](int) { return Button::Cancel; });
        UseTable(ORGANIZ);
        EXPECT_EQ(user.asked.size(), 1);
    }
    EXPECT_FALSE(ORGANIZ.isOpen());
    EXPECT_EQ(storage::errorCode(), storage::FileLocked);
    EXPECT_EQ(ORGANIZ.records(), -1);  // what callers already meet: the table is not open
    EXPECT_EQ(storage::errorCode(), storage::FileNotOpen);

    other.close();
    UseTable(ORGANIZ);
    EXPECT_TRUE(ORGANIZ.isOpen());
    EXPECT_EQ(TableUseCount(ORGANIZ), 2);
    ReleaseTable(ORGANIZ);
    ReleaseTable(ORGANIZ);
    EXPECT_FALSE(ORGANIZ.isOpen());
}

TEST_F(LockedFile, RebuildingTheKeysWaitsForEveryOtherOpen) {
    ASSERT_TRUE(test::execSql(data.file("ORGAN.TPS"), "DROP INDEX \"RECORDS:BY_NAME\""));
    ASSERT_EQ(other.open(storage::SharedReadWrite), 46);  // damaged keys, open all the same
    WaitingUser user([&](int) {
        other.close();
        return Button::Retry;
    });
    OpenTable(ORGANIZ);
    ASSERT_TRUE(ORGANIZ.isOpen());
    ASSERT_EQ(user.asked.size(), 1);
    EXPECT_EQ(user.asked[0].caption, "Файл занят");
    // The keys are whole again.
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = 2;
    ORGANIZ->NAME = QStringLiteral("ооо ромашка");
    EXPECT_EQ(ORGANIZ.add(), storage::DuplicateKey);
    ORGANIZ.close();
}

TEST_F(LockedFile, CancelledRebuildLeavesTheFileAsItWas) {
    ASSERT_TRUE(test::execSql(data.file("ORGAN.TPS"), "DROP INDEX \"RECORDS:BY_NAME\""));
    ASSERT_EQ(other.open(storage::SharedReadWrite), 46);
    WaitingUser user([](int) { return Button::Cancel; });
    OpenTable(ORGANIZ);
    EXPECT_FALSE(ORGANIZ.isOpen());
    EXPECT_EQ(storage::errorCode(), storage::FileLocked);
    EXPECT_EQ(user.asked.size(), 1);
    other.close();
    EXPECT_EQ(ORGANIZ.open(), storage::KeyFileMustBeRebuilt);
    ORGANIZ.close();
}

// The same with another station, a process of its own, holding the file:
// it lets go when this station's user has been asked, not after a while.
TEST_F(LockedFile, AnotherStationHoldingTheFileIsWaitedForUntilItLetsGo) {
    test::Station there(data.path());
    ASSERT_EQ(there.run("hold-file", {"ORGANIZ", "18"}), 0);
    WaitingUser user([&](int) {
        EXPECT_EQ(there.run("release-file", {"ORGANIZ"}), 0);
        return Button::Retry;
    });
    OpenTable(ORGANIZ);
    ASSERT_TRUE(ORGANIZ.isOpen());
    EXPECT_EQ(ORGANIZ.records(), 1);
    EXPECT_EQ(user.asked.size(), 1);
    ORGANIZ.close();
}

// A path of another system in the configuration is named in the message
// that ends the program, and nothing is made for it anywhere.
TEST(ForeignPath, IsReportedWithItsNameAndNothingIsCreated) {
    for (const char* path : {"d:\\base\\organ.tps", "\\\\server\\share\\organ.tps"}) {
        SCOPED_TRACE(path);
        test::DataFolder folder;
        const QStringList here = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const test::StationRun run =
            test::runStation(folder.path(), "open-table", {"ORGANIZ", path}, {Button::OK});
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.asked.size(), 1) << run.asked.join("\n").toStdString();
        EXPECT_EQ(run.asked[0], QStringLiteral("4|Ошибка создания файла|Ошибка - [Path Not Found "
                                               "(3)] при создании %1. Нажмите OK для завершения "
                                               "программы.")
                                    .arg(QString::fromLatin1(path)));
        EXPECT_TRUE(
            QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << QDir(folder.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(' ')
                   .toStdString();
        EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), here);
    }
}

}  // namespace
}  // namespace vesk
