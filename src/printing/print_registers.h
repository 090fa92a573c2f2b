#pragma once
// The register runs: "Print:VE:Reestr" lists the payment orders of a period
// on a template of kind "F:VE:Reestr", "Print:TR:Reestr" the payment
// requests on one of kind "F:TR:Reestr". The period dialog comes first; the
// template's filter picks the documents of the period over the bound values.

#include <QString>
#include <vector>

#include "printing/period_dialog.h"
#include "printing/print_run.h"

namespace vesk {

// The "@Data" entries of the period and filters over `period` (with the
// register's number and date when `withRegister`).
std::vector<RunEntry> PeriodEntries(RegisterPeriod* period, bool withRegister);
// Sets the shared period values from a register's own copy (only the filters
// and period when not `withRegister`).
void SetSharedPeriod(const RegisterPeriod& period, bool withRegister);

void PrintVeReestr();
void PrintTrReestr();

}  // namespace vesk
