#pragma once
// A run of reads that shares one read transaction per file.
//
//   {
//       storage::ReadScope reads;          // nothing is locked yet
//       while (n-- && ORDERS.next() == 0)  // the first read of a file starts its
//           ...                            // read transaction; the others reuse it
//   }                                      // every read transaction ends here
//
// Outside a scope every read statement takes and drops the file's read lock
// and checks whether another station changed the file; inside one, the
// first read of each file does that once and the following reads go
// straight to the pages already in memory. What the reads see is one
// consistent state of each file.
//
// A read transaction keeps other stations from committing to that file, so
// a scope lives only while the thread runs: it must end (or endSharedReads()
// be called) before the thread waits for an event or shows a message box.
// Scopes nest; the outermost one ends the reads. A write of any thread ends
// every open read transaction first (the scopes still alive start new ones
// at their next read), so a write inside a scope is committed at once as
// always. Reads inside this thread's own transaction are not affected.

#include <memory>

namespace vesk::storage {

class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

// Ends the read transactions of the running thread now, e.g. before a
// message box inside a scope. Scopes that are still alive start new ones at
// their next read.
void endSharedReads();

// Whether the running thread is inside a ReadScope.
bool inReadScope();
// Files with an open read transaction of any thread (for tests).
int sharedReadCount();

namespace detail {
class Connection;
// For the driver's operations: a read on a file's shared connection joins
// the running thread's scope; a write ends every open read transaction.
void beforeSharedRead(const std::shared_ptr<Connection>& connection);
void beforeWrite();
// Whether the running thread's scope holds a read transaction on the
// connection (a statement may then stay stepping until the scope ends).
bool inSharedRead(const Connection* connection);
// The same as a number that no other read transaction of the process has
// (every one takes the next), 0 when there is none: what a read learnt of
// the file holds as long as the number stays the same.
unsigned long long sharedReadSerial(const Connection* connection);
}  // namespace detail

}  // namespace vesk::storage
