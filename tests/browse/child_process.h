#pragma once
// A second station: this test program run again in a child process on the
// same data folder, doing one named job.

#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace vesk::test {

// Jobs register under a name and run in the child only; the lines they
// print to stdout beginning with "> " come back, without it.
using ChildJob = std::function<void(const QStringList& arguments)>;
bool registerChildJob(const QString& name, ChildJob job);

// Starts the job; the caller waits with finishChild().
QProcess* startChild(const QString& job, const QString& folder, const QStringList& arguments = {});
// Waits for the child's end; its stdout lines (empty when it failed).
QStringList finishChild(QProcess* child);
// Both at once.
QStringList runChild(const QString& job, const QString& folder, const QStringList& arguments = {});

}  // namespace vesk::test
