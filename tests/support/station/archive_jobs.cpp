// Jobs for the archive tests: a station that archives part of a report and
// is then killed, as a program ended in the middle of an archive.
//
//   archive-part <settings file> <pages to store> <page file>...

#include "data/globals.h"
#include "printing/archive.h"
#include "station_jobs.h"

namespace vesk::station {
namespace {

const StationJob kArchivePart("archive-part", [](const QStringList& a) {
    LayoutIniPath = a.value(0);
    ReportArchive::Setup setup;
    setup.pages = a.mid(2);
    setup.compress = true;
    setup.name = QStringLiteral("Реестр");
    setup.description = QStringLiteral("Прерванный");
    // Left open on purpose: the test kills the station with the archive unfinished.
    auto* archive = new ReportArchive(setup);
    if (!archive->open()) return 1;
    const int stored = a.value(1).toInt();
    for (int page = 1; page <= stored; ++page)
        if (!archive->storePage(page)) return 2;
    return 0;
});

}  // namespace
}  // namespace vesk::station
