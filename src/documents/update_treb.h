#pragma once
// "UPDATE:TREB": the payment-request form. Called on its caller's thread
// with RequestedAction 1, 2 or 3 and the request in VESK_TREB's record
// buffer; returns ActionOutcome 1 when the request was added, changed or
// deleted.

namespace vesk {

void UpdateTreb();

}  // namespace vesk
