#pragma once
// Display pictures: how a value is shown in a field, a list column or a
// report frame, and how the text a user typed is read back.
//
//   @N[cur][-|(][0|_|*]size[.|-|_|,][.|,|`|v decimals][-|)][cur][B]
//        numbers; cur is "$" or "~text~"; "@n-15.2" -> "  -1,234,567.89"
//   @E total sep leading [B]   scientific: "@E12.1" -> " 4.5500E+006"
//   @D[0]n[sep][B]  dates 1-18, @T[0]n[sep][B] times 1-8 (table in picture.cpp);
//        sep "." "-" "_" (blank) "`" (comma), none = "/" or ":"
//   @Sn  text of n characters        @P<#..P[B]  digit pattern of a number
//   @K...K  key-in pattern of a text ("#" digit, "<" digit or blank,
//        "@" letter, "^" upper-case letter, "_" lower-case letter, "?" any,
//        "\" takes the next character literally)
// The "@" may be left out ("d18", "T1", "N3"), and letters may be either case.
//
// Numbers are right-aligned in their size; too wide a number fills the size
// with "#". Decimal values are formatted exactly, never through double.
// Dates are day numbers and times time values (platform/values/calendar.h);
// a day or time of 0 or less shows blank. A blank-when-zero picture gives
// an empty text for zero. An empty or unknown picture shows the value's
// plain text and reads any text back as text.
//
//   QString shown = format(Value(Decimal::parse(u"1234.5").value()), u"@n-15.2");
//   if (auto v = deformat(typed, u"@D6.")) store(v->toInt()); else beep();

#include <QString>
#include <QStringView>
#include <optional>

#include "platform/values/value.h"

namespace vesk {

struct Picture {
    enum class Kind { Invalid, Number, Scientific, Date, Time, String, Pattern, KeyIn };
    enum class Sign { None, Leading, Trailing, Brackets };
    enum class Fill { Suppressed, Zeros, Blanks, Asterisks };

    Kind kind = Kind::Invalid;
    QString text;                // the picture as given
    int width = 0;               // characters the formatted value takes at most
    bool blankWhenZero = false;  // "B": zero shows as an empty text

    // Number (@N) and scientific (@E)
    int size = 0;                   // @N: all characters; @E: total characters
    int decimals = 0;               // @N: digits after the separator
    int leading = 0;                // @E: positions before the decimal separator
    QChar decimalSeparator = u'.';  // null: none ("v")
    QChar grouping;                 // null: no grouping
    Sign sign = Sign::None;
    Fill fill = Fill::Suppressed;
    QString currency;  // empty: none
    bool currencyLeading = true;

    // Date (@D) and time (@T)
    int format = 0;             // 1-18 for dates, 1-8 for times
    bool leadingZeros = false;  // "0" before the number
    QChar separator;            // between the parts

    // String (@S)
    int length = 0;

    // Pattern (@P) and key-in (@K): the characters between the markers
    QString pattern;

    bool isValid() const { return kind != Kind::Invalid; }
    // Numbers, scientific and pattern values are aligned right in a field.
    bool isNumeric() const {
        return kind == Kind::Number || kind == Kind::Scientific || kind == Kind::Pattern;
    }

    // Parsed pictures are cached: parsing the same text again is a lookup.
    static Picture parse(QStringView picture);
};

QString format(const Value& value, QStringView picture);
QString format(const Value& value, const Picture& picture);

// The value that `text` stands for, or nothing when the text does not fit
// the picture (the caller beeps and lets the user correct it). Numbers come
// back as Decimal with the picture's decimals (qint64 when it has none),
// dates as day numbers, times as time values, the rest as text.
std::optional<Value> deformat(QStringView text, QStringView picture);
std::optional<Value> deformat(QStringView text, const Picture& picture);

// Characters a value formatted with `picture` takes at most (0 when invalid).
int pictureWidth(QStringView picture);

}  // namespace vesk
