#pragma once
// Helpers of the data-layer tests: a data folder the program's tables live
// in, raw access to a data file, and runs of this test program as a second
// process (a second station, or a run that must end the program).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/storage/table.h"
#include "support/data_folder.h"

namespace vesk::test {

// Points the program's data files into a fresh temporary folder (File_PATH)
// and closes every table of this thread again afterwards.
class DataFiles {
public:
    DataFiles();
    ~DataFiles();
    QString path() const { return folder_.path(); }
    QString file(const QString& name) const { return folder_.file(name); }

private:
    DataFolder folder_;
};

// Every program table, for closing and counting.
QList<storage::TableBase*> programTables();

// Runs an SQL statement on a data file directly, past the driver (to damage
// a file the way a crash or an old program would). False on failure.
bool execSql(const QString& file, const QString& sql);
// The name of the one record table inside a data file.
QString recordTableOf(const QString& file);

QByteArray fileBytes(const QString& path);

// A run of this test program in a child process: the named child case runs
// with the data files in `folder`; `answers` are the buttons it presses, in
// order. Returns its exit code; `shown` gets one line per question it was
// asked: "<number>|<caption>|<text>".
struct ChildRun {
    int exitCode = -1;
    QStringList shown;
};
ChildRun runChild(const QString& childCase, const QString& folder, const QList<int>& answers = {},
                  const QStringList& arguments = {});

// A child run that goes on beside the test: started, it runs until its case
// prints "READY"; the destructor waits for its end (or kills it).
class RunningChild {
public:
    RunningChild(const QString& childCase, const QString& folder,
                 const QStringList& arguments = {});
    ~RunningChild();
    bool ready() const { return ready_; }
    int wait();  // the exit code
    // After wait(): one line per question it was asked, as ChildRun::shown.
    QStringList shown() const { return shown_; }

private:
    std::unique_ptr<QProcess> process_;
    bool ready_ = false;
    QStringList shown_;
};

// Child cases register under a name; they run in the child only.
using ChildCase = std::function<void(const QStringList& arguments)>;
bool registerChildCase(const QString& name, ChildCase run);

}  // namespace vesk::test
