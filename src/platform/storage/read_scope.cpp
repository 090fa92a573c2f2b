#include "platform/storage/read_scope.h"

#include <sqlite3.h>

#include <vector>

#include "platform/fiber/thread_local.h"
#include "platform/storage/connection.h"

namespace vesk::storage {
namespace {

struct OpenRead {
    std::shared_ptr<detail::Connection> connection;  // kept alive until the read ends
    int thread = 0;
    unsigned long long serial = 0;
};

unsigned long long lastSerial = 0;

// Every open read transaction of the process. Only one program thread runs
// at a time, so there are seldom more than a few.
std::vector<OpenRead>& openReads() {
    static std::vector<OpenRead> reads;
    return reads;
}

ThreadLocal<int>& depth() {
    static ThreadLocal<int> d;
    return d;
}

// Runs a statement kept prepared on the connection (every page begins and
// ends a read); false when it fails.
bool run(detail::Connection& c, const QByteArray& sql) {
    sqlite3_stmt* s = c.prepare(sql);
    if (!s) return false;
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

void endRead(detail::Connection& c) {
    sqlite3* db = c.db();
    if (sqlite3_get_autocommit(db)) return;  // the engine ended it already
    // A statement still stepping would keep the read open past the commit.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s) && sqlite3_stmt_readonly(s)) sqlite3_reset(s);
    if (!run(c, QByteArrayLiteral("COMMIT")))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Ends the reads of `thread`, or of every thread when it is negative.
void endReads(int thread) {
    auto& reads = openReads();
    // Taken out first: ending a read can release the last owner of a connection.
    std::vector<OpenRead> ending;
    for (auto it = reads.begin(); it != reads.end();) {
        if (thread < 0 || it->thread == thread) {
            ending.push_back(std::move(*it));
            it = reads.erase(it);
        } else {
            ++it;
        }
    }
    for (OpenRead& r : ending) endRead(*r.connection);
}

}  // namespace

ReadScope::ReadScope() {
    ++depth().get();
}

ReadScope::~ReadScope() {
    if (--depth().get() == 0) endReads(currentThread());
}

void endSharedReads() {
    endReads(currentThread());
}

bool inReadScope() {
    return depth().get() > 0;
}

int sharedReadCount() {
    return int(openReads().size());
}

namespace detail {

void beforeSharedRead(const std::shared_ptr<Connection>& connection) {
    if (depth().get() == 0) return;
    auto& reads = openReads();
    for (const OpenRead& r : reads)
        if (r.connection == connection) return;
    // A transaction of its own (a rebuild of keys, say) is left alone.
    if (!sqlite3_get_autocommit(connection->db())) return;
    if (!run(*connection, QByteArrayLiteral("BEGIN"))) return;
    reads.push_back(OpenRead{connection, currentThread(), ++lastSerial});
}

bool inSharedRead(const Connection* connection) {
    return sharedReadSerial(connection) != 0;
}

unsigned long long sharedReadSerial(const Connection* connection) {
    for (const OpenRead& r : openReads())
        if (r.connection.get() == connection) return r.thread == currentThread() ? r.serial : 0;
    return 0;
}

void beforeWrite() {
    if (!openReads().empty()) endReads(-1);
}

}  // namespace detail
}  // namespace vesk::storage
