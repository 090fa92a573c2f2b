// The order a print run reads its records in when the template groups them.
#include "printing/view_order.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "platform/values/decimal.h"
#include "platform/values/value.h"
#include "support/scratch_files.h"

namespace vesk::test {
namespace {

// A comma splits only outside parentheses and quoted text, and a doubled quote does not end the
// text it stands in. Each piece is trimmed and blank pieces are dropped, so ", ,ORG:INN," gives
// one expression and a blank order gives none.
TEST(SplitOrder, SplitsAtTheCommasBetweenExpressionsOnly) {
    const struct {
        const char* order;
        QStringList expressions;
    } cases[] = {
        {"", {}},
        {"  ", {}},
        {"ORG:NAME", {"ORG:NAME"}},
        {"ORG:NAME,VES:DATA", {"ORG:NAME", "VES:DATA"}},
        {"SUB(ORG:NAME,1,3), VES:DATA", {"SUB(ORG:NAME,1,3)", "VES:DATA"}},
        {"ORG:NAME[1:2],CHOOSE(VES:ID_VAL=1,'руб, коп','вал'),VES:NOM",
         {"ORG:NAME[1:2]", "CHOOSE(VES:ID_VAL=1,'руб, коп','вал')", "VES:NOM"}},
        {"'it''s, here' & ORG:NAME,X", {"'it''s, here' & ORG:NAME", "X"}},
        {", ,ORG:INN,", {"ORG:INN"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitOrder(QString::fromUtf8(c.order)), c.expressions) << c.order;
}

// Goes through text rather than a double, so the digits reach the view exactly. The parse result
// is dereferenced unchecked, so pass only well-formed numbers.
Value dec(const char* text) {
    return Value(*Decimal::parse(QString::fromLatin1(text)));
}

// Each case adds records "r1", "r2", ... in key order with the values of
// their expressions and expects the records in this order after the sort.
TEST(SortedView, OrdersByTheValuesOfItsExpressionsKeepingKeyOrderAmongEquals) {
    // The values of one expression may mix types. With "7", a blank, 5 and -1 the view compares
    // -1, 0, 5 and 7, hence r4, r2, r3, r1. Where 0 and "abc" are equal as numbers, the text still
    // parts them: both zeros come first, then both "abc", instead of the four staying interleaved
    // in key order.
    const struct {
        const char* name;
        int expressions;
        // One inner list per record, holding as many values as there are expressions, the
        // outermost sort level first.
        std::vector<std::vector<Value>> records;
        QStringList sorted;
    } cases[] = {
        {"texts in the Russian alphabet, case aside",
         1,
         {{"Яблоко"}, {"арбуз"}, {"Ёлка"}, {"Банан"}, {"ель"}, {"Zeta"}},
         {"r6", "r2", "r4", "r5", "r3", "r1"}},
        {"trailing blanks do not count",
         1,
         {{"Б   "}, {"А"}, {"Б"}, {"А  "}},
         {"r2", "r4", "r1", "r3"}},
        {"whole numbers as numbers, not as texts",
         1,
         {{qint64(10)}, {qint64(9)}, {qint64(100)}, {qint64(-3)}},
         {"r4", "r2", "r1", "r3"}},
        {"amounts as exact decimals",
         1,
         {{dec("1234.56")}, {dec("99.5")}, {dec("1234.5")}, {dec("0.01")}},
         {"r4", "r2", "r3", "r1"}},
        {"negative and fractional amounts",
         1,
         {{dec("-1.5")},
          {dec("-10.25")},
          {dec("0")},
          {dec("-1.25")},
          {dec("0.5")},
          {dec("-0.001")}},
         {"r2", "r1", "r4", "r6", "r3", "r5"}},
        {"the widest amounts and the finest fractions",
         1,
         {{dec("9999999999999999999999999999999")},
          {dec("-9999999999999999999999999999999")},
          {dec("0.0000000000000000000000000000001")},
          {dec("-0.0000000000000000000000000000001")},
          {dec("999999999999999999999999999999.9")}},
         {"r2", "r4", "r3", "r5", "r1"}},
        {"dates as day numbers",
         1,
         {{qint64(80310)}, {qint64(80001)}, {qint64(80100)}},
         {"r2", "r3", "r1"}},
        {"texts of digits compare as texts", 1, {{"10"}, {"9"}, {"100"}}, {"r1", "r3", "r2"}},
        {"a blank among numbers is 0; texts before the first number count as numbers",
         1,
         {{"7"}, {Value()}, {qint64(5)}, {qint64(-1)}},
         {"r4", "r2", "r3", "r1"}},
        {"equal numbers whose texts differ stay apart",
         1,
         {{qint64(0)}, {"abc"}, {qint64(0)}, {"abc"}},
         {"r1", "r3", "r2", "r4"}},
        {"equal values keep key order",
         1,
         {{"Б"}, {"А"}, {"Б"}, {"А"}, {"Б"}},
         {"r2", "r4", "r1", "r3", "r5"}},
        {"two levels: payer, then date",
         2,
         {{"Ромашка", qint64(80003)},
          {"Василек", qint64(80002)},
          {"Ромашка", qint64(80001)},
          {"Василек", qint64(80005)},
          {"Ромашка", qint64(80002)}},
         {"r2", "r4", "r3", "r5", "r1"}},
        {"three levels, the last one a negated date for newest first",
         3,
         {{qint64(1), "Б", qint64(-80001)},
          {qint64(2), "А", qint64(-80009)},
          {qint64(1), "Б", qint64(-80007)},
          {qint64(1), "А", qint64(-80001)}},
         {"r4", "r3", "r1", "r2"}},
    };
    // A fresh view for each case, so no record of one case can reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SortedView view(c.expressions);
        ASSERT_TRUE(view.isOpen());
        for (size_t i = 0; i < c.records.size(); ++i) {
            // add() gets a bare pointer and can know the number of values only from the
            // constructor. A list that is too short would be read past its end, so the case stops
            // here first.
            ASSERT_EQ(int(c.records[i].size()), c.expressions);
            // The names count up from r1 in the order of adding. That order stands for key order,
            // which is what equal values must fall back on.
            ASSERT_TRUE(view.add(QStringLiteral("r%1").arg(i + 1).toUtf8(), c.records[i].data()));
        }
        ASSERT_TRUE(view.sort());
        EXPECT_EQ(view.size(), qint64(c.records.size()));
        const QStringList got = recordsOf(view);
        // Running out of records is not a failure, so this tells a complete reading from one that
        // broke off early.
        EXPECT_FALSE(view.failed());
        EXPECT_EQ(got, c.sorted);
    }
}

// The records come back byte for byte, whatever bytes they hold; the
// database's file is in the system's temporary folder while the view
// lives, and goes with it.
TEST(SortedView, GivesBackEachRecordWholeFromAFileThatGoesWithTheView) {
    QTemporaryDir temp;
    // Must stand before the view is made, because the view's file is expected in the folder that
    // is the temporary one at that time.
    const TemporaryFolderAt tmp(temp.path());
    // The length is given because a plain C string would end at the first zero byte and leave just
    // "a".
    const QByteArray zeros("a\0b\0\0c", 6);
    const QByteArray large(200000, 'x');
    // Kept outside the block so that the name can still be checked once the view is gone.
    QString file;
    {
        SortedView view(1);
        ASSERT_TRUE(view.isOpen());
        file = view.fileName();
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo::exists(file));
        // The values differ from the order of adding: large gets 2, zeros 1 and the empty record
        // 3, so zeros must come back first. An unsorted reading would fail at once.
        const Value two(qint64(2)), one(qint64(1)), three(qint64(3));
        ASSERT_TRUE(view.add(large, &two));
        ASSERT_TRUE(view.add(zeros, &one));
        ASSERT_TRUE(view.add(QByteArray(), &three));
        ASSERT_TRUE(view.sort());
        QByteArray record;
        ASSERT_TRUE(view.next(record));
        EXPECT_EQ(record, zeros);
        ASSERT_TRUE(view.next(record));
        EXPECT_EQ(record, large);
        // An empty record is still a record: next() returns true for it. The end shows only in the
        // return value, never in an empty buffer.
        ASSERT_TRUE(view.next(record));
        EXPECT_TRUE(record.isEmpty());
        EXPECT_FALSE(view.next(record));
        EXPECT_FALSE(view.next(record)) << "the records do not start again";
        EXPECT_FALSE(view.failed());
    }
    // The closing brace above destroyed the view, and its file must have gone with it.
    EXPECT_FALSE(QFileInfo::exists(file));
    // Looks for hidden entries and folders as well, so that a side file left next to the database
    // would also be noticed.
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

}  // namespace
}  // namespace vesk::test
