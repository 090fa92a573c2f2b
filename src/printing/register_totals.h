#pragma once
// The totals of a register of payment requests, for its templates:
//
//   Calc_Total('SUM')   the sum of the requests the register lists
//   Calc_Total('KOL')   their number
//
// The walk reads its own second views (ALIAS_TREB, with ALIAS_ORG and
// ALIAS_VESK beside it), so the records of the register being printed stay
// as they are.

#include <QString>

#include "platform/values/decimal.h"
#include "printing/period_dialog.h"

namespace vesk {

// One walk over the requests of a period in date order (in the file's own
// order when the period starts blank), a request a step.
// It counts the requests the register itself lists: in the period, in the
// currency, of the chosen counterparty and own organization when those
// filters are on.
class RegisterTotalsWalk {
public:
    enum Step { Counted, Skipped, Finished, Failed };

    explicit RegisterTotalsWalk(const RegisterPeriod& period);
    // Gives the views back (the last use closes them).
    ~RegisterTotalsWalk();
    RegisterTotalsWalk(const RegisterTotalsWalk&) = delete;
    RegisterTotalsWalk& operator=(const RegisterTotalsWalk&) = delete;

    // Reads the next request. Finished at the end of the period or of the
    // file; Failed on any other read error (the error stays current).
    Step step();
    Decimal sum() const { return sum_; }
    int count() const { return count_; }

private:
    RegisterPeriod period_;
    Decimal sum_;
    int count_ = 0;
    bool done_ = false;
    bool byDate_ = true;
};

// What the templates call. "SUM" gives the sum as "1234.56" and leaves it in
// `summaReestr` (0 when no request counts), "KOL" the number; no request
// counted: "SUM" gives a blank text and "KOL" gives "0"; any other text gives
// a blank text. A read error shows message 35 and gives a blank text (no
// partial total; `summaReestr` becomes 0 after "SUM").
QString Calc_Total(const QString& what, const RegisterPeriod& period, Decimal& summaReestr);

// Binds "Calc_Total" (one parameter) and "SUMMA_REESTR" into the innermost
// binding scope of the calling thread, over the run's own copy of the
// period and its own total; both must outlive the binding.
void bindCalcTotal(const RegisterPeriod& period, Decimal& summaReestr);

}  // namespace vesk
