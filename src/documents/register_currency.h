#pragma once
// The name of the currency chosen for registers, beside its identifier
// `baseval` (data/globals.h): the period dialog keeps both, and the
// payment-order list shows them to expressions.

#include <QString>

namespace vesk {

inline constexpr int kNamevalLength = 20;
extern QString nameval;

}  // namespace vesk
