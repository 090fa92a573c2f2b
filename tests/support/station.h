#pragma once
// The second station of every test: the helper program vesk_station, run
// in a process of its own on the test's data folder and driven line by
// line. It plays another workstation (locks, changes, numbering at the same
// time) and runs what must end the program, where the test can watch it
// end.
//
//   Station there(data.path());
//   ASSERT_EQ(there.ask("open org 66"), 0);          // a job; its result
//   there.answer({Button::OK});                      // the buttons it presses
//   there.run("open-table", {"ORGANIZ"});            // the same, fields apart
//   EXPECT_EQ(there.exitCode(), 1);                  // the job ended the program
//   EXPECT_EQ(there.asked()[0], "30|Ошибка доступа к файлу|...");
//
// Jobs are named commands of the helper (tests/support/station/*_jobs.cpp);
// a job may leave files open or a transaction running until a later one
// ends it, so a lock is handed back when the test says so, never after a
// while.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vesk::test {

class Station {
public:
    // A job's result when the helper ended (or broke off) meanwhile.
    static constexpr int kEnded = -100;

    explicit Station(const QString& dataFolder);
    ~Station();  // ends the helper (killed when it does not end)
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    bool started() const { return started_; }
    // The buttons pressed for the next questions, in order; when they run
    // out, the question's default button (OK when it has none). "retry":
    // Retry wherever it is offered.
    void answer(const QList<int>& buttons);
    void answerRetry();

    // Runs a job to its end; its result.
    int run(const QString& job, const QStringList& args = {});
    // The same, the job and its arguments in one line split at blanks.
    int ask(const QString& line);
    // Starts a job and returns at once; finish() waits for its end.
    void start(const QString& job, const QStringList& args = {});
    // Waits until the running job says `line`; false when it ended first.
    bool waitUntilSaid(const QString& line);
    int finish();

    // What the jobs said ("> ..." lines), oldest first, and the questions
    // the helper was asked: "<number>|<caption>|<text>".
    QStringList said() const { return said_; }
    QStringList asked() const { return asked_; }

    // Lets the helper end and waits: its exit code (-1 when it crashed).
    int exitCode();
    void kill();

private:
    void send(const QString& line);
    // Reads one line; false when the helper ended.
    bool readLine(QString& line);
    // Reads up to the end of the job; its result.
    int untilDone();

    QProcess process_;
    bool started_ = false;
    bool jobRunning_ = false;
    QStringList said_;
    QStringList asked_;
};

// Starts a helper on `folder`, runs one job with the given answers and lets
// the helper end: what happened.
struct StationRun {
    int result = Station::kEnded;  // the job's result, kEnded when it ended the program
    int exitCode = -1;
    QStringList said;
    QStringList asked;
};
StationRun runStation(const QString& folder, const QString& job, const QStringList& args = {},
                      const QList<int>& answers = {});

}  // namespace vesk::test
