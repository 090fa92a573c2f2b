/*
 * Lists the program's tables and brings them and the shared values back to a starting state.
 */
#include "support/program_state.h"

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"

namespace vesk::test {

QList<storage::TableBase*> programTables() {
    return {&ORGANIZ,   &ALIAS_ORG,  &VESK_PORUCH, &ALIAS_VESK,
            &VESK_TREB, &ALIAS_TREB, &VALUTA,      &KONFIG};
}

void resetProgramState(const QString& dataFolder) {
    for (storage::TableBase* t : programTables()) {
        t->close();
        TableUseCount(*t) = 0;
    }
    ResetProgramValues();
    // Comes after the reset so that a given folder wins; an empty one keeps the File_PATH the
    // reset left.
    File_PATH = dataFolder.isEmpty() ? File_PATH : dataFolder;
    PreviousValues::clearAll();
}

}  // namespace vesk::test
