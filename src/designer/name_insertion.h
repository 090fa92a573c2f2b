#pragma once
// How a name chosen in the dictionary goes into the caller's field, and the
// calculated variables' bindings.

#include <QString>

#include "reports/model/report_total.h"

namespace vesk {

// Puts `name` into `target` at `cursor` (0 = before the first character),
// replacing the selection up to `selectionEnd`: a blank is added on either
// side where the neighbour is not one. A blank target becomes "=", the name
// and a blank when `formula`, else just the name. Afterwards `cursor` stands
// right after what was inserted. False, with nothing changed, when a formula
// is not blank and the cursor stands before its "=".
bool InsertName(QString& target, int& cursor, int selectionEnd, const QString& name, bool formula,
                int size = 255);

// Binds a variable's name to its RESULT in the running thread's innermost scope.
void BindVariable(ReportTotal& total);
// Removes the binding of this variable only: another variable bound under
// the same name (ignoring case) in `dictionary` stays bound.
void UnbindVariable(const ReportTotal& total, const QString& name, const LevelQueue& dictionary);

// The dictionary's rows for a window of its own: the same entries, but none
// owns its variable, so releasing the copy releases nothing.
LevelQueue BorrowedDictionary(const LevelQueue& dictionary);

}  // namespace vesk
