#pragma once
// Exact decimal fixed point for money: a signed mantissa of at most 31 digits
// and a scale of 0..31 fractional digits (value = mantissa / 10^scale).
//
// Arithmetic is exact while the result fits in 31 digits. A result with more
// digits keeps its integer part and is rounded half away from zero to the
// fractional digits that still fit. A result whose integer part alone needs
// more than 31 digits is an overflow value: isOverflow() is true, it keeps the
// sign, every operation on it gives an overflow value again, it orders below
// (negative) or above (positive) every finite value, toString() gives
// "Overflow" or "-Overflow", toInt64() saturates and toDouble() gives ±inf.
//
// Scale: + and - keep the larger scale of the two, * the sum of the scales
// (both within the limits above); 1.50 == 1.5.

#include <QString>
#include <QStringView>
#include <compare>
#include <concepts>
#include <optional>

namespace vesk {

enum class Rounding {
    HalfAwayFromZero,  // 2.345 -> 2.35, -2.345 -> -2.35
    HalfEven,          // 2.345 -> 2.34, 2.355 -> 2.36
    TowardZero,        // truncation
    Up,                // toward +infinity (ceiling)
    Down,              // toward -infinity (floor)
};

class Decimal {
public:
    static constexpr int kMaxDigits = 31;
    static constexpr int kMaxScale = 31;
    using Mantissa = __int128;

    constexpr Decimal() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T value) : mantissa_(Mantissa(value)) {}

    // mantissa / 10^scale; nullopt when |mantissa| >= 10^31 or scale is
    // outside 0..31.
    static std::optional<Decimal> fromParts(Mantissa mantissa, int scale);
    static Decimal overflow(bool negative = false);

    // Accepts optional blanks, an optional sign, digits with an optional
    // decimal point ("-123.45", "123", ".5", "5.", "+7", " 12 "); nullopt for
    // anything else (empty, "1,5", "1e3", "12abc"). Fractional digits beyond
    // what fits are rounded half away from zero; an integer part of more
    // than 31 digits gives an overflow value. The written scale is kept
    // ("1.50" has scale 2).
    static std::optional<Decimal> parse(QStringView text);

    // Plain form: "-" sign, "." point, no trailing fractional zeros, no
    // exponent ("1.5", "-0.25", "100").
    QString toString() const;
    // Fixed decimals (0..31), rounded half away from zero ("166.67", "-3.00").
    QString toString(int decimals) const;

    // To `decimals` places (may be negative: -2 rounds to hundreds). The
    // result has scale max(decimals, 0).
    Decimal rounded(int decimals, Rounding r = Rounding::HalfAwayFromZero) const;
    Decimal truncated(int decimals = 0) const { return rounded(decimals, Rounding::TowardZero); }
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& b) const;
    Decimal operator-(const Decimal& b) const;
    Decimal operator*(const Decimal& b) const;
    // The quotient to 31 significant digits (at most 31 fractional digits),
    // rounded half away from zero; an exact quotient stops where it is exact
    // (10 / 4 = 2.5, 10.00 / 2 = 5.00). A quotient by zero is 0, as in the
    // platform's expressions; use divide() to tell a division by zero.
    Decimal operator/(const Decimal& b) const;
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    // a / b rounded to `decimals` places (0..31); nullopt when b is zero.
    // Places that would take the quotient beyond 31 digits are left off;
    // an integer part beyond 31 digits gives an overflow value.
    static std::optional<Decimal> divide(const Decimal& a, const Decimal& b, int decimals,
                                         Rounding r = Rounding::HalfAwayFromZero);

    std::weak_ordering operator<=>(const Decimal& b) const;
    bool operator==(const Decimal& b) const { return (*this <=> b) == 0; }

    double toDouble() const;
    // The double's shortest exact-round-trip decimal form (0.29 reads as
    // 0.29, not 0.28999...), rounded half away from zero to at most
    // `decimals` places (0..31; 0.5 keeps scale 1). Infinity, NaN and values
    // beyond 31 digits give an overflow value.
    static Decimal fromDouble(double value, int decimals = kMaxScale);
    // Truncated toward zero; saturates at the limits of qint64.
    qint64 toInt64() const;

    int scale() const { return scale_; }
    Mantissa mantissa() const { return mantissa_; }
    bool isZero() const { return mantissa_ == 0 && !overflow_; }
    int sign() const { return mantissa_ > 0 ? 1 : mantissa_ < 0 ? -1 : 0; }
    bool isOverflow() const { return overflow_; }
    // Whether a DECIMAL(precision, scale) field can hold the value once
    // rounded half away from zero to `scale` places: at most precision - scale
    // integer digits. False for an overflow value.
    bool fits(int precision, int scale) const;

private:
    Mantissa mantissa_ = 0;  // |mantissa_| < 10^31; for overflow: the sign only
    int scale_ = 0;
    bool overflow_ = false;
};

}  // namespace vesk
