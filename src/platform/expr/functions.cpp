// The built-in functions of the language.

#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/expr/nodes.h"
#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "platform/values/calendar.h"

namespace vesk::expr_detail {

namespace {

Value truth(bool b) {
    return Value(qint64(b ? 1 : 0));
}

// fail() throws, so nothing after a call to this runs and callers need no return of their own. The
// function's name becomes the detail of the error.
[[noreturn]] void invalid(const char* function) {
    fail(ExprInvalidArgument, QLatin1String(function));
}

double real(const Value& v) {
    return v.toDouble();
}

// Stops infinities and NaN here: a result that overflows or has no real value fails under the
// function's name instead of flowing on into later operations.
Value realResult(double r, const char* function) {
    if (!std::isfinite(r)) invalid(function);
    return Value(r);
}

// --- text ----------------------------------------------------------------

Value fnAll(const Values& a) {
    QString unit = a[0].toString();
    qint64 length = a.size() > 1 ? a[1].toInt() : 255;
    // Refused before a character is built.
    if (length > kMaxTextLength) invalid("ALL");
    if (unit.isEmpty() || length <= 0) return Value(QString());
    // The division rounds up to enough whole units to cover the length, and the cut below drops
    // the excess: ALL('ab',5) takes (5 + 2 - 1) / 2 = 3 units, and 'ababab' becomes 'ababa'.
    QString out = unit.repeated((length + unit.size() - 1) / unit.size());
    out.truncate(length);
    return Value(out);
}

Value fnChr(const Values& a) {
    qint64 code = a[0].toInt();
    // A code outside one byte gives an empty text, not an error. The check must come before the
    // cast to char, which would keep only the low byte and turn 256 into 0.
    if (code < 0 || code > 255) return Value(QString());
    return Value(fromCp1251(QByteArray(1, char(code))));
}

Value fnVal(const Values& a) {
    QString s = a[0].toString();
    if (s.isEmpty()) return Value(qint64(0));
    int code = cp1251Code(s[0]);
    // When cp1251Code() gives a negative number, the UTF-16 code of the character is returned
    // instead. The result can then lie beyond 255, where CHR gives an empty text.
    return Value(qint64(code >= 0 ? code : s[0].unicode()));
}

Value fnClip(const Values& a) {
    return Value(clipRight(a[0].toString()));
}

Value fnFormat(const Values& a) {
    return Value(format(a[0], a[1].toString()));
}

Value fnDeformat(const Values& a) {
    std::optional<Value> v = deformat(a[0].toString(), a[1].toString());
    // A text that deformat() finds no value for yields an empty text and no error.
    return v ? *v : Value(QString());
}

// Gives the 1-based place of the first equal value, 0 when there is none. Equality follows the
// language's comparison rules, so a text against numbers is compared as a number: INLIST('02',1,2)
// gives 2.
Value fnInlist(const Values& a) {
    for (qsizetype i = 1; i < a.size(); ++i)
        if (compare(a[0], a[i]) == 0) return Value(qint64(i));
    return Value(qint64(0));
}

// The positions (0-based) where `sub` begins in `text`, found in one pass
// (Knuth-Morris-Pratt): no pair of texts makes the search slower than linear.
std::vector<bool> occurrences(QStringView sub, QStringView text) {
    // `sub` must not be empty, because the search below reads sub[0] as soon as the text has a
    // character. fnInstring turns an empty one away before it calls.
    const qsizetype m = sub.size(), n = text.size();
    // border[i]: the longest proper prefix of sub[0..i] that also ends it.
    std::vector<qsizetype> border(size_t(m), 0);
    // Each round tries to lengthen the border of the previous prefix and falls back to shorter
    // borders on a mismatch. For 'abab' the borders come out as 0, 0, 1, 2.
    for (qsizetype i = 1, k = 0; i < m; ++i) {
        while (k > 0 && sub[i] != sub[k]) k = border[size_t(k - 1)];
        if (sub[i] == sub[k]) ++k;
        border[size_t(i)] = k;
    }
    std::vector<bool> found(size_t(n), false);
    for (qsizetype i = 0, k = 0; i < n; ++i) {
        while (k > 0 && text[i] != sub[k]) k = border[size_t(k - 1)];
        if (text[i] == sub[k]) ++k;
        if (k == m) {
            found[size_t(i - m + 1)] = true;
            // Going on from the border keeps overlapping finds ('aa' in 'aaa' begins at 0 and at
            // 1) and brings k below m again, so that sub[k] stays in range.
            k = border[size_t(k - 1)];
        }
    }
    return found;
}

// The step number at which `sub` is found: positions start, start + step,
// ... are tried; a negative step searches from the right.
Value fnInstring(const Values& a) {
    QString sub = a[0].toString();
    QString text = a[1].toString();
    qint64 step = a.size() > 2 ? a[2].toInt() : 1;
    if (step == 0) step = 1;
    // A step beyond the text's length finds the same as the length itself,
    // and keeps the position arithmetic inside 64 bits.
    const qint64 length = std::max<qint64>(1, text.size());
    step = std::clamp(step, -length, length);
    qint64 last = text.size() - sub.size() + 1;  // last position where sub fits
    qint64 start = a.size() > 3 ? a[3].toInt() : (step > 0 ? 1 : last);
    if (sub.isEmpty() || last < 1) return Value(qint64(0));
    // A start outside 1..last moves to the nearer end, so the first position tried has room for
    // the whole of sub. This relies on last being at least 1, which the line above ensures.
    if (start < 1) start = 1;
    if (start > last) start = last;
    const std::vector<bool> found = occurrences(sub, text);
    for (qint64 p = start; p >= 1 && p <= last; p += step) {
        // The result counts steps from position 1, not from the start: INSTRING('cd','abcdef',2,3)
        // finds position 3 and gives (3 - 1) / 2 + 1 = 2. With a step of 1 or -1 it is the
        // position itself.
        if (found[size_t(p - 1)]) return Value((p - 1) / (step > 0 ? step : -step) + 1);
    }
    return Value(qint64(0));
}

Value fnLen(const Values& a) {
    return Value(qint64(a[0].toString().size()));
}
Value fnLower(const Values& a) {
    return Value(toLowerRu(a[0].toString()));
}
Value fnUpper(const Values& a) {
    return Value(toUpperRu(a[0].toString()));
}

Value fnNumeric(const Values& a) {
    if (a[0].isNumber()) return truth(true);
    return truth(Decimal::parse(a[0].toString()).has_value());
}

// SUB(text, position, length); a negative position counts from the end.
Value fnSub(const Values& a) {
    QString s = a[0].toString();
    qint64 pos = a[1].toInt();
    qint64 len = a[2].toInt();
    // Position -1 is the last character: in 'abcdef', -2 becomes 6 - 2 + 1 = 5, the 'e'.
    if (pos < 0) pos = s.size() + pos + 1;
    // Places before the first character still use up length: SUB('abc',0,2) loses one of its two
    // characters to position 0 and gives 'a'.
    if (pos < 1) {
        len -= 1 - pos;
        pos = 1;
    }
    if (len <= 0 || pos > s.size()) return Value(QString());
    return Value(s.mid(pos - 1, std::min<qint64>(len, s.size() - pos + 1)));
}

// --- mathematics ----------------------------------------------------------

Value fnAbs(const Values& a) {
    const Value& v = a[0];
    if (v.isReal()) return Value(std::fabs(v.toDouble()));
    // The smallest 64-bit integer has no positive counterpart in the type, so negating it would
    // overflow. It goes on to the decimal branch below, as texts and blanks do.
    if (v.isInt() && v.toInt() != std::numeric_limits<qint64>::min())
        return Value(v.toInt() < 0 ? -v.toInt() : v.toInt());
    return Value(v.toDecimal().abs());
}

// Both bounds belong to the range. They are not swapped as in RANDOM, so INRANGE(5,10,1) gives 0.
Value fnInrange(const Values& a) {
    return truth(compare(a[0], a[1]) >= 0 && compare(a[0], a[2]) <= 0);
}

Value fnInt(const Values& a) {
    const Value& v = a[0];
    if (v.isInt() || v.isBlank()) return Value(v.toInt());
    if (v.isReal()) {
        double t = std::trunc(v.toDouble());
        // Casting a double beyond the range of qint64 is undefined; 9.0e18 lies just inside it.
        // Larger results stay real. Truncation goes towards zero, so INT(-2.7) is -2.
        if (std::fabs(t) < 9.0e18) return Value(qint64(t));
        return Value(t);
    }
    return fromDecimal(v.toDecimal().truncated(0));
}

Value fnLoge(const Values& a) {
    // A blank or a text that is not a number reads as 0 and therefore fails here too.
    if (real(a[0]) <= 0) invalid("LOGE");
    return realResult(std::log(real(a[0])), "LOGE");
}

Value fnLog10(const Values& a) {
    if (real(a[0]) <= 0) invalid("LOG10");
    return realResult(std::log10(real(a[0])), "LOG10");
}

// A whole number between the two bounds, both included, in either order.
Value fnRandom(const Values& a) {
    qint64 low = a[0].toInt(), high = a[1].toInt();
    if (low > high) std::swap(low, high);
    // Unsigned arithmetic, because the distance between two 64-bit integers may not fit a signed
    // one. The sum below wraps back correctly: for -3 and 2 the span is 5, r is 0 to 5, and the
    // result is -3 to 2.
    quint64 span = quint64(high) - quint64(low);
    auto* g = QRandomGenerator::global();
    // bounded() excludes its upper end, hence the + 1. For the full 64-bit range that would wrap
    // to 0, so a raw 64-bit number is taken instead.
    quint64 r = span == std::numeric_limits<quint64>::max() ? g->generate64()
                                                            : g->bounded(quint64(0), span + 1);
    return Value(qint64(quint64(low) + r));
}

// ROUND(value, order): the nearest multiple of order, halves away from zero.
Value fnRound(const Values& a) {
    if (isZeroNumber(a[1])) invalid("ROUND");
    if (a[0].isReal() || a[1].isReal()) {
        double order = real(a[1]);
        return realResult(std::round(real(a[0]) / order) * order, "ROUND");
    }
    Decimal order = a[1].toDecimal().abs();
    // Counts the whole steps in exact decimals, then scales back: ROUND(12.345,0.01) is 1234.5
    // steps, rounded to 1235, which gives 12.35. A zero order has been refused above, and its sign
    // does not matter.
    Decimal steps = *Decimal::divide(a[0].toDecimal(), order, 0, Rounding::HalfAwayFromZero);
    Decimal result = steps * order;
    if (a[0].isInt() && a[1].isInt()) return fromDecimal(result);
    return Value(result);
}

Value fnSqrt(const Values& a) {
    if (real(a[0]) < 0) invalid("SQRT");
    return realResult(std::sqrt(real(a[0])), "SQRT");
}

// --- trigonometry ---------------------------------------------------------

Value fnSin(const Values& a) {
    return realResult(std::sin(real(a[0])), "SIN");
}
Value fnCos(const Values& a) {
    return realResult(std::cos(real(a[0])), "COS");
}
Value fnTan(const Values& a) {
    return realResult(std::tan(real(a[0])), "TAN");
}
Value fnAtan(const Values& a) {
    return realResult(std::atan(real(a[0])), "ATAN");
}

Value fnAsin(const Values& a) {
    if (std::fabs(real(a[0])) > 1) invalid("ASIN");
    return realResult(std::asin(real(a[0])), "ASIN");
}

Value fnAcos(const Values& a) {
    if (std::fabs(real(a[0])) > 1) invalid("ACOS");
    return realResult(std::acos(real(a[0])), "ACOS");
}

// --- dates and times ------------------------------------------------------

Value fnToday(const Values&) {
    return Value(qint64(todayDay()));
}
Value fnClock(const Values&) {
    return Value(qint64(clockNow()));
}

// DATE(month, day, year). A month or day beyond its range carries over
// (DATE(13,1,2000) is 1 January 2001, DATE(3,0,2001) is 28 February 2001);
// a date outside the calendar is 0.
Value fnDate(const Values& a) {
    qint64 month = a[0].toInt(), day = a[1].toInt(), year = a[2].toInt();
    // These limits come before the narrowing to int below and keep the sums small. The year may
    // still leave the calendar once months and days are carried, which is checked later.
    if (std::llabs(month) > 120000 || std::llabs(day) > 4000000 || year < 1700 || year > 10000)
        return Value(qint64(0));
    qint64 m0 = month - 1;
    // Rounds down where plain integer division would round towards zero. Month 0 gives m0 = -1,
    // which takes one year off, and the next line turns -1 into 11, December.
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    int first = dayNumber(int(year), int(m0 + 1), 1);
    if (first == 0) {
        // 1 December 1800 lies before the calendar, its last days do not.
        if (year == 1800 && m0 == 11)
            first = dayNumber(1801, 1, 1) - 31;
        else
            return Value(qint64(0));
    }
    // Counting on from the first of the month lets days carry over with no month lengths needed
    // here: DATE(2,30,2001) is 1 February plus 29 days, 2 March.
    qint64 result = first + day - 1;
    if (result < kFirstDayNumber || result > kLastDayNumber) return Value(qint64(0));
    return Value(result);
}

// Turns a day number outside the calendar into 0, the mark for no date, and so makes the narrowing
// to int lossless.
int dayArg(const Value& v) {
    qint64 d = v.toInt();
    return d < kFirstDayNumber || d > kLastDayNumber ? 0 : int(d);
}

Value fnDay(const Values& a) {
    return Value(qint64(dayOfMonthOfDay(dayArg(a[0]))));
}
Value fnMonth(const Values& a) {
    return Value(qint64(monthOfDay(dayArg(a[0]))));
}
Value fnYear(const Values& a) {
    return Value(qint64(yearOfDay(dayArg(a[0]))));
}

// AGE(birth [, base]): whole years from birth to base (today by default).
Value fnAge(const Values& a) {
    int birth = dayArg(a[0]);
    int base = a.size() > 1 ? dayArg(a[1]) : todayDay();
    if (birth == 0 || base == 0) return Value(qint64(0));
    int years = yearOfDay(base) - yearOfDay(birth);
    int mb = monthOfDay(birth), db = dayOfMonthOfDay(birth);
    int m = monthOfDay(base), d = dayOfMonthOfDay(base);
    if (base >= birth) {
        // The birthday has not come round yet in the base year: born 15 June 1980, on 14 June 2000
        // the difference of 20 becomes 19.
        if (m < mb || (m == mb && d < db)) --years;
    } else if (m > mb || (m == mb && d > db)) {
        // A base before the birth gives a negative age, also cut towards zero: from 10 March 2000
        // back to 20 May 1998 the difference of -2 becomes -1.
        ++years;
    }
    return Value(qint64(years));
}

// --- CHOOSE ----------------------------------------------------------------

// Three arguments: a condition and its two values. More: a number choosing
// one of the values, the last one when the number is out of range.
Value fnChoose(Context& c, const Nodes& args) {
    Value selector = args[0]->eval(c);
    // With two values the selector is tested for truth and does not count places, so
    // CHOOSE(2,'a','b') does not mean the second value.
    if (args.size() == 3) return args[selector.isTrue() ? 1 : 2]->eval(c);
    qint64 n = selector.toInt();
    qint64 count = qint64(args.size()) - 1;
    // Numbers below 1 also land on the last value: CHOOSE(0,'a','b','c') gives 'c'. args[0] is the
    // selector, so n indexes the values directly.
    if (n < 1 || n > count) n = count;
    return args[size_t(n)]->eval(c);
}

// clang-format off
const Builtin kBuiltins[] = {
    {"ALL", 1, 2, fnAll, nullptr},
    {"CHR", 1, 1, fnChr, nullptr},
    {"CLIP", 1, 1, fnClip, nullptr},
    {"DEFORMAT", 2, 2, fnDeformat, nullptr},
    {"FORMAT", 2, 2, fnFormat, nullptr},
    {"INLIST", 2, -1, fnInlist, nullptr},
    {"INSTRING", 2, 4, fnInstring, nullptr},
    {"LEN", 1, 1, fnLen, nullptr},
    {"LOWER", 1, 1, fnLower, nullptr},
    {"NUMERIC", 1, 1, fnNumeric, nullptr},
    {"SUB", 3, 3, fnSub, nullptr},
    {"UPPER", 1, 1, fnUpper, nullptr},
    {"VAL", 1, 1, fnVal, nullptr},
    {"ABS", 1, 1, fnAbs, nullptr},
    {"INRANGE", 3, 3, fnInrange, nullptr},
    {"INT", 1, 1, fnInt, nullptr},
    {"LOGE", 1, 1, fnLoge, nullptr},
    {"LOG10", 1, 1, fnLog10, nullptr},
    {"RANDOM", 2, 2, fnRandom, nullptr},
    {"ROUND", 2, 2, fnRound, nullptr},
    {"SQRT", 1, 1, fnSqrt, nullptr},
    {"SIN", 1, 1, fnSin, nullptr},
    {"COS", 1, 1, fnCos, nullptr},
    {"TAN", 1, 1, fnTan, nullptr},
    {"ASIN", 1, 1, fnAsin, nullptr},
    {"ACOS", 1, 1, fnAcos, nullptr},
    {"ATAN", 1, 1, fnAtan, nullptr},
    {"TODAY", 0, 0, fnToday, nullptr},
    {"CLOCK", 0, 0, fnClock, nullptr},
    {"DATE", 3, 3, fnDate, nullptr},
    {"DAY", 1, 1, fnDay, nullptr},
    {"MONTH", 1, 1, fnMonth, nullptr},
    {"YEAR", 1, 1, fnYear, nullptr},
    {"AGE", 1, 2, fnAge, nullptr},
    {"CHOOSE", 3, -1, nullptr, fnChoose},
};
// clang-format on

}  // namespace

// The table is built on the first call. It points into the static array above, so a returned
// pointer stays valid and may be kept in a parsed tree.
const Builtin* findBuiltin(const QString& key) {
    static const QHash<QString, const Builtin*> table = [] {
        QHash<QString, const Builtin*> t;
        for (const Builtin& b : kBuiltins) t.insert(QLatin1String(b.name), &b);
        return t;
    }();
    return table.value(key, nullptr);
}

}  // namespace vesk::expr_detail
