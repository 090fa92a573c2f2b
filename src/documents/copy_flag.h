#pragma once
// Set by the payment-order list while it copies an order: the order form
// then takes the record buffer as the new order and skips its settings
// defaults. It belongs to the copying thread, so a copy in one list never
// changes a new order entered in another.

#include <QtGlobal>

#include "platform/fiber/thread_local.h"

namespace vesk {

extern ThreadLocal<quint8> CopyFlag;

}  // namespace vesk
