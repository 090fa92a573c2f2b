#pragma once
// The standard part of the dictionary (operators and functions of the
// expression language) and the one evaluation of template formulas, with
// its error question.

#include <QString>
#include <cstdint>

#include "reports/report_total.h"

namespace vesk {

// 1 when the user chose to abort after an expression error; 0 after every
// other evaluation. Callers read it right after EvaluateExpression returns.
extern std::int32_t ExpressionAborted;

// Evaluates the first `size` characters of `expression` over the running
// thread's bindings; the value as text (at most 512 characters). On an
// error the user is asked to abort or ignore; the value is then blank.
QString EvaluateExpression(int size, const QString& expression);

// One entry per "description|name" pair of `list`, with `icon` and `level`.
void AddFunctionList(LevelQueue& dictionary, const QString& list, std::int16_t icon = 5,
                     std::int32_t level = 3);
// The subtree "Стандартные": operators and functions.
void AddStandardFunctions(LevelQueue& dictionary);

// The part of `path` after its last "\", in upper case.
QString FileNameOfPath(const QString& path);

}  // namespace vesk
