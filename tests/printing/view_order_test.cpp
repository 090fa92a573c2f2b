// The order a print run reads its records in when the template groups them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/values/decimal.h"
#include "platform/values/value.h"
#include "printing/view_order.h"

namespace vesk::test {
namespace {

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

Value dec(const char* text) {
    return Value(*Decimal::parse(QString::fromLatin1(text)));
}

// Each case adds records "r1", "r2", ... in key order with the values of
// their expressions and expects the records in this order after the sort.
TEST(SortedView, OrdersByTheValuesOfItsExpressionsKeepingKeyOrderAmongEquals) {
    const struct {
        const char* name;
        int expressions;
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
        {"dates as day numbers",
         1,
         {{qint64(80310)}, {qint64(80001)}, {qint64(80100)}},
         {"r2", "r3", "r1"}},
        {"texts of digits compare as texts",
         1,
         {{"10"}, {"9"}, {"100"}},
         {"r1", "r3", "r2"}},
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SortedView view(c.expressions);
        for (size_t i = 0; i < c.records.size(); ++i) {
            ASSERT_EQ(int(c.records[i].size()), c.expressions);
            view.add(c.records[i].data());
        }
        view.sort();
        QStringList got;
        for (qsizetype i = 0; i < view.size(); ++i)
            got << QStringLiteral("r%1").arg(view.record(i) + 1);
        EXPECT_EQ(got, c.sorted);
    }
}

}  // namespace
}  // namespace vesk::test
