/*
 * Checks in both directions that a picture string turns a value into text and text back into a
 * value, and that picture strings parse into the right settings. One table drives both directions:
 * format must produce the shown text, and deformat is then given that expected text rather than
 * format's output, so a fault on one side does not hide or cause one on the other. A second table
 * covers typed input, including text that must be refused. Tests that depend on month names run in
 * a fixture that sets the process-wide locale around each test, while the parsing tests run
 * without it. Expectations for two-digit years are worked out from today's date, so they hold
 * whatever the year.
 */
#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include "platform/text/locale.h"
#include "platform/values/calendar.h"

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vesk {
namespace {

using namespace Qt::StringLiterals;

// The text must be one that Decimal::parse accepts: value() is taken without a check, and
// kFormatCases makes these calls before the first test runs.
Value dec(const char* text) {
    return Value(Decimal::parse(QString::fromUtf8(text)).value());
}
// Goes through UTF-8 because the cases hold Cyrillic text. The result is a text value even when it
// looks like a number, which lets a case check that format converts "1234.5" by itself under a
// number picture.
Value str(const char* text) {
    return Value(QString::fromUtf8(text));
}
// Time values count hundredths of a second from midnight, plus one, as the reading cases show:
// 17:30 is 63000 seconds, so 6300001. Midnight is therefore 1, which leaves 0 free to mean no time
// and to show as blank.
Value time(int h, int m, int s = 0) {
    return Value(timeValue(h, m, s));
}

// Day numbers, as "20.02.2001" reads back as 73103 in the cases below. Both days lie in the same
// month; the one-digit day of the second shows whether a picture pads with a blank or a zero.
constexpr int k20Feb2001 = 73103;
constexpr int k5Feb2001 = 73103 - 15;

// The pictures show dates as the Russian program does.
class PictureTest : public ::testing::Test {
protected:
    // The locale is shared by the whole process, so it has to be set before each test: one test
    // here switches it halfway through.
    void SetUp() override { setRussianLocale(); }
    // Runs after a failed assertion too, so the tests outside this fixture do not inherit Russian
    // month names.
    void TearDown() override { setEnglishLocale(); }
};

// One value, its picture and the exact text expected, blanks included. Besides the markers
// described at the last field, a text containing "==" marks a month picture, which loses the day:
// the reading test looks only for the "==" and works out the first of the month itself, so the
// numbers around it are never read.
struct FormatCase {
    Value value;
    const char* picture;
    const char* shown;
    // What deformat gives back for the shown text, as plain text: "=" the
    // value itself, "" nothing to read back (blank, "#" fill).
    const char* back;
};

const FormatCase kFormatCases[] = {
    // Amounts
    {dec("1234567.89"), "@n-15.2", "   1,234,567.89", "="},
    {dec("-1234567.89"), "@n-15.2", "  -1,234,567.89", "="},
    {dec("1234567.89"), "@N14_.2-", " 1 234 567.89 ", "="},
    {dec("-1234567.89"), "@N14_.2-", " 1 234 567.89-", "="},
    {dec("1234.5"), "@N(12.2)", "   1,234.50 ", "="},
    {dec("-1234.5"), "@N(12.2)", "  (1,234.50)", "="},
    {dec("0"), "@n-15.2", "           0.00", "="},
    {dec("0"), "@n-15.2B", "", ""},
    {dec("0.004"), "@n-15.2B", "", ""},
    {Value(0), "@N9b", "", ""},
    {Value(1234), "@N9b", "    1,234", "="},
    {dec("1234.5"), "@N$-12.2", "   $1,234.50", "="},
    {dec("-1234.5"), "@N$-12.2", "  $-1,234.50", "="},
    {dec("1234.5"), "@N14.2~ руб.~", " 1,234.50 руб.", "="},
    {dec("-1234.5"), "@N~р.~-12`2", " р.-1.234,50", "="},
    {dec("1234567.89"), "@N14.,2", "  1.234.567,89", "="},
    {dec("1234.5"), "@N_10v2", "    123450", "="},
    {dec("123456.789"), "@N10.2", "123,456.79", "123456.79"},
    {dec("-0.004"), "@n-6.2", "  0.00", "0"},
    {dec("0.005"), "@n-6.2", "  0.01", "0.01"},
    {dec("-0.005"), "@n-6.2", " -0.01", "-0.01"},
    {Value(0.29), "@n-6.2", "  0.29", "0.29"},
    {Value(2.675), "@n-6.2", "  2.68", "2.68"},
    {dec("1234567890123456789012345678.91"), "@N40.2", "1,234,567,890,123,456,789,012,345,678.91",
     "="},
    {str("1234.5"), "@n-10.2", "  1,234.50", "1234.5"},
    {Value(), "@n-6.2", "  0.00", "0"},
    // Whole numbers, fills and widths
    {Value(5), "@n02", "05", "="},
    {Value(434), "@n04", "0434", "="},
    {Value(5), "N04", "0005", "="},
    {Value(5), "@N_6", "     5", "="},
    {Value(1234567), "@N_9", "  1234567", "="},
    {Value(1234), "@N*9", "*****1234", "="},
    {Value(1234), "@N$*9", "$****1234", "="},
    {Value(42), "@n13", "           42", "="},
    {Value(-42), "@n13", "           42", "42"},  // no sign in the picture
    {Value(-7), "N-3", " -7", "="},
    {Value(1234567890), "@n5", "#####", ""},
    {dec("-99.5"), "@n-4", "-100", "-100"},
    {dec("-999.5"), "@n-4", "####", ""},
    // Scientific
    {Value(4550000.0), "@E12.1", " 4.5500E+006", "="},
    {Value(-0.000123), "@E12.1", "-1.2300E-004", "="},
    {dec("4550000"), "@E15.5", " 4,550.000E+003", "4550000"},
    {dec("9.99999"), "@E12.1", " 1.0000E+001", "10"},
    {Value(1234.5), "@E12`2", " 12,345E+002", "="},
    {Value(0), "@E12.1", " 0.0000E+000", "0"},
    {Value(0), "@E12.1B", "", ""},
    {Value(Decimal::overflow()), "@E12.1", "############", ""},
    {Value(Decimal::overflow(true)), "@n-6.2", "######", ""},
    // Dates
    {Value(k20Feb2001), "@D6.", "20.02.2001", "="},
    {Value(k5Feb2001), "@D6.", " 5.02.2001", "="},
    {Value(k5Feb2001), "@D06.", "05.02.2001", "="},
    {Value(k20Feb2001), "D06.", "20.02.2001", "="},
    {Value(k20Feb2001), "d6", "20/02/2001", "="},
    {Value(k20Feb2001), "@D6-", "20-02-2001", "="},
    {Value(k20Feb2001), "@D6_", "20 02 2001", "="},
    {Value(k20Feb2001), "@D6`", "20,02,2001", "="},
    {Value(k20Feb2001), "d18", "20 февраля 2001 г.", "="},
    {Value(k5Feb2001), "d18", "5 февраля 2001 г.", "="},
    {Value(k20Feb2001), "@D17", "20.02.2001", "="},
    {Value(k5Feb2001), "@D17", "05.02.2001", "="},
    {Value(k20Feb2001), "@D17-", "20-02-2001", "="},
    {Value(k20Feb2001), "@D1", " 2/20/01", "="},
    {Value(k20Feb2001), "@D2", " 2/20/2001", "="},
    {Value(k20Feb2001), "@D02", "02/20/2001", "="},
    {Value(k20Feb2001), "@D3", "Фев 20, 2001", "="},
    {Value(k5Feb2001), "@D3", "Фев  5, 2001", "="},
    {Value(k20Feb2001), "@D4", "февраля 20, 2001", "="},
    {Value(k5Feb2001), "@D4", "февраля 5, 2001", "="},
    {Value(k20Feb2001), "@D5", "20/02/01", "="},
    {Value(k20Feb2001), "@D7", "20 Фев 01", "="},
    {Value(k20Feb2001), "@D8", "20 Фев 2001", "="},
    {Value(k20Feb2001), "@D9", " 1/02/20", "="},
    {Value(k20Feb2001), "@D10", "2001/02/20", "="},
    {Value(k20Feb2001), "@D011", "010220", "="},
    {Value(k20Feb2001), "@D12", "20010220", "="},
    {Value(k20Feb2001), "@D13", " 2/01", "20 == 1"},
    {Value(k20Feb2001), "@D14", " 2/2001", "20 == 1"},
    {Value(k20Feb2001), "@D15", " 1/02", "20 == 1"},
    {Value(k20Feb2001), "@D16", "2001/02", "20 == 1"},
    {Value(0), "@D6.", "", ""},
    {Value(-3), "@D6.", "", ""},
    {Value(k20Feb2001), "@D6.B", "20.02.2001", "="},
    // Times
    {time(17, 30), "T1", "17:30", "="},
    {time(9, 5), "T1", " 9:05", "="},
    {time(9, 5), "@T01", "09:05", "="},
    {time(17, 30), "@T1.", "17.30", "="},
    {time(17, 30), "@T2", "1730", "="},
    {time(17, 30), "@T3", " 5:30PM", "="},
    {time(0, 0), "@T3", "12:00AM", "="},
    {time(0, 0), "@T01", "00:00", "="},
    {time(17, 30, 5), "@T4", "17:30:05", "="},
    {time(17, 30, 5), "@T5", "173005", "="},
    {time(17, 30, 5), "@T6", " 5:30:05PM", "="},
    {time(9, 5), "@T7", "9:05", "="},
    {time(9, 5, 7), "T08", "9:05:07", "="},
    {Value(0), "T1", "", ""},
    // Texts
    {str("Ромашка"), "@s5", "Ромаш", "Ромаш"},
    {str("abc"), "@S10", "abc", "="},
    {Value(12), "@s10", "12", "12"},
    // Patterns
    {Value(qint64(3055551212)), "@P(###)###-####P", "(305)555-1212", "="},
    {Value(5), "@P<#:##P", " 0:05", "="},
    {Value(1205), "@p<#:##p", "12:05", "="},
    {Value(0), "@P###PB", "", ""},
    {Value(12345), "@P###P", "###", ""},
    {str("AB-12"), "@K^^-##K", "AB-12", "="},
    // Not a picture: the plain text
    {dec("1.50"), "", "1.5", "1.5"},
    {dec("1.50"), "@Q5", "1.5", "1.5"},
};

// The year with the same last two digits as `year` among the 79 years
// before this one and the 20 after it.
int yearInWindow(int year) {
    // The window holds exactly 100 years (79 + 1 + 20), so one year fits any two digits and at
    // most one of the loops moves. If this year is 2080 the window starts at 2001 and 2001 stays;
    // if it is 2081 the window is 2002 to 2101 and 2001 becomes 2101.
    const int thisYear = yearOfDay(todayDay());
    while (year > thisYear + 20) year -= 100;
    while (year < thisYear - 79) year += 100;
    return year;
}

// Uses EXPECT, so one run reports every case that differs; the message names the picture and value
// because the table rows have no names.
TEST_F(PictureTest, FormatsEveryKindOfPicture) {
    for (const FormatCase& tc : kFormatCases) {
        EXPECT_EQ(format(tc.value, QString::fromUtf8(tc.picture)), QString::fromUtf8(tc.shown))
            << "picture " << tc.picture << " value " << tc.value.toString().toStdString();
    }
}

TEST_F(PictureTest, DeformatReadsBackWhatFormatWrote) {
    for (const FormatCase& tc : kFormatCases) {
        const QString back = QString::fromUtf8(tc.back);
        // Blank and "#" texts no longer hold the value, so there is nothing to compare.
        if (back.isEmpty()) continue;
        const QString picture = QString::fromUtf8(tc.picture);
        const std::optional<Value> v = deformat(QString::fromUtf8(tc.shown), picture);
        // Must be an ASSERT, since v is dereferenced below. The first text refused therefore ends
        // the whole test, and later rows are not tried.
        ASSERT_TRUE(v.has_value()) << "picture " << tc.picture << " text " << tc.shown;
        // Parsed here only to learn the kind and the decimals, which decide how the result is
        // compared.
        const Picture p = Picture::parse(picture);
        // A date shown with two digits of its year reads back in the years
        // around this one: 2001 only until 2080.
        const bool shortYear =
            p.kind == Picture::Kind::Date && !QString::fromUtf8(tc.shown).contains(u"2001");
        // This branch has to come before the plain "=" one, because a short year may legitimately
        // read back as a different day number. Example: "@D13" shows " 2/01", which has no "2001"
        // in it, so the year goes through yearInWindow and the day expected is 1. "@D14" shows "
        // 2/2001", keeps its year and still expects day 1. "@D5" shows "20/02/01", so its year is
        // windowed but its day stays 20.
        if (back.contains(u"==") || (back == u"=" && shortYear)) {
            // Month pictures read back the first day of the month.
            const int day = int(tc.value.toInt());
            const int year = shortYear ? yearInWindow(yearOfDay(day)) : yearOfDay(day);
            EXPECT_EQ(v->toInt(),
                      dayNumber(year, monthOfDay(day), back == u"=" ? dayOfMonthOfDay(day) : 1))
                << tc.picture;
        } else if (back == u"=") {
            // Compares plain text, not type: a value given as a double or a whole number may come
            // back as another kind of number.
            EXPECT_EQ(v->toString(), tc.value.toString()) << "picture " << tc.picture;
        } else {
            EXPECT_EQ(v->toString(), back) << "picture " << tc.picture;
        }
        // The picture, not the text, decides the type read: "  0.00" under "@n-6.2" gives a
        // decimal, "05" under "@n02" does not. Scientific pictures are left out of this check.
        if (p.kind == Picture::Kind::Number) {
            EXPECT_EQ(v->isDecimal(), p.decimals > 0) << "picture " << tc.picture;
        }
    }
}

// A null value means refusal and differs from "0", which is what empty input gives for number,
// date and time pictures.
struct ReadCase {
    const char* text;
    const char* picture;
    const char* value;  // plain text of the result; nullptr when refused
};

TEST_F(PictureTest, DeformatAcceptsWhatFitsAndRefusesTheRest) {
    // Reading is looser than writing but not free. Group marks may be left out, yet if present
    // they must split the digits properly: "1,234,567.89" is read and "1,23,4567.89" is not. A
    // minus in front, a minus behind and brackets are all read under a signed picture, and none
    // under "@n13". The sign counts towards the width, so "-9999" does not fit "@n-4". A picture
    // with a month name also takes a numeric date, but "@D6." refuses a month name.
    const ReadCase cases[] = {
        {"1234567.89", "@n-15.2", "1234567.89"},
        {"  1,234,567.89 ", "@n-15.2", "1234567.89"},
        {"-1234.5", "@n-15.2", "-1234.5"},
        {"1234.5-", "@n-15.2", "-1234.5"},
        {"(1234.5)", "@n-15.2", "-1234.5"},
        {".5", "@n-15.2", "0.5"},
        {"1.230", "@n-15.2", "1.23"},
        {"", "@n-15.2", "0"},
        {"", "@n13", "0"},
        {"$5.00", "@N$-8.2", "5"},
        {"5 руб.", "@N10.2~ руб.~", "5"},
        {"1234,5", "@N14.,2", "1234.5"},
        {"1.234,5", "@N14.,2", "1234.5"},
        {"1234.5", "@N14.,2", nullptr},  // the period groups here
        {"1,234,56", "@N14,2", "1234.56"},
        {"1 234 567.89", "@N14_.2-", "1234567.89"},
        {"1,23,4567.89", "@n-15.2", nullptr},
        {"1234,56", "@n-15.2", nullptr},  // a comma groups here, it is no decimal point
        {"12,34", "@n-15.2", nullptr},
        {",123", "@n-15.2", nullptr},
        {"1.234", "@n-15.2", nullptr},
        {"1.5", "@n13", nullptr},
        {"-5", "@n13", nullptr},
        {"5-", "@n13", nullptr},
        {"12345678", "@n5", nullptr},
        {"-9999", "@n-4", nullptr},
        {"abc", "@n13", nullptr},
        {"1e3", "@n13", nullptr},
        {"--5", "@n-6", nullptr},
        {"-", "@n-6", nullptr},
        {"4.55E+006", "@E12.1", "4550000"},
        {"4,55e6", "@E12`2", "4550000"},
        {"x", "@E12.1", nullptr},
        {"20.02.2001", "@D6.", "73103"},
        {"20.2.2001", "@D6.", "73103"},
        {"20/02/2001", "@D6.", "73103"},
        {"20022001", "@D6.", "73103"},
        {"02/20/2001", "@D2", "73103"},
        {"20010220", "@D11", "73103"},
        {"", "@D6.", "0"},
        {"30.02.2001", "@D6.", nullptr},
        {"20.13.2001", "@D6.", nullptr},
        {"20.02", "@D6.", nullptr},
        {"20.02.201", "@D6.", nullptr},
        {"20 фев 2001", "@D6.", nullptr},
        {"20 февраля 2001 г.", "d18", "73103"},
        {"20 ФЕВ 2001", "d18", "73103"},
        {"20 февраль 2001", "d18", "73103"},
        {"20.02.2001", "d18", "73103"},
        {"20 xyz 2001", "d18", nullptr},
        {"Фев 20, 2001", "@D3", "73103"},
        {"17:30", "T1", "6300001"},
        {"1730", "T1", "6300001"},
        {"17.30", "T1", "6300001"},
        {"5:30PM", "@T3", "6300001"},
        {"5:30 pm", "@T3", "6300001"},
        {"12:00AM", "@T3", "1"},
        {"17:30:15", "@T4", "6301501"},
        {"", "T1", "0"},
        {"24:00", "T1", nullptr},
        {"17:60", "T1", nullptr},
        {"13:00PM", "@T3", nullptr},
        {"17:30 вечера", "T1", nullptr},
        {"abc", "@s2", nullptr},
        {"abc  ", "@s3", "abc"},
        {"abcdef", "@s5", nullptr},
        {"(305)555-1212", "@P(###)###-####P", "3055551212"},
        {"3055551212", "@P(###)###-####P", "3055551212"},
        {"(305)555-121", "@P(###)###-####P", nullptr},
        {"(305)555 1212", "@P(###)###-####P", nullptr},
        {"30555512123", "@P(###)###-####P", nullptr},
        {"ab-12", "@K^^-##K", "AB-12"},
        {"ab-1x", "@K^^-##K", nullptr},
        {"ab12", "@K^^-##K", nullptr},
        {"whatever", "@Q", "whatever"},
    };
    for (const ReadCase& tc : cases) {
        const std::optional<Value> v =
            deformat(QString::fromUtf8(tc.text), QString::fromUtf8(tc.picture));
        if (tc.value == nullptr) {
            // The message is built only when the expectation fails, that is when v holds a value,
            // so dereferencing it here is valid.
            EXPECT_FALSE(v.has_value()) << "picture " << tc.picture << " text " << tc.text
                                        << " read as " << v->toString().toStdString();
        } else {
            ASSERT_TRUE(v.has_value()) << "picture " << tc.picture << " text " << tc.text;
            EXPECT_EQ(v->toString(), QString::fromUtf8(tc.value))
                << "picture " << tc.picture << " text " << tc.text;
        }
    }
}

TEST_F(PictureTest, TwoDigitYearsFallNearToday) {
    // The window is the 79 years before this one to the 20 after it, on any
    // day the test runs: the year read is known only from today's.
    const int thisYear = yearOfDay(todayDay());
    // Both ends of the window are tried from each side. With 2025 as this year, offset 20 writes
    // "45" and reads 2045, while offset 21 writes "46" and reads 1946, the same text that offset
    // -79 writes.
    const struct {
        int offset;  // of the year written, from this one
        int read;    // of the year read, from this one
    } cases[] = {{0, 0}, {1, 1}, {-1, -1}, {20, 20}, {21, -79}, {-79, -79}, {-80, 20}};
    for (const auto& c : cases) {
        // Padding matters in the first years of a century: 2105 % 100 is 5 and has to be written
        // "05" to keep the date six digits long.
        const QString yy = QString::number((thisYear + c.offset) % 100).rightJustified(2, u'0');
        // The "2002" in the second form is day 20 and month 02 run together, not a year; the two
        // digits after it are the year. The 20th of February exists in every year, so no offset
        // can make the date invalid.
        const std::pair<QString, QString> forms[] = {
            {"20.02." + yy, "@D6."}, {"2002" + yy, "@D6."}, {yy + "0220", "@D11"}};
        for (const auto& [text, picture] : forms) {
            const std::optional<Value> v = deformat(text, picture);
            ASSERT_TRUE(v.has_value()) << text.toStdString();
            const int day = int(v->toInt());
            EXPECT_EQ(yearOfDay(day), thisYear + c.read) << text.toStdString();
            EXPECT_EQ(monthOfDay(day), 2) << text.toStdString();
            EXPECT_EQ(dayOfMonthOfDay(day), 20) << text.toStdString();
        }
    }
}

TEST_F(PictureTest, MonthNamesFollowTheLocale) {
    EXPECT_EQ(format(Value(k20Feb2001), u"@D3"), u"Фев 20, 2001");
    // Switched in the middle of the test so that the same picture text is formatted under both
    // locales: month names must be looked up at each call, not kept from the first use. TearDown
    // sets English again, so nothing has to be restored here.
    setEnglishLocale();
    EXPECT_EQ(format(Value(k20Feb2001), u"@D3"), u"Feb 20, 2001");
    EXPECT_EQ(deformat(u"Feb 20, 2001", u"@D3")->toInt(), k20Feb2001);
}

struct ParsedCase {
    const char* picture;
    Picture::Kind kind;
    int width;
};

// Width is the room the shown text needs, not always the number written: "@E5.1" is widened to 10,
// "@P(###)P" counts its literal brackets and gives 5, and the backslash in "@K\##K" takes no room,
// so that picture is 2 wide. Blanks around a picture are ignored. An invalid picture has width 0.
TEST(PictureParse, KnowsTheKindAndWidthOfEveryPicture) {
    using K = Picture::Kind;
    const ParsedCase cases[] = {
        {"@n-15.2", K::Number, 15},    {"@N14_.2-", K::Number, 14},  {"N3", K::Number, 3},
        {"@E12.1", K::Scientific, 12}, {"@E5.1", K::Scientific, 10}, {"@D6.", K::Date, 10},
        {"d18", K::Date, 20},          {"@D3", K::Date, 12},         {"T1", K::Time, 5},
        {"@T6", K::Time, 10},          {"@s200", K::String, 200},    {"S1", K::String, 1},
        {"@P(###)P", K::Pattern, 5},   {"@K\\##K", K::KeyIn, 2},     {"  @n13  ", K::Number, 13},
        {"", K::Invalid, 0},           {"@", K::Invalid, 0},         {"@N", K::Invalid, 0},
        {"@N0", K::Invalid, 0},        {"@N(5.2", K::Invalid, 0},    {"@N5.2x", K::Invalid, 0},
        {"@Q5", K::Invalid, 0},        {"@D19", K::Invalid, 0},      {"@D0", K::Invalid, 0},
        {"@T9", K::Invalid, 0},        {"@E12-1", K::Invalid, 0},    {"@S", K::Invalid, 0},
        {"@P##", K::Invalid, 0},       {"@PP", K::Invalid, 0},       {"@N~abc5", K::Invalid, 0},
    };
    for (const ParsedCase& tc : cases) {
        const Picture p = Picture::parse(QString::fromUtf8(tc.picture));
        EXPECT_EQ(p.kind, tc.kind) << tc.picture;
        EXPECT_EQ(p.width, tc.width) << tc.picture;
        // The shortcut that takes the picture as text must agree with the parsed width, also for
        // invalid pictures.
        EXPECT_EQ(pictureWidth(QString::fromUtf8(tc.picture)), tc.width) << tc.picture;
    }
}

// Every picture that the program's windows and reports use.
TEST(PictureParse, ThePicturesInUseAreAllValid) {
    // Only validity is checked here, in upper and lower case and with or without the leading "@";
    // what the pictures show is left to the format cases.
    const char* pictures[] = {
        "@D6.",   "@D17b", "@N2",   "@N3",   "@N9b",    "@N_6",  "@S20",  "@T1",   "@T1b",
        "@d6",    "@d6.",  "@n-13", "@n-14", "@n-15.2", "@n-6",  "@n02",  "@n04",  "@n1",
        "@n10.2", "@n13",  "@n3",   "@n5",   "@n5B",    "@n_10", "@n_13", "@n_4",  "@n_5B",
        "@s1",    "@s10",  "@s100", "@s120", "@s126",   "@s200", "@s250", "@s255", "@s50",
        "@s64",   "@s80",  "D06.",  "N04",   "N10",     "N3",    "N-3",   "S1",    "S255",
        "S64",    "T08",   "T1",    "d18",   "d6",      "n5",    "s20",   "s254",  "s30",
    };
    for (const char* picture : pictures)
        EXPECT_TRUE(Picture::parse(QString::fromUtf8(picture)).isValid()) << picture;
}

TEST(PictureParse, ReadsTheNumberNotation) {
    // Uses nearly every part of the notation at once, in order: currency between tildes, opening
    // bracket for the sign, 0 for zero fill, size 10, "_" for blank grouping, ".2" for the
    // decimals, the closing bracket and B for blank when zero. The blank inside the tildes belongs
    // to the currency text.
    const Picture p = Picture::parse(u"@N~ р.~(010_.2)B");
    EXPECT_EQ(p.currency, u" р.");
    EXPECT_TRUE(p.currencyLeading);
    EXPECT_EQ(p.sign, Picture::Sign::Brackets);
    EXPECT_EQ(p.fill, Picture::Fill::Zeros);
    EXPECT_EQ(p.size, 10);
    EXPECT_EQ(p.grouping, u' ');
    EXPECT_EQ(p.decimals, 2);
    EXPECT_EQ(p.decimalSeparator, u'.');
    EXPECT_TRUE(p.blankWhenZero);

    // A lone "-" after the size is the trailing sign; with a sign in front
    // or decimals after it, it groups.
    EXPECT_EQ(Picture::parse(u"@N14-").sign, Picture::Sign::Trailing);
    // As the minus was used up as the sign, grouping stays at the default comma.
    EXPECT_EQ(Picture::parse(u"@N14-").grouping, u',');
    EXPECT_EQ(Picture::parse(u"@N-14-").grouping, u'-');
    EXPECT_EQ(Picture::parse(u"@N14-.2").grouping, u'-');
    EXPECT_EQ(Picture::parse(u"@N14-.2").sign, Picture::Sign::None);
    EXPECT_EQ(Picture::parse(u"@N14--").sign, Picture::Sign::Trailing);
    // The grave accent is the comma mark and brings period grouping.
    EXPECT_EQ(Picture::parse(u"@N12`2").grouping, u'.');
    EXPECT_EQ(Picture::parse(u"@N12`2").decimalSeparator, u',');
    // The "_" before the size turns grouping off, and this wins over the period that the grave
    // accent would bring; a null QChar means no grouping.
    EXPECT_EQ(Picture::parse(u"@N_12`2").grouping, QChar());
}

// Zeros fill the room between the sign or currency and the digits, and never stand before them.
// With brackets, a positive number ends in a blank, so "@N(09.2)" has eight places left and gives
// "00012.50 ".
TEST_F(PictureTest, ZeroFillKeepsTheSignAndCurrencyInFront) {
    EXPECT_EQ(format(dec("-12.5"), u"@N-08.2"), u"-0012.50");
    EXPECT_EQ(format(dec("-12.5"), u"@N(09.2)"), u"(0012.50)");
    EXPECT_EQ(format(dec("12.5"), u"@N(09.2)"), u"00012.50 ");
    // After the "$" eight places are left, but a further zero would also bring a group mark:
    // "0.001.234" takes nine. The place is left blank in front of the currency instead, so size 9
    // shows the same digits as size 8 below.
    EXPECT_EQ(format(Value(1234), u"@N$09."), u" $001.234");
    EXPECT_EQ(format(Value(1234), u"@N$08."), u"$001.234");
}

}  // namespace
}  // namespace vesk
