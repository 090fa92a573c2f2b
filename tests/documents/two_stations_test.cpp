// Two stations entering documents into one data folder at once: a second
// copy of this test program runs the child case beside the test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <set>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/tables.h"
#include "directories/directories.h"
#include "documents/documents_procedures.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "documents_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"
#include "support/driver.h"
#include "platform/ui/window.h"

namespace vesk {
namespace {

using namespace test;

const char* const kFolderVariable = "VESK_DOCUMENTS_STATION_FOLDER";
const char* const kTableVariable = "VESK_DOCUMENTS_STATION_TABLE";
constexpr int kDocumentsEach = 25;

// Another station may take the number first, three times running: then
// the station tries again, as a user answers "Retry".
class RetryNumbering : public Answerer {
public:
    RetryNumbering() : previous_(answerer()) { setAnswerer(this); }
    ~RetryNumbering() override { setAnswerer(previous_); }
    Answer answer(const Question& q) override {
        Answer a;
        if (q.number == 25) {
            a.button = Button::Retry;
            return a;
        }
        unexpected << q.text;
        std::printf("QUESTION %d %s: %s\n", q.number, q.caption.toUtf8().constData(),
                    q.text.toUtf8().constData());
        std::fflush(stdout);
        a.button = q.defaultButton ? q.defaultButton : Button::OK;
        return a;
    }
    QStringList unexpected;

private:
    Answerer* previous_;
};

// Enters `count` documents through the form, each saved with OK.
int enterDocuments(bool requests, int count) {
    int completed = 0;
    for (int i = 0; i < count; ++i) {
        Outcome outcome = Outcome::None;
        runOnNewThread([&] {
            if (requests)
                VESK_TREB.clear();
            else
                VESK_PORUCH.clear();
            RequestedAction.get() = Request::Insert;
            if (requests)
                UpdateTreb();
            else
                UpdateVesk();
            outcome = ActionOutcome.get();
        });
        press(QStringLiteral("ok"));
        runUntil([&] { return outcome != Outcome::None; });
        if (outcome == Outcome::Completed) ++completed;
    }
    return completed;
}

TEST(DocumentsStation, Run) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the second station of another test";
    setDefaultDataPaths();
    File_PATH = folder;
    ProgramIniPath = LayoutIniPath = folder + QStringLiteral("/station2.ini");
    setRussianLocale();
    registerDirectoriesProcedures();
    registerDocumentsProcedures();
    RetryNumbering retry;
    std::printf("READY\n");
    std::fflush(stdout);
    const int completed =
        enterDocuments(qEnvironmentVariable(kTableVariable) == u"TREB", kDocumentsEach);
    std::printf("COMPLETED %d\n", completed);
    EXPECT_TRUE(retry.unexpected.isEmpty()) << retry.unexpected.join(u'\n').toStdString();
}

class TwoStationsTest : public DocumentsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoStationsTest, NoNumberIsTakenTwice) {
    const bool requests = GetParam();
    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), data_.path());
    env.insert(QString::fromLatin1(kTableVariable),
               requests ? QStringLiteral("TREB") : QStringLiteral("VESK"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    station.setProcessEnvironment(env);
    station.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=DocumentsStation.Run")});
    QByteArray output;
    while (!output.contains("READY") && station.waitForReadyRead(30000))
        output += station.readAllStandardOutput();
    ASSERT_TRUE(output.contains("READY"));

    RetryNumbering retry;
    const int here = enterDocuments(requests, kDocumentsEach);
    if (station.state() != QProcess::NotRunning) ASSERT_TRUE(station.waitForFinished(120000));
    output += station.readAllStandardOutput();
    EXPECT_EQ(station.exitCode(), 0)
        << output.toStdString() << station.readAllStandardError().toStdString();
    EXPECT_TRUE(retry.unexpected.isEmpty()) << retry.unexpected.join(u'\n').toStdString();
    EXPECT_EQ(here, kDocumentsEach);
    EXPECT_TRUE(output.contains(QByteArray("COMPLETED ") + QByteArray::number(kDocumentsEach)))
        << output.toStdString();

    // Every document saved has a number of its own, and none was lost.
    const std::vector<quint32> numbers = requests ? requestNumbers() : orderNumbers();
    ASSERT_EQ(numbers.size(), std::size_t(2 * kDocumentsEach));
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], quint32(i + 1));
}

INSTANTIATE_TEST_SUITE_P(OrdersAndRequests, TwoStationsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Requests" : "Orders"; });

}  // namespace
}  // namespace vesk
