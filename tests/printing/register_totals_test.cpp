// The totals of a register of requests: the requests the register lists,
// by period, currency and both organization filters; a read error gives
// no partial total.
#include "printing/register_totals.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/expr/binding.h"
#include "platform/expr/evaluate.h"
#include "platform/values/calendar.h"
#include "printing_fixture.h"
#include "support/answers.h"
#include "support/station.h"

namespace vesk::test {
namespace {

quint32 march(int d) {
    return quint32(dayNumber(2024, 3, d));
}

// Seven requests in and around March 2024 feed each test. With currency 1 and no organization
// filter, requests 1, 2, 4 and 7 count: 100.10 + 200.20 + 400.40 + 0.05 = 700.75. As a member,
// data is constructed before SetUp writes the rows.
class RegisterTotals : public ::testing::Test {
protected:
    void SetUp() override {
        addRequest(1, march(1), "100.10", 1, 10, 1);
        addRequest(2, march(5), "200.20", 1, 11, 1);
        addRequest(3, march(7), "300.30", 2, 10, 1);  // another currency
        addRequest(4, march(9), "400.40", 1, 10, 2);  // another own organization
        addRequest(5, quint32(dayNumber(2024, 4, 1)), "500.50", 1, 10, 1);   // after the period
        addRequest(6, quint32(dayNumber(2024, 2, 29)), "600.60", 1, 10, 1);  // before it
        addRequest(7, march(31), "0.05", 1, 12, 3);                          // the last day counts
        closeFixtureTables();
    }
    // Sets only the dates and the currency. Tests that expect 700.75 rely on the organization
    // filters being off by default.
    RegisterPeriod marchOf(quint8 currency = 1) const {
        RegisterPeriod p;
        p.BEGINDATE = dayNumber(2024, 3, 1);
        p.ENDDATE = dayNumber(2024, 3, 31);
        p.baseval = currency;
        return p;
    }
    PrintingData data;
};

TEST_F(RegisterTotals, CountTheRequestsTheRegisterLists) {
    struct Case {
        const char* name;
        quint8 currency;
        quint8 fromOrg;
        qint32 idOrg;
        quint8 toOrg;
        qint32 idAorg;
        const char* sum;
        const char* count;
    };
    // Counterparty 10 has requests 1 and 4 in currency 1, so 100.10 + 400.40 = 500.50; own
    // organization 1 has 1 and 2, so 300.30; both filters together leave request 1. The second row
    // sets both ids with both flags at 0, so the ids must have no effect.
    const Case cases[] = {
        {"no organization filter", 1, 0, 0, 0, 0, "700.75", "4"},
        {"an organization left in the filter while it is off", 1, 0, 11, 0, 2, "700.75", "4"},
        {"one counterparty", 1, 1, 10, 0, 0, "500.50", "2"},
        {"one own organization", 1, 0, 0, 1, 1, "300.30", "2"},
        {"both", 1, 1, 10, 1, 1, "100.10", "1"},
        {"the other currency", 2, 0, 0, 0, 0, "300.30", "1"},
        {"nothing matches", 1, 1, 99, 0, 0, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterPeriod p = marchOf(c.currency);
        p.FROM_ORG = c.fromOrg;
        p.ID_ORG = c.idOrg;
        p.TO_ORG = c.toOrg;
        p.ID_AORG = c.idAorg;
        // Starts at a value no row expects, so a sum that was never written shows up even where
        // the result is 0.
        Decimal reestr(-1);
        EXPECT_EQ(Calc_Total(QStringLiteral("SUM"), p, reestr), QString::fromLatin1(c.sum));
        EXPECT_EQ(reestr, c.sum[0] ? *Decimal::parse(QString::fromLatin1(c.sum)) : Decimal(0));
        Decimal untouched(7);
        // Lower case here and KOL in other tests: the name is matched in either case.
        EXPECT_EQ(Calc_Total(QStringLiteral("kol"), p, untouched), QString::fromLatin1(c.count));
        EXPECT_EQ(untouched, Decimal(7)) << "only SUM writes the register's sum";
        // A name that is neither a sum nor a count gives an empty string.
        EXPECT_EQ(Calc_Total(QStringLiteral("AVG"), p, untouched), QString());
        // The views are given back: nothing stays open on the thread.
        EXPECT_EQ(TableUseCount(ALIAS_TREB), 0);
        EXPECT_FALSE(ALIAS_TREB.isOpen());
    }
}

TEST_F(RegisterTotals, EndBeforeBeginCountsNothing) {
    RegisterPeriod p = marchOf();
    // The period now runs from 31 March back to 1 March, so no date can lie in it. The sum is
    // empty text and a zeroed reestr, while the count is still "0".
    std::swap(p.BEGINDATE, p.ENDDATE);
    Decimal reestr(5);
    EXPECT_EQ(Calc_Total(QStringLiteral("SUM"), p, reestr), QString());
    EXPECT_EQ(reestr, Decimal(0));
    EXPECT_EQ(Calc_Total(QStringLiteral("KOL"), p, reestr), QStringLiteral("0"));
}

TEST_F(RegisterTotals, TemplatesCallItAndSeeTheSum) {
    const RegisterPeriod p = marchOf();
    Decimal reestr;
    BindScope scope;
    bindCalcTotal(p, reestr);
    EXPECT_EQ(evaluate(QStringLiteral("Calc_Total('SUM')")).value.toString(),
              QStringLiteral("700.75"));
    // Read after the SUM call above, which is what fills reestr; the template sees the new value
    // through the binding.
    EXPECT_EQ(boundValue(QStringLiteral("SUMMA_REESTR"))->toDecimal(), *Decimal::parse(u"700.75"));
    EXPECT_EQ(evaluate(QStringLiteral("Calc_Total('KOL')")).value.toString(), QStringLiteral("4"));
}

TEST_F(RegisterTotals, TheRecordsOfTheRegisterBeingPrintedStayAsTheyAre) {
    UseTable(VESK_TREB);
    VESK_TREB.clear();
    // Request 4 belongs to own organization 2, unlike the other March rows, so a walk that moved
    // this buffer would show in NOM or ID_SELF.
    VESK_TREB->NOM = 4;
    ASSERT_EQ(VESK_TREB.get(VESK_TREB.key(QStringLiteral("TRB:BY_NOM"))), 0);
    Decimal reestr;
    Calc_Total(QStringLiteral("SUM"), marchOf(), reestr);
    EXPECT_EQ(VESK_TREB->NOM, 4u);
    EXPECT_EQ(VESK_TREB->ID_SELF, 2u);
    EXPECT_TRUE(VESK_TREB.isOpen());
    ReleaseTable(VESK_TREB);
}

// Another station holds the file while the walk is under way: the walk
// stops there, and the total is refused rather than given in part.
TEST_F(RegisterTotals, ALockInTheMiddleOfTheWalkGivesNoPartialTotal) {
    Station there(data.path());
    ASSERT_TRUE(there.started());
    {
        RegisterTotalsWalk walk(marchOf());
        // Two of the four matching requests are counted before the lock, so a partial sum exists
        // when the third step fails.
        EXPECT_EQ(walk.step(), RegisterTotalsWalk::Counted);
        EXPECT_EQ(walk.step(), RegisterTotalsWalk::Counted);
        ASSERT_EQ(there.run("lock-requests"), 0);
        EXPECT_EQ(walk.step(), RegisterTotalsWalk::Failed);
        // Failed is reported once and the next step says Finished, so a caller must remember the
        // failure and not judge by the last result.
        EXPECT_EQ(walk.step(), RegisterTotalsWalk::Finished);
        EXPECT_EQ(there.run("unlock-requests"), 0);
    }

    // Calc_Total itself: the views stay open on this thread meanwhile, as
    // while the register prints.
    OpenTable(ALIAS_TREB);
    // Counted by hand so that the table stays in use across Calc_Total; the count is lowered and
    // the table closed at the end of the test.
    ++TableUseCount(ALIAS_TREB);
    ASSERT_EQ(there.run("lock-requests"), 0);
    Answers answers;
    // Queued before the call, because the failed read shows message 35 and needs its answer.
    answers.push(Button::OK);
    Decimal reestr(9);
    EXPECT_EQ(Calc_Total(QStringLiteral("SUM"), marchOf(), reestr), QString());
    EXPECT_EQ(reestr, Decimal(0));
    EXPECT_EQ(answers.lastShown().number, 35);
    EXPECT_EQ(there.run("unlock-requests"), 0);
    --TableUseCount(ALIAS_TREB);
    ALIAS_TREB.close();
}

}  // namespace
}  // namespace vesk::test
