#pragma once
// The sum texts of a printed payment document: the amount in figures as the
// sum format writes it ("SUMMA") and in words ("SPROP"), and whether the
// additional BIK of both organizations is printed.
//
//   const QString format = SumFormatForPrint();   // settings row 3
//   const SumTexts t = MakeSumTexts(VESK_PORUCH->SUMMA1, format, VALUTA.rec());
//   if (!PrintsAdditionalBik(VESK_PORUCH->PRINT_BIK1)) { ORGANIZ->BIK1.clear();
//   ALIAS_ORG->BIK1.clear(); }

#include <QString>

#include "data/tables.h"
#include "platform/values/decimal.h"

namespace vesk {

inline constexpr int kSummaWidth = 20;
inline constexpr int kSpropWidth = 255;

struct SumTexts {
    QString summa;  // at most kSummaWidth characters
    QString sprop;  // at most kSpropWidth characters, trailing blanks removed
};

// The sum format's characters: 1 between whole units and kopecks, 2 after
// a whole amount, 3 "1" to write 00 after it, 4 blank or "0" to drop the
// words' " 00 <kopecks>" ending from a whole amount. "-=0" writes 1234-56,
// 1234= and the words without the kopeck ending. A negative amount keeps
// its sign in figures and in words.
SumTexts MakeSumTexts(const Decimal& sum, const QString& sumFormat, const ValutaRecord& currency);

// The text of settings row 3 for the next document, read again each time.
// A missing row is made again with "-=0"; on any other error the row is
// left alone and the sum format taken at start-up serves. KONFIG must be
// open on the calling thread.
QString SumFormatForPrint();

// "1" (any number but 0) prints the additional BIK; blank or 0 does not.
bool PrintsAdditionalBik(const QString& printBik1);

}  // namespace vesk
