#pragma once
// What every list and form procedure does on entry and on exit: take its
// request, take its tables, and hand back its outcome.

#include <QString>
#include <initializer_list>
#include <vector>

#include "data/globals.h"
#include "platform/storage/table.h"

namespace vesk {

// Copies RequestedAction and clears it and ActionOutcome; returns the copy.
Request TakeRequestedAction();
// ActionOutcome := outcome (Cancelled when there is none).
void ReturnOutcome(Outcome outcome);

// Windows of the program that a list or form opens by name. One whose
// procedure is not part of this build says so (standard message 6) instead
// of doing nothing; true when it ran (started: its thread number).
bool CallProcedureOrSay(const QString& procedure);
int StartProcedureOrSay(const QString& procedure, int stackSize);

// "Справка" of a list or form: the program's help ("Help", registered by
// the frame), which says so when no help is installed.
void StandardHelp();

// Windows of the program that a list or form opens by name. One whose
// procedure is not part of this build says so (standard message 6) instead
// of doing nothing; true when it ran (started: its thread number).
bool CallProcedureOrSay(const QString& procedure);
int StartProcedureOrSay(const QString& procedure, int stackSize);

// "Справка" of a list or form: the program's help ("Help", registered by
// the frame), which says so when no help is installed.
void StandardHelp();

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
