#include "documents/vat_note.h"

#include <gtest/gtest.h>

#include "documents_fixture.h"

namespace vesk {
namespace {

using test::money;

TEST(VatNote, TextByEverySumFormat) {
    struct Case {
        const char* sum;
        int rate;
        const char* format;
        const char* text;
    } cases[] = {
        // A tax amount is rounded to the kopeck: 166.666... is 166-67.
        {"1000.00", 20, "-=0", "166-67"},
        {"1000.00", 20, "-=1", "166-67"},
        {"1000.00", 20, ".", "166.67"},
        {"1000.00", 10, "-=0", "90-91"},
        // A whole amount: roubles and the second character, "00" after it
        // when the third is 1.
        {"1100.00", 10, "-=0", "100="},
        {"1100.00", 10, "-=1", "100=00"},
        {"1100.00", 10, ".", "100"},
        {"1200.00", 20, "-=0", "200="},
        {"0.00", 20, "-=0", "0="},
        // Kopecks below ten keep their leading zero.
        {"110.55", 10, "-=0", "10-05"},
        // Trailing blanks of the settings text do not count.
        {"1100.00", 10, "-=1   ", "100=00"},
        {"-1000.00", 20, "-=0", "-166-67"},
        {"-0.60", 20, "-=0", "-0-10"},
        // The largest sum the field holds keeps every digit.
        {"9999999999999999999.99", 20, "-=0", "1666666666666666666-67"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VatText(money(c.sum), c.rate, QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.text))
            << c.sum << " at " << c.rate << "% with " << c.format;
}

TEST(VatNote, AppendsToThePurposeWithinItsWidth) {
    EXPECT_EQ(AppendVatNote(QStringLiteral("Оплата по счету 5   "), QStringLiteral("166-67")),
              QStringLiteral("Оплата по счету 5 В том числе НДС:  166-67"));
    EXPECT_EQ(AppendVatNote(QString(), QStringLiteral("100=")),
              QStringLiteral(" В том числе НДС:  100="));
    const QString full = AppendVatNote(QString(250, u'x'), QStringLiteral("166-67"));
    EXPECT_EQ(full.size(), 255);
    EXPECT_TRUE(full.startsWith(QString(250, u'x') + QStringLiteral(" В ")));
}

}  // namespace
}  // namespace vesk
