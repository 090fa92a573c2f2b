// The amount in words, checked against the rules of Russian: the unit word
// agrees with the last digit (1 рубль, 2-4 рубля, 0 and 5-20 рублей), тысяча
// is feminine (одна, две), миллион and the larger groups masculine, the
// kopecks agree the same way (1 копейка, 2-4 копейки, 0 and 5-20 копеек).

#include "printing/rus_many.h"

#include <gtest/gtest.h>

#include "data/tables.h"
#include "platform/expr/binding.h"
#include "platform/expr/evaluate.h"

namespace vesk {
namespace {

// Word forms as they stand in a STRING(20) currency record: blank-padded.
CurrencyWords padded(std::initializer_list<const char*> unit,
                     std::initializer_list<const char*> subunit) {
    // Each list is given in the order the grammar picks from: the form after 1, the form after
    // 2-4, the form after 0 and 5-20. The two loops fill the arrays by position, so a swapped pair
    // would show up as a wrong ending in the tests.
    CurrencyWords words;
    int i = 0;
    // The padding counts QString characters, not UTF-8 bytes, so "рубль" gets 15 blanks after its
    // 5 letters. A word longer than 20 would be kept whole, as leftJustified does not cut by
    // default.
    for (const char* w : unit) words.unit[i++] = QString::fromUtf8(w).leftJustified(20);
    i = 0;
    for (const char* w : subunit) words.subunit[i++] = QString::fromUtf8(w).leftJustified(20);
    return words;
}

const CurrencyWords kRouble =
    padded({"рубль", "рубля", "рублей"}, {"копейка", "копейки", "копеек"});
const CurrencyWords kDollar =
    padded({"доллар", "доллара", "долларов"}, {"цент", "цента", "центов"});

Decimal dec(const char* text) {
    // The text must be a valid decimal: the parse result is dereferenced without a check. Amounts
    // are given as text so that 1.005 never passes through a binary double, which would blur the
    // rounding cases.
    return *Decimal::parse(QString::fromLatin1(text));
}

// Only trailing blanks go; the leading one is part of the expected text. A text of nothing but
// blanks comes out empty, which is how the overflow case below is told from a zero amount.
QString clip(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

// The words without the blank padding.
QString words(const Decimal& amount, const CurrencyWords& currency) {
    return clip(RusMany(amount, currency));
}

// Shared by the rouble table and the dollar test; both strings are literals, so the struct can be
// copied freely into the parameter list.
struct Case {
    const char* amount;
    const char* text;  // leading blank included
};

class RoubleWords : public ::testing::TestWithParam<Case> {};

TEST_P(RoubleWords, FollowRussianGrammar) {
    // An exact comparison, so a doubled blank between groups or a missing capital letter fails as
    // well as a wrong ending.
    EXPECT_EQ(words(dec(GetParam().amount), kRouble), QString::fromUtf8(GetParam().text));
}

// The amounts sit on the edges of the rules. 11-19 and 111 end in digits that would ask for
// another form if the tens were ignored. 21000 and 22000 need the feminine одна and две. 2000003
// has an empty thousands group, which must leave no word behind. 915012119.20 splits into 915, 012
// and 119, and its unit follows 19, not 9 alone. In 1000 the last group is zero, so the unit is
// рублей although the thousand itself is singular.
INSTANTIATE_TEST_SUITE_P(
    Amounts, RoubleWords,
    ::testing::Values(
        Case{"0", " Ноль рублей 00 копеек"}, Case{"0.05", " Ноль рублей 05 копеек"},
        Case{"0.29", " Ноль рублей 29 копеек"}, Case{"1", " Один рубль 00 копеек"},
        Case{"1.01", " Один рубль 01 копейка"}, Case{"2", " Два рубля 00 копеек"},
        Case{"3.03", " Три рубля 03 копейки"}, Case{"4.04", " Четыре рубля 04 копейки"},
        Case{"5", " Пять рублей 00 копеек"}, Case{"10", " Десять рублей 00 копеек"},
        Case{"11", " Одиннадцать рублей 00 копеек"}, Case{"12", " Двенадцать рублей 00 копеек"},
        Case{"13", " Тринадцать рублей 00 копеек"}, Case{"14", " Четырнадцать рублей 00 копеек"},
        Case{"15", " Пятнадцать рублей 00 копеек"}, Case{"16", " Шестнадцать рублей 00 копеек"},
        Case{"17", " Семнадцать рублей 00 копеек"}, Case{"18", " Восемнадцать рублей 00 копеек"},
        Case{"19", " Девятнадцать рублей 00 копеек"}, Case{"20", " Двадцать рублей 00 копеек"},
        Case{"21", " Двадцать один рубль 00 копеек"},
        Case{"21.22", " Двадцать один рубль 22 копейки"}, Case{"40", " Сорок рублей 00 копеек"},
        Case{"99", " Девяносто девять рублей 00 копеек"}, Case{"100", " Сто рублей 00 копеек"},
        Case{"101", " Сто один рубль 00 копеек"}, Case{"111", " Сто одиннадцать рублей 00 копеек"},
        Case{"999", " Девятьсот девяносто девять рублей 00 копеек"},
        Case{"1000", " Одна тысяча рублей 00 копеек"},
        Case{"1234.56", " Одна тысяча двести тридцать четыре рубля 56 копеек"},
        Case{"2000", " Две тысячи рублей 00 копеек"},
        Case{"4002", " Четыре тысячи два рубля 00 копеек"},
        Case{"5000", " Пять тысяч рублей 00 копеек"},
        Case{"10000", " Десять тысяч рублей 00 копеек"},
        Case{"11000", " Одиннадцать тысяч рублей 00 копеек"},
        Case{"21000", " Двадцать одна тысяча рублей 00 копеек"},
        Case{"22000", " Двадцать две тысячи рублей 00 копеек"},
        Case{"100000", " Сто тысяч рублей 00 копеек"},
        Case{"1000000", " Один миллион рублей 00 копеек"},
        Case{"1001001", " Один миллион одна тысяча один рубль 00 копеек"},
        Case{"2000003", " Два миллиона три рубля 00 копеек"},
        Case{"5000000", " Пять миллионов рублей 00 копеек"},
        Case{"13000000", " Тринадцать миллионов рублей 00 копеек"},
        Case{"20000000", " Двадцать миллионов рублей 00 копеек"},
        Case{"915012119.20",
             " Девятьсот пятнадцать миллионов двенадцать тысяч сто девятнадцать рублей 20 копеек"},
        Case{"1000000000", " Один миллиард рублей 00 копеек"},
        Case{"1000000001", " Один миллиард один рубль 00 копеек"},
        Case{"2000001000", " Два миллиарда одна тысяча рублей 00 копеек"},
        Case{"15000000000", " Пятнадцать миллиардов рублей 00 копеек"},
        Case{"1000000000000", " Один триллион рублей 00 копеек"},
        Case{"3000000000000000", " Три квадриллиона рублей 00 копеек"},
        Case{"9999999999999999999.99",
             " Девять квинтиллионов девятьсот девяносто девять квадриллионов девятьсот "
             "девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот "
             "девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто "
             "девять рублей 99 копеек"}));

// The kopecks: 1, 21, 31 ... копейка; 2-4, 22-24 ... копейки; 0, 5-20, 25-30 ... копеек.
TEST(RusMany, KopecksAgreeWithTheirLastTwoDigits) {
    // Only the ending is compared, as the whole part is zero in each case and its words are
    // covered above. The cases pair a teen with a later ten: 0.11 takes копеек while 0.21 and 0.31
    // take копейка, and 0.14 takes копеек while 0.44 takes копейки.
    const struct {
        const char* amount;
        const char* ending;
    } cases[] = {
        {"0.00", "00 копеек"},  {"0.01", "01 копейка"}, {"0.02", "02 копейки"},
        {"0.04", "04 копейки"}, {"0.05", "05 копеек"},  {"0.10", "10 копеек"},
        {"0.11", "11 копеек"},  {"0.14", "14 копеек"},  {"0.20", "20 копеек"},
        {"0.21", "21 копейка"}, {"0.23", "23 копейки"}, {"0.25", "25 копеек"},
        {"0.30", "30 копеек"},  {"0.31", "31 копейка"}, {"0.44", "44 копейки"},
        {"0.99", "99 копеек"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(words(dec(c.amount), kRouble).endsWith(QString::fromUtf8(c.ending)))
            << c.amount << ": " << words(dec(c.amount), kRouble).toStdString();
}

TEST(RusMany, DollarsTakeTheirOwnForms) {
    // The same grammar with another set of forms, so nothing about roubles may be built into the
    // code. In 12.12 both parts are teens and take долларов and центов; in 25.01 the two parts
    // take different forms, долларов for 25 and цент for 01.
    const Case cases[] = {
        {"1", " Один доллар 00 центов"},
        {"3.03", " Три доллара 03 цента"},
        {"25.01", " Двадцать пять долларов 01 цент"},
        {"12.12", " Двенадцать долларов 12 центов"},
        {"1001001.21", " Один миллион одна тысяча один доллар 21 цент"},
        {"2000003.22", " Два миллиона три доллара 22 цента"},
    };
    for (const Case& c : cases) EXPECT_EQ(words(dec(c.amount), kDollar), QString::fromUtf8(c.text));
}

TEST(RusMany, RoundsToKopecksHalfAwayFromZero) {
    // Rounding comes before the words are chosen. 1.005 becomes 1.01 and so takes копейка.
    EXPECT_EQ(words(dec("1.005"), kRouble), QString::fromUtf8(" Один рубль 01 копейка"));
    EXPECT_EQ(words(dec("1.004"), kRouble), QString::fromUtf8(" Один рубль 00 копеек"));
    // The carry reaches the whole part: 0.995 becomes 1.00, so the text is one rouble and not zero
    // roubles with 100 kopecks.
    EXPECT_EQ(words(dec("0.995"), kRouble), QString::fromUtf8(" Один рубль 00 копеек"));
    // Away from zero means -1.005 becomes -1.01, not -1.00.
    EXPECT_EQ(words(dec("-1.005"), kRouble), QString::fromUtf8(" Минус один рубль 01 копейка"));
}

TEST(RusMany, NegativeAmountIsWrittenWithMinus) {
    // Минус takes the capital letter and the number after it starts in lower case.
    EXPECT_EQ(words(dec("-21.22"), kRouble),
              QString::fromUtf8(" Минус двадцать один рубль 22 копейки"));
    // The sign comes from the whole amount, not from its rouble part: here that part is zero and
    // the minus must still appear.
    EXPECT_EQ(words(dec("-0.05"), kRouble), QString::fromUtf8(" Минус ноль рублей 05 копеек"));
    // Nothing is left after rounding: no minus.
    EXPECT_EQ(words(dec("-0.004"), kRouble), QString::fromUtf8(" Ноль рублей 00 копеек"));
}

TEST(RusMany, EveryDecimalHasItsWordsAndAnOverflowNone) {
    // Group names have to go on past the quintillions of the table above. 21 sextillion also shows
    // that the large groups follow their last two digits: 21 takes the singular секстиллион.
    EXPECT_EQ(words(dec("1000000000000000000000000000000"), kRouble),
              QString::fromUtf8(" Один нониллион рублей 00 копеек"));
    EXPECT_EQ(words(dec("21000000000000000000000"), kRouble),
              QString::fromUtf8(" Двадцать один секстиллион рублей 00 копеек"));
    // An overflow gives a blank field of full width rather than an empty string, so the fixed
    // width holds here too. Both forms of the overflow value are compared unclipped for that
    // reason.
    EXPECT_EQ(RusMany(Decimal::overflow(), kRouble), QString(kRusManyWidth, u' '));
    EXPECT_EQ(RusMany(Decimal::overflow(true), kRouble), QString(kRusManyWidth, u' '));
}

TEST(RusMany, ResultIsBlankPaddedToItsWidthInCharacters) {
    const QString text = RusMany(dec("1234.56"), kRouble);
    // size() counts QString characters. A Cyrillic letter takes two bytes in UTF-8, so a width
    // measured in bytes would give a shorter text.
    EXPECT_EQ(text.size(), kRusManyWidth);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(" Одна тысяча")));
}

TEST(RusMany, BlankWordFormsLeaveTheirPlacesEmpty) {
    // With no forms the number words and the two kopeck digits remain, parted by a single blank:
    // the missing unit must not leave its own separator behind.
    EXPECT_EQ(words(dec("21.22"), CurrencyWords{}), QString::fromUtf8(" Двадцать один 22"));
    EXPECT_EQ(words(dec("0"), CurrencyWords{}), QString::fromUtf8(" Ноль 00"));
}

// What templates see: the text argument and the calling thread's VALUTA record.
class RusManyOfTheCurrentCurrency : public ::testing::Test {
protected:
    // The record is shared by whatever runs on this thread, so it is cleared before it is filled
    // and again in TearDown; otherwise the dollar forms would reach later tests.
    void SetUp() override {
        VALUTA.clear();
        VALUTA->CEL = {QStringLiteral("доллар"), QStringLiteral("доллара"),
                       QStringLiteral("долларов")};
        VALUTA->SOT = {QStringLiteral("цент"), QStringLiteral("цента"), QStringLiteral("центов")};
    }
    void TearDown() override { VALUTA.clear(); }
};

TEST_F(RusManyOfTheCurrentCurrency, ReadsTheAmountFromItsText) {
    // Blanks around the number are ignored, and 21.5 is read as 50 cents, not 5. Empty text and
    // text that is no number count as zero, while a number too large to hold gives blanks.
    const struct {
        const char* argument;
        const char* text;
    } cases[] = {
        {"1234.56", " Одна тысяча двести тридцать четыре доллара 56 центов"},
        {"  21.5 ", " Двадцать один доллар 50 центов"},
        {"0.29", " Ноль долларов 29 центов"},
        {"", " Ноль долларов 00 центов"},
        {"abc", " Ноль долларов 00 центов"},
        {"1000000000000000000000000000000000", ""},  // beyond any decimal
    };
    for (const auto& c : cases) {
        const QString text = RusMany(QString::fromUtf8(c.argument));
        // Checked on the unclipped result, so the zero and the blank cases must have the full
        // width as well.
        EXPECT_EQ(text.size(), kRusManyWidth);
        EXPECT_EQ(clip(text), QString::fromUtf8(c.text)) << c.argument;
    }
}

TEST_F(RusManyOfTheCurrentCurrency, TemplatesCallItByName) {
    BindScope scope;
    bindRusMany();
    Decimal sum = *Decimal::parse(u"2000003.22");
    // The lambda captures sum by reference and makes the Value when it is called, so sum has to
    // live as long as the formula may be evaluated.
    bindVariable(QStringLiteral("VES:SUMMA1"), [&] { return Value(sum); });

    // The name is written in lower case here and as RusMany below: both must find the same
    // procedure. CLIP takes off the padding, so the expected text ends with its last word.
    Evaluation e = evaluate(QStringLiteral("CLIP(rusmany(VES:SUMMA1))"));
    ASSERT_TRUE(e.ok()) << e.errorText.toStdString();
    EXPECT_EQ(e.value.toString(), QString::fromUtf8(" Два миллиона три доллара 22 цента"));

    // The words follow the record of the moment.
    VALUTA->CEL = {QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей")};
    // Nothing is bound again after this change, yet the next formula must answer in roubles; forms
    // copied at binding time would still say dollars.
    VALUTA->SOT = {QStringLiteral("копейка"), QStringLiteral("копейки"), QStringLiteral("копеек")};
    e = evaluate(QStringLiteral("CLIP(RusMany('1.01'))"));
    EXPECT_EQ(e.value.toString(), QString::fromUtf8(" Один рубль 01 копейка"));

    // The procedure takes one argument; a second one has to be reported as a parameter count error
    // instead of being ignored.
    EXPECT_EQ(evaluate(QStringLiteral("RusMany('1', '2')")).errorCode, ExprParameterCount);
}

}  // namespace
}  // namespace vesk
