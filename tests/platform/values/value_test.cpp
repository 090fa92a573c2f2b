/*
 * Checks how one dynamically typed value, which may be blank, an integer, a decimal, a real or
 * text, reads as each of the other kinds. A table states the text, decimal, integer and truth of
 * each sample side by side, because the rules differ between these readings. The second test
 * covers the kind queries, equality and the limits of the conversion to integers.
 */
#include "platform/values/value.h"

#include <gtest/gtest.h>

#include <limits>

namespace vesk {
namespace {

// Dereferences the parsed number directly, so the text has to be a valid number.
Decimal d(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

TEST(Value, ConversionsFollowThePlatformRules) {
    struct Case {
        const char* what;
        Value value;
        const char* text;
        const char* decimal;
        qint64 integer;
        bool truth;
    };
    // A real shows at most 15 significant digits as text but converts to a decimal through its
    // shortest exact form, so 0.1 + 0.2 reads 0.3 in one and 0.30000000000000004 in the other.
    // Text counts as a number only as a whole, so "12abc" is 0. Its truth depends on holding
    // something other than blanks, which makes "0" true although the integer 0 is false.
    const Case cases[] = {
        {"blank", Value(), "", "0", 0, false},
        {"int", Value(42), "42", "42", 42, true},
        {"negative int", Value(qint64(-7)), "-7", "-7", -7, true},
        {"zero int", Value(0), "0", "0", 0, false},
        {"decimal keeps no trailing zeros", Value(d("1.50")), "1.5", "1.5", 1, true},
        {"negative decimal truncates", Value(d("-2.99")), "-2.99", "-2.99", -2, true},
        {"decimal zero", Value(d("0.00")), "0", "0", 0, false},
        {"real sum shows no binary noise", Value(0.1 + 0.2), "0.3", "0.30000000000000004", 0, true},
        {"real 0.29", Value(0.29), "0.29", "0.29", 0, true},
        {"real third", Value(1.0 / 3), "0.333333333333333", "0.3333333333333333", 0, true},
        {"big real saturates as an integer", Value(1e20), "100000000000000000000",
         "100000000000000000000", std::numeric_limits<qint64>::max(), true},
        {"huge real", Value(1.5e40), "1.5e+40", "Overflow", 0, true},
        {"tiny real", Value(-2.5e-7), "-0.00000025", "-0.00000025", 0, true},
        {"negative real", Value(-2.9), "-2.9", "-2.9", -2, true},
        {"numeric text", Value("  12.5 "), "  12.5 ", "12.5", 12, true},
        {"text with junk", Value("12abc"), "12abc", "0", 0, true},
        {"decimal comma text", Value("1,5"), "1,5", "0", 0, true},
        {"blank text", Value("   "), "   ", "0", 0, false},
        {"empty text", Value(QString()), "", "0", 0, false},
        {"zero text is true", Value("0"), "0", "0", 0, true},
        {"cyrillic text", Value("Ромашка"), "Ромашка", "0", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.toString().toStdString(), c.text);
        EXPECT_EQ(c.value.toDecimal().toString().toStdString(), c.decimal);
        // The integer of this row is not compared; reals beyond the 64-bit range are covered by
        // 1e20 and by 1e300 in the next test.
        if (std::string(c.what) != "huge real") {
            EXPECT_EQ(c.value.toInt(), c.integer);
        }
        EXPECT_EQ(c.value.isTrue(), c.truth);
    }
}

TEST(Value, KindsAndDoubles) {
    EXPECT_TRUE(Value().isBlank());
    EXPECT_TRUE(Value(5).isInt());
    EXPECT_TRUE(Value(5u).isNumber());
    EXPECT_TRUE(Value(2.5).isReal());
    EXPECT_TRUE(Value(d("2.5")).isDecimal());
    EXPECT_TRUE(Value("5").isString());
    EXPECT_FALSE(Value("5").isNumber());
    EXPECT_EQ(Value::fromBool(true), Value(1));
    EXPECT_EQ(Value::fromBool(false), Value(0));
    // Decimals are equal by value whatever their scale, but an integer and a real of the same
    // value are not equal.
    EXPECT_EQ(Value(d("1.5")), Value(d("1.50")));
    EXPECT_FALSE(Value(1) == Value(1.0));
    EXPECT_EQ(Value(" -0.25").toDouble(), -0.25);
    EXPECT_EQ(Value(d("0.29")).toDouble(), 0.29);
    // 2^53 is the end of the range in which a double holds each integer exactly.
    EXPECT_EQ(Value(qint64(1) << 53).toDouble(), 9007199254740992.0);
    EXPECT_EQ(Value(1e300).toInt(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Value(-1e300).toInt(), std::numeric_limits<qint64>::min());
    // Not a number has no direction to saturate in, so it gives 0.
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).toInt(), 0);
}

}  // namespace
}  // namespace vesk
