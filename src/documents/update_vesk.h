#pragma once
// "UPDATE:VESK": the payment-order form. Called on its caller's thread with
// RequestedAction Insert (also for a copy: CopyFlag set), Change or Delete
// and the order in VESK_PORUCH's record buffer; ActionOutcome is Completed
// when the order was added, changed or deleted.

namespace vesk {

void UpdateVesk();

}  // namespace vesk
