// The incremental locator of the organization selectors.
#include <gtest/gtest.h>

#include "directories/org_selector.h"

namespace vesk {
namespace {

// Feeds keys to IncrementalLocator and checks its two results, the text and the length. The text
// stops at 30 characters while the length goes on counting, so a backspace may shorten the count
// before it touches the text.
TEST(IncrementalLocator, KeepsThirtyCharactersWhileCountingEveryOneTyped) {
    struct Case {
        const char* name;
        QString keys;  // \b is Backspace
        QString text;
        int length;
    };
    const QString thirty(30, u'я');
    // In the last case 30 + 2 typed letters less 3 backspaces leave 29, and ж makes 30. Backspace
    // on an empty locator leaves the length at 0.
    const Case cases[] = {
        {"letters", QStringLiteral("абв"), QStringLiteral("абв"), 3},
        {"backspace", QStringLiteral("абв\b"), QStringLiteral("аб"), 2},
        {"backspace on nothing", QStringLiteral("\b\bа"), QStringLiteral("а"), 1},
        {"spaces count", QStringLiteral("ооо  р"), QStringLiteral("ооо  р"), 6},
        {"a space then backspace", QStringLiteral("а \b"), QStringLiteral("а"), 1},
        {"beyond thirty", thirty + QStringLiteral("юю"), thirty, 32},
        {"back below thirty", thirty + QStringLiteral("юю\b\b\bж"), QString(29, u'я') + u'ж', 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IncrementalLocator l;
        for (QChar k : c.keys) {
            if (k == u'\b')
                l.backspace();
            else if (k == u' ')
                l.space();
            else
                l.character(k);
        }
        EXPECT_EQ(l.text(), c.text);
        EXPECT_EQ(l.length(), c.length);
    }
}

// The three trailing blanks are not counted: the length is 40, the text its first 30.
TEST(IncrementalLocator, TakesAnEntryByItsClippedLength) {
    IncrementalLocator l;
    l.take(QString(40, u'б') + QStringLiteral("   "));
    EXPECT_EQ(l.text(), QString(30, u'б'));
    EXPECT_EQ(l.length(), 40);
    l.clear();
    EXPECT_EQ(l.text(), QString());
    EXPECT_EQ(l.length(), 0);
}

}  // namespace
}  // namespace vesk
