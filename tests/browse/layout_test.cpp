// List formats and the column layout kept in the settings file.
#include <gtest/gtest.h>

#include <algorithm>

#include "browse/browse_list.h"
#include "browse/list_format.h"
#include "browse_support.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/ini/ini.h"
#include "support/answers.h"

namespace vesk::test {
namespace {

// Parses each format and compares it column by column, then demands the same text back unchanged.
// After two width changes the new text is parsed again, so a width written over a neighbour's
// characters would show up as a wrong header or column count.
TEST(ListFormat, ColumnsOfTheDesignedFormats) {
    struct Case {
        const char* name;
        QString format;
        QList<int> widths;
        QStringList headers;
        QStringList pictures;
    };
    const Case cases[] = {
        {"payment orders",
         kOrderFormat,
         {50, 47, 64, 188, 100, 86, 90, 100, 87, 87, 79, 53, 110},
         {"№", "Дата", "Сумма", "Организация", "Адрес организации", "ИНН", "Расчетный счет", "Банк",
          "Корр. счет", "БИК", "Вид платежа", "Валюта", "Примечание"},
         {"n_10", "D6.", "n-15.2", "s100", "s100", "s20", "s20", "s100", "s20", "s20", "s20", "s50",
          "s255"}},
        {"a column group with its own header",
         QStringLiteral(
             "[80L(2)|M*I~Организация~S(100)@s200@/83L(2)|_M~Адрес~@s100@74L(2)|_M~ИНН~@s20@"
             "810L(2)|_M~Расчетный счет~@s20@]|M~Атрибуты организации~"),
         {80, 83, 74, 810},
         {"Организация", "Адрес", "ИНН", "Расчетный счет"},
         {"s200", "s100", "s20", "s20"}},
        {"a second line and an empty header",
         QStringLiteral("150L(2)|F~Организация~L(0)@s100@/?87L(2)|~~L(0)@s20@"),
         {150, 87},
         {"Организация", ""},
         {"s100", "s20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFormat f(c.format);
        // Stops the test here on a mismatch, because the loop below indexes the expected lists by
        // the parsed column number.
        ASSERT_EQ(f.columnCount(), c.widths.size());
        for (int i = 0; i < f.columnCount(); ++i) {
            EXPECT_EQ(f.width(i), c.widths[i]) << i;
            EXPECT_EQ(f.column(i).header, c.headers[i]) << i;
            // The parsed picture keeps its leading @ but not the closing one, so the table lists
            // pictures bare: "n_10" is compared as "@n_10".
            EXPECT_EQ(f.column(i).picture, QLatin1Char('@') + c.pictures[i]) << i;
        }
        EXPECT_EQ(f.text(), c.format);
        // Only the width's digits change.
        f.setWidth(1, 0);
        // Column 1 has already shrunk to a single digit and column 0 now grows to four, so for the
        // orders format 50 becomes 1234 and the digits of column 1 move two places along. Parsing
        // again shows that both edits landed on their own column.
        f.setWidth(0, 1234);
        ListFormat again(f.text());
        EXPECT_EQ(again.width(0), 1234);
        EXPECT_EQ(again.width(1), 0);
        EXPECT_EQ(again.column(0).header, c.headers[0]);
        EXPECT_EQ(again.columnCount(), f.columnCount());
    }
}

// Rebuilds a flag string from the parsed booleans of each column and compares it with the letters
// in the table, so one failure message shows the whole set of flags for the column.
TEST(ListFormat, ModifiersGroupsAndLineBreaksOfTheDesignedFormats) {
    // Per column: its flags as letters ("F" fixed, "M" resizable, "_"
    // underlined, "*" colours, "I" icon, "/" a line break after it), the
    // header's alignment, the group.
    struct Case {
        const char* name;
        QString format;
        QStringList flags;
        QString headerAlignments;
        QList<int> groups;
        int fixed;
    };
    const Case cases[] = {
        {"payment orders: two fixed columns, centred headers",
         QStringLiteral(
             "50D(2)|FM~№~C(0)@n_10@47R(2)|FM~Дата~C(0)@D6.@64D(16)|M~Сумма~C(0)@n-15.2@"),
         {"FM", "FM", "M"},
         QStringLiteral("CCC"),
         {-1, -1, -1},
         2},
        {"payment requests: fixed, not resizable, headers on the left",
         QStringLiteral("52R(2)|F~Номер~L(0)@n13@46R(2)|F~Дата~L(0)@D6.@49L|~Вид платежа~@s20@"),
         {"F", "F", ""},
         QStringLiteral("LL "),
         {-1, -1, -1},
         2},
        {"the directory: a group of four, colours and icon, a second line",
         QStringLiteral(
             "[80L(2)|M*I~Организация~S(100)@s200@/83L(2)|_M~Адрес~@s100@74L(2)|_M~ИНН~@s20@"
             "810L(2)|_M~Расчетный счет~@s20@]|M~Атрибуты организации~"),
         {"M*I/", "_M", "_M", "_M"},
         QStringLiteral("    "),
         {0, 0, 0, 0},
         0},
        {"only leading columns stay: one after a scrolling column scrolls",
         QStringLiteral("150L(2)|~Организация~L(0)@s100@/?88L(2)|F~ИНН~L(0)@s20@"),
         {"/", "F"},
         QStringLiteral("LL"),
         {-1, -1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListFormat f(c.format);
        ASSERT_EQ(f.columnCount(), c.flags.size());
        for (int i = 0; i < f.columnCount(); ++i) {
            const ListFormat::Column& col = f.column(i);
            QString flags;
            if (col.fixed) flags += u'F';
            if (col.resizable) flags += u'M';
            if (col.underline) flags += u'_';
            if (col.colours) flags += u'*';
            if (col.icon) flags += u'I';
            if (col.breakAfter) flags += u'/';
            std::sort(flags.begin(), flags.end());
            QString expected = c.flags[i];
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(flags, expected) << i;
            // A column without an alignment of its own holds a null character. It is turned into a
            // blank so that the expected string has one character per column, as in "LL " for the
            // payment requests.
            EXPECT_EQ(col.headerAlignment.isNull() ? QChar(u' ') : col.headerAlignment,
                      c.headerAlignments[i])
                << i;
            EXPECT_EQ(col.group, c.groups[i]) << i;
        }
        // Counts only the unbroken run of fixed columns from the left. In the last case column 1
        // is marked F but column 0 is not, so the count is 0 although col.fixed is true for column
        // 1.
        EXPECT_EQ(f.fixedColumns(), c.fixed);
    }
    // Takes the directory case by its position, so a case inserted before it in the table must
    // move this index too.
    const ListFormat directory(cases[2].format);
    ASSERT_EQ(directory.groups().size(), 1);
    EXPECT_EQ(directory.groups()[0].header, QStringLiteral("Атрибуты организации"));
    EXPECT_EQ(directory.groups()[0].first, 0);
    // The group's bounds are column indexes from 0 and both are inclusive: four columns give 0 to
    // 3, matching the group index 0 that each of them reported above.
    EXPECT_EQ(directory.groups()[0].last, 3);
}

// Gives each test a list with the designed orders format and a layout section, but calls neither
// restoreLayout nor saveLayout, so a test can first put its own entries in the settings file. The
// view is declared before the list because the list is built on it.
class ColumnLayout : public ::testing::Test {
protected:
    ColumnLayout() {
        UseTable(VESK_PORUCH);
        list.setColumns(kOrderFormat, kOrderFields);
        list.addTab({.key = QStringLiteral("VES:BY_NOM")});
        list.setLayoutSection(QStringLiteral("browse:vesk"));
    }
    ~ColumnLayout() override { ReleaseTable(VESK_PORUCH); }
    QString stored(const QString& key) const {
        return getIni(u"browse:vesk", key, u"(none)", LayoutIniPath);
    }
    void store(const QString& key, const QString& value) {
        putIni(u"browse:vesk", key, value, LayoutIniPath);
    }
    // Builds a layout text by changing only the first widths of the designed format. {99, 0} gives
    // 99, 0, 64 and so on, with the remaining columns as designed. The list must not be longer
    // than the 13 columns.
    QString withWidths(QList<int> widths) const {
        ListFormat f(kOrderFormat);
        for (int i = 0; i < widths.size(); ++i) f.setWidth(i, widths[i]);
        return f.text();
    }

    BrowseData data;
    Answers nothingAsked;
    BrowseView view{VESK_PORUCH};
    BrowseList list{view};
};

TEST_F(ColumnLayout, TheStoredLayoutIsUsedWhileItWasStoredAgainstTheDesignedFormat) {
    store(QStringLiteral("?Browse:1:Original"),
          kOrderFormat + QStringLiteral("  "));  // trailing blanks never matter
    store(QStringLiteral("?Browse:1"), withWidths({99, 0}));
    // Reads both entries, so they must be stored before this call. The layout is applied because
    // the Original entry matches the designed format; a width of 0 in it means a hidden column.
    list.restoreLayout();
    EXPECT_EQ(list.columnWidth(0), 99);
    EXPECT_EQ(list.columnWidth(1), 0);
    EXPECT_FALSE(list.columnShown(1));
    EXPECT_TRUE(list.columnShown(2));
    // A hidden column comes back with its designed width.
    list.toggleColumn(1);
    // The stored text holds 0 for this column, so 47 can only have come from the designed format.
    EXPECT_EQ(list.columnWidth(1), 47);
}

// The Original entry is the guard: when it differs from the current design, the widths stored
// beside it belong to other columns and must not be applied.
TEST_F(ColumnLayout, AStoredLayoutIsIgnoredWhenTheDesignedFormatChanged) {
    const QString older = QStringLiteral("50D(2)|FM~№~C(0)@n_10@47R(2)|FM~Дата~C(0)@D6.@");
    store(QStringLiteral("?Browse:1:Original"), older);
    // Each of these differs from the designed 50, 47 and 64, so even one width taken over by
    // mistake fails the loop below.
    store(QStringLiteral("?Browse:1"), withWidths({99, 0, 5}));
    list.restoreLayout();
    for (int i = 0; i < list.columnCount(); ++i) {
        EXPECT_EQ(list.columnWidth(i), ListFormat(kOrderFormat).width(i)) << i;
        EXPECT_TRUE(list.columnShown(i)) << i;
    }
    // Restoring has already replaced the Original entry with the current design, before any call
    // to saveLayout.
    EXPECT_EQ(stored(QStringLiteral("?Browse:1:Original")), kOrderFormat);

    // The next close stores the designed layout as the user left it.
    list.setColumnWidth(3, 200);
    list.toggleColumn(4);
    list.saveLayout();
    ListFormat saved(stored(QStringLiteral("?Browse:1")));
    ASSERT_EQ(saved.columnCount(), 13);
    // The designed 50 and not the 99 stored earlier: the rejected widths do not return through the
    // save. Column 3 carries the user's 200, and the hidden column 4 is written as 0.
    EXPECT_EQ(saved.width(0), 50);
    EXPECT_EQ(saved.width(3), 200);
    EXPECT_EQ(saved.width(4), 0);
}

TEST_F(ColumnLayout, HidingEveryColumnAndRestoringTheFormatShowsThemAllAgain) {
    list.restoreLayout();
    // Differs from the designed 64, so the test can tell a remembered width from a designed one
    // when the column is shown again.
    list.setColumnWidth(2, 70);
    for (int i = 0; i < list.columnCount(); ++i) list.toggleColumn(i);
    for (int i = 0; i < list.columnCount(); ++i) {
        EXPECT_FALSE(list.columnShown(i));
        EXPECT_EQ(list.columnWidth(i), 0);
    }
    list.toggleColumn(2);
    EXPECT_EQ(list.columnWidth(2), 70);  // the width it had when it was hidden
    // Hidden again, so that restoreFormat starts with no column visible at all.
    list.toggleColumn(2);

    list.restoreFormat();
    // The whole designed text is back, so the user's width of 70 is dropped along with the hiding.
    EXPECT_EQ(list.currentFormat(), kOrderFormat);
    for (int i = 0; i < list.columnCount(); ++i) EXPECT_TRUE(list.columnShown(i)) << i;
}

}  // namespace
}  // namespace vesk::test
