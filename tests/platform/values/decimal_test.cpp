/*
 * Exercises a decimal number of at most 31 significant digits, from parsing through arithmetic and
 * rounding to conversion. Most tests are tables whose operands are written as text, turned into
 * numbers by one helper and compared as text through another, so that no binary fraction slips
 * into an expectation. Results too large for 31 digits become a signed overflow state that later
 * operations keep, whereas surplus fractional digits are rounded away. Text that is no number, and
 * a fixed-place division by zero, give an empty optional instead.
 */
#include "platform/values/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace vesk {
namespace {

// Bad text is reported as a test failure and replaced by a default value, so the calling test goes
// on. A fatal assertion is not possible here, because it returns without a value.
Decimal d(const char* text) {
    const std::optional<Decimal> v = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Decimal());
}

// Without an argument toString drops trailing zeros, so equal values give equal text whatever
// their scale: both -0.5 and -0.50 read "-0.5".
std::string str(const Decimal& v) {
    return v.toString().toStdString();
}

// The largest magnitude that fits, 10^31 - 1; one more needs a 32nd digit.
const char* const k31Nines = "9999999999999999999999999999999";

TEST(DecimalParse, AcceptsPlainNumbersAndKeepsTheirScale) {
    struct Case {
        const char* text;
        const char* value;
        int scale;
    };
    // The scale is the number of decimals as written, even where the text is shorter:
    // "000123.4500" reads back as 123.45 with scale 4. The 31 digits are shared between both sides
    // of the point, so 30 integer digits leave room for one decimal and .45 becomes .5. A lone
    // zero before the point takes no room.
    const Case cases[] = {
        {"-123.45", "-123.45", 2},
        {"123", "123", 0},
        {".5", "0.5", 1},
        {"5.", "5", 0},
        {"+7", "7", 0},
        {"  12  ", "12", 0},
        {"\t-0.50 ", "-0.5", 2},
        {"-0", "0", 0},
        {"000123.4500", "123.45", 4},
        {k31Nines, k31Nines, 0},
        {"0.1234567890123456789012345678901", "0.1234567890123456789012345678901", 31},
        // More fractional digits than fit: rounded half away from zero.
        {"0.12345678901234567890123456789015", "0.1234567890123456789012345678902", 31},
        {"-1.00000000000000000000000000000050", "-1.000000000000000000000000000001", 30},
        {"123456789012345678901234567890.45", "123456789012345678901234567890.5", 1},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal> v = Decimal::parse(QString::fromLatin1(c.text));
        // The checks below dereference the optional, so an empty one has to end the test here.
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(str(*v), c.value) << c.text;
        EXPECT_EQ(v->scale(), c.scale) << c.text;
        EXPECT_FALSE(v->isOverflow());
    }
}

TEST(DecimalParse, RejectsJunkAndFlagsTooManyDigits) {
    // The whole text must be one number. A decimal comma, an exponent, a hexadecimal prefix, a
    // sign apart from its digits and digits of other scripts are refused, and so is a point with
    // no digit on either side, although "5." and ".5" are accepted.
    for (const char* junk :
         {"", "   ", "-", ".", "1,5", "1e3", "12abc", "1.2.3", "--1", "1 2", "- 5", "0x10", "١٢"}) {
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(junk))) << junk;
    }
    // These 32 integer digits are a well-formed number, so parsing succeeds and the size shows in
    // the overflow flag, with the sign kept.
    const std::optional<Decimal> big = Decimal::parse(u"-12345678901234567890123456789012"_qs);
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->isOverflow());
    EXPECT_EQ(big->sign(), -1);
}

TEST(DecimalArithmetic, ExactResults) {
    struct Case {
        const char *a, *op, *b, *result;
    };
    // 0.29 * 100 must be exactly 29, where doubles give 28.999999999999996. A quotient keeps as
    // many decimals as the 31 digits allow: 1/3 has 31 of them, but -10/3 has 30, because its
    // integer digit takes one place. A quotient below half of the last place becomes 0.
    const Case cases[] = {
        {"0.1", "+", "0.2", "0.3"},
        {"1000.00", "-", "0.01", "999.99"},
        {"-5.5", "+", "2.25", "-3.25"},
        {"2.25", "-", "5.5", "-3.25"},
        {"0.29", "*", "100", "29"},
        {"-1.5", "*", "-1.5", "2.25"},
        {"1.5", "*", "-2", "-3"},
        {"123456789012345.6", "*", "1000000000000000", "123456789012345600000000000000"},
        {"1000.00", "*", "20", "20000"},
        {"1", "/", "3", "0.3333333333333333333333333333333"},
        {"2", "/", "3", "0.6666666666666666666666666666667"},
        {"-10", "/", "3", "-3.333333333333333333333333333333"},
        {"10", "/", "4", "2.5"},
        {"1.00", "/", "0.01", "100"},
        {"0.0000000000000000000000000000001", "/", "3", "0"},
        {"0.0000000000000000000000000000005", "/", "1", "0.0000000000000000000000000000005"},
        {"0.000000000000000000000000000001", "/", "2", "0.0000000000000000000000000000005"},
        {"1", "/", "0.000000000000000000000000000001", "1000000000000000000000000000000"},
        {"5", "/", "0", "0"},  // a quotient by zero is 0
    };
    for (const Case& c : cases) {
        const Decimal a = d(c.a), b = d(c.b);
        const std::string op = c.op;
        const Decimal r = op == "+" ? a + b : op == "-" ? a - b : op == "*" ? a * b : a / b;
        EXPECT_EQ(str(r), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalArithmetic, VatOfAnAmountRoundsToKopecks) {
    // Multiplying first keeps the product 20000 exact, so the division is the one step that
    // rounds: 20000 / 120 = 166.666..., which gives 166.67.
    const Decimal vat = d("1000.00") * Decimal(20) / Decimal(120);
    EXPECT_EQ(vat.rounded(2).toString(2), u"166.67"_qs);
    // Formatting with two decimals rounds by itself and must agree with rounding beforehand.
    EXPECT_EQ(vat.toString(2), u"166.67"_qs);
    EXPECT_EQ((d("1000.00") * 10 / 110).toString(2), u"90.91"_qs);
}

TEST(DecimalArithmetic, ThirtyOneDigitLimits) {
    const Decimal max = d(k31Nines);
    struct Case {
        const char* what;
        Decimal result;
        const char* value;  // nullptr: overflow
    };
    // With 31 integer digits there is no room for a fraction, so it is rounded off first: max +
    // 0.4 stays max, while max + 0.5 rounds up to 10^31 and overflows. Likewise 1234567890123456.5
    // * 1000000000000000.5 ends in 728.25 and loses just the .25. A product of 10^30 has 31 digits
    // and fits, but 10^31 does not.
    const Case cases[] = {
        {"max + 0", max + 0, k31Nines},
        {"max + 0.4 rounds the fraction away", max + d("0.4"), k31Nines},
        {"max + 1", max + 1, nullptr},
        {"max + 0.5 carries out", max + d("0.5"), nullptr},
        {"-max - 1", -max - 1, nullptr},
        {"max - max", max - max, "0"},
        {"10^15 * 10^15", d("1000000000000000") * d("1000000000000000"),
         "1000000000000000000000000000000"},
        {"10^16 * 10^15", d("10000000000000000") * d("1000000000000000"), nullptr},
        {"max / 0.5", max / d("0.5"), nullptr},
        {"1 / 10^-31 needs 32 digits", Decimal(1) / d("0.0000000000000000000000000000001"),
         nullptr},
        {"fraction of a 31-digit product", d("1234567890123456.5") * d("1000000000000000.5"),
         "1234567890123457117283945061728"},
        {"tiny * tiny", d("0.0000000000000001") * d("0.0000000000000001"), "0"},
    };
    for (const Case& c : cases) {
        if (c.value) {
            EXPECT_FALSE(c.result.isOverflow()) << c.what;
            EXPECT_EQ(str(c.result), c.value) << c.what;
        } else {
            EXPECT_TRUE(c.result.isOverflow()) << c.what << " gave " << str(c.result);
        }
    }
}

TEST(DecimalOverflow, PropagatesOrdersAndSaturates) {
    // Negating an overflow turns its sign and leaves it an overflow.
    const Decimal up = d(k31Nines) + 1, down = -up;
    // Overflow sticks: even times 0 or minus itself it does not become 0, so a sum that once ran
    // over cannot end up looking valid.
    EXPECT_TRUE((up * 0).isOverflow());
    EXPECT_TRUE((up - up).isOverflow());
    EXPECT_TRUE((up / 3).isOverflow());
    EXPECT_TRUE(down.isOverflow());
    EXPECT_EQ(up.toString(), u"Overflow"_qs);
    EXPECT_EQ(down.toString(2), u"-Overflow"_qs);
    // In comparisons an overflow lies beyond the largest finite value on its own side, so sorting
    // still works.
    EXPECT_GT(up, d(k31Nines));
    EXPECT_LT(down, -d(k31Nines));
    EXPECT_LT(down, up);
    // Conversions keep the direction: an integer stops at its nearest limit and a double becomes
    // infinite.
    EXPECT_EQ(up.toInt64(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(down.toInt64(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(up.toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(up.fits(31, 0));
    EXPECT_FALSE(up.isZero());
}

TEST(DecimalRounding, AllModes) {
    using R = Rounding;
    struct Case {
        const char* value;
        int decimals;
        Rounding mode;
        const char* result;
    };
    // Up and Down follow the number line, not the magnitude: -2.349 goes Up to -2.34, and -2.341
    // goes Down to -2.35. HalfEven looks at the neighbour for exact ties alone, so 2.345 gives
    // 2.34 but 2.3450001 gives 2.35. Negative decimals round left of the point: 1250 is 12.5
    // hundreds, which is 1300 away from zero and 1200 to even.
    const Case cases[] = {
        {"2.345", 2, R::HalfAwayFromZero, "2.35"},
        {"-2.345", 2, R::HalfAwayFromZero, "-2.35"},
        {"-2.5", 0, R::HalfAwayFromZero, "-3"},
        {"2.344999", 2, R::HalfAwayFromZero, "2.34"},
        {"-0.005", 2, R::HalfAwayFromZero, "-0.01"},
        {"-0.004", 2, R::HalfAwayFromZero, "0"},
        {"2.345", 2, R::HalfEven, "2.34"},
        {"2.355", 2, R::HalfEven, "2.36"},
        {"2.3450001", 2, R::HalfEven, "2.35"},
        {"-2.5", 0, R::HalfEven, "-2"},
        {"3.5", 0, R::HalfEven, "4"},
        {"2.349", 2, R::TowardZero, "2.34"},
        {"-2.349", 2, R::TowardZero, "-2.34"},
        {"2.341", 2, R::Up, "2.35"},
        {"-2.349", 2, R::Up, "-2.34"},
        {"2.349", 2, R::Down, "2.34"},
        {"-2.341", 2, R::Down, "-2.35"},
        {"2.34", 2, R::Up, "2.34"},
        {"1250", -2, R::HalfAwayFromZero, "1300"},
        {"-1249.99", -2, R::HalfAwayFromZero, "-1200"},
        {"1250", -2, R::HalfEven, "1200"},
        {"49", -2, R::HalfAwayFromZero, "0"},
        {"9.995", 2, R::HalfAwayFromZero, "10"},
        {"1.5", 4, R::HalfAwayFromZero, "1.5"},
    };
    for (const Case& c : cases) {
        const Decimal r = d(c.value).rounded(c.decimals, c.mode);
        EXPECT_EQ(str(r), c.result) << c.value << " to " << c.decimals << " mode " << int(c.mode);
        // The result takes the requested scale even if that adds zeros: 1.5 rounded to 4 places
        // has scale 4. Rounding left of the point leaves scale 0.
        EXPECT_EQ(r.scale(), std::max(c.decimals, 0)) << c.value;
    }
    EXPECT_EQ(d("2.999").truncated().toString(), u"2"_qs);
    EXPECT_EQ(d("-2.999").truncated(1).toString(), u"-2.9"_qs);
    // Two more decimals do not fit beside 31 integer digits; the value stays as it is and does not
    // overflow.
    EXPECT_EQ(d(k31Nines).rounded(2).toString(), QString::fromLatin1(k31Nines));
}

TEST(DecimalFormat, FixedDecimals) {
    struct Case {
        const char* value;
        int decimals;
        const char* text;
    };
    // Fixed formatting pads with zeros as well as rounding. A negative value that rounds to zero
    // loses its minus sign, so -0.004 prints as 0.00, and a request for 40 decimals is held to the
    // 31 that a scale can have.
    const Case cases[] = {
        {"166.6666", 2, "166.67"}, {"-3", 2, "-3.00"},
        {"0.005", 2, "0.01"},      {"-0.004", 2, "0.00"},
        {"12.5", 0, "13"},         {"0.1", 5, "0.10000"},
        {"-0.5", 0, "-1"},         {"123", 40, "123.0000000000000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d(c.value).toString(c.decimals).toStdString(), c.text) << c.value;
}

TEST(DecimalDivide, FixedPlacesAndDivisionByZero) {
    using R = Rounding;
    // Here a zero divisor gives an empty result, unlike the / operator, which gives 0. Zero is
    // recognised by value, so 0.00 counts too.
    EXPECT_FALSE(Decimal::divide(1, 0, 2));
    EXPECT_FALSE(Decimal::divide(1, d("0.00"), 2));
    struct Case {
        const char *a, *b;
        int decimals;
        Rounding mode;
        const char* result;
    };
    // 1/8 is 0.125, an exact tie at two places: to even it gives 0.12, away from zero 0.13, and
    // -0.125 goes Down to -0.13.
    const Case cases[] = {
        {"1", "3", 2, R::HalfAwayFromZero, "0.33"},
        {"-2", "3", 2, R::HalfAwayFromZero, "-0.67"},
        {"10", "4", 0, R::HalfEven, "2"},
        {"1", "8", 2, R::HalfEven, "0.12"},
        {"1", "8", 2, R::HalfAwayFromZero, "0.13"},
        {"-1", "8", 2, R::Down, "-0.13"},
        {"1.23456", "1", 2, R::HalfAwayFromZero, "1.23"},
        {"9.99999", "0.001", 0, R::HalfAwayFromZero, "10000"},
        {"20000.00", "120", 2, R::HalfAwayFromZero, "166.67"},
        {"0", "7", 2, R::HalfAwayFromZero, "0"},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal> r = Decimal::divide(d(c.a), d(c.b), c.decimals, c.mode);
        ASSERT_TRUE(r) << c.a << '/' << c.b;
        EXPECT_EQ(str(*r), c.result) << c.a << '/' << c.b;
    }
    // The quotient has 32 digits. That is an overflow, not a missing result, so callers have to
    // check both.
    const std::optional<Decimal> huge = Decimal::divide(d(k31Nines), d("0.1"), 2);
    ASSERT_TRUE(huge);
    EXPECT_TRUE(huge->isOverflow());
}

TEST(DecimalCompare, ValueOrderAcrossScales) {
    EXPECT_EQ(d("1.5"), d("1.50"));
    EXPECT_EQ(d("0"), d("-0.000"));
    EXPECT_LT(d("-1"), d("0.5"));
    EXPECT_LT(d("-2.5"), d("-2.4999999999999999999999999999"));
    // Both numbers use all 31 digits at different scales. Comparing digits alone would put the
    // second one first, and writing the first with one decimal would take 32 digits.
    EXPECT_GT(d("1000000000000000000000000000000"), d("999999999999999999999999999999.9"));
    EXPECT_LT(d("0.0000000000000000000000000000001"), d("0.000000000000000000000000000001"));
    EXPECT_TRUE(d("0.00").isZero());
    EXPECT_EQ(d("-0.01").sign(), -1);
    EXPECT_EQ(d("0.00").sign(), 0);
    EXPECT_EQ(d("-7.25").abs(), d("7.25"));
}

TEST(DecimalConvert, DoublesRoundTripThroughTheirShortestForm) {
    // A double is read through its shortest decimal text and then rounded. The double 2.675 lies
    // slightly below that number, yet its text is a tie and gives 2.68; in the same way -1.005
    // gives -1.01.
    EXPECT_EQ(Decimal::fromDouble(0.29, 2), d("0.29"));
    EXPECT_EQ(Decimal::fromDouble(0.29), d("0.29"));
    EXPECT_EQ(d("0.29").toDouble(), 0.29);
    // The double product is 28.999999999999996, which two places bring back to 29.
    EXPECT_EQ(Decimal::fromDouble(d("0.29").toDouble() * 100, 2), d("29"));
    EXPECT_EQ(Decimal::fromDouble(2.675, 2), d("2.68"));
    EXPECT_EQ(Decimal::fromDouble(-1.005, 2), d("-1.01"));
    EXPECT_EQ(Decimal::fromDouble(1e20, 2).toString(), u"100000000000000000000"_qs);
    // A value far below the last decimal place is 0, while one too large, infinite or not a number
    // becomes an overflow.
    EXPECT_EQ(Decimal::fromDouble(1.5e-40), d("0"));
    EXPECT_EQ(Decimal::fromDouble(12345.678, 0), d("12346"));
    EXPECT_TRUE(Decimal::fromDouble(1e31).isOverflow());
    EXPECT_TRUE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()).isOverflow());
    EXPECT_TRUE(Decimal::fromDouble(-std::numeric_limits<double>::infinity()).isOverflow());
    EXPECT_EQ(d("123456789012345678901.25").toDouble(), 123456789012345678901.25);
    EXPECT_EQ(d("-0.1").toDouble(), -0.1);
}

TEST(DecimalConvert, IntegersTruncateAndSaturate) {
    EXPECT_EQ(d("-2.9").toInt64(), -2);
    EXPECT_EQ(d("2.9").toInt64(), 2);
    EXPECT_EQ(d("9223372036854775807").toInt64(), std::numeric_limits<qint64>::max());
    // One above the 64-bit maximum stops at that maximum; the minimum two lines down is reached
    // exactly.
    EXPECT_EQ(d("9223372036854775808").toInt64(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(d("-9223372036854775808").toInt64(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(d("-99999999999999999999").toInt64(), std::numeric_limits<qint64>::min());
    // The smallest 64-bit integer has no positive counterpart of the same type, so its magnitude
    // cannot be taken by plain negation.
    EXPECT_EQ(Decimal(std::numeric_limits<qint64>::min()).toInt64(),
              std::numeric_limits<qint64>::min());
    // This value is beyond a signed 32-bit integer and would turn negative if it passed through
    // one.
    EXPECT_EQ(Decimal(4000000000u).toString(), u"4000000000"_qs);
}

TEST(DecimalFits, FieldOfPrecisionAndScale) {
    struct Case {
        const char* value;
        int precision, scale;
        bool fits;
    };
    // Precision counts digits on both sides of the point, so 21 and 2 leave 19 for the integer
    // part. The value is rounded to the scale first: 9999999999999999999.995 becomes 10^19, which
    // has 20. Lost decimals do no harm, so 0.001 fits, but a scale above the precision leaves no
    // room for an integer digit.
    const Case cases[] = {
        {"1234567890123456789.99", 21, 2, true},
        {"-1234567890123456789.99", 21, 2, true},
        {"12345678901234567890.5", 21, 2, false},
        {"9999999999999999999.995", 21, 2, false},  // rounds up to 20 integer digits
        {"9999999999999999999.994", 21, 2, true},
        {"0.001", 21, 2, true},
        {"999", 3, 0, true},
        {"999.5", 3, 0, false},
        {"1", 2, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d(c.value).fits(c.precision, c.scale), c.fits)
            << c.value << " in DECIMAL(" << c.precision << ',' << c.scale << ')';
}

TEST(DecimalParts, FromPartsChecksItsLimits) {
    EXPECT_EQ(Decimal::fromParts(12345, 2), d("123.45"));
    EXPECT_FALSE(Decimal::fromParts(1, 32));
    EXPECT_FALSE(Decimal::fromParts(1, -1));
    // The digits are checked as well as the scale: 10^31 is one more than the largest mantissa.
    EXPECT_FALSE(Decimal::fromParts(d(k31Nines).mantissa() + 1, 0));
    EXPECT_EQ(d("-123.45").mantissa(), Decimal::Mantissa(-12345));
}

}  // namespace
}  // namespace vesk
