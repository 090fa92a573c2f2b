#pragma once
// The template's calculated variables while a report prints: sums,
// averages, counts, minima, maxima and plain formulas, evaluated and reset
// at their levels.
//
// Levels (G group breaks, D = G + 1): -1 the end of every page, 0 the end
// of the report, 1..G the end of that group, D after each record, D + 1 the
// start of the report. A variable's EVALUATEON says when it is evaluated,
// its RESETON when it starts again.

#include <vector>

#include "reports/model/report_total.h"

namespace vesk {

class ReportFormatter;

// The variables of one print in the two orders the engine walks them.
struct PrintTotals {
    int D = 1;
    // Every variable by EVALUATEON, highest first (the evaluation queue).
    std::vector<ReportTotal*> byEvaluation;
    // Every variable by RESETON, highest first (the template's order).
    std::vector<ReportTotal*> byReset;
    int A = 0;  // RESETON > D: never reset
    int B = 0;  // EVALUATEON > D: at the start of the report
    int C = 0;  // EVALUATEON = D: after each record
};

// Builds the two queues for a print with detail level `D` and resets every
// variable (RESULT blank, COUNTER 0, ACCUMULATOR 0).
PrintTotals PlanTotals(const ReportFormatter& formatter, int D);

// Each returns false when the user chose to abort after an expression
// error: the print ends at once.
// The variables due at level L.
bool EvaluateTotals(PrintTotals& totals, int L);
// The variables reset at every page that are due at level L, evaluated once
// the band of that level is on its page.
bool EvaluatePageTotals(PrintTotals& totals, int L);
// One evaluation of one variable.
bool EvaluateTotal(ReportTotal& total);

// Resets the variables due at level R: 0..D resets RESETON R..D (a group end
// resets its own, every deeper group's and the running ones); -1 the page's.
void ResetTotals(PrintTotals& totals, int R);
void ResetTotal(ReportTotal& total);

}  // namespace vesk
