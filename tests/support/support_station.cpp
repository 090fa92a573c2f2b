/*
 * Drives the helper process over its standard input and output. Each job goes out as one line; the
 * lines that come back are sorted into said and asked until "done" brings the result. One job runs
 * at a time, and jobRunning_ tells whether its "done" line is still to come. Waits have time
 * limits, and a helper that stops answering is killed and fails the test.
 */
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include "support/station.h"

namespace vesk::test {
namespace {

// Only a helper that hangs meets these: no test waits them out.
constexpr int kStartMs = 30000;
constexpr int kLineMs = 120000;

}  // namespace

Station::Station(const QString& dataFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(env);
    // Error output goes straight to the test's own, which keeps the lines read here free of it.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(VESK_STATION), {dataFolder});
    started_ = process_.waitForStarted(kStartMs);
    if (!started_) ADD_FAILURE() << "the station helper did not start";
}

Station::~Station() {
    if (process_.state() == QProcess::NotRunning) return;
    // The running job is read to its end first, then the helper is asked to leave; it is killed
    // only if it does not.
    if (jobRunning_) finish();
    send(QStringLiteral("exit"));
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kStartMs)) kill();
}

void Station::send(const QString& line) {
    process_.write(line.toUtf8() + '\n');
    process_.waitForBytesWritten(kStartMs);
}

bool Station::readLine(QString& line) {
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning) {
            // A helper that has ended may leave a last line without a line break; it is still
            // read.
            if (!process_.bytesAvailable()) return false;
            break;
        }
        // The wait also fails when the helper ends, so only one still running with no whole line
        // ready counts as hung.
        if (!process_.waitForReadyRead(kLineMs) && process_.state() == QProcess::Running &&
            !process_.canReadLine()) {
            ADD_FAILURE() << "the station helper stopped answering";
            kill();
            return false;
        }
    }
    line = QString::fromUtf8(process_.readLine()).trimmed();
    return true;
}

int Station::untilDone() {
    QString line;
    while (readLine(line)) {
        if (line.startsWith(QLatin1String("done "))) {
            jobRunning_ = false;
            return line.mid(5).toInt();
        }
        if (line.startsWith(QLatin1String("> ")))
            said_ << line.mid(2);
        else if (line.startsWith(QLatin1String("? ")))
            asked_ << line.mid(2);
    }
    jobRunning_ = false;
    // The output ended without a "done" line, so the job took the helper down with it.
    return kEnded;
}

void Station::answer(const QList<int>& buttons) {
    QStringList list;
    for (int b : buttons) list << QString::number(b);
    // Goes through run(), which first finishes a running job, so answers must be queued before
    // start().
    run(QStringLiteral("answers"), {list.join(QLatin1Char(','))});
}

void Station::answerRetry() {
    run(QStringLiteral("answers"), {QStringLiteral("retry")});
}

void Station::start(const QString& job, const QStringList& args) {
    // The result of a job still running is dropped here; call finish() first if it matters.
    if (jobRunning_) finish();
    QStringList fields{job};
    fields += args;
    // Tabs keep an argument with blanks in one field.
    send(fields.join(QLatin1Char('\t')));
    jobRunning_ = true;
}

int Station::run(const QString& job, const QStringList& args) {
    start(job, args);
    return finish();
}

int Station::ask(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return run(words.value(0), words.mid(1));
}

// Looks only at lines not yet read. On true the job is still running and finish() fetches its
// result; on false after "done" that result is gone, and finish() returns kEnded.
bool Station::waitUntilSaid(const QString& wanted) {
    QString line;
    while (jobRunning_ && readLine(line)) {
        if (line.startsWith(QLatin1String("done "))) {
            jobRunning_ = false;
            return false;
        }
        if (line.startsWith(QLatin1String("? "))) asked_ << line.mid(2);
        if (!line.startsWith(QLatin1String("> "))) continue;
        said_ << line.mid(2);
        if (said_.last() == wanted) return true;
    }
    return false;
}

int Station::finish() {
    if (!jobRunning_) return kEnded;
    return untilDone();
}

int Station::exitCode() {
    if (jobRunning_) finish();
    if (process_.state() != QProcess::NotRunning) {
        process_.closeWriteChannel();  // the helper ends when it runs out of jobs
        if (!process_.waitForFinished(kLineMs)) {
            ADD_FAILURE() << "the station helper did not end";
            kill();
        }
    }
    // What it said on its way out.
    QString line;
    // Takes only whole lines that have already arrived, so it never waits.
    while (process_.canReadLine() && readLine(line)) {
        if (line.startsWith(QLatin1String("> "))) said_ << line.mid(2);
        if (line.startsWith(QLatin1String("? "))) asked_ << line.mid(2);
    }
    // A killed helper did not exit normally either and gives -1.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void Station::kill() {
    process_.kill();
    process_.waitForFinished(kStartMs);
    jobRunning_ = false;
}

StationRun runStation(const QString& folder, const QString& job, const QStringList& args,
                      const QList<int>& answers) {
    Station station(folder);
    StationRun run;
    if (!station.started()) return run;
    if (!answers.isEmpty()) station.answer(answers);
    run.result = station.run(job, args);
    // Comes before said() and asked() are copied, since it also collects the helper's last lines.
    run.exitCode = station.exitCode();
    run.said = station.said();
    run.asked = station.asked();
    return run;
}

}  // namespace vesk::test
