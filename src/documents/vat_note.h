#pragma once
// The VAT contained in a sum, as the payment-document forms append it to
// the purpose text ("За что:").
//
//   VatText(Decimal(1000), 20, "-=0")   -> "166-67"
//   VatText(Decimal(1100), 10, "-=0")   -> "100="
//   VatText(Decimal(1100), 10, "-=1")   -> "100=00"
//   AppendVatNote("Оплата", "166-67")   -> "Оплата В том числе НДС:  166-67"

#include <QString>

#include "platform/values/decimal.h"

namespace vesk {

// The tax contained in `sum` at `ratePercent`: sum × r ÷ (100 + r), rounded
// to the kopeck half away from zero.
Decimal VatAmount(const Decimal& sum, int ratePercent);

// The VAT text by the sum-format characters of settings row 3 (c1, c2, c3:
// its first three characters, trailing blanks removed): roubles, c1 and the
// two kopeck digits; a whole amount is roubles and c2, and "00" after it
// when c3 is "1".
QString VatText(const Decimal& sum, int ratePercent, const QString& sumFormat);

// The purpose text with the VAT note appended, at most 255 characters.
QString AppendVatNote(const QString& purpose, const QString& vatText);

}  // namespace vesk
