#pragma once

namespace vesk {

// "UPDATE:VAL": adds (request 1), changes (2) or deletes (3) the currency in
// VALUTA. A new currency takes the highest identifier + 1; once 255 is
// taken no currency can be added.
void UpdateVal();

}  // namespace vesk
