/*
 * Computes and resets a print's calculated variables level by level. PlanTotals blanks the
 * variables and sorts pointers to them into two queues, with counts that mark where the levels up
 * to D begin; the evaluating and resetting functions walk those queues. Results live in the
 * ReportTotal objects themselves, so a plan comes before the first evaluation. A false return
 * means the user aborted and has to be passed up at once.
 */
#include "reports/engine/totals_runtime.h"

#include <algorithm>

#include "platform/values/value.h"
#include "reports/model/expression_check.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

constexpr int kResultWidth = 255;
constexpr int kExpressionWidth = 512;

std::vector<ReportTotal*> sortedBy(std::vector<ReportTotal*> all,
                                   std::int32_t ReportTotal::*level) {
    // Highest first; equal levels keep the template's order.
    std::stable_sort(all.begin(), all.end(), [level](const ReportTotal* a, const ReportTotal* b) {
        return a->*level > b->*level;
    });
    return all;
}

}  // namespace

PrintTotals PlanTotals(const ReportFormatter& f, int D) {
    PrintTotals t;
    t.D = D;
    const std::vector<ReportTotal*> all = f.Variables();
    t.byReset = sortedBy(all, &ReportTotal::RESETON);
    t.byEvaluation = sortedBy(all, &ReportTotal::EVALUATEON);
    for (ReportTotal* v : all) {
        ResetTotal(*v);
        // The counts become start indexes in the sorted queues. With D = 2 and EVALUATEON 3, 2, 2,
        // 1 they give B = 1 and C = 2, so level 2 starts at index 1 and the lower levels at index
        // 3.
        if (v->RESETON > D) ++t.A;
        if (v->EVALUATEON > D) ++t.B;
        if (v->EVALUATEON == D) ++t.C;
    }
    return t;
}

void ResetTotal(ReportTotal& v) {
    v.RESULT.clear();
    v.COUNTER = 0;
    v.ACCUMULATOR = 0;
}

bool EvaluateTotal(ReportTotal& v) {
    // Counted before the expression runs, so the first value finds COUNTER at 1. Average divides
    // by it: values 4 and 8 give 12 / 2 = 6.
    ++v.COUNTER;
    const ExpressionValue evaluated = EvaluateExpression(kExpressionWidth, v.FIELDTOTOTAL);
    if (evaluated.aborted) return false;
    const QString& value = evaluated.value;
    const Value number(value);
    switch (TotalType(v.TOTALTYPE)) {
        case TotalType::Sum:
            // Money is added exactly, never through a real.
            v.RESULT = (Value(v.RESULT).toDecimal() + number.toDecimal()).toString();
            break;
        case TotalType::Average:
            v.ACCUMULATOR += number.toDouble();
            v.RESULT = Value(v.ACCUMULATOR / double(v.COUNTER)).toString();
            break;
        case TotalType::Count:
            v.RESULT = QString::number(v.COUNTER);
            break;
        case TotalType::Minimum:
            // The first value is taken without comparing, because RESULT is still blank after a
            // reset.
            if (v.COUNTER == 1 || Value(v.RESULT).toDouble() > number.toDouble()) v.RESULT = value;
            break;
        case TotalType::Maximum:
            if (v.COUNTER == 1 || Value(v.RESULT).toDouble() < number.toDouble()) v.RESULT = value;
            break;
        case TotalType::Evaluate:
            v.RESULT = value;
            break;
    }
    v.RESULT.truncate(kResultWidth);
    return true;
}

bool EvaluateTotals(PrintTotals& t, int L) {
    const auto& q = t.byEvaluation;
    const int n = int(q.size());
    if (L > t.D) {
        for (int i = 0; i < n && q[i]->EVALUATEON == L; ++i)
            if (!EvaluateTotal(*q[i])) return false;
    } else if (L == t.D) {
        // Variables that reset on every page are left to EvaluatePageTotals, here and in the
        // branch below.
        for (int i = t.B; i < n && q[i]->EVALUATEON == t.D; ++i)
            if (q[i]->RESETON != -1 && !EvaluateTotal(*q[i])) return false;
    } else if (L >= 0) {
        // Starts past the per-record variables and takes every level from D - 1 down to L, so the
        // end of an outer level evaluates the deeper ones too.
        for (int i = t.B + t.C; i < n && q[i]->EVALUATEON >= L; ++i)
            if (q[i]->RESETON != -1 && !EvaluateTotal(*q[i])) return false;
    } else if (L == -1) {
        for (ReportTotal* v : q)
            if (v->EVALUATEON == -1 && !EvaluateTotal(*v)) return false;
    }
    return true;
}

bool EvaluatePageTotals(PrintTotals& t, int L) {
    const auto& q = t.byReset;
    for (int i = int(q.size()) - 1; i >= 0 && q[i]->RESETON == -1; --i)
        if (q[i]->EVALUATEON == L && !EvaluateTotal(*q[i])) return false;
    return true;
}

void ResetTotals(PrintTotals& t, int R) {
    const auto& q = t.byReset;
    if (R >= 0 && R <= t.D) {
        for (int i = t.A; i < int(q.size()) && q[i]->RESETON >= R && q[i]->RESETON <= t.D; ++i)
            ResetTotal(*q[i]);
    } else {
        for (ReportTotal* v : q)
            if (v->RESETON == R) ResetTotal(*v);
    }
}

}  // namespace vesk
