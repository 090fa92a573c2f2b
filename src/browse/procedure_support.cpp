#include "browse/procedure_support.h"

#include <algorithm>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"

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

void TakenTables::take(std::initializer_list<storage::TableBase*> tables) {
    take(std::vector<storage::TableBase*>(tables));
}

void TakenTables::take(const std::vector<storage::TableBase*>& tables) {
    for (storage::TableBase* t : tables) {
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
    tables_.clear();
}

}  // namespace vesk
