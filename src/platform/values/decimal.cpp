/*
 * Does exact decimal arithmetic on a signed 128-bit mantissa and a scale, the value being mantissa
 * / 10^scale. Most operations split off the sign, work on magnitudes, and hand an exact Wide
 * result to make(), which rounds it to fit; short operands take faster paths in plain 128-bit
 * integers, and division does its own long division. Results are built through fromParts, which
 * enforces the limits on digits and scale. Overflow is a value of its own that carries a sign and
 * passes through later operations, so each of them tests for it before using the mantissa as a
 * number.
 */
#include "platform/values/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vesk {

namespace {

using U128 = unsigned __int128;
using I128 = __int128;

// 10^38 is the largest power of ten that fits 128 bits, hence 39 entries.
constexpr std::array<U128, 39> makePowers() {
    std::array<U128, 39> p{};
    p[0] = 1;
    for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<U128, 39> kPow10 = makePowers();  // 10^0 .. 10^38
constexpr U128 kLimit = kPow10[Decimal::kMaxDigits];   // mantissas stay below
// 10^19, the largest power of ten in 64 bits, is the biggest step mulSmall and divSmall can take
// at once.
constexpr std::uint64_t kPow19 = 10000000000000000000ull;

// Zero has 0 digits, which fits() relies on for values below 1. The bound on d stops the scan for
// values of 10^38 and more.
int digitsOf(U128 v) {
    int d = 0;
    while (d < 39 && v >= kPow10[d]) ++d;
    return d;
}

U128 magnitude(I128 m) {
    return m < 0 ? U128(-m) : U128(m);
}

// An unsigned integer wide enough for the exact intermediate results:
// products of two mantissas and mantissas aligned to another scale.
struct Wide {
    // Limbs run from least to most significant, 320 bits in all. A product of two 31-digit
    // mantissas, or one mantissa shifted by 31 places, needs 62 digits and fits easily.
    static constexpr int kLimbs = 5;
    std::uint64_t w[kLimbs] = {};

    static Wide of(U128 v) {
        Wide x;
        x.w[0] = std::uint64_t(v);
        x.w[1] = std::uint64_t(v >> 64);
        return x;
    }
    bool isZero() const {
        for (std::uint64_t limb : w)
            if (limb) return false;
        return true;
    }
    bool fitsU128() const { return w[2] == 0 && w[3] == 0 && w[4] == 0; }
    U128 low() const { return (U128(w[1]) << 64) | w[0]; }

    // Limb times m plus carry cannot exceed 128 bits. A carry out of the top limb is lost, so
    // callers must bound the size beforehand.
    void mulSmall(std::uint64_t m) {
        U128 carry = 0;
        for (std::uint64_t& limb : w) {
            const U128 p = U128(limb) * m + carry;
            limb = std::uint64_t(p);
            carry = p >> 64;
        }
    }
    void mulPow10(int k) {
        for (; k >= 19; k -= 19) mulSmall(kPow19);
        if (k > 0) mulSmall(std::uint64_t(kPow10[k]));
    }
    // Divides in place from the top limb down and returns the remainder. As rem stays below d,
    // each partial quotient fits one limb.
    std::uint64_t divSmall(std::uint64_t d) {
        U128 rem = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const U128 cur = (rem << 64) | w[i];
            w[i] = std::uint64_t(cur / d);
            rem = cur % d;
        }
        return std::uint64_t(rem);
    }
    void add(const Wide& b) {
        U128 carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const U128 s = U128(w[i]) + b.w[i] + carry;
            w[i] = std::uint64_t(s);
            carry = s >> 64;
        }
    }
    void sub(const Wide& b) {  // requires *this >= b
        std::uint64_t borrow = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const U128 d = U128(w[i]) - b.w[i] - borrow;
            w[i] = std::uint64_t(d);
            // A negative difference wraps around in 128 bits and leaves the upper half nonzero,
            // which marks the borrow.
            borrow = (d >> 64) ? 1 : 0;
        }
    }
    int cmp(const Wide& b) const {
        for (int i = kLimbs - 1; i >= 0; --i)
            if (w[i] != b.w[i]) return w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    int digits() const {
        Wide x = *this;
        int extra = 0;
        while (!x.fitsU128()) {
            // Each pass removes exactly 19 digits, so the count stays exact although the
            // remainders are dropped.
            x.divSmall(kPow19);
            extra += 19;
        }
        return extra + digitsOf(x.low());
    }
};

// Schoolbook multiplication of 64-bit halves: each partial product is placed at limb i + j and
// added with its carries.
Wide multiply(U128 a, U128 b) {
    const std::uint64_t al[2] = {std::uint64_t(a), std::uint64_t(a >> 64)};
    const std::uint64_t bl[2] = {std::uint64_t(b), std::uint64_t(b >> 64)};
    Wide r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            Wide part;
            const U128 p = U128(al[i]) * bl[j];
            part.w[i + j] = std::uint64_t(p);
            part.w[i + j + 1] = std::uint64_t(p >> 64);
            r.add(part);
        }
    return r;
}

// Decides whether a cut magnitude grows by one. `digit` is the first dropped digit and `sticky`
// tells whether anything nonzero followed it. Up and Down depend on the sign because only the
// magnitude is adjusted: -2.1 rounded Down needs 2 to become 3. HalfEven leaves 2.5 at 2 and takes
// 3.5 to 4.
bool roundsUp(Rounding r, unsigned digit, bool sticky, bool odd, bool negative) {
    switch (r) {
        case Rounding::HalfAwayFromZero:
            return digit >= 5;
        case Rounding::HalfEven:
            return digit > 5 || (digit == 5 && (sticky || odd));
        case Rounding::TowardZero:
            return false;
        case Rounding::Up:
            return !negative && (digit || sticky);
        case Rounding::Down:
            return negative && (digit || sticky);
    }
    return false;
}

// Drops `drop` trailing digits of a magnitude, rounding once.
void roundOff(Wide& mag, int drop, Rounding r, bool negative) {
    if (drop <= 0) return;
    bool sticky = false;
    unsigned digit = 0;
    if (drop > 96) {  // more digits than a Wide holds
        // The digit stays 0, so the half modes give zero, while Up or Down can still step to 1
        // when the sign suits.
        sticky = !mag.isZero();
        mag = Wide{};
    } else {
        // All dropped digits but the first go into sticky, and the last division by 10 yields that
        // first one. Dropping 3 from 12345: 12345 / 100 leaves 123 with sticky set, then 12 with
        // digit 3.
        int k = drop - 1;
        for (; k >= 19; k -= 19) sticky |= mag.divSmall(kPow19) != 0;
        if (k > 0) sticky |= mag.divSmall(std::uint64_t(kPow10[k])) != 0;
        digit = unsigned(mag.divSmall(10));
    }
    if (roundsUp(r, digit, sticky, mag.w[0] & 1, negative)) mag.add(Wide::of(1));
}

// An exact result brought within 31 digits and scale 31, rounding half away
// from zero; overflow when the integer part alone is too long.
Decimal make(bool negative, Wide mag, int scale) {
    // The larger of the excess in scale and the excess in digits is cut in one go. With 35 digits,
    // 4 must go: scale 6 becomes 2, but at scale 3 a digit of the integer part would be lost,
    // which is overflow.
    int drop = std::max({0, scale - Decimal::kMaxScale, mag.digits() - Decimal::kMaxDigits});
    if (drop > scale) return Decimal::overflow(negative);
    if (drop > 0) {
        roundOff(mag, drop, Rounding::HalfAwayFromZero, negative);
        scale -= drop;
        if (!mag.fitsU128() || mag.low() >= kLimit) {  // rounding carried to 10^31
            if (scale == 0) return Decimal::overflow(negative);
            // The magnitude is exactly 10^31 here, so this division loses nothing.
            mag.divSmall(10);
            --scale;
        }
    }
    const I128 m = I128(mag.low());
    // Digits and scale are within limits by now, so the optional holds a value. Callers must pass
    // a scale of at least 0.
    return *Decimal::fromParts(negative ? -m : m, scale);
}

QString formatFixed(bool negative, U128 mag, int scale, int minDecimals, bool stripZeros) {
    // Digits are stored lowest first and padded to scale + 1, so that one stands before the point:
    // mantissa 5 at scale 2 gives 0.05. Mantissas below 10^31 and scales up to 31 need at most 32
    // places.
    char digits[48];
    int n = 0;
    do {
        digits[n++] = char('0' + int(mag % 10));
        mag /= 10;
    } while (mag);
    while (n < scale + 1) digits[n++] = '0';
    std::string out;
    bool allZero = true;
    for (int i = 0; i < n; ++i)
        if (digits[i] != '0') allZero = false;
    if (negative && !allZero) out += '-';
    for (int i = n - 1; i >= scale; --i) out += digits[i];
    std::string fraction;
    for (int i = scale - 1; i >= 0; --i) fraction += digits[i];
    // Stripping comes before padding, so minDecimals holds even when the zeros were just removed.
    if (stripZeros)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    while (int(fraction.size()) < minDecimals) fraction += '0';
    if (!fraction.empty()) out += '.' + fraction;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// The caller must have checked magnitude and scale, as the optional is dereferenced untested.
Decimal withMagnitude(bool negative, U128 mag, int scale) {
    const I128 m = I128(mag);
    return *Decimal::fromParts(negative ? -m : m, scale);
}

// a / b at a fixed scale s; fewer places when the quotient would not fit.
Decimal divideFixed(U128 a, int as, U128 b, int bs, int s, Rounding r, bool negative) {
    for (;;) {
        // The result's mantissa is a / b * 10^(s + bs - as).
        const int k = s + bs - as;  // places the raw quotient a/b is shifted by
        U128 q = 0;
        unsigned digit = 0;
        bool sticky = false;
        bool tooLong = false;
        if (k >= 0) {
            q = a / b;
            U128 rem = a % b;
            for (int i = 0; i < k && !tooLong; ++i) {
                rem *= 10;
                q = q * 10 + rem / b;
                rem %= b;
                // Stops long before q could wrap; a quotient this long is retried with fewer
                // places anyway.
                tooLong = q >= kPow10[32];
            }
            rem *= 10;
            digit = unsigned(rem / b);
            sticky = rem % b != 0;
        } else {
            // Here a / b has more places than wanted. For 12.345 / 2 at one place, q0 is 6172 and
            // k is -2: q becomes 61, the digit is 7, and half away from zero gives 6.2. The
            // remainder of a / b counts as sticky too.
            const U128 q0 = a / b;
            const U128 shift = kPow10[-k], next = kPow10[-k - 1];
            q = q0 / shift;
            const U128 rest = q0 % shift;
            digit = unsigned(rest / next);
            sticky = rest % next != 0 || a % b != 0;
        }
        if (!tooLong && roundsUp(r, digit, sticky, q & 1, negative)) ++q;
        if (tooLong || q >= kLimit) {
            if (s == 0) return Decimal::overflow(negative);
            // The next pass starts again from a and b, so the result is rounded once from the
            // exact quotient and never from a rounded one.
            --s;
            continue;
        }
        return withMagnitude(negative, q, s);
    }
}

}  // namespace

std::optional<Decimal> Decimal::fromParts(Mantissa mantissa, int scale) {
    // The one check of the limits. Trailing zeros are kept, so 1.50 stays at scale 2.
    if (scale < 0 || scale > kMaxScale || magnitude(mantissa) >= kLimit) return std::nullopt;
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::overflow(bool negative) {
    Decimal d;
    // The mantissa holds only the sign here.
    d.mantissa_ = negative ? -1 : 1;
    d.overflow_ = true;
    return d;
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    while (n > i && text[n - 1].isSpace()) --n;
    bool negative = false;
    // At most one sign is taken; a second one is rejected as junk in the loop.
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    Wide mag;
    int intDigits = 0, scale = 0, allowed = kMaxScale;
    bool anyDigit = false, point = false, sticky = false;
    unsigned roundDigit = 0;
    int seenBeyond = 0;  // fractional digits read past those that fit
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            // The integer digits are now known, and the fraction gets the rest of the 31: after 3
            // integer digits, 28 decimals.
            allowed = std::min(kMaxScale, kMaxDigits - intDigits);
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        const unsigned digit = unsigned(c.unicode() - u'0');
        anyDigit = true;
        if (!point) {
            if (intDigits == 0 && digit == 0) continue;  // leading zeros
            if (++intDigits > kMaxDigits) {
                mag = Wide{};  // keep scanning only to reject junk
                continue;
            }
            mag.mulSmall(10);
            mag.add(Wide::of(digit));
        } else if (scale < allowed) {
            mag.mulSmall(10);
            mag.add(Wide::of(digit));
            ++scale;
        } else {
            // Only the first digit that does not fit can decide the rounding; the others are read
            // to reject junk.
            if (seenBeyond++ == 0)
                roundDigit = digit;
            else
                sticky |= digit != 0;
        }
    }
    // Rejects blank text, a lone sign and a lone point, while "5." and ".5" pass.
    if (!anyDigit) return std::nullopt;
    if (intDigits > kMaxDigits) return overflow(negative);
    if (seenBeyond > 0 &&
        roundsUp(Rounding::HalfAwayFromZero, roundDigit, sticky, mag.w[0] & 1, negative))
        mag.add(Wide::of(1));
    // Rounding may have carried to 10^31, which make() resolves: 31 nines followed by .5 become an
    // overflow.
    return make(negative, mag, scale);
}

QString Decimal::toString() const {
    if (overflow_) return mantissa_ < 0 ? QStringLiteral("-Overflow") : QStringLiteral("Overflow");
    return formatFixed(mantissa_ < 0, magnitude(mantissa_), scale_, 0, true);
}

QString Decimal::toString(int decimals) const {
    if (overflow_) return toString();
    decimals = std::clamp(decimals, 0, kMaxScale);
    const Decimal r = rounded(decimals);
    if (r.overflow_) return r.toString();
    // rounded() may return fewer places than asked when the integer part is long; formatFixed
    // fills them with zeros.
    return formatFixed(r.mantissa_ < 0, magnitude(r.mantissa_), r.scale_, decimals, false);
}

Decimal Decimal::rounded(int decimals, Rounding r) const {
    if (overflow_) return *this;
    decimals = std::min(decimals, kMaxScale);
    const bool negative = mantissa_ < 0;
    Wide mag = Wide::of(magnitude(mantissa_));
    if (decimals >= scale_) {
        // Places added beyond 31 digits are taken away again by make().
        mag.mulPow10(decimals - scale_);
        return make(negative, mag, decimals);
    }
    // With negative decimals this cuts into the integer part: 1234.5 at -2 drops 3 digits of
    // 12345, leaving 12, which is scaled back to 1200 below.
    roundOff(mag, scale_ - decimals, r, negative);
    if (decimals >= 0) return make(negative, mag, decimals);
    // Zero must leave before the size check, which would turn it into an overflow for very
    // negative decimals.
    if (mag.isZero()) return Decimal();
    if (-decimals > kMaxDigits) return overflow(negative);
    mag.mulPow10(-decimals);
    return make(negative, mag, 0);
}

Decimal Decimal::abs() const {
    if (overflow_) return overflow(false);
    Decimal d = *this;
    if (d.mantissa_ < 0) d.mantissa_ = -d.mantissa_;
    return d;
}

Decimal Decimal::operator-() const {
    if (overflow_) return overflow(mantissa_ > 0);
    Decimal d = *this;
    d.mantissa_ = -d.mantissa_;
    return d;
}

Decimal Decimal::operator+(const Decimal& b) const {
    // When both have overflowed, the sign of the left operand wins.
    if (overflow_ || b.overflow_) return overflow((overflow_ ? *this : b).mantissa_ < 0);
    if (scale_ == b.scale_) {  // the common case of amounts: no alignment, no rounding
        const I128 sum = mantissa_ + b.mantissa_;
        // A sum of 32 digits falls through to the Wide path, where make() gives up a decimal or
        // reports overflow.
        if (magnitude(sum) < kLimit) return withMagnitude(sum < 0, magnitude(sum), scale_);
    }
    // Both are brought to the larger scale: 1.5 + 0.25 becomes 150 + 25 at scale 2.
    const int t = std::max(scale_, b.scale_);
    Wide x = Wide::of(magnitude(mantissa_)), y = Wide::of(magnitude(b.mantissa_));
    x.mulPow10(t - scale_);
    y.mulPow10(t - b.scale_);
    const bool nx = mantissa_ < 0, ny = b.mantissa_ < 0;
    if (nx == ny) {
        x.add(y);
        return make(nx, x, t);
    }
    // sub() needs the larger magnitude first, and the result takes that operand's sign.
    if (x.cmp(y) >= 0) {
        x.sub(y);
        return make(nx, x, t);
    }
    y.sub(x);
    return make(ny, y, t);
}

Decimal Decimal::operator-(const Decimal& b) const {
    return *this + (-b);
}

Decimal Decimal::operator*(const Decimal& b) const {
    const bool negative = (mantissa_ < 0) != (b.mantissa_ < 0);
    // Tested before the values, so overflow times zero is still overflow.
    if (overflow_ || b.overflow_) return overflow(negative);
    const U128 x = magnitude(mantissa_), y = magnitude(b.mantissa_);
    if (x < (U128(1) << 64) && y < (U128(1) << 64) && scale_ + b.scale_ <= kMaxScale) {
        const U128 product = x * y;  // cannot wrap: both factors are below 2^64
        if (product < kLimit) return withMagnitude(negative, product, scale_ + b.scale_);
    }
    return make(negative, multiply(magnitude(mantissa_), magnitude(b.mantissa_)),
                scale_ + b.scale_);
}

Decimal Decimal::operator/(const Decimal& b) const {
    // Comes first, so even an overflowed dividend gives the default value here; divide() returns
    // nullopt instead.
    if (b.isZero()) return Decimal();
    const bool negative = (mantissa_ < 0) != (b.mantissa_ < 0);
    if (overflow_) return overflow(negative);
    if (b.overflow_) return Decimal();
    const U128 a = magnitude(mantissa_), d = magnitude(b.mantissa_);
    int s = scale_ - b.scale_;
    U128 q = a / d, rem = a % d;
    auto step = [&] {
        rem *= 10;
        q = q * 10 + rem / d;
        rem %= d;
        ++s;
    };
    // The scale must reach 0 even when the division is exact, as no negative scale can be stored.
    // For 5 / 0.25, s starts at -2 and q goes 0, 2, 20.
    while (s < 0) {
        step();
        if (q >= kLimit) return overflow(negative);
    }
    // Further places while inexact, up to 31 significant digits.
    while (rem != 0 && s < kMaxScale && q < kPow10[kMaxDigits - 1]) step();
    // The next digit decides, half away from zero.
    if (rem != 0 && (rem * 10) / d >= 5) ++q;
    if (q >= kLimit) {
        if (s == 0) return overflow(negative);
        // Only the increment can bring q to the limit, so it is exactly 10^31 and loses nothing.
        q /= 10;
        --s;
    }
    return withMagnitude(negative, q, s);
}

std::optional<Decimal> Decimal::divide(const Decimal& a, const Decimal& b, int decimals,
                                       Rounding r) {
    if (b.isZero()) return std::nullopt;
    const bool negative = (a.mantissa_ < 0) != (b.mantissa_ < 0);
    if (a.overflow_) return overflow(negative);
    if (b.overflow_) return Decimal().rounded(decimals);
    decimals = std::clamp(decimals, 0, kMaxScale);
    return divideFixed(magnitude(a.mantissa_), a.scale_, magnitude(b.mantissa_), b.scale_, decimals,
                       r, negative);
}

std::weak_ordering Decimal::operator<=>(const Decimal& b) const {
    if (overflow_ || b.overflow_) {
        // -overflow < every finite value < +overflow
        const int ra = overflow_ ? sign() : 0, rb = b.overflow_ ? b.sign() : 0;
        return ra <=> rb;
    }
    if (scale_ == b.scale_) return mantissa_ <=> b.mantissa_;
    const int sa = sign(), sb = b.sign();
    // Differing signs settle the order; from here on both magnitudes belong to the same sign.
    if (sa != sb) return sa <=> sb;
    const int t = std::max(scale_, b.scale_);
    Wide x = Wide::of(magnitude(mantissa_)), y = Wide::of(magnitude(b.mantissa_));
    x.mulPow10(t - scale_);
    y.mulPow10(t - b.scale_);
    // Among negatives the larger magnitude is the smaller value. 1.5 and 1.50 compare equal
    // although their scales differ.
    const int c = sa < 0 ? y.cmp(x) : x.cmp(y);
    return c <=> 0;
}

double Decimal::toDouble() const {
    if (overflow_)
        return mantissa_ < 0 ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
    const U128 mag = magnitude(mantissa_);
    if (mag < (U128(1) << 53) && scale_ <= 22) {
        // Both operands are exact doubles, so the one division rounds right.
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double v = double(std::uint64_t(mag)) / kTens[scale_];
        return mantissa_ < 0 ? -v : v;
    }
    // Longer values go through their decimal text, so that from_chars rounds once to the nearest
    // double.
    const QByteArray text = toString().toLatin1();
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

Decimal Decimal::fromDouble(double value, int decimals) {
    // NaN ends up here too and becomes an overflow with the sign of its sign bit.
    if (!std::isfinite(value)) return overflow(std::signbit(value));
    if (value == 0) return Decimal();
    decimals = std::clamp(decimals, 0, kMaxScale);
    char buf[64];
    // Gives the shortest digits that read back as the same double, so 0.1 becomes exactly 0.1 and
    // not its long binary expansion.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    Wide mag;
    int count = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') continue;
        mag.mulSmall(10);
        mag.add(Wide::of(unsigned(*p - '0')));
        ++count;
    }
    int exponent = 0;
    // from_chars does not accept a plus sign, so it is skipped.
    if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
    // For 12.5 the text is 1.25e+01: 3 digits and exponent 1 give 125 at scale 1.
    int scale = count - 1 - exponent;
    if (scale < 0) {
        // count - scale is the length of the integer. It is checked before the multiplication, as
        // 1e300 would not fit a Wide.
        if (count - scale > kMaxDigits) return overflow(negative);
        mag.mulPow10(-scale);
        scale = 0;
    }
    if (scale > decimals) {
        roundOff(mag, scale - decimals, Rounding::HalfAwayFromZero, negative);
        scale = decimals;
    }
    return make(negative, mag, scale);
}

qint64 Decimal::toInt64() const {
    const bool negative = mantissa_ < 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    if (overflow_) return negative ? kMin : kMax;
    // The fraction is cut toward zero: -2.7 gives -2.
    const U128 q = magnitude(mantissa_) / kPow10[scale_];
    // The lowest qint64 has a magnitude one above kMax, so it is still exact, and the negation is
    // done in 128 bits.
    if (negative) return q > U128(kMax) + 1 ? kMin : qint64(-I128(q));
    return q > U128(kMax) ? kMax : qint64(q);
}

bool Decimal::fits(int precision, int scale) const {
    if (overflow_ || scale < 0 || scale > kMaxScale || precision < scale) return false;
    const Decimal r = rounded(scale);
    if (r.overflow_) return false;
    // Counted after rounding: 999.995 with precision 5 and scale 2 becomes 1000.00, whose 4
    // integer digits exceed the 3 allowed. The scale of r is used because rounded() may keep fewer
    // places than asked.
    return digitsOf(magnitude(r.mantissa_) / kPow10[r.scale_]) <= precision - scale;
}

}  // namespace vesk
