#pragma once
// What every list and form procedure does on entry and on exit: take its
// request, take its tables, and hand back its outcome.

#include <initializer_list>
#include <vector>

#include "platform/storage/table.h"

namespace vesk {

// Copies RequestedAction and clears it and ActionOutcome; returns the copy.
int TakeRequestedAction();
// ActionOutcome := outcome (2 when it is 0).
void ReturnOutcome(int outcome);

// The tables of a window: on take(), UpgradeFile for each table unused on
// this thread, then UseTable; release() (or the destructor) ReleaseTable
// for each table taken.
class TakenTables {
public:
    TakenTables() = default;
    explicit TakenTables(std::initializer_list<storage::TableBase*> tables) { take(tables); }
    ~TakenTables() { release(); }
    TakenTables(const TakenTables&) = delete;
    TakenTables& operator=(const TakenTables&) = delete;

    void take(std::initializer_list<storage::TableBase*> tables);
    void take(const std::vector<storage::TableBase*>& tables);
    void release();
    bool taken() const { return !tables_.empty(); }

private:
    std::vector<storage::TableBase*> tables_;
};

}  // namespace vesk
