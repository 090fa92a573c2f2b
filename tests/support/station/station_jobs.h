#pragma once
// The jobs of the station helper: each a named command with text arguments
// and a number for its result, registered where it is written.
//
//   const StationJob kOpen("open", [](const QStringList& args) { ...; return rc; });

#include <QString>
#include <QStringList>
#include <functional>

namespace vesk::station {

using Job = std::function<int(const QStringList& args)>;

struct StationJob {
    StationJob(const QString& name, Job job);
};
const Job* findJob(const QString& name);

// A line the test reads back ("> " and the text).
void say(const QString& text);

// The data folder the helper was started on.
QString dataFolder();

}  // namespace vesk::station
