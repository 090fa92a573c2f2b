// Jobs for the register tests: a station that holds the requests' file so
// that nobody may read it meanwhile, as one does while it commits, and one
// that keeps changing the orders while a register is printed.
//
//   lock-requests | unlock-requests | churn-orders <stop file>

#include <sqlite3.h>

#include <QFile>
#include <QThread>

#include "data/file_making.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/storage/transaction.h"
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

// One change of the orders that keeps their number and their sum: the first
// order by number gives half its amount to the next one and becomes the
// last; both in one transaction. False when it could not be made.
bool moveFirstOrderToTheEnd() {
    const storage::Key byNumber = VESK_PORUCH.key(QStringLiteral("VES:BY_NOM"));
    storage::Transaction t;
    if (t.begin(lockWaitSeconds(), {&VESK_PORUCH}) != 0) return false;
    if (VESK_PORUCH.setKey(byNumber) != 0 || VESK_PORUCH.previous() != 0) return false;
    const quint32 last = VESK_PORUCH->NOM;
    if (VESK_PORUCH.setKey(byNumber) != 0 || VESK_PORUCH.next() != 0) return false;
    const Decimal half = (VESK_PORUCH->SUMMA1 / Decimal(2)).rounded(2);
    VESK_PORUCH->SUMMA1 = VESK_PORUCH->SUMMA1 - half;
    VESK_PORUCH->NOM = last + 1;
    if (VESK_PORUCH.put() != 0) return false;
    if (VESK_PORUCH.setKey(byNumber) != 0 || VESK_PORUCH.next() != 0) return false;
    VESK_PORUCH->SUMMA1 = VESK_PORUCH->SUMMA1 + half;
    if (VESK_PORUCH.put() != 0) return false;
    return t.commit() == 0;
}

// churn-orders <stop file>: changes the orders (above) until the file
// exists, with a breath between changes as a busy station has; says
// "ready" after the first change and at the end "changes <made> failed
// <not made>".
const StationJob kChurnOrders("churn-orders", [](const QStringList& a) {
    OpenTable(VESK_PORUCH);
    int made = 0, failed = 0;
    while (!QFile::exists(a.value(0))) {
        if (!moveFirstOrderToTheEnd()) {
            ++failed;
            continue;
        }
        if (++made == 1) say(QStringLiteral("ready"));
        QThread::msleep(3);
    }
    VESK_PORUCH.close();
    say(QStringLiteral("changes %1 failed %2").arg(made).arg(failed));
    return 0;
});

}  // namespace
}  // namespace vesk::station
