// The expression language: operators, typing, functions and errors.

#include "platform/expr/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/expr/binding.h"
#include "platform/values/calendar.h"

namespace vesk {
namespace {

using K = Value::Kind;

// Expected text and kind are kept apart because different kinds can print alike: "100/10/5" and
// "10/5" style results show "2" as a Decimal, while 4^0.5 shows "2" as a Real.
struct Case {
    const char* expression;
    const char* text;  // the value as text
    K kind;
};

// GoogleTest finds this overload through the namespace of Case and prints the expression in
// reports. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.expression;
}

// One fixture serves all the instantiations below; each adds its own prefix to the test names, so
// a failure tells which group it belongs to.
class Expressions : public ::testing::TestWithParam<Case> {};

// The ASSERT stops at a failed evaluation and shows its code and text, so the value and kind are
// compared only for a successful result. Kinds are compared as int so that a mismatch prints as
// numbers.
TEST_P(Expressions, GiveTheirValueAndType) {
    const Case& c = GetParam();
    Evaluation e = evaluate(QString::fromUtf8(c.expression));
    ASSERT_TRUE(e.ok()) << e.errorCode << " " << e.errorText.toStdString();
    EXPECT_EQ(e.value.toString().toStdString(), c.text);
    EXPECT_EQ(int(e.value.kind()), int(c.kind));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Precedence, Expressions, ::testing::Values(
    Case{"2+3*4", "14", K::Int},
    Case{"(2+3)*4", "20", K::Int},
    Case{"10-4-3", "3", K::Int},
    Case{"100/10/5", "2", K::Decimal},
    Case{"2^3^2", "512", K::Int},
    Case{"-2^2", "-4", K::Int},
    Case{"2^-1", "0.5", K::Decimal},
    Case{"2*3^2", "18", K::Int},
    Case{"-(3-5)", "2", K::Int},
    Case{"7%3", "1", K::Int},
    Case{"-7%3", "-1", K::Int},
    Case{"7.5%2", "1.5", K::Decimal},
    Case{"1+2 & 3*4", "312", K::String},
    Case{"1 + 1 = 2", "1", K::Int},
    Case{"'a' & 'b' = 'ab'", "1", K::Int},
    Case{"NOT 1 = 2", "1", K::Int},
    Case{"~(1=1)", "0", K::Int},
    Case{"1 OR 0 AND 0", "1", K::Int},
    Case{"(1 OR 0) AND 0", "0", K::Int},
    Case{"1 XOR 1", "0", K::Int},
    Case{"1 XOR 0 OR 0", "1", K::Int},
    Case{"1 = 1 AND NOT 2 > 3", "1", K::Int},
    Case{"2 > 1 > 0", "1", K::Int}));

// Decimal arithmetic is exact where binary floating point is not, so 0.1+0.2 equals 0.3. Whole
// numbers that leave the 64-bit range go on as Decimal: 9223372036854775807 + 1 gains a unit
// instead of wrapping. Text used in arithmetic is read as a number with blanks around it ignored,
// and text that is no number counts as 0, so 'abc' + 1 is 1, and the result is Decimal even when
// whole.
INSTANTIATE_TEST_SUITE_P(Numbers, Expressions, ::testing::Values(
    Case{"0.1+0.2", "0.3", K::Decimal},
    Case{"0.1+0.2 = 0.3", "1", K::Int},
    Case{"1000*20/120", "166.6666666666666666666666666667", K::Decimal},
    Case{"ROUND(1000*20/120, .01)", "166.67", K::Decimal},
    Case{"7/2", "3.5", K::Decimal},
    Case{"1.50", "1.5", K::Decimal},
    Case{".5 * 4", "2", K::Decimal},
    Case{"9223372036854775807 + 1", "9223372036854775808", K::Decimal},
    Case{"-9223372036854775807 - 2", "-9223372036854775809", K::Decimal},
    Case{"1.1^2", "1.21", K::Decimal},
    Case{"SQRT(2)^2 > 1.99", "1", K::Int},
    Case{"4^0.5", "2", K::Real},
    Case{"'5' + 3", "8", K::Decimal},
    Case{"' 12 ' * 2", "24", K::Decimal},
    Case{"'abc' + 1", "1", K::Decimal},
    Case{"'' * 5", "0", K::Decimal},
    Case{"-'2.5'", "-2.5", K::Decimal},
    Case{"DATE(2,28,2001) + 1 = DATE(3,1,2001)", "1", K::Int}));

// Two texts compare as text, so '10' < '9' holds by the first character; with a number on one side
// both compare as numbers, so '10' < 9 is false. Ё must sort between Е and Ж, which plain code
// point order would not give. The last two cases need the right side left unevaluated once the
// left decides, otherwise 1/0 would turn the result into an error.
INSTANTIATE_TEST_SUITE_P(Comparisons, Expressions, ::testing::Values(
    Case{"'abc' = 'abc   '", "1", K::Int},
    Case{"'a' <> 'A'", "1", K::Int},
    Case{"'10' < '9'", "1", K::Int},
    Case{"'10' < 9", "0", K::Int},
    Case{"'10.0' = 10", "1", K::Int},
    Case{"'abc' = 0", "1", K::Int},
    Case{"'' = 0", "1", K::Int},
    Case{"1.50 = 1.5", "1", K::Int},
    Case{"'Б' > 'А'", "1", K::Int},
    Case{"'Ёж' < 'Жук'", "1", K::Int},
    Case{"'Ель' < 'Ёж'", "1", K::Int},
    Case{"3 ~= 4", "1", K::Int},
    Case{"3 <> 3", "0", K::Int},
    Case{"3 ~< 4", "0", K::Int},
    Case{"3 ~> 4", "1", K::Int},
    Case{"3 =< 3", "1", K::Int},
    Case{"2 => 3", "0", K::Int},
    Case{"2 >= 2", "1", K::Int},
    Case{"0 AND 1/0", "0", K::Int},
    Case{"1 OR 1/0", "1", K::Int}));

// Positions count from 1 and a range includes both ends, so [2:4] of 'abcdef' is 'bcd'. A position
// past the end gives empty text, not an error. A number joined to text uses its shortest form, so
// 1.50 adds "1.5".
INSTANTIATE_TEST_SUITE_P(Texts, Expressions, ::testing::Values(
    Case{"'it''s'", "it's", K::String},
    Case{"''", "", K::String},
    Case{"'a' & 1.50 & ''", "a1.5", K::String},
    Case{"'abc'[2]", "b", K::String},
    Case{"'abcdef'[2:4]", "bcd", K::String},
    Case{"'abc'[5]", "", K::String},
    Case{"('ab' & 'cd')[3]", "c", K::String},
    Case{"'Перевод'", "Перевод", K::String}));

// CHR and VAL work with one-byte Cyrillic codes, while LEN counts characters, not UTF-8 bytes.
// INSTRING returns the found position divided by the step, rounded up: with step 2, 'DD' is tried
// at 1, 3, 5 and 7, and the match at 7 gives 4. A negative step searches from the end, so 'a' in
// 'abab' gives 3. In the last case 'X' counts as 0, hence 3 as a Decimal.
INSTANTIATE_TEST_SUITE_P(TextFunctions, Expressions, ::testing::Values(
    Case{"ALL('-', 5)", "-----", K::String},
    Case{"ALL('ab', 5)", "ababa", K::String},
    Case{"LEN(ALL('x'))", "255", K::Int},
    Case{"ALL('', 5)", "", K::String},
    Case{"CHR(65)", "A", K::String},
    Case{"CHR(192) & CHR(255)", "Ая", K::String},
    Case{"VAL('A')", "65", K::Int},
    Case{"VAL('Ё')", "168", K::Int},
    Case{"VAL('')", "0", K::Int},
    Case{"CLIP('ab  ') & '|'", "ab|", K::String},
    Case{"FORMAT(73103, '@D6.')", "20.02.2001", K::String},
    Case{"DEFORMAT('20.02.2001', '@D6.')", "73103", K::Int},
    Case{"INLIST('b', 'a', 'b', 'c')", "2", K::Int},
    Case{"INLIST('x', 'a', 'b')", "0", K::Int},
    Case{"INLIST(2, '1', '2.0')", "2", K::Int},
    Case{"INSTRING('cd', 'abcdef')", "3", K::Int},
    Case{"INSTRING('DD', 'AABBCCDD', 2, 1)", "4", K::Int},
    Case{"INSTRING('b', 'abab', 1, 3)", "4", K::Int},
    Case{"INSTRING('a', 'abab', -1)", "3", K::Int},
    Case{"INSTRING('z', 'abc')", "0", K::Int},
    Case{"INSTRING('abcd', 'abc')", "0", K::Int},
    // Partial matches that overlap the one sought.
    Case{"INSTRING('aab', 'aaab')", "2", K::Int},
    Case{"INSTRING('abcabd', 'abcabcabd')", "4", K::Int},
    Case{"INSTRING('abab', 'abababab', -1)", "5", K::Int},
    Case{"INSTRING('aa', 'baaa', 2)", "2", K::Int},
    Case{"INSTRING('aa', 'aaaa', 2, 2)", "1", K::Int},
    Case{"LEN('abc  ')", "5", K::Int},
    Case{"LEN('Ёжик')", "4", K::Int},
    Case{"LEN(12.50)", "4", K::Int},
    Case{"LOWER('ПРИВЕТ Ёж ABC')", "привет ёж abc", K::String},
    Case{"UPPER('abc ёж')", "ABC ЁЖ", K::String},
    Case{"NUMERIC('12.5')", "1", K::Int},
    Case{"NUMERIC('12a')", "0", K::Int},
    Case{"NUMERIC('')", "0", K::Int},
    Case{"NUMERIC(5)", "1", K::Int},
    Case{"SUB('ABCDEF', 2, 3)", "BCD", K::String},
    Case{"SUB('ABCDEF', -2, 2)", "EF", K::String},
    Case{"SUB('ABCDEF', 5, 10)", "EF", K::String},
    Case{"SUB('ABC', 5, 1)", "", K::String},
    Case{"len('abc') + Upper('x')", "3", K::Decimal}));

// ROUND takes halves away from zero: 1250 to hundreds is 1300 and -2.5 to units is -3. 2.675 must
// give 2.68, which shows that the literal stays decimal, since the nearest double lies below the
// half. INT cuts towards zero, so -7.9 gives -7. ROUND of a Real stays Real, as the ATAN case
// shows.
INSTANTIATE_TEST_SUITE_P(MathFunctions, Expressions, ::testing::Values(
    Case{"ABS(-5)", "5", K::Int},
    Case{"ABS(-1.25)", "1.25", K::Decimal},
    Case{"INRANGE(5, 1, 10)", "1", K::Int},
    Case{"INRANGE(10, 1, 10)", "1", K::Int},
    Case{"INRANGE(11, 1, 10)", "0", K::Int},
    Case{"INT(7.9)", "7", K::Int},
    Case{"INT(-7.9)", "-7", K::Int},
    Case{"INT('12.7')", "12", K::Int},
    Case{"LOGE(1)", "0", K::Real},
    Case{"LOG10(1000)", "3", K::Real},
    Case{"RANDOM(5, 5)", "5", K::Int},
    Case{"ROUND(5.678, .01)", "5.68", K::Decimal},
    Case{"ROUND(1250, 100)", "1300", K::Int},
    Case{"ROUND(-2.5, 1)", "-3", K::Decimal},
    Case{"ROUND(2.675, 0.01)", "2.68", K::Decimal},
    Case{"SQRT(16)", "4", K::Real},
    Case{"SIN(0)", "0", K::Real},
    Case{"COS(0)", "1", K::Real},
    Case{"TAN(0)", "0", K::Real},
    Case{"ASIN(0)", "0", K::Real},
    Case{"ACOS(1)", "0", K::Real},
    Case{"ROUND(ATAN(1) * 4, .0001)", "3.1416", K::Real}));

// Day 4 is January 1, 1801, and dates too early for the count give 0. Months and days out of range
// carry over: February 30, 2001 is two days past the 28th, so it equals March 2, and day 0 is the
// last day of the month before. AGE counts completed years, so the day before the tenth birthday
// still gives 9.
INSTANTIATE_TEST_SUITE_P(Dates, Expressions, ::testing::Values(
    Case{"DATE(2, 20, 2001)", "73103", K::Int},
    Case{"DATE(1, 1, 1801)", "4", K::Int},
    Case{"DATE(12, 31, 1800)", "3", K::Int},
    Case{"DATE(12, 1, 1800)", "0", K::Int},
    Case{"DATE(13, 1, 2000) = DATE(1, 1, 2001)", "1", K::Int},
    Case{"DATE(0, 1, 2001) = DATE(12, 1, 2000)", "1", K::Int},
    Case{"DATE(3, 0, 2001) = DATE(2, 28, 2001)", "1", K::Int},
    Case{"DATE(2, 30, 2001) = DATE(3, 2, 2001)", "1", K::Int},
    Case{"DATE(2, 29, 2000) + 1 = DATE(3, 1, 2000)", "1", K::Int},
    Case{"DATE(1, 1, 1700)", "0", K::Int},
    Case{"DAY(73103)", "20", K::Int},
    Case{"MONTH(73103)", "2", K::Int},
    Case{"YEAR(73103)", "2001", K::Int},
    Case{"DAY(0) + MONTH(0) + YEAR(-5)", "0", K::Int},
    Case{"AGE(DATE(5, 15, 1990), DATE(5, 14, 2000))", "9", K::Int},
    Case{"AGE(DATE(5, 15, 1990), DATE(5, 15, 2000))", "10", K::Int},
    Case{"AGE(DATE(2, 29, 2000), DATE(2, 28, 2001))", "0", K::Int},
    Case{"AGE(0, 73103)", "0", K::Int},
    Case{"CLOCK() > 0 AND CLOCK() <= 8640000", "1", K::Int}));

// With two alternatives the first argument is a condition, and non-blank text such as 'x' counts
// as true. With more it is an index from 1, and an index out of range, 0 as well as 7, picks the
// last alternative. Only the chosen one is evaluated, so the 1/0 does no harm, and its kind is
// kept, which makes 5 * 2 an Int.
INSTANTIATE_TEST_SUITE_P(Choose, Expressions, ::testing::Values(
    Case{"CHOOSE(1 > 2, 'yes', 'no')", "no", K::String},
    Case{"CHOOSE('x', 'yes', 'no')", "yes", K::String},
    Case{"CHOOSE(2, 'a', 'b', 'c')", "b", K::String},
    Case{"CHOOSE(7, 'a', 'b', 'c')", "c", K::String},
    Case{"CHOOSE(0, 'a', 'b', 'c')", "c", K::String},
    Case{"CHOOSE(1 = 1, 'ok', 1/0)", "ok", K::String},
    Case{"choose(1, 5, 6, 7) * 2", "10", K::Int}));
// clang-format on

// The equalities listed as "left=right" with names as written and constants
// as their text in quotes.
TEST(Expressions, RequiredEqualitiesAreTheTopLevelOperandsOfAnd) {
    // Flattens the list into one string, so a single comparison checks the operands, their sides
    // and their order together.
    const auto listed = [](const char* text) {
        QStringList out;
        // An empty name marks the operand as a constant. The quotes keep the constant '1' apart
        // from a name in the expected strings.
        const auto side = [](const EqualityOperand& o) {
            return o.name.isEmpty() ? u'\'' + o.constant.toString() + u'\'' : o.name;
        };
        for (const RequiredEquality& e : requiredEqualities(QString::fromUtf8(text)))
            out << side(e.left) + u'=' + side(e.right);
        return out.join(u' ');
    };
    // Operands keep the spelling and the side they have in the expression; nothing is looked up,
    // so the names need not be bound.
    EXPECT_EQ(listed("Ves:Nom = CurrentRec"), "Ves:Nom=CurrentRec");
    // Parentheses around a nested AND do not hide its equalities. C > 2 is passed over without
    // spoiling the others, and -4 is folded into one constant.
    EXPECT_EQ(listed("A = 1 AND (B = 'x' AND C > 2) AND -4 = D"), "A='1' B='x' '-4'=D");
    // Under OR or NOT the whole can be true while the equality is false, so such an equality is
    // not required.
    EXPECT_EQ(listed("A = 1 OR B = 2"), "");
    EXPECT_EQ(listed("NOT A = 1"), "");
    // Each side has to be a plain name or a constant. A sum, a call, an indexed name or a
    // comparison as one side drops that equality, so none of these four is listed.
    EXPECT_EQ(listed("A = B + 1 AND F(A) = 1 AND A[1] = 1 AND (A = 1) = 1"), "");
    // Text that does not parse gives an empty list, even though the equality before the error is
    // complete.
    EXPECT_EQ(listed("A = 1 AND"), "");
    EXPECT_EQ(listed(""), "");
}

TEST(Expressions, TodayIsTheSystemDate) {
    EXPECT_EQ(evaluate("TODAY()").value, Value(qint64(todayDay())));
    // With one argument AGE counts up to today. 400 days is more than one year and less than two,
    // leap years or not, so the answer is 1 on whatever day the test runs.
    EXPECT_EQ(evaluate("AGE(TODAY() - 400)").value, Value(qint64(1)));
}

// The draws cannot be predicted, so only the range is checked, over many draws for each order of
// the bounds. Both bounds are allowed results.
TEST(Expressions, RandomStaysWithinItsBoundsInEitherOrder) {
    for (const char* text : {"RANDOM(1, 6)", "RANDOM(6, 1)"}) {
        for (int i = 0; i < 200; ++i) {
            qint64 r = evaluate(text).value.toInt();
            ASSERT_GE(r, 1);
            ASSERT_LE(r, 6);
        }
    }
}

// The doubles are compared without a tolerance, against the same standard functions. A result that
// had passed through a shorter decimal form would fail here.
TEST(Expressions, RealFunctionsKeepFullPrecision) {
    EXPECT_EQ(evaluate("ASIN(1)").value, Value(std::asin(1.0)));
    EXPECT_EQ(evaluate("ATAN(1) * 4").value, Value(std::atan(1.0) * 4));
}

// Blank text is a valid expression with a blank value, unlike an unfinished one such as "1 +",
// which is a syntax error.
TEST(Expressions, BlankTextIsABlankValueWithoutError) {
    for (const char* text : {"", "   "}) {
        Evaluation e = evaluate(text);
        EXPECT_TRUE(e.ok());
        EXPECT_TRUE(e.value.isBlank());
    }
}

struct ErrorCase {
    const char* expression;
    int code;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.expression;
}

// Kept apart from Expressions because its body expects failure: a code and a blank value in place
// of text and kind.
class Errors : public ::testing::TestWithParam<ErrorCase> {};

// An error is reported twice, in the returned Evaluation and through lastErrorCode and
// lastErrorText, and the two must agree.
TEST_P(Errors, GiveTheirCodeAndABlankValue) {
    const ErrorCase& c = GetParam();
    Evaluation e = evaluate(QString::fromUtf8(c.expression));
    EXPECT_EQ(e.errorCode, c.code);
    EXPECT_TRUE(e.value.isBlank());
    // Only the start is compared, because some errors add the offending name or operation after
    // the general text, as in "Unknown name: Nosuch:Field".
    EXPECT_TRUE(e.errorText.startsWith(errorTextOf(c.code))) << e.errorText.toStdString();
    EXPECT_EQ(lastErrorCode(), c.code);
    EXPECT_EQ(lastErrorText(), e.errorText);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, Errors, ::testing::Values(
    ErrorCase{"1 +", ExprSyntax},
    ErrorCase{"(1", ExprSyntax},
    ErrorCase{"1)", ExprSyntax},
    ErrorCase{"'abc", ExprSyntax},
    ErrorCase{"1 2", ExprSyntax},
    ErrorCase{"12abc", ExprSyntax},
    ErrorCase{"1.2.3", ExprSyntax},
    ErrorCase{"3 # 4", ExprSyntax},
    ErrorCase{"LEN('a',)", ExprSyntax},
    ErrorCase{"'a'[1", ExprSyntax},
    ErrorCase{"1 = AND 2", ExprSyntax},
    ErrorCase{"FOO", ExprUnknownName},
    ErrorCase{"FOO(1)", ExprUnknownName},
    ErrorCase{"1 + NOSUCH:FIELD", ExprUnknownName},
    ErrorCase{"NOSUCH[2]", ExprUnknownName},
    ErrorCase{"LEN()", ExprParameterCount},
    ErrorCase{"LEN(1, 2)", ExprParameterCount},
    ErrorCase{"SUB('a', 1)", ExprParameterCount},
    ErrorCase{"TODAY(1)", ExprParameterCount},
    ErrorCase{"CHOOSE(1, 2)", ExprParameterCount},
    ErrorCase{"INLIST('a')", ExprParameterCount},
    ErrorCase{"1/0", ExprDivisionByZero},
    ErrorCase{"1/0.00", ExprDivisionByZero},
    ErrorCase{"1.5/'0'", ExprDivisionByZero},
    ErrorCase{"1/''", ExprDivisionByZero},
    ErrorCase{"5 % 0", ExprDivisionByZero},
    ErrorCase{"0^-1", ExprDivisionByZero},
    ErrorCase{"SQRT(-1)", ExprInvalidArgument},
    ErrorCase{"LOGE(0)", ExprInvalidArgument},
    ErrorCase{"LOG10(-1)", ExprInvalidArgument},
    ErrorCase{"ASIN(2)", ExprInvalidArgument},
    ErrorCase{"ACOS(-1.5)", ExprInvalidArgument},
    ErrorCase{"ROUND(1.5, 0)", ExprInvalidArgument},
    ErrorCase{"(-8)^0.5", ExprInvalidArgument},
    ErrorCase{"ALL('x', 100000000)", ExprInvalidArgument}));
// clang-format on

// No text grows past the one limit, whichever operation builds it; the
// operation is named.
TEST(Errors, NoTextGrowsPastTheLimit) {
    BindScope scope;
    // Twice stands for text built by a bound procedure: its argument is within the limit but its
    // result is not, so the limit has to be applied to what the procedure returns.
    bindProcedure("Twice", 1, [](const QStringList& a) { return Value(a[0] + a[0]); });
    const QString limit = QString::number(kMaxTextLength);
    // Two pieces of this length exceed the limit whether it is even or odd: for a limit of 10 each
    // has 6 characters, for 11 also 6, and together they make 12.
    const QString half = QString::number(kMaxTextLength / 2 + 1);
    struct Case {
        QString expression;
        // The operation the error must name. In the last case that is "&", not LEN, because the
        // join fails before LEN gets its argument.
        const char* operation;
    } cases[] = {
        {"ALL('ab', " + limit + " + 1)", "ALL"},
        {"ALL('a', " + limit + ") & 'b'", "&"},
        {"'b' & ALL('a', " + half + ") & ALL('a', " + half + ")", "&"},
        {"FORMAT(1, '@N" + limit + "0')", "FORMAT"},
        {"Twice(ALL('a', " + half + "))", "Twice"},
        {"LEN(ALL('a', " + half + ") & ALL('a', " + half + "))", "&"},
    };
    for (const Case& c : cases) {
        const Evaluation e = evaluate(c.expression);
        EXPECT_EQ(e.errorCode, ExprInvalidArgument) << c.expression.toStdString();
        // The whole text is compared here, not just its start, since the operation's name is the
        // point of the test.
        EXPECT_EQ(e.errorText, QStringLiteral("Invalid argument: ") + c.operation)
            << c.expression.toStdString();
        EXPECT_TRUE(e.value.isBlank());
    }
    // Up to the limit every operation works.
    EXPECT_EQ(evaluate("LEN(ALL('a', " + limit + " - 1) & 'b')").value, Value(kMaxTextLength));
    // Doubling half the limit gives the limit back only while kMaxTextLength is even; with an odd
    // limit such as 11 the length would be 10.
    EXPECT_EQ(evaluate("LEN(Twice(ALL('a', " + QString::number(kMaxTextLength / 2) + ")))").value,
              Value(kMaxTextLength));
}

// A search over texts of the longest kind: a pattern that almost matches
// everywhere is the case a naive search takes quadratic time on.
TEST(Expressions, InstringFindsLongPatternsInLongTexts) {
    const QString limit = QString::number(kMaxTextLength);
    const QString part = QString::number(kMaxTextLength / 2);
    // The needle stays an expression, so the long text is built during evaluation. It is half the
    // limit of 'a' followed by a single 'b', one character more than half.
    const QString needle = "ALL('a', " + part + ") & 'b'";
    EXPECT_EQ(evaluate("INSTRING(" + needle + ", ALL('a', " + limit + "))").value,
              Value(qint64(0)));
    // The only 'b' is the last character, so the match is unique. With a limit of 10 the needle
    // has 6 characters and must end at 10, hence it starts at 5, half the limit; the backward
    // search below must find the same place.
    EXPECT_EQ(evaluate("INSTRING(" + needle + ", ALL('a', " + limit + " - 1) & 'b')").value,
              Value(qint64(kMaxTextLength / 2)));
    EXPECT_EQ(evaluate("INSTRING(" + needle + ", ALL('a', " + limit + " - 1) & 'b', -1)").value,
              Value(qint64(kMaxTextLength / 2)));
}

// The name is given as written in the expression, with its case kept. A syntax error has no name
// to add, so its text ends there.
TEST(Errors, NameTheOffendingNameOrFunction) {
    EXPECT_EQ(evaluate("1 + Nosuch:Field").errorText, "Unknown name: Nosuch:Field");
    EXPECT_EQ(evaluate("SUB('a', 1)").errorText, "Wrong number of parameters: SUB");
    EXPECT_EQ(evaluate("1 +").errorText, "Invalid expression");
}

TEST(Errors, AreClearedByTheNextGoodEvaluation) {
    evaluate("1/0");
    // Makes sure an error was really set; otherwise the checks for 0 and empty text below would
    // pass with nothing cleared.
    ASSERT_EQ(lastErrorCode(), ExprDivisionByZero);
    evaluate("1");
    EXPECT_EQ(lastErrorCode(), 0);
    EXPECT_EQ(lastErrorText(), "");
}

// Each of the four shapes reaches its depth through a different construct: parentheses, unary
// minus, the right-associative power and chained comparisons. All must end in ExprTooComplex
// instead of exhausting the stack, while ordinary nesting still evaluates.
TEST(Errors, DeepNestingIsRefusedNotOverflowingTheStack) {
    QString deep = QString(5000, u'(') + u'1' + QString(5000, u')');
    EXPECT_EQ(evaluate(deep).errorCode, ExprTooComplex);
    QString negations = QString(5000, u'-') + u'1';
    EXPECT_EQ(evaluate(negations).errorCode, ExprTooComplex);
    QString powers = QStringLiteral("1") + QString(QStringLiteral("^1")).repeated(5000);
    EXPECT_EQ(evaluate(powers).errorCode, ExprTooComplex);
    QString comparisons = QStringLiteral("1") + QString(QStringLiteral("<2")).repeated(5000);
    EXPECT_EQ(evaluate(comparisons).errorCode, ExprTooComplex);
    QString nested = QStringLiteral("(((((((((1)))))))))");
    EXPECT_EQ(evaluate(nested).value, Value(qint64(1)));
}

// The limit is on depth, not length: 2000 terms joined by + or AND must still evaluate, the sum to
// 2000 and the AND to 1.
TEST(Errors, LongFlatExpressionsAreFine) {
    QStringList terms;
    for (int i = 0; i < 2000; ++i) terms << QStringLiteral("1");
    EXPECT_EQ(evaluate(terms.join(u'+')).value, Value(qint64(2000)));
    EXPECT_EQ(evaluate(terms.join(u" AND ")).value, Value(qint64(1)));
}

// The check parses without evaluating. Unbound names and procedures pass, and so does 1/0, whose
// error only shows when it is computed; a wrong count for a known function is found at once. Like
// evaluate, it sets the last error, and a good check clears it.
TEST(CheckExpression, ChecksSyntaxAndCountsButNotNames) {
    EXPECT_TRUE(checkExpression("NOT_BOUND_YET + 1").ok());
    EXPECT_TRUE(checkExpression("RusMany(VES:SUMMA1)").ok());
    EXPECT_EQ(checkExpression("1 +").errorCode, ExprSyntax);
    EXPECT_EQ(checkExpression("LEN()").errorCode, ExprParameterCount);
    EXPECT_EQ(lastErrorCode(), ExprParameterCount);
    EXPECT_TRUE(checkExpression("1/0").ok());
    EXPECT_EQ(lastErrorCode(), 0);
}

TEST(ErrorTexts, CoverEveryCode) {
    // The codes are listed by hand, so a new error code is covered only once it is added here.
    for (int code : {ExprSyntax, ExprUnknownName, ExprParameterCount, ExprDivisionByZero,
                     ExprInvalidArgument, ExprTooComplex})
        EXPECT_FALSE(errorTextOf(code).isEmpty()) << code;
    EXPECT_TRUE(errorTextOf(0).isEmpty());
    // A code outside the set gives empty text, just as 0 does, so callers can ask for any number.
    EXPECT_TRUE(errorTextOf(799).isEmpty());
}

}  // namespace
}  // namespace vesk
