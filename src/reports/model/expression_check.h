#pragma once
// The standard part of the dictionary (operators and functions of the
// expression language) and the one evaluation of template formulas, with
// its error question.

#include <QString>
#include <cstdint>

#include "reports/model/report_total.h"

namespace vesk {

// What one evaluation gave: the value as text (at most 512 characters) and
// whether the user chose to abort after an error in it.
struct ExpressionValue {
    QString value;
    bool aborted = false;
};

// Evaluates the first `size` characters of `expression` over the running
// thread's bindings. On an error the user is asked to abort or ignore; the
// value is then blank.
ExpressionValue EvaluateExpression(int size, const QString& expression);

// One entry per "description|name" pair of `list`, with `icon` and `level`.
void AddFunctionList(LevelQueue& dictionary, const QString& list, std::int16_t icon = 5,
                     std::int32_t level = 3);
// The subtree "Стандартные": operators and functions.
void AddStandardFunctions(LevelQueue& dictionary);

// The part of `path` after its last "\", in upper case.
QString FileNameOfPath(const QString& path);

}  // namespace vesk
