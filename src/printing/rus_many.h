#pragma once
// An amount of money in Russian words, as it stands on a payment document:
// " Одна тысяча двести тридцать четыре рубля 56 копеек".

#include <QString>

#include "platform/values/decimal.h"

namespace vesk {

struct ValutaRecord;

// The word forms of a currency (VAL:CEL and VAL:SOT): [0] after 1,
// [1] after 2 to 4, [2] after 0, 5 to 9 and 11 to 19. Trailing blanks do not count.
struct CurrencyWords {
    QString unit[3];
    QString subunit[3];
};

// Length of the result, blank-padded.
inline constexpr int kRusManyWidth = 1024;

// The amount, rounded to kopecks half away from zero, in words: one leading
// blank, the first letter upper-case, the whole units in words with their
// form, the kopecks as two digits with theirs; blank-padded to kRusManyWidth.
// Amounts of a billion and more use миллиард, триллион and so on; a negative
// amount starts with "Минус".
QString RusMany(const Decimal& amount, const CurrencyWords& words);

// The word forms of a currency record.
CurrencyWords CurrencyWordsOf(const ValutaRecord& currency);
// The word forms of the VALUTA record of the calling thread.
CurrencyWords currentCurrencyWords();

// What report templates call: the amount as text (read as a decimal number;
// blank or not a number is 0) in the words of the calling thread's VALUTA record.
QString RusMany(const QString& amount);

// Binds "RusMany" (one parameter, the words as result) into the innermost
// binding scope of the calling thread, for report templates.
void bindRusMany();
// The same, always in the words of one currency.
void bindRusMany(const CurrencyWords& words);

}  // namespace vesk
