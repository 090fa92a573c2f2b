// The calculated variables' levels: which are evaluated and which start
// again at the start of the report, after a record, at a group end, at the
// end of the report and at a page end.
#include "reports/engine/totals_runtime.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace vesk::test {

namespace {

// Two group breaks: D = 3. One counting variable per pair of levels.
class TotalsLevels : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        const struct {
            const char* name;
            int evaluateOn, resetOn;
        } vars[] = {
            {"Start", 4, 4},   // at the start of the report, never reset
            {"Calc", 3, 4},    // after each record, never reset
            {"Gather", 3, 3},  // after each record, again at every group end
            {"Outer", 3, 1},   // after each record, again at the outer group's end
            {"Inner", 3, 2},   // after each record, again at the inner group's end
            {"Grand", 3, 0},   // after each record, never again
            {"Page", 3, -1},   // after each record once on its page, again every page
            {"Ends", 2, 0},    // at every inner group end
            {"OuterEnds", 1, 0}, {"Reports", 0, 0},  // at the end of the report
            {"Pages", -1, 0},                        // at every page end
        };
        for (const auto& v : vars)
            addTotal(f, QString::fromLatin1(v.name), TotalType::Count, "1", v.evaluateOn,
                     v.resetOn);
        plan = PlanTotals(f, 3);
    }
    QStringList counted() const {
        QStringList names;
        for (ReportTotal* t : f.Variables())
            if (t->COUNTER > 0) names << t->FIELDNAME;
        names.sort();
        return names;
    }
    void countAll() {
        for (ReportTotal* t : f.Variables()) {
            t->COUNTER = 1;
            t->RESULT = QStringLiteral("1");
        }
    }
    MemorySource f;
    PrintTotals plan;
};

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

}  // namespace

TEST_F(TotalsLevels, EachLevelEvaluatesItsOwnVariables) {
    EXPECT_EQ(plan.A, 2);
    EXPECT_EQ(plan.B, 1);
    EXPECT_EQ(plan.C, 6);
    const struct {
        int level;
        QStringList evaluated;
    } cases[] = {
        {4, {"Start"}},
        // Variables reset at every page are left for EvaluatePageTotals.
        {3, {"Calc", "Gather", "Outer", "Inner", "Grand"}},
        {2, {"Ends"}},
        {1, {"Ends", "OuterEnds"}},
        {0, {"Ends", "OuterEnds", "Reports"}},
        {-1, {"Pages"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        for (ReportTotal* t : f.Variables()) ResetTotal(*t);
        ASSERT_TRUE(EvaluateTotals(plan, c.level));
        EXPECT_EQ(counted(), sorted(c.evaluated));
    }
    for (ReportTotal* t : f.Variables()) ResetTotal(*t);
    ASSERT_TRUE(EvaluatePageTotals(plan, 3));
    EXPECT_EQ(counted(), QStringList({"Page"}));
}

TEST_F(TotalsLevels, EachLevelStartsItsOwnVariablesAgain) {
    const struct {
        int level;
        QStringList reset;
    } cases[] = {
        {2, {"Gather", "Inner"}},
        {1, {"Gather", "Inner", "Outer"}},
        {0, {"Gather", "Inner", "Outer", "Grand", "Ends", "OuterEnds", "Reports", "Pages"}},
        {-1, {"Page"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        countAll();
        ResetTotals(plan, c.level);
        QStringList reset;
        for (ReportTotal* t : f.Variables())
            if (t->COUNTER == 0 && t->RESULT.isEmpty()) reset << t->FIELDNAME;
        reset.sort();
        EXPECT_EQ(reset, sorted(c.reset));
    }
}

TEST(TotalValues, SumsAreExactAndTheOthersFollowTheirEvaluations) {
    BindScope scope;
    QString value;
    bindVariable(QStringLiteral("X"), [&] { return Value(value); });
    const struct {
        TotalType type;
        QStringList values;
        QString result;
    } cases[] = {
        {TotalType::Sum, {"0.1", "0.2", "1000000000000000000.05"}, "1000000000000000000.35"},
        {TotalType::Sum, {"", "abc", "2.50"}, "2.5"},
        {TotalType::Average, {"1", "2", "4"}, "2.33333333333333"},
        {TotalType::Count, {"7", "", "9"}, "3"},
        {TotalType::Minimum, {"5.5"}, "5.5"},
        {TotalType::Minimum, {"5", "-2", "3"}, "-2"},
        {TotalType::Maximum, {"5", "12", "3"}, "12"},
        {TotalType::Maximum, {"-7", "-2.5", "-9"}, "-2.5"},
        {TotalType::Evaluate, {"первое", "второе"}, "второе"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        ReportTotal t;
        t.FIELDTOTOTAL = QStringLiteral("X");
        t.TOTALTYPE = std::uint8_t(c.type);
        for (const QString& v : c.values) {
            value = v;
            ASSERT_TRUE(EvaluateTotal(t));
        }
        EXPECT_EQ(t.RESULT, c.result);
        EXPECT_EQ(t.COUNTER, std::uint32_t(c.values.size()));
    }
}

}  // namespace vesk::test
