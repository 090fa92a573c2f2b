/*
 * Checks the conversion between Unicode text and the Windows-1251 and DOS 866 code pages in both
 * directions. The expected bytes of the Russian alphabet are built from the layout of each page,
 * then each single byte is sent through decoding and back. Text that a page cannot hold is checked
 * last, along with the lookup of one character's code.
 */
#include <gtest/gtest.h>

#include "platform/text/text.h"

namespace vesk {
namespace {

const QString kUpperRussian = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
const QString kLowerRussian = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");

// The byte of every Russian letter in a code page, alphabet order with Ё after Е.
QByteArray russianBytes(int firstUpper, int yoUpper, int firstLower, int yoLower,
                        int lowerSecondHalf) {
    QByteArray upper, lower;
    // Without Ё the alphabet is 32 letters in a row. In cp866 the lower case is split after 16: п
    // is 0xA0 + 15 = 0xAF, and р starts again at 0xE0. In cp1251 the second half simply goes on at
    // 0xF0.
    for (int i = 0; i < 32; ++i) {
        upper.append(char(firstUpper + i));
        lower.append(char(i < 16 ? firstLower + i : lowerSecondHalf + i - 16));
        // Е is at index 5, for example 0xC0 + 5 = 0xC5. Ё is put in after it without using up an
        // index, so Ж is still 0xC6.
        if (i == 5) {  // after Е/е
            upper.append(char(yoUpper));
            lower.append(char(yoLower));
        }
    }
    return upper + lower;
}

TEST(CodePages, EveryRussianLetterHasItsByte) {
    const QString letters = kUpperRussian + kLowerRussian;
    struct Case {
        const char* name;
        QByteArray (*encode)(QStringView);
        QString (*decode)(QByteArrayView);
        QByteArray bytes;
    };
    const Case cases[] = {
        {"cp1251", toCp1251, fromCp1251, russianBytes(0xC0, 0xA8, 0xE0, 0xB8, 0xF0)},
        {"cp866", toCp866, fromCp866, russianBytes(0x80, 0xF0, 0xA0, 0xF1, 0xE0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hex text makes a wrong byte easy to find in the failure message.
        EXPECT_EQ(c.encode(letters).toHex(' '), c.bytes.toHex(' '));
        EXPECT_EQ(c.decode(c.bytes), letters);
    }
}

TEST(CodePages, EveryDefinedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        // Built with an explicit length, so byte 0 is kept as a character and does not end the
        // string.
        const QByteArray one(1, char(b));
        const QString cp1251 = fromCp1251(one);
        ASSERT_EQ(cp1251.size(), 1);
        if (b == 0x98) {
            EXPECT_EQ(cp1251[0], QChar(0xFFFD)) << "cp1251 0x98 has no character";
        } else {
            EXPECT_EQ(toCp1251(cp1251), one) << "cp1251 byte " << b;
        }
        EXPECT_EQ(toCp866(fromCp866(one)), one) << "cp866 byte " << b;
    }
    // A round trip alone would also pass with two characters swapped in both directions, so one
    // sign is tied to its byte in each page.
    EXPECT_EQ(fromCp1251("\xB9"), QStringLiteral("№"));
    EXPECT_EQ(fromCp866("\xFC"), QStringLiteral("№"));
}

TEST(CodePages, UnmappableCharactersBecomeOneQuestionMarkEach) {
    struct Case {
        QString text;
        QByteArray cp1251;
        QByteArray cp866;
    };
    // The euro sign is 0x88 in cp1251 and absent from cp866. Its literal is split because B would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {QStringLiteral("A€B"),
         "A\x88"
         "B",
         "A?B"},
        {QStringLiteral("x漢y"), "x?y", "x?y"},
        {QStringLiteral("a\U0001F600b"), "a?b", "a?b"},  // a surrogate pair: one character
        {QString(QChar(0xD800)) + u'z', "?z", "?z"},     // a lone surrogate
        {QString(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toCp1251(c.text), c.cp1251) << c.text.toStdString();
        EXPECT_EQ(toCp866(c.text), c.cp866) << c.text.toStdString();
    }
}

TEST(CodePages, Cp1251CodeOfACharacter) {
    EXPECT_EQ(cp1251Code(u'А'), 0xC0);
    EXPECT_EQ(cp1251Code(u'ё'), 0xB8);
    EXPECT_EQ(cp1251Code(u'A'), 0x41);
    // -1 lies outside 0 to 255, so it can't be mistaken for a byte.
    EXPECT_EQ(cp1251Code(QChar(0x4E00)), -1);
}

}  // namespace
}  // namespace vesk
