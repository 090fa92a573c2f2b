/*
 * Checks the Russian text rules: changing case, telling letters apart, ordering words and fitting
 * text to a fixed width. Most tests walk a table of inputs with the results written out by hand.
 * The ordering tests share one list of words in dictionary order: one shuffles a copy and sorts it
 * back, the other adds awkward words to a copy and checks the laws of an order on each pair and
 * triple. The width tests count in UTF-16 units.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>

#include "platform/text/text.h"

namespace vesk {
namespace {

// Turns text into UTF-8 so that a failed check prints readable words.
std::string s(const QString& q) {
    return q.toStdString();
}

TEST(CaseRules, UpperAndLowerOfLatinAndCyrillic) {
    struct Case {
        QString text, upper, lower;
    };
    // Each row starts from one text and gives both results, so letters that already have the
    // wanted case are checked to stay as they are.
    const Case cases[] = {
        {u"ёлка Ёж"_qs, u"ЁЛКА ЁЖ"_qs, u"ёлка ёж"_qs},
        {u"Съешь же ещё этих мягких французских булок"_qs,
         u"СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК"_qs,
         u"съешь же ещё этих мягких французских булок"_qs},
        {u"Quick Brown 123"_qs, u"QUICK BROWN 123"_qs, u"quick brown 123"_qs},
        {u"Ґанок Їжак Ўзбек Єва Іван"_qs, u"ҐАНОК ЇЖАК ЎЗБЕК ЄВА ІВАН"_qs,
         u"ґанок їжак ўзбек єва іван"_qs},
        // Characters outside the Windows Cyrillic page keep their case.
        {u"ß é Ω"_qs, u"ß é Ω"_qs, u"ß é Ω"_qs},
        {u"№ 5, «ООО»"_qs, u"№ 5, «ООО»"_qs, u"№ 5, «ооо»"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(toUpperRu(c.text)), s(c.upper));
        EXPECT_EQ(s(toLowerRu(c.text)), s(c.lower));
    }
}

TEST(CaseRules, LetterClasses) {
    for (QChar c : u"AZАЯЁЎҐ"_qs) {
        EXPECT_TRUE(isUpperRu(c)) << s(QString(c));
        EXPECT_TRUE(isAlphaRu(c));
        EXPECT_FALSE(isLowerRu(c));
    }
    for (QChar c : u"azаяёўґ"_qs) {
        EXPECT_TRUE(isLowerRu(c)) << s(QString(c));
        EXPECT_FALSE(isUpperRu(c));
    }
    // é is a letter in general but not for these rules, just as the case functions leave it alone.
    for (QChar c : u"09 _№é"_qs) EXPECT_FALSE(isAlphaRu(c)) << s(QString(c));
}

// Words in the order a Russian dictionary gives them; compareNoCase keeps
// each pair that differs only in case together, collate puts the lower-case
// one first.
const QStringList kSorted = {
    u""_qs,
    u" пробел"_qs,
    u"-дефис"_qs,
    u"1 этаж"_qs,
    u"10"_qs,
    u"2"_qs,
    u"Alpha"_qs,
    u"beta"_qs,
    u"Zulu"_qs,
    u"абрикос"_qs,
    u"Абрикос"_qs,
    u"абрикосы"_qs,
    u"Баня"_qs,
    u"ежевика"_qs,
    u"Ель"_qs,
    u"ещё"_qs,
    u"ёж"_qs,
    u"Ёлка"_qs,
    u"жук"_qs,
    u"иван"_qs,
    u"Иван"_qs,
    u"Иванов"_qs,
    u"иванова"_qs,
    u"йод"_qs,
    u"ООО Ромашка"_qs,
    u"ООО Ромашка-2"_qs,
    u"щука"_qs,
    u"ъ"_qs,
    u"эхо"_qs,
    u"юла"_qs,
    u"Яблоко"_qs,
    u"яблоко1"_qs,
};

TEST(Collation, RussianWordsSortInDictionaryOrder) {
    QStringList shuffled = kSorted;
    // A fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        // No two words in the list are equal under collate, so there is just one right result and
        // it does not matter that std::sort is unstable. With compareNoCase, "абрикос" and
        // "Абрикос" would tie and could come out either way.
        std::sort(shuffled.begin(), shuffled.end(),
                  [](const QString& a, const QString& b) { return collate(a, b) < 0; });
        // Joined into one string, a failure shows the whole order at once.
        EXPECT_EQ(s(shuffled.join(u'|')), s(kSorted.join(u'|')));
    }
}

TEST(Collation, EqualityAndTrailingBlanks) {
    struct Case {
        QString a, b;
        int noCase, cased;  // sign of compareNoCase and collate
    };
    // The blank and tab rows fit one rule: the shorter text counts as if filled up with blanks.
    // "ООО" then equals "ООО   ", while "ab\t" comes before "ab" because a tab is below a blank.
    const Case cases[] = {
        {u"Ромашка"_qs, u"РОМАШКА"_qs, 0, -1},
        {u"ООО"_qs, u"ООО   "_qs, 0, 0},  // a blank-padded field equals its text
        {u"ооо  "_qs, u"ООО"_qs, 0, -1},
        {u"ЕЖ"_qs, u"ЁЖ"_qs, -1, -1},  // Ё is a letter of its own
        {u"ЁЖ"_qs, u"жа"_qs, -1, -1},
        {u"a b"_qs, u"ab"_qs, -1, -1},   // a blank sorts below every letter
        {u"ab\t"_qs, u"ab"_qs, -1, -1},  // a control character below the blank
        {u"Z"_qs, u"А"_qs, -1, -1},      // Latin before Cyrillic
        {u"9"_qs, u"A"_qs, -1, -1},
        {u"abc"_qs, u"abc"_qs, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.a) + " | " + s(c.b));
        // Only the sign of a comparison counts. (v > 0) - (v < 0) turns 5 into 1, -3 into -1 and
        // leaves 0. Swapping the arguments must turn the sign round.
        EXPECT_EQ((compareNoCase(c.a, c.b) > 0) - (compareNoCase(c.a, c.b) < 0), c.noCase);
        EXPECT_EQ((collate(c.a, c.b) > 0) - (collate(c.a, c.b) < 0), c.cased);
        EXPECT_EQ((compareNoCase(c.b, c.a) > 0) - (compareNoCase(c.b, c.a) < 0), -c.noCase);
        EXPECT_EQ((collate(c.b, c.a) > 0) - (collate(c.b, c.a) < 0), -c.cased);
    }
}

// An SQLite collation must be a consistent total order, or indexes break.
TEST(Collation, BothOrdersAreConsistentTotalOrders) {
    QStringList words = kSorted;
    // Adds what could upset an order: further case variants, a trailing blank, and characters
    // outside the Cyrillic page, one of them a surrogate pair.
    words << u"ИВАН"_qs << u"ёЖ"_qs << u"Ёж "_qs << u"ALPHA"_qs << u"\U0001F600"_qs << u"é"_qs
          << u"É"_qs << u"漢"_qs << u"!"_qs << u"~"_qs << u"іва"_qs << u"Іва"_qs << u"ива"_qs;
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& compare : {compareNoCase, collate}) {
        for (const QString& a : words)
            for (const QString& b : words) {
                const int ab = sign(compare(a, b));
                // With a and b the same word this also demands 0, the only number equal to its own
                // negative.
                ASSERT_EQ(ab, -sign(compare(b, a))) << s(a) << " | " << s(b);
                for (const QString& c : words) {
                    // Using <= rather than < brings ties into the check: if a equals b and b
                    // equals c, then a may not sort after c.
                    if (ab <= 0 && sign(compare(b, c)) <= 0) {
                        ASSERT_LE(sign(compare(a, c)), 0) << s(a) << " | " << s(b) << " | " << s(c);
                    }
                }
            }
    }
    for (const QString& a : words)
        for (const QString& b : words) {
            // Pins down which texts may tie, since SQLite takes texts that compare as 0 for the
            // same key. "É" and "é" stay apart even without case, because toUpperRu leaves both
            // unchanged.
            EXPECT_EQ(compareNoCase(a, b) == 0, toUpperRu(clipRight(a)) == toUpperRu(clipRight(b)))
                << s(a) << " | " << s(b);
            // For collate only trailing blanks are ignored; a difference in case is enough to keep
            // two texts apart.
            EXPECT_EQ(collate(a, b) == 0, clipRight(a) == clipRight(b)) << s(a) << " | " << s(b);
        }
}

TEST(FixedWidth, ClipFitAndPad) {
    const QString smile = u"\U0001F600"_qs;  // two UTF-16 units
    struct Case {
        QString text;
        int width;
        QString fitted, padded;
    };
    // "a" with the smile is three units long. At width 2 the cut would fall inside the pair, so
    // the whole character goes and padding puts a blank in its place. A width of zero or less
    // gives an empty text.
    const Case cases[] = {
        {u"Ромашка"_qs, 4, u"Рома"_qs, u"Рома"_qs},
        {u"Ромашка"_qs, 9, u"Ромашка"_qs, u"Ромашка  "_qs},
        {u"abc"_qs, 0, u""_qs, u""_qs},
        {u"abc"_qs, -3, u""_qs, u""_qs},
        {u"a"_qs + smile, 2, u"a"_qs, u"a "_qs},  // never half a character
        {u"a"_qs + smile, 3, u"a"_qs + smile, u"a"_qs + smile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(fitToWidth(c.text, c.width)), s(c.fitted)) << c.width;
        EXPECT_EQ(s(padToWidth(c.text, c.width)), s(c.padded)) << c.width;
    }
    // Leading blanks stay; only the right end is clipped.
    EXPECT_EQ(clipRight(u"  ООО Ромашка   "_qs), u"  ООО Ромашка"_qs);
    EXPECT_EQ(clipRight(u"   "_qs), u""_qs);
    EXPECT_TRUE(isBlank(u"   "_qs));
    EXPECT_TRUE(isBlank(u""_qs));
    EXPECT_FALSE(isBlank(u"  .  "_qs));
}

}  // namespace
}  // namespace vesk
