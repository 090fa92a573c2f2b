#pragma once
// Text services of the platform: the two code pages of the program's files,
// the upper/lower case rules and collation of the Windows Russian locale, and
// the fixed-width helpers of blank-padded fields.
//
// Case rules: Latin A-Z/a-z and every Cyrillic letter of the Windows Cyrillic
// code page (Ё/ё, the Ukrainian and Belarusian letters too) change case; all
// other characters are left as they are, whatever Unicode says of them.
//
// Collation: texts compare as if the shorter one were padded with blanks, so
// trailing blanks never matter (a blank-padded field equals its clipped text).
// Characters sort in groups, lowest first:
//   control characters, the blank, punctuation and symbols (by code),
//   digits 0-9, Latin letters A-Z, Cyrillic letters in Russian alphabet order
//   (А Б В Г Д Е Ё Ж З И Й ... Э Ю Я, the other Cyrillic letters right after
//   their nearest Russian letter), then every other character by code.
// compareNoCase compares by these groups and letters only, ignoring case.
// collate breaks a tie that compareNoCase leaves with the first difference in
// case, a lower-case letter sorting before its capital ("иванов" < "Иванов"
// < "иванова").

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace vesk {

// Code pages. A character the code page lacks is written as kUnmappable ('?',
// one per character, surrogate pairs included); a byte with no character
// (0x98 in cp1251) reads as U+FFFD. Never fails.
inline constexpr char kUnmappable = '?';
QString fromCp1251(QByteArrayView bytes);
QByteArray toCp1251(QStringView text);
QString fromCp866(QByteArrayView bytes);
QByteArray toCp866(QStringView text);
// The cp1251 code of one character, or -1 when cp1251 lacks it.
int cp1251Code(QChar c);

// Case rules of the Windows Russian locale (see above).
QChar toUpperRu(QChar c);
QChar toLowerRu(QChar c);
QString toUpperRu(QStringView text);
QString toLowerRu(QStringView text);
bool isUpperRu(QChar c);
bool isLowerRu(QChar c);
// A letter that has a case (Latin or Cyrillic).
bool isAlphaRu(QChar c);

// Three-way comparisons (<0, 0, >0). compareNoCase is 0 exactly when the
// upper-cased texts are equal after trailing blanks are removed; collate is 0
// exactly when the texts are equal after trailing blanks are removed. Both
// are total orders, safe as SQLite collations.
int compareNoCase(QStringView a, QStringView b);
int collate(QStringView a, QStringView b);

// Blank helpers of fixed-length fields. Widths count characters, never bytes;
// a cut never splits a surrogate pair.
QString clipRight(QStringView text);              // trailing blanks removed
bool isBlank(QStringView text);                   // empty or blanks only
QString fitToWidth(QStringView text, int width);  // at most width characters
QString padToWidth(QStringView text, int width);  // exactly width: cut or blank-padded

}  // namespace vesk
