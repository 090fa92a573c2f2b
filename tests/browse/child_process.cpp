/*
 * Lets a test start its own executable again as a second station and read back what that station
 * said. The parent passes the job name, folder and arguments in environment variables and filters
 * the run down to one test, `BrowseChild.Run`. That test looks the job up among the registered
 * ones and runs it, and its output returns through stdout, where a "> " prefix separates it from
 * the test runner's lines.
 */
#include "child_process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include "browse_support.h"
#include "data/globals.h"
#include "platform/ui/dialogs.h"

namespace vesk::test {
namespace {

const char* const kJobVariable = "VESK_BROWSE_CHILD_JOB";
const char* const kFolderVariable = "VESK_BROWSE_CHILD_FOLDER";
const char* const kArgumentsVariable = "VESK_BROWSE_CHILD_ARGUMENTS";

// Created at first use, so jobs can be registered during static initialisation of other source
// files, whatever the order in which those are initialised.
QMap<QString, ChildJob>& jobs() {
    static QMap<QString, ChildJob> all;
    return all;
}

// The child's user: retries what may be retried, confirms the rest.
class ChildUser : public Answerer {
public:
    // Each question is printed as well, so the parent finds a line such as "asked 25" among the
    // job's output.
    Answer answer(const Question& q) override {
        std::printf("> asked %d\n", q.number);
        Answer a;
        a.button = (q.buttons & Button::Retry) ? Button::Retry
                   : (q.buttons & Button::OK)  ? Button::OK
                                               : Button::Yes;
        return a;
    }
};

}  // namespace

bool registerChildJob(const QString& name, ChildJob job) {
    jobs().insert(name, std::move(job));
    return true;
}

QProcess* startChild(const QString& job, const QString& folder, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kJobVariable), job);
    env.insert(QString::fromLatin1(kFolderVariable), folder);
    // The child splits at the same character and skips empty parts, so an argument must neither
    // contain it nor be empty: "2", "", "x" would arrive as "2", "x".
    env.insert(QString::fromLatin1(kArgumentsVariable), arguments.join(QLatin1Char('\x1f')));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto* p = new QProcess;
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=BrowseChild.Run")});
    return p;
}

// Takes ownership: the process object is deleted here on every path, and the caller's pointer is
// dead afterwards. Failures are recorded without ending the test.
QStringList finishChild(QProcess* p) {
    QStringList lines;
    if (!p->waitForFinished(60000)) {
        p->kill();
        // Waits for the killed process to be gone before its object is deleted.
        p->waitForFinished();
        ADD_FAILURE() << "the child did not end";
    } else if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
        ADD_FAILURE() << "the child failed: " << p->readAllStandardError().toStdString()
                      << p->readAllStandardOutput().toStdString();
    } else {
        // Only what the job said, not the test runner's own lines.
        for (const QString& line :
             QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("> "))) lines << line.mid(2);
    }
    delete p;
    return lines;
}

QStringList runChild(const QString& job, const QString& folder, const QStringList& arguments) {
    return finishChild(startChild(job, folder, arguments));
}

// The child's side; in an ordinary run it does nothing.
TEST(BrowseChild, Run) {
    const QString job = qEnvironmentVariable(kJobVariable);
    if (job.isEmpty()) GTEST_SKIP() << "runs only as a child of another test";
    // An unknown name fails the child's run, which the parent sees as a nonzero exit code.
    ASSERT_TRUE(jobs().contains(job)) << job.toStdString();
    closeProgramTables();
    setDefaultDataPaths();
    // Set after the defaults, so that the folder handed over by the parent replaces the default
    // one.
    File_PATH = qEnvironmentVariable(kFolderVariable);
    ChildUser user;
    setAnswerer(&user);
    jobs().value(job)(
        qEnvironmentVariable(kArgumentsVariable).split(QLatin1Char('\x1f'), Qt::SkipEmptyParts));
    std::fflush(stdout);
    // `user` is a local object, so it must be unregistered before the test returns.
    setAnswerer(nullptr);
    closeProgramTables();
}

}  // namespace vesk::test
