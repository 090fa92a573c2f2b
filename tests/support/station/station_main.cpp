// The station helper: a second workstation (and a run that may end the
// program) for the tests, on the data folder named by its argument. It
// reads one job per line on standard input (fields apart at tabs, or at
// blanks when a line has no tab), runs it and answers "done <result>";
// what a job says comes as "> text", every question asked of the user as
// "? <number>|<caption>|<text>". It ends at "exit" or at the end of input.
//
// "answers <b1>,<b2>,..." queues the buttons pressed for the next questions
// (then the default button); "answers retry" presses Retry wherever it is
// offered.

#include <QApplication>
#include <QMap>
#include <cstdio>
#include <deque>
#include <iostream>
#include <string>

#include "platform/storage/paths.h"
#include "platform/ui/dialogs.h"
#include "station_jobs.h"
#include "support/program_state.h"

namespace vesk::station {
namespace {

QMap<QString, Job>& jobs() {
    static QMap<QString, Job> all;
    return all;
}

QString& folder() {
    static QString f;
    return f;
}

void put(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The user at this station.
class StationUser : public Answerer {
public:
    Answer answer(const Question& q) override {
        QString text = q.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        put(QStringLiteral("? %1|%2|%3").arg(q.number).arg(q.caption, text));
        Answer a;
        if (retry_ && (q.buttons & Button::Retry))
            a.button = Button::Retry;
        else if (!queued_.empty()) {
            a.button = queued_.front();
            queued_.pop_front();
        } else {
            a.button = q.defaultButton ? q.defaultButton : Button::OK;
        }
        a.accepted = a.button == Button::OK || a.button == Button::Yes;
        return a;
    }
    void set(const QString& how) {
        queued_.clear();
        retry_ = how == QLatin1String("retry");
        if (retry_) return;
        for (const QString& b : how.split(QLatin1Char(','), Qt::SkipEmptyParts))
            queued_.push_back(b.toInt());
    }

private:
    std::deque<int> queued_;
    bool retry_ = false;
};

}  // namespace

StationJob::StationJob(const QString& name, Job job) {
    jobs().insert(name, std::move(job));
}

const Job* findJob(const QString& name) {
    auto it = jobs().constFind(name);
    return it == jobs().constEnd() ? nullptr : &it.value();
}

void say(const QString& text) {
    put(QStringLiteral("> ") + text);
}

QString dataFolder() {
    return folder();
}

}  // namespace vesk::station

int main(int argc, char** argv) {
    using namespace vesk;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    station::folder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    storage::setDataFolder(station::folder());
    test::resetProgramState(station::folder());
    station::StationUser user;
    setAnswerer(&user);

    std::string input;
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QStringList fields = line.contains(QLatin1Char('\t'))
                                       ? line.split(QLatin1Char('\t'))
                                       : line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty()) continue;
        const QString name = fields[0];
        if (name == QLatin1String("exit")) break;
        int result = 0;
        if (name == QLatin1String("answers")) {
            user.set(fields.value(1));
        } else if (const station::Job* job = station::findJob(name)) {
            result = (*job)(fields.mid(1));
        } else {
            station::say(QStringLiteral("no such job: ") + name);
            result = -1;
        }
        station::put(QStringLiteral("done %1").arg(result));
    }
    setAnswerer(nullptr);
    test::resetProgramState();
    return 0;
}
