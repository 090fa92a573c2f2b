// Template font names and the measuring every device shares.
#include "platform/pages/text_measure.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "page_fixtures.h"

namespace vesk::test {
namespace {

using namespace vesk::pages;

TEST(TextMeasure, TemplateFontNamesMapToInstalledFamilies) {
    struct Case {
        const char* name;
        const char* family;
        bool substituted;
    } const cases[] = {
        {"Arial Cyr", "Liberation Sans", false},
        {"Arial", "Liberation Sans", false},
        {"", "Liberation Sans", false},
        {"  arial cyr ", "Liberation Sans", false},
        {"Helvetica", "Liberation Sans", false},
        {"Times New Roman", "Liberation Serif", false},
        {"Times New Roman Cyr", "Liberation Serif", false},
        {"TIMES NEW ROMAN CE", "Liberation Serif", false},
        {"Courier New", "Liberation Mono", false},
        {"Courier New Cyr", "Liberation Mono", false},
        {"Liberation Serif", "Liberation Serif", false},
        {"dejavu sans mono", "DejaVu Sans Mono", false},
        // Not here and not metric-compatible with anything here: the
        // documented fallback, and the caller is told.
        {"MS Sans Serif", "Liberation Sans", true},
        {"MS Serif", "Liberation Serif", true},
        {"Lucida Console", "Liberation Mono", true},
        {"Tahoma", "Liberation Sans", true},
        {"Arial Narrow", "Liberation Sans", true},
        {"Wingdings", "Liberation Sans", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolvedFamily resolved = resolveFamily(QString::fromUtf8(c.name));
        EXPECT_EQ(resolved.family, QString::fromUtf8(c.family));
        EXPECT_EQ(resolved.substituted, c.substituted);
        EXPECT_EQ(fontIsAvailable(QString::fromUtf8(c.name)), !c.substituted);
        EXPECT_EQ(mappedFamily(QString::fromUtf8(c.name)), QString::fromUtf8(c.family));
        // What is asked for is what the font database really gives.
        EXPECT_EQ(QFontInfo(qfontFor(font(c.name))).family(), QString::fromUtf8(c.family));
    }
}

TEST(TextMeasure, WidthsFollowTheFontAndTheUnits) {
    const QString text = u"Платёжное поручение"_qs;
    const int at1000 = textWidth(font("Arial Cyr"), text, 1000);
    // Liberation Sans is Arial's widths: 10 pt of this text is about 1.6 inch.
    EXPECT_GT(at1000, 1400);
    EXPECT_LT(at1000, 1800);
    EXPECT_NEAR(textWidth(font("Arial Cyr"), text, 48), at1000 * 48 / 1000.0, 1.0);
    EXPECT_NEAR(textWidth(font("Arial Cyr", 20), text, 1000), 2 * at1000, 2);
    EXPECT_GT(textWidth(font("Arial Cyr", 10, 700), text, 1000), at1000);
    EXPECT_EQ(textWidth(font("Arial Cyr"), QString(), 1000), 0);
    // Courier New's letters are all one width.
    EXPECT_EQ(textWidth(font("Courier New"), u"iiiiiiiiii"_qs, 1000),
              textWidth(font("Courier New"), u"ЖЖЖЖЖЖЖЖЖЖ"_qs, 1000));
    // 10 pt Courier New advances 0.6 em: 6 pt, 83.3 thousandths of an inch.
    EXPECT_EQ(textWidth(font("Courier New"), u"ЖЖЖЖЖЖЖЖЖЖ"_qs, 1000), 834);
}

TEST(TextMeasure, QuickWidthsAgreeWithLayingOutTheWholeText) {
    // Widths come from cached character advances where no shaping is
    // needed; they must be what a full layout (and so the painter) gives.
    const QString texts[] = {
        u"Платёжное поручение № 17 от 01.02.2001"_qs,
        u"«Ромашка» — 1 234,56 ₽ … «ёЁйЙ»"_qs,
        u"office fi fl ffi Tr AV To"_qs,
        u"и\u0306 с комбинируемым знаком"_qs,
        u"Табуляция\tи перевод\r\nстроки"_qs,
        u"Ελληνικά, עברית, 中文"_qs,
    };
    const FontSpec fonts[] = {font("Arial Cyr"), font("Times New Roman", 12, 700),
                              font("Courier New", 9), font("Arial", 11, 700)};
    for (const FontSpec& f : fonts) {
        const QFontMetricsF whole(qfontFor(f));
        for (const QString& text : texts) {
            SCOPED_TRACE((f.name + u": "_qs + text).toStdString());
            EXPECT_EQ(textWidth(f, text, kMeasureDpi),
                      int(std::ceil(whole.horizontalAdvance(text) - 1e-6)));
        }
    }
}

TEST(TextMeasure, LineHeightIsNeverBelowOneUnit) {
    const int tenPoint = lineHeight(font("Arial Cyr"), 1000);
    EXPECT_GT(tenPoint, 139);  // more than the em of 10 pt
    EXPECT_LT(tenPoint, 170);
    EXPECT_EQ(lineHeight(font("Arial Cyr", 1), 48), 1);
    EXPECT_EQ(lineHeight(font("Arial Cyr", 0), 48), 1);
}

}  // namespace
}  // namespace vesk::test
