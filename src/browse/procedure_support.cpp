/*
 * Carries a window procedure from entry to exit through the shared RequestedAction and
 * ActionOutcome, with its tables held in between. TakeRequestedAction must run before
 * ReturnOutcome, since it resets ActionOutcome to None and would wipe a result already stored.
 */
#include "browse/procedure_support.h"

#include <algorithm>

#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/standard_message.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/fiber/procedures.h"

namespace vesk {

Request TakeRequestedAction() {
    const Request request = RequestedAction.get();
    RequestedAction.get() = Request::None;
    ActionOutcome.get() = Outcome::None;
    return request;
}

void ReturnOutcome(Outcome outcome) {
    ActionOutcome.get() = outcome == Outcome::None ? Outcome::Cancelled : outcome;
}

bool CallProcedureOrSay(const QString& procedure) {
    if (!procedureRegistered(procedure)) {
        StandardMessage(6, procedure);
        return false;
    }
    // This passes on callProcedure's own result, so false alone does not tell the caller that the
    // name was unregistered.
    return callProcedure(procedure);
}

int StartProcedureOrSay(const QString& procedure, int stackSize) {
    if (!procedureRegistered(procedure)) {
        StandardMessage(6, procedure);
        return 0;
    }
    return startProcedure(procedure, stackSize);
}

void StandardHelp() {
    callProcedure(kHelp);
}

void TakenTables::take(std::initializer_list<storage::TableBase*> tables) {
    take(std::vector<storage::TableBase*>(tables));
}

void TakenTables::take(const std::vector<storage::TableBase*>& tables) {
    for (storage::TableBase* t : tables) {
        // Checked before UseTable, so a table already in use on this thread is not upgraded under
        // its users.
        if (TableUseCount(*t) == 0) {
            const QString* name = nameVariableOf(*t);
            UpgradeFile(*t, name ? *name : QString(), false);
        }
        UseTable(*t);
        tables_.push_back(t);
    }
}

void TakenTables::release() {
    // Last taken, first released.
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) ReleaseTable(**it);
    // Emptying the list makes a second release, such as the destructor's after an explicit one, do
    // nothing.
    tables_.clear();
}

}  // namespace vesk
