#pragma once
// "UPDATE:VESK": the payment-order form. Called on its caller's thread with
// RequestedAction 1 (insert, also for a copy: CopyFlag set), 2 (change) or
// 3 (delete) and the order in VESK_PORUCH's record buffer; returns
// ActionOutcome 1 when the order was added, changed or deleted.

namespace vesk {

void UpdateVesk();

}  // namespace vesk
