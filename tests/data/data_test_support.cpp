#include "data_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/storage/paths.h"
#include "platform/ui/dialogs.h"

namespace vesk::test {

QList<storage::TableBase*> programTables() {
    return {&ORGANIZ,   &ALIAS_ORG,  &VESK_PORUCH, &ALIAS_VESK,
            &VESK_TREB, &ALIAS_TREB, &VALUTA,      &KONFIG};
}

namespace {

void closeProgramTables() {
    for (storage::TableBase* t : programTables()) {
        t->close();
        TableUseCount(*t) = 0;
    }
}

}  // namespace

DataFiles::DataFiles() {
    closeProgramTables();
    setDefaultDataPaths();
    File_PATH = folder_.path();
}

DataFiles::~DataFiles() {
    closeProgramTables();
    setDefaultDataPaths();
}

bool execSql(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        char* error = nullptr;
        ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
        if (error) {
            ADD_FAILURE() << error << " in " << sql.toStdString();
            sqlite3_free(error);
        }
    }
    sqlite3_close(db);
    return ok;
}

QString recordTableOf(const QString& file) {
    sqlite3* db = nullptr;
    QString name;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
            "AND name NOT LIKE 'vesk%'",
            -1, &s, nullptr);
        if (s && sqlite3_step(s) == SQLITE_ROW)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return name;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- Child runs -------------------------------------------------------------

namespace {

const char* const kCaseVariable = "VESK_DATA_CHILD";
const char* const kFolderVariable = "VESK_DATA_FOLDER";
const char* const kAnswersVariable = "VESK_DATA_ANSWERS";
const char* const kArgumentsVariable = "VESK_DATA_ARGUMENTS";
const QString kQuestionMark = QStringLiteral("QUESTION|");
const QChar kSeparator(0x1f);

QMap<QString, ChildCase>& childCases() {
    static QMap<QString, ChildCase> cases;
    return cases;
}

// Answers from the list it was given, printing every question for the parent.
class PrintingAnswerer : public Answerer {
public:
    explicit PrintingAnswerer(QList<int> buttons) : buttons_(std::move(buttons)) {}
    Answer answer(const Question& q) override {
        const QString line = kQuestionMark + QString::number(q.number) + QLatin1Char('|') +
                             q.caption + QLatin1Char('|') + q.text + QLatin1Char('\n');
        std::fputs(line.toUtf8().constData(), stdout);
        std::fflush(stdout);
        Answer a;
        a.button = buttons_.isEmpty() ? (q.defaultButton ? q.defaultButton : Button::OK)
                                      : buttons_.takeFirst();
        return a;
    }

private:
    QList<int> buttons_;
};

}  // namespace

bool registerChildCase(const QString& name, ChildCase run) {
    childCases().insert(name, std::move(run));
    return true;
}

namespace {

QProcessEnvironment childEnvironment(const QString& childCase, const QString& folder,
                                     const QList<int>& answers, const QStringList& arguments) {
    QStringList buttons;
    for (int b : answers) buttons << QString::number(b);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCaseVariable), childCase);
    env.insert(QString::fromLatin1(kFolderVariable), folder);
    env.insert(QString::fromLatin1(kAnswersVariable), buttons.join(QLatin1Char(',')));
    env.insert(QString::fromLatin1(kArgumentsVariable), arguments.join(kSeparator));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QStringList questionsIn(const QByteArray& output) {
    QStringList shown;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n')))
        if (line.startsWith(kQuestionMark)) shown << line.mid(kQuestionMark.size());
    return shown;
}

void startChild(QProcess& p, const QProcessEnvironment& env) {
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DataChild.Run")});
}

}  // namespace

RunningChild::RunningChild(const QString& childCase, const QString& folder,
                           const QStringList& arguments)
    : process_(std::make_unique<QProcess>()) {
    startChild(*process_, childEnvironment(childCase, folder, {}, arguments));
    QByteArray seen;
    while (!ready_ && process_->waitForReadyRead(30000)) {
        seen += process_->readAllStandardOutput();
        ready_ = seen.contains("READY\n");
    }
    if (!ready_) ADD_FAILURE() << "child case " << childCase.toStdString() << " did not get ready";
}

RunningChild::~RunningChild() {
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(30000))
        process_->kill();
    process_->waitForFinished();
}

int RunningChild::wait() {
    if (!process_->waitForFinished(60000)) ADD_FAILURE() << "child case did not end";
    shown_ = questionsIn(process_->readAllStandardOutput());
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

ChildRun runChild(const QString& childCase, const QString& folder, const QList<int>& answers,
                  const QStringList& arguments) {
    QProcess p;
    startChild(p, childEnvironment(childCase, folder, answers, arguments));
    ChildRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "child case " << childCase.toStdString() << " did not end";
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.shown = questionsIn(p.readAllStandardOutput());
    return run;
}

// The child's side: runs the case named in the environment; in an ordinary
// test run it does nothing.
TEST(DataChild, Run) {
    const QString name = qEnvironmentVariable(kCaseVariable);
    if (name.isEmpty()) GTEST_SKIP() << "runs only as a child of another test";
    ASSERT_TRUE(childCases().contains(name)) << name.toStdString();

    setDefaultDataPaths();
    File_PATH = qEnvironmentVariable(kFolderVariable);
    QList<int> buttons;
    for (const QString& b :
         qEnvironmentVariable(kAnswersVariable).split(QLatin1Char(','), Qt::SkipEmptyParts))
        buttons << b.toInt();
    PrintingAnswerer answerer(buttons);
    setAnswerer(&answerer);
    const QString args = qEnvironmentVariable(kArgumentsVariable);
    childCases().value(name)(args.isEmpty() ? QStringList() : args.split(kSeparator));
    setAnswerer(nullptr);
}

}  // namespace vesk::test
