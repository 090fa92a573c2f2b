/*
 * Tests the conversion between picture strings such as "@N-14.2" and the PictureChoices struct, in
 * both directions, together with the sample text shown for a picture. Tables pin down parsing and
 * samples row by row, with describe() turning a struct into one comparable line. The round-trip
 * test then builds a picture from many combinations of choices, parses it into a fresh struct and
 * builds it again, so the two directions are held to each other. The struct carries the settings
 * of all kinds side by side, and its kind says which of them count.
 */
#include "reports/model/picture_choices.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace vesk {
namespace {

using namespace Qt::StringLiterals;

// The choices that the kind uses, in one line, so a table can name them.
QString describe(const PictureChoices& c) {
    const auto n = [](int v) { return QString::number(v); };
    // Settings of the other kinds are left out, so a table row says nothing about them;
    // KeepsTheChoicesOfOtherKinds covers those.
    switch (c.kind) {
        case PictureChoices::Numeric:
            // The currency text appears just when a position other than 1 is set. Its brackets
            // make blanks visible, as in "cur=3[ 2р]".
            return u"N size="_s + n(c.numericSize) + u" dec="_s + n(c.numericDecimals) +
                   u" sep="_s + n(c.decimalSeparator) + u" minus="_s + n(c.minusSign) +
                   u" group="_s + n(c.grouping) + u" zeros="_s + n(c.leadingZeros) + u" cur="_s +
                   n(c.currencyPosition) +
                   (c.currencyPosition != 1 ? u"["_s + c.currencySymbol + u"]"_s : QString()) +
                   u" b="_s + n(c.numericBlankWhenZero);
        case PictureChoices::Scientific:
            return u"E total="_s + n(c.scientificTotal) + u" lead="_s + n(c.scientificLeading) +
                   u" group="_s + n(c.scientificGrouping) + u" sep="_s +
                   n(c.scientificDecimalSeparator) + u" b="_s + n(c.scientificBlankWhenZero);
        case PictureChoices::Date:
            return u"D fmt="_s + n(c.dateFormat) + u" sep="_s + n(c.dateSeparator) + u" zeros="_s +
                   n(c.dateLeadingZeros) + u" b="_s + n(c.dateBlankWhenZero);
        case PictureChoices::Time:
            return u"T fmt="_s + n(c.timeFormat) + u" sep="_s + n(c.timeSeparator) + u" zeros="_s +
                   n(c.timeLeadingZeros) + u" b="_s + n(c.timeBlankWhenZero);
        case PictureChoices::Pattern:
            return u"P ["_s + c.pattern + u"] b="_s + n(c.patternBlankWhenZero);
        case PictureChoices::String:
            return u"S len="_s + n(c.stringLength);
        default:
            return u"none"_s;
    }
}

// describe() never yields "fail", so an expected failure cannot be mistaken for a parsed result.
struct ParseCase {
    const char* picture;
    const char* expected;  // describe() of the result, or "fail"
};

// For numbers, a minus in front gives minus=1, one behind gives 2, parentheses give 3 and no sign
// gives 4. A "0", "_" or "*" before the size gives zeros=2, 3 or 4. The character right after the
// size may be a grouping or the decimal separator: "@N14,2" is a decimal comma with default
// grouping, while in "@N14.,2" the point is the grouping and the comma the separator.
TEST(ParsePicture, ReadsEveryKindIntoItsChoices) {
    // Some scientific values are adjusted, not refused: "@E9.5" keeps total 9 but lowers the
    // leading part to 9 - 7 = 2, and "@E5.1" comes back with total 10. For dates and times zeros=1
    // means a "0" was written, the reverse of numbers, where 1 means none. A pattern runs up to
    // its last P, so "@P##PP" holds "##P", and "@P##B" fails for want of a closing P.
    const ParseCase cases[] = {
        {"@n-15.2", "N size=15 dec=2 sep=1 minus=1 group=1 zeros=1 cur=1 b=0"},
        {"@n13", "N size=13 dec=0 sep=1 minus=4 group=1 zeros=1 cur=1 b=0"},
        {"@n02", "N size=2 dec=0 sep=1 minus=4 group=1 zeros=2 cur=1 b=0"},
        {"@N_6", "N size=6 dec=0 sep=1 minus=4 group=1 zeros=3 cur=1 b=0"},
        {"@N*9", "N size=9 dec=0 sep=1 minus=4 group=1 zeros=4 cur=1 b=0"},
        {"@N9b", "N size=9 dec=0 sep=1 minus=4 group=1 zeros=1 cur=1 b=1"},
        {"@n_5B", "N size=5 dec=0 sep=1 minus=4 group=1 zeros=3 cur=1 b=1"},
        {"@N14.", "N size=14 dec=0 sep=1 minus=4 group=2 zeros=1 cur=1 b=0"},
        {"@N14..2", "N size=14 dec=2 sep=1 minus=4 group=2 zeros=1 cur=1 b=0"},
        {"@N14.,2", "N size=14 dec=2 sep=2 minus=4 group=2 zeros=1 cur=1 b=0"},
        {"@N14,2", "N size=14 dec=2 sep=2 minus=4 group=1 zeros=1 cur=1 b=0"},
        {"@N(14.2)", "N size=14 dec=2 sep=1 minus=3 group=1 zeros=1 cur=1 b=0"},
        {"@N$-14.2", "N size=14 dec=2 sep=1 minus=1 group=1 zeros=1 cur=2[$] b=0"},
        // A trailing minus alone after the size is the sign, not a grouping.
        {"@N14-", "N size=14 dec=0 sep=1 minus=2 group=1 zeros=1 cur=1 b=0"},
        {"@N14--", "N size=14 dec=0 sep=1 minus=2 group=3 zeros=1 cur=1 b=0"},
        {"@N-14-", "N size=14 dec=0 sep=1 minus=1 group=3 zeros=1 cur=1 b=0"},
        {"@N14-.2", "N size=14 dec=2 sep=1 minus=4 group=3 zeros=1 cur=1 b=0"},
        // Space grouping survives a trailing minus.
        {"@N14_.2-", "N size=14 dec=2 sep=1 minus=2 group=4 zeros=1 cur=1 b=0"},
        // Digits, points and minus signs inside a currency text are its own.
        {"@N~1-р.~14.2", "N size=14 dec=2 sep=1 minus=4 group=1 zeros=1 cur=2[1-р.] b=0"},
        {"@N14.2-~ 2р~B", "N size=14 dec=2 sep=1 minus=2 group=1 zeros=1 cur=3[ 2р] b=1"},
        {"@N~US$~10", "N size=10 dec=0 sep=1 minus=4 group=1 zeros=1 cur=2[US$] b=0"},
        {"@N~123456789012~10", "fail"},  // a currency text longer than 11
        {"@N300", "fail"},
        {"@N14.300", "fail"},
        {"@N0", "fail"},
        {"@N", "fail"},
        {"@E12.1", "E total=12 lead=1 group=1 sep=1 b=0"},
        {"@E15..3B", "E total=15 lead=3 group=2 sep=1 b=1"},
        {"@E12`2", "E total=12 lead=2 group=2 sep=2 b=0"},
        {"@E12_.2", "E total=12 lead=2 group=3 sep=1 b=0"},
        {"@E5.1", "E total=10 lead=1 group=1 sep=1 b=0"},
        {"@E9.5", "E total=9 lead=2 group=1 sep=1 b=0"},
        {"@E12-2", "fail"},
        {"@E12", "fail"},
        {"@E300.1", "fail"},
        {"@D6.", "D fmt=6 sep=2 zeros=2 b=0"},
        {"@d06.", "D fmt=6 sep=2 zeros=1 b=0"},
        {"@D17b", "D fmt=17 sep=1 zeros=2 b=1"},
        {"@D1-", "D fmt=1 sep=3 zeros=2 b=0"},
        {"@D18_", "D fmt=18 sep=4 zeros=2 b=0"},
        {"@D4`", "D fmt=4 sep=5 zeros=2 b=0"},
        {"@D19", "fail"},
        {"@D", "fail"},
        {"@T1", "T fmt=1 sep=1 zeros=2 b=0"},
        {"@T01.B", "T fmt=1 sep=2 zeros=1 b=1"},
        {"@T8", "T fmt=8 sep=1 zeros=2 b=0"},
        {"@T9", "fail"},
        {"@P###-##P", "P [###-##] b=0"},
        {"@p<#:##pb", "P [<#:##] b=1"},
        {"@P##PP", "P [##P] b=0"},
        {"@PPB", "fail"},
        {"@PP", "fail"},
        {"@P##", "fail"},
        {"@P##B", "fail"},
        {"@s20", "S len=20"},
        {"@S0", "S len=0"},
        {"@S255", "S len=255"},
        {"@S300", "fail"},  // does not fit the 8-bit length
        {"@S", "fail"},
        {"@S2x", "fail"},
        {"@K###K", "fail"},
        {"d18", "fail"},
        {"", "fail"},
        {"   ", "fail"},
    };
    for (const ParseCase& tc : cases) {
        const QString picture = QString::fromUtf8(tc.picture);
        // A fresh struct for each row: parsing leaves settings of other kinds alone, so a shared
        // one would carry values from row to row.
        PictureChoices c;
        const int ok = ParsePicture(picture, c);
        // describe() is called just for a successful parse; what a failed one leaves in the struct
        // is not checked here.
        EXPECT_EQ(ok ? describe(c) : QStringLiteral("fail"), QString::fromUtf8(tc.expected))
            << "picture " << tc.picture;
    }
}

TEST(ParsePicture, TrailingBlanksAreIgnored) {
    PictureChoices c;
    // The blanks have to go before the end of the picture is examined, or the B here and the
    // closing P below would not be last.
    ASSERT_EQ(ParsePicture(u"@D6.B      ", c), 1);
    EXPECT_EQ(describe(c), u"D fmt=6 sep=2 zeros=2 b=1");
    ASSERT_EQ(ParsePicture(u"@P##P   ", c), 1);
    EXPECT_EQ(c.pattern, u"##");
}

TEST(ParsePicture, KeepsTheChoicesOfOtherKinds) {
    PictureChoices c;
    // Both parses write into the same struct. The second may change the kind and the date
    // settings, but size 9, 3 decimals and zeros=3 from "_" must survive it.
    ASSERT_EQ(ParsePicture(u"@N_9.3", c), 1);
    ASSERT_EQ(ParsePicture(u"@D6.", c), 1);
    EXPECT_EQ(c.numericSize, 9);
    EXPECT_EQ(c.numericDecimals, 3);
    EXPECT_EQ(c.leadingZeros, 3);
    EXPECT_EQ(c.kind, PictureChoices::Date);
}

TEST(BuildPicture, WritesEachKind) {
    PictureChoices c;
    // A struct with no kind chosen has no picture.
    EXPECT_EQ(BuildPicture(c), u"");
    c.kind = PictureChoices::Numeric;
    // Setting the kind is enough, since the struct's defaults supply the leading minus, size 14
    // and 2 decimals.
    EXPECT_EQ(BuildPicture(c), u"@N-14.2");
    c.currencyPosition = 3;
    // Padded to 11 characters, the longest currency text the parser accepts; the trailing blanks
    // must not reach the picture.
    c.currencySymbol = QStringLiteral("руб.       ");
    c.minusSign = 3;
    c.numericBlankWhenZero = 1;
    EXPECT_EQ(BuildPicture(c), u"@N(14.2)~руб.~B");
    // A "~" in the symbol would end the currency text early.
    c.currencySymbol = QStringLiteral("a~b");
    EXPECT_EQ(BuildPicture(c), u"@N(14.2)~ab~B");
    c.kind = PictureChoices::Scientific;
    // numericBlankWhenZero is still 1 here, yet no B is written: each kind has its own blank flag.
    EXPECT_EQ(BuildPicture(c), u"@E12.1");
    c.kind = PictureChoices::Date;
    EXPECT_EQ(BuildPicture(c), u"@D17");
    c.kind = PictureChoices::Time;
    EXPECT_EQ(BuildPicture(c), u"@T01");
    c.kind = PictureChoices::Pattern;
    // An empty pattern gives no picture at all, as "@PP" would be refused by ParsePicture.
    EXPECT_EQ(BuildPicture(c), u"");
    c.pattern = QStringLiteral("###-##   ");
    EXPECT_EQ(BuildPicture(c), u"@P###-##P");
    c.kind = PictureChoices::String;
    EXPECT_EQ(BuildPicture(c), u"@S20");
}

// Every picture the wizard can produce reads back into choices that build
// the same picture and show the same sample.
void expectRoundTrip(const PictureChoices& c, int& checked) {
    const QString picture = BuildPicture(c);
    ASSERT_FALSE(picture.isEmpty()) << describe(c).toStdString();
    // Starts from defaults, so whatever the second build needs must come out of the picture text
    // itself.
    PictureChoices back;
    ASSERT_EQ(ParsePicture(picture, back), 1) << picture.toStdString();
    // Texts are compared, not fields, because different choices can write the same picture.
    ASSERT_EQ(BuildPicture(back), picture) << describe(c).toStdString();
    // "@N14-" is both the hyphen grouping without a sign and the trailing
    // minus; it reads as the trailing minus.
    const bool ambiguous = c.kind == PictureChoices::Numeric && c.grouping == 3 &&
                           c.numericDecimals == 0 && c.minusSign == 4;
    // With size 14, grouping 3 with minus 4 and grouping 1 with minus 2 both write "@N14-". The
    // struct read back holds the second pair, so its sample may put the hyphen elsewhere though
    // the pictures agree.
    if (!ambiguous) {
        ASSERT_EQ(PictureSample(back), PictureSample(c)) << picture.toStdString();
    }
    // Reached just when all assertions above held, since a failed ASSERT returns from the helper.
    ++checked;
}

TEST(PictureRoundTrip, EveryWizardPictureBuildsBackTheSame) {
    int checked = 0;
    PictureChoices c;
    c.kind = PictureChoices::Numeric;
    // " F" checks that a leading blank survives, and the empty text that a position without a
    // symbol still reads back.
    const QStringList symbols = {u"$"_s, u"руб."_s, u" F"_s, u"€"_s, u""_s};
    // The sizes include both ends of the range 1 to 255. Combinations with no room for their
    // decimals, such as size 1 with 255 decimals, must still read back, even where there is no
    // sample to show.
    for (int size : {1, 2, 9, 14, 100, 255})
        for (int decimals : {0, 1, 2, 10, 255})
            for (int currency = 1; currency <= 3; ++currency)
                for (const QString& symbol : symbols)
                    for (int minus = 1; minus <= 4; ++minus)
                        for (int separator = 1; separator <= 2; ++separator)
                            for (int grouping = 1; grouping <= 4; ++grouping)
                                for (int zeros = 1; zeros <= 4; ++zeros)
                                    for (int blank = 0; blank <= 1; ++blank) {
                                        c.numericSize = quint8(size);
                                        c.numericDecimals = quint8(decimals);
                                        c.currencyPosition = quint8(currency);
                                        c.currencySymbol = symbol;
                                        c.minusSign = quint8(minus);
                                        c.decimalSeparator = quint8(separator);
                                        c.grouping = quint8(grouping);
                                        c.leadingZeros = quint8(zeros);
                                        c.numericBlankWhenZero = quint8(blank);
                                        expectRoundTrip(c, checked);
                                        // A failed ASSERT leaves expectRoundTrip but not this
                                        // test; without the check one fault would be reported
                                        // again for a great many combinations.
                                        if (HasFatalFailure()) return;
                                    }

    // The wizard pairs a comma decimal separator with period grouping.
    c = PictureChoices{};
    c.kind = PictureChoices::Scientific;
    // Each pair is grouping, then decimal separator.
    const int pairs[][2] = {{1, 1}, {2, 1}, {3, 1}, {2, 2}};
    for (int total = 7; total <= 255; ++total)
        for (int leading : {0, 1, 2, 3, 4, 5, 8, 100, 248})
            for (const auto& pair : pairs)
                for (int blank = 0; blank <= 1; ++blank) {
                    // The sign, the separator and "E±###" take 7 characters, so total 12 leaves 5
                    // for digits: a leading part of 5 is tried and 8 is skipped. The largest
                    // value, 248, fits just at total 255.
                    if (leading > total - 7) continue;
                    c.scientificTotal = quint8(total);
                    c.scientificLeading = quint8(leading);
                    c.scientificGrouping = quint8(pair[0]);
                    c.scientificDecimalSeparator = quint8(pair[1]);
                    c.scientificBlankWhenZero = quint8(blank);
                    expectRoundTrip(c, checked);
                    if (HasFatalFailure()) return;
                }

    for (int kind : {PictureChoices::Date, PictureChoices::Time}) {
        c = PictureChoices{};
        c.kind = quint8(kind);
        // These are the highest formats the parser takes; the table above shows "@D19" and "@T9"
        // failing.
        const int formats = kind == PictureChoices::Date ? 18 : 8;
        for (int format = 1; format <= formats; ++format)
            for (int separator = 1; separator <= 5; ++separator)
                for (int zeros = 1; zeros <= 2; ++zeros)
                    for (int blank = 0; blank <= 1; ++blank) {
                        // Gathers the four loop values so the same loops can fill either the date
                        // or the time settings.
                        quint8 v[] = {quint8(format), quint8(separator), quint8(zeros),
                                      quint8(blank)};
                        if (kind == PictureChoices::Date) {
                            c.dateFormat = v[0], c.dateSeparator = v[1];
                            c.dateLeadingZeros = v[2], c.dateBlankWhenZero = v[3];
                        } else {
                            c.timeFormat = v[0], c.timeSeparator = v[1];
                            c.timeLeadingZeros = v[2], c.timeBlankWhenZero = v[3];
                        }
                        expectRoundTrip(c, checked);
                        if (HasFatalFailure()) return;
                    }
    }

    c = PictureChoices{};
    c.kind = PictureChoices::Pattern;
    // Patterns holding P or B test the search for the closing P: "#PB" is written "@P#PBP", where
    // the inner "PB" must not be taken as the end of the pattern plus the blank flag.
    const QStringList patterns = {
        u"###-##"_s,           u"<#:##"_s, u"##P"_s, u"#PB"_s,          u"##B"_s, u"##b"_s,
        u"  (###) ###-####"_s, u"P"_s,     u"B"_s,   QString(128, u'#')};
    for (const QString& pattern : patterns)
        for (int blank = 0; blank <= 1; ++blank) {
            c.pattern = pattern;
            c.patternBlankWhenZero = quint8(blank);
            expectRoundTrip(c, checked);
            if (HasFatalFailure()) return;
        }

    c = PictureChoices{};
    c.kind = PictureChoices::String;
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would not end.
    for (int length = 0; length <= 255; ++length) {
        c.stringLength = quint8(length);
        expectRoundTrip(c, checked);
        if (HasFatalFailure()) return;
    }
    // The numeric loops alone make 6*5*3*5*4*2*4*4*2 = 115200 rounds and the other kinds together
    // fewer than 16000, so this fails if the numeric sweep is largely skipped.
    EXPECT_GT(checked, 30000);
}

struct SampleCase {
    const char* picture;
    const char* sample;
};

TEST(PictureSampleOf, ShowsTheShapeOfEachPicture) {
    // A numeric sample is as long as the size, with sign, grouping and currency counted in:
    // "@N-14.2" gives 1 sign, 10 places with their commas, the point and 2 decimals, 14 in all. In
    // "@N(4.2)" the parentheses leave 2 characters, too few for the point and decimals, so the
    // sample is empty. Text that is no valid picture gives an empty sample as well.
    const SampleCase cases[] = {
        {"@N-14.2", "-<<,<<<,<<#.##"},
        {"@n-15.2", "-<<<,<<<,<<#.##"},
        {"@N14_.2-", "<<<<<<<<<#.##-"},
        {"@N(14.2)", "(<,<<<,<<#.##)"},
        {"@N014.2", "###########.##"},
        {"@N*9", "********#"},
        {"@N$-14.2", "$-<,<<<,<<#.##"},
        {"@N14.2~руб~", "<<<<,<<#.##руб"},
        {"@N9.", "<.<<<.<<#"},
        {"@N-9-", "-<<<<-<<#"},
        {"@N3.2", ""},  // no room for the decimals and the separator
        {"@N(4.2)", ""},
        {"@E12.1", "-#.####E±###"},
        {"@E15.5", "-#,###.###E±###"},
        {"@E16_.6", "-##<###.###E±###"},
        {"@E7.0", ""},
        {"@D6.", "<#.##.####"},
        {"@D06.", "##.##.####"},
        {"@D3", "<<< ##, ####"},
        {"@D12-", "<#######"},
        {"@D017_", "## ## ##"},
        {"@D18", "<# <<<<<<<< #### <"},
        {"@T1", "<#:##"},
        {"@T01.", "##.##"},
        {"@T06`", "##,##,##XM"},
        {"@S5", "$$$$$"},
        {"@P###-##P", "###-##"},
        {"@X5", ""},
        {"d18", ""},
        {"", ""},
    };
    // PictureSampleOf takes the picture text, whereas PictureSample in the round trip takes
    // choices already parsed.
    for (const SampleCase& tc : cases)
        EXPECT_EQ(PictureSampleOf(QString::fromUtf8(tc.picture)), QString::fromUtf8(tc.sample))
            << "picture " << tc.picture;
}

TEST(PictureSampleOf, LongPicturesAreNotCut) {
    // 255 is the largest length an 8-bit field holds.
    EXPECT_EQ(PictureSampleOf(u"@S255"), QString(255, u'$'));
    EXPECT_EQ(PictureSampleOf(u"@N255").size(), 255);
    const QString pattern(128, u'#');
    // The closing P and the blank flag are not part of the sample.
    EXPECT_EQ(PictureSampleOf(u"@P"_s + pattern + u"PB"_s), pattern);
}

}  // namespace
}  // namespace vesk
