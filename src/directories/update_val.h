#pragma once

namespace vesk {

// "UPDATE:VAL": inserts, changes or deletes the currency in VALUTA, as
// RequestedAction asks. A new currency takes the highest identifier + 1; once 255 is
// taken no currency can be added.
void UpdateVal();

}  // namespace vesk
