#pragma once
// "UPDATE:TREB": the payment-request form. Called on its caller's thread
// with RequestedAction Insert, Change or Delete and the request in
// VESK_TREB's record buffer; ActionOutcome is Completed when the request was
// added, changed or deleted.

namespace vesk {

void UpdateTreb();

}  // namespace vesk
