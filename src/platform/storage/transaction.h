#pragma once
// Transactions over several tables of the running program thread.
//
//   if (storage::beginTransaction(5, {&ORGANIZ, &VESK_PORUCH}) != 0) ...;  // 32 after 5 s
//   ... put / add / erase on those tables ...
//   storage::commitTransaction();     // or storage::rollbackTransaction()
//
// (In the program's code through the Transaction guard below.)
// The tables must be open in this thread. Until commit or rollback, every
// operation of this thread on a table of those files is part of the
// transaction, which all-or-nothing survives a crash (a station killed in the
// middle leaves the files as they were). Other threads and stations see the
// changes only after the commit. Waiting for the files' locks lasts at most
// the given seconds; then the start fails with 32. A failing step leaves
// the transaction open with the step's error set, for the caller to roll
// back. A thread that ends rolls its open transaction back.

#include <initializer_list>
#include <vector>

namespace vesk::storage {

class TableBase;

// The thread's transaction for the length of a block: what it began is
// rolled back when the block is left without commit(), by a return or an
// exception alike, so no way out of the block rolls back by hand.
//
//   storage::Transaction t;
//   if (t.begin(5, {&ORGANIZ, &VESK_PORUCH}) != 0) return report();
//   if (ORGANIZ.put() != 0) return report();   // rolled back on the way out
//   return t.commit();
class Transaction {
public:
    Transaction() = default;
    ~Transaction() { rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int begin(int lockWaitSeconds, std::initializer_list<TableBase*> tables);
    int begin(int lockWaitSeconds, const std::vector<TableBase*>& tables);
    // When it fails the transaction is still this guard's, to roll back.
    int commit();
    // Nothing when this guard holds no transaction; keeps the current error.
    void rollback();
    bool active() const { return active_; }

private:
    bool active_ = false;
};

int beginTransaction(int lockWaitSeconds, std::initializer_list<TableBase*> tables);
int beginTransaction(int lockWaitSeconds, const std::vector<TableBase*>& tables);
int commitTransaction();    // 57 when none is active
int rollbackTransaction();  // 0 also when none is active
bool transactionActive();

}  // namespace vesk::storage
