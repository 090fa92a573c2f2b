#pragma once
// The program's own state between tests: every fixture and the station
// helper start from the same reset.

#include <QList>
#include <QString>

#include "platform/storage/table.h"

namespace vesk::test {

// Every table of the program, for closing and counting.
QList<storage::TableBase*> programTables();

// Closes every program table on this thread and forgets its uses, puts the
// program's shared values back as it starts (ResetProgramValues), points the
// data files at `dataFolder` (File_PATH; the default names otherwise) and
// forgets the previous values of forms.
void resetProgramState(const QString& dataFolder = {});

}  // namespace vesk::test
