// The sum texts of a printed document: figures by the sum format, words
// without their kopeck ending for a whole amount, and the additional BIK.
#include "printing/sum_texts.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/table_use.h"
#include "printing_fixture.h"

namespace vesk {
namespace {

ValutaRecord currency(std::array<const char*, 3> cel, std::array<const char*, 3> sot) {
    ValutaRecord v;
    v.ID_VAL = 1;
    // As a STRING(20) record holds them: blank-padded.
    for (int i = 0; i < 3; ++i) {
        v.CEL[i] = QString::fromUtf8(cel[i]).leftJustified(20);
        v.SOT[i] = QString::fromUtf8(sot[i]).leftJustified(20);
    }
    return v;
}

const ValutaRecord kRouble =
    currency({"рубль", "рубля", "рублей"}, {"копейка", "копейки", "копеек"});
const ValutaRecord kDollar =
    currency({"доллар", "доллара", "долларов"}, {"цент", "цента", "центов"});
const ValutaRecord kNoSubunit = currency({"тугрик", "тугрика", "тугриков"}, {"", "", ""});

struct SumCase {
    const char* sum;
    const char* format;
    const ValutaRecord* currency;
    const char* summa;
    const char* sprop;
};

TEST(SumTexts, FiguresAndWordsFollowTheSumFormat) {
    const SumCase cases[] = {
        {"1234.56", "-=0", &kRouble, "1234-56",
         " Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"1234.00", "-=0", &kRouble, "1234=", " Одна тысяча двести тридцать четыре рубля"},
        {"1234", "-=1", &kRouble, "1234=00", " Одна тысяча двести тридцать четыре рубля"},
        {"1234", "-=01", &kRouble, "1234=", " Одна тысяча двести тридцать четыре рубля 00 копеек"},
        {"1234", "-=", &kRouble, "1234=", " Одна тысяча двести тридцать четыре рубля"},
        {"0.05", "-=0", &kRouble, "0-05", " Ноль рублей 05 копеек"},
        {"7.10", "/=0", &kRouble, "7/10", " Семь рублей 10 копеек"},
        // The ending is this currency's word, not nine characters.
        {"21.00", "-=0", &kDollar, "21=", " Двадцать один доллар"},
        {"5.00", "-=0", &kNoSubunit, "5=", " Пять тугриков"},
        {"5.01", "-=0", &kNoSubunit, "5-01", " Пять тугриков 01"},
        // A negative amount keeps its sign in figures and words.
        {"-1234.56", "-=0", &kRouble, "-1234-56",
         " Минус одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"-0.50", "-=0", &kRouble, "-0-50", " Минус ноль рублей 50 копеек"},
        {"-3.00", "-=0", &kRouble, "-3=", " Минус три рубля"},
        // Figures round the way the words do.
        {"2.999", "-=0", &kRouble, "3=", " Три рубля"},
    };
    for (const SumCase& c : cases) {
        const SumTexts t = MakeSumTexts(*Decimal::parse(QString::fromLatin1(c.sum)),
                                        QString::fromLatin1(c.format), *c.currency);
        EXPECT_EQ(t.summa, QString::fromUtf8(c.summa)) << c.sum << " " << c.format;
        EXPECT_EQ(t.sprop, QString::fromUtf8(c.sprop)) << c.sum << " " << c.format;
    }
}

TEST(SumTexts, WordsThatDoNotEndInTheKopeckWordAreLeftWhole) {
    // A currency whose "no kopecks" form differs from the one the words end
    // in never loses a word that is not its ending.
    ValutaRecord odd = kRouble;
    odd.SOT[2] = QStringLiteral("копеек!").leftJustified(20);
    const SumTexts t = MakeSumTexts(Decimal(12), QStringLiteral("-=0"), odd);
    EXPECT_EQ(t.sprop, QStringLiteral(" Двенадцать рублей"));
    ValutaRecord blankThird = kRouble;
    blankThird.SOT[2] = QString(20, QLatin1Char(' '));
    EXPECT_EQ(MakeSumTexts(Decimal(12), QStringLiteral("-=0"), blankThird).sprop,
              QStringLiteral(" Двенадцать рублей"));
}

TEST(SumTexts, FiguresAreCutToTheirWidth) {
    const SumTexts t =
        MakeSumTexts(*Decimal::parse(u"123456789012345678.25"), QStringLiteral("-=0"), kRouble);
    EXPECT_EQ(t.summa.size(), kSummaWidth);
    EXPECT_LE(t.sprop.size(), kSpropWidth);
}

TEST(SumTexts, AdditionalBikPrintsForAnyNumberButZero) {
    struct Case {
        const char* text;
        bool prints;
    };
    for (const Case& c :
         {Case{"1", true}, Case{" 1  ", true}, Case{"2", true}, Case{"", false}, Case{"   ", false},
          Case{"0", false}, Case{"00", false}, Case{"да", false}})
        EXPECT_EQ(PrintsAdditionalBik(QString::fromUtf8(c.text)), c.prints) << c.text;
}

}  // namespace
}  // namespace vesk

namespace vesk::test {
namespace {

// Settings row 3 is read again for every document; a missing row is made
// again, while a row that cannot be read is left alone.
TEST(SumFormatForPrint, ReadsRowThreeAndMakesItOnlyWhenItIsMissing) {
    PrintingData data;
    SumFormat = QStringLiteral("*#0");  // what start-up took
    UseTable(KONFIG);
    EXPECT_EQ(SumFormatForPrint(), QStringLiteral("-=0"));
    KONFIG.clear();
    KONFIG->NOM = 3;
    ASSERT_EQ(KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))), 0) << "made again";
    KONFIG->NAME = QStringLiteral("/=1 ");
    ASSERT_EQ(KONFIG.put(), 0);
    EXPECT_EQ(SumFormatForPrint(), QStringLiteral("/=1"));

    ReleaseTable(KONFIG);  // closed: every read fails, and not with "not found"
    EXPECT_EQ(SumFormatForPrint(), QStringLiteral("*#0"));
    UseTable(KONFIG);
    KONFIG.clear();
    KONFIG->NOM = 3;
    ASSERT_EQ(KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))), 0);
    EXPECT_EQ(KONFIG->NAME.trimmed(), QStringLiteral("/=1"));
    EXPECT_EQ(KONFIG.records(), 1);
    ReleaseTable(KONFIG);
    SumFormat.clear();
}

}  // namespace
}  // namespace vesk::test
