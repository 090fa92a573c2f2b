// Jobs for the register tests: a station that holds the requests' file so
// that nobody may read it meanwhile, as one does while it commits.
//
//   lock-requests | unlock-requests

#include <sqlite3.h>

#include "data/globals.h"
#include "data/tables.h"
#include "station_jobs.h"

namespace vesk::station {
namespace {

sqlite3* held = nullptr;

const StationJob kLockRequests("lock-requests", [](const QStringList&) {
    if (held) return 1;
    const QByteArray path = resolveDataPath(TREB_PATH).toUtf8();
    if (sqlite3_open_v2(path.constData(), &held, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    return sqlite3_exec(held, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3;
});

const StationJob kUnlockRequests("unlock-requests", [](const QStringList&) {
    if (!held) return 1;
    sqlite3_exec(held, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(held);
    held = nullptr;
    return 0;
});

}  // namespace
}  // namespace vesk::station
