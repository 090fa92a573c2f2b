// Arithmetic and comparison by the language's typing rules: integers while
// both sides are integers and the result fits, exact decimals as soon as a
// decimal or a text takes part, reals only when a real takes part.

#include <cmath>
#include <limits>

#include "platform/expr/expression_tree.h"
#include "platform/text/text.h"

namespace vesk::expr_detail {

namespace {
// A blank passes both this test and `textLike`, so the other operand decides how it is treated:
// beside an integer it counts as an integer, beside a text as a text.
bool intLike(const Value& v) {
    return v.isInt() || v.isBlank();
}
bool textLike(const Value& v) {
    return v.isString() || v.isBlank();
}
}  // namespace

// Never returns normally, so callers need no return of their own after it.
void fail(int code, const QString& detail) {
    throw Failure{code, detail};
}

void checkTextLength(qsizetype length, const QString& operation) {
    if (length > kMaxTextLength) fail(ExprInvalidArgument, operation);
}

Value checkedText(Value v, const QString& operation) {
    if (v.isString()) checkTextLength(v.toString().size(), operation);
    return v;
}

// Gives back an integer only for scale 0 and a value within qint64. The scale is tested, not the
// value, so a 2.0 held as mantissa 20 with scale 1 stays a decimal.
Value fromDecimal(const Decimal& d) {
    if (d.scale() == 0 && !d.isOverflow() && d.mantissa() >= std::numeric_limits<qint64>::min() &&
        d.mantissa() <= std::numeric_limits<qint64>::max())
        return Value(qint64(d.mantissa()));
    return Value(d);
}

bool isZeroNumber(const Value& v) {
    if (intLike(v)) return v.toInt() == 0;
    if (v.isReal()) return v.toDouble() == 0.0;
    return v.toDecimal().isZero();
}

Value negate(const Value& a) {
    if (intLike(a)) {
        qint64 x = a.toInt();
        // The smallest qint64 has no positive counterpart, and negating it as an integer would be
        // undefined, so that one value is negated as a decimal.
        if (x != std::numeric_limits<qint64>::min()) return Value(-x);
        return Value(-Decimal(x));
    }
    if (a.isReal()) return Value(-a.toDouble());
    return Value(-a.toDecimal());
}

Value add(const Value& a, const Value& b) {
    if (intLike(a) && intLike(b)) {
        qint64 r;
        // On overflow r is dropped and control falls through to the decimal sum at the end:
        // 9223372036854775807 + 1 gives the decimal 9223372036854775808. `subtract` and `multiply`
        // work the same way.
        if (!__builtin_add_overflow(a.toInt(), b.toInt(), &r)) return Value(r);
    } else if (a.isReal() || b.isReal()) {
        return Value(a.toDouble() + b.toDouble());
    }
    return Value(a.toDecimal() + b.toDecimal());
}

Value subtract(const Value& a, const Value& b) {
    if (intLike(a) && intLike(b)) {
        qint64 r;
        if (!__builtin_sub_overflow(a.toInt(), b.toInt(), &r)) return Value(r);
    } else if (a.isReal() || b.isReal()) {
        return Value(a.toDouble() - b.toDouble());
    }
    return Value(a.toDecimal() - b.toDecimal());
}

Value multiply(const Value& a, const Value& b) {
    if (intLike(a) && intLike(b)) {
        qint64 r;
        if (!__builtin_mul_overflow(a.toInt(), b.toInt(), &r)) return Value(r);
    } else if (a.isReal() || b.isReal()) {
        return Value(a.toDouble() * b.toDouble());
    }
    return Value(a.toDecimal() * b.toDecimal());
}

Value divide(const Value& a, const Value& b) {
    // Comes before the real branch, so a real zero divisor fails too instead of giving an infinity
    // or NaN.
    if (isZeroNumber(b)) fail(ExprDivisionByZero);
    if (a.isReal() || b.isReal()) return Value(a.toDouble() / b.toDouble());
    // Two integers also divide as decimals: 7 / 2 is 3.5, not 3.
    return Value(a.toDecimal() / b.toDecimal());
}

Value remainder(const Value& a, const Value& b) {
    if (isZeroNumber(b)) fail(ExprDivisionByZero);
    if (intLike(a) && intLike(b)) {
        qint64 x = a.toInt(), y = b.toInt();
        if (y == -1) return Value(qint64(0));  // also keeps INT64_MIN % -1 defined
        // The sign follows the dividend, here and in the branches below: -7 and 3 give -1.
        return Value(x % y);
    }
    if (a.isReal() || b.isReal()) return Value(std::fmod(a.toDouble(), b.toDouble()));
    Decimal x = a.toDecimal(), y = b.toDecimal();
    // A quotient cut to scale 0 toward zero: for -7.5 and 2 it is -3, which leaves -7.5 + 6 =
    // -1.5.
    Decimal whole = *Decimal::divide(x, y, 0, Rounding::TowardZero);
    return Value(x - whole * y);
}

Value power(const Value& a, const Value& b) {
    if (!a.isReal() && !b.isReal()) {
        Decimal e = b.toDecimal();
        // Whole exponents stay exact; a larger one overflows or underflows
        // long before it matters.
        if (!e.isOverflow() && e == e.truncated() && e.abs() <= Decimal(4096)) {
            qint64 n = e.toInt64();
            Decimal base = a.toDecimal();
            // A negative exponent ends in 1 / result, which a zero base would make a division by
            // zero.
            if (n < 0 && base.isZero()) fail(ExprDivisionByZero);
            Decimal result = 1;
            Decimal square = base;
            // Squares and multiplies by the bits of the exponent. For 5 (binary 101) result takes
            // base, skips base^2, then takes base^4. For 0 the loop never runs and the result is
            // 1, even for base 0.
            for (quint64 k = quint64(n < 0 ? -n : n); k != 0;) {
                if (k & 1) result = result * square;
                k >>= 1;
                // Skipped after the last bit, as that square would go unused.
                if (k != 0) square = square * square;
                if (result.isOverflow()) break;
            }
            if (n < 0) return Value(Decimal(1) / result);
            if (intLike(a) && intLike(b)) return fromDecimal(result);
            return Value(result);
        }
    }
    // Reached when a real takes part, or when the exponent is fractional or beyond 4096 in size,
    // so 2 ^ 0.5 gives a real even from decimals.
    double r = std::pow(a.toDouble(), b.toDouble());
    // For example a negative base with a fractional exponent, such as -8 ^ 0.5.
    if (std::isnan(r)) fail(ExprInvalidArgument, QStringLiteral("^"));
    return Value(r);
}

int compare(const Value& a, const Value& b) {
    // Must come first, since two blanks would pass the integer test as well. Only two texts are
    // collated; a text beside a number is compared by its numeric value further down.
    if (textLike(a) && textLike(b)) return collate(a.toString(), b.toString());
    if (intLike(a) && intLike(b)) {
        qint64 x = a.toInt(), y = b.toInt();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.isReal() || b.isReal()) {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    auto order = a.toDecimal() <=> b.toDecimal();
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace vesk::expr_detail
