// The print engine on records held in memory, templates built in the test,
// pages read back from their page files.
#include "reports/engine/engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "engine_fixture.h"
#include "platform/ini/ini.h"
#include "platform/pages/text_measure.h"
#include "platform/storage/read_scope.h"
#include "platform/storage/test_tables.h"
#include "reports/engine/built_in.h"
#include "support/answers.h"
#include "support/data_folder.h"

namespace vesk::test {

namespace {

// Works on top of ReportTest. A test fills a MemorySource with records, totals, group breaks and
// bands, builds a Print to bind the names, calls run, then reads the finished pages back through
// PRINTPREVIEWQUEUE.
class EngineTest : public ReportTest {
protected:
    // Runs the whole print without a window; the pages stay with the engine.
    void run(MemorySource& src, PrintEngine& engine) {
        // The order matters: Prepare, then Start, which already fetches the first record, then
        // portions until the state leaves Running. With no record at all the state is NoRecords
        // after Start and the loop body is not entered.
        engine.Prepare();
        engine.Start();
        while (engine.state() == PrintEngine::State::Running) engine.Step(25);
        // The page total is known only once the last page is closed, so pages carry a placeholder
        // until this call writes the number into them. A run that ended any other way has no pages
        // left to fill in.
        if (engine.state() == PrintEngine::State::Finished) engine.WritePageCount();
    }

    // A print with the built-in and template names bound, as PrintReport binds them.
    struct Print {
        // The binding happens in the constructor body, when both scope and engine exist, and
        // before Prepare can run. Band texts such as "=R:NAME" or "Page_Counter" are looked up
        // under the names bound here.
        explicit Print(MemorySource& src, PageScale scale = {}) : engine(src, scale) {
            src.bindFields();
            BindBuiltInVariables(src);
            src.BindVariables();
        }
        // Declared ahead of the engine so that it is constructed first and destroyed last: the
        // scope is still there while the engine is being destroyed.
        BindScope scope;
        PrintEngine engine;
    };

    // Gives a braced list the type std::vector<Row>, so a MemorySource can be built from literals.
    // The four values of a row are read in the bands as R:OUTER, R:INNER, R:NAME and R:AMOUNT, in
    // that order.
    static std::vector<Row> rows(std::initializer_list<Row> r) { return r; }
};

// Makes n rows of one group with an empty inner value. numbered(3) gives N1 with 1.10, N2 with
// 2.10 and N3 with 3.10; zero gives no rows. All rows share the outer value, so a group on it
// breaks only if a test appends a row with another one.
std::vector<Row> numbered(int n, const QString& outer = QStringLiteral("A")) {
    std::vector<Row> r;
    for (int i = 1; i <= n; ++i)
        r.push_back(
            {outer, QString(), QStringLiteral("N%1").arg(i), QStringLiteral("%1.10").arg(i)});
    return r;
}

// Joins the texts of all pages in page order and drops the page borders. Tests that care only
// about the sequence of bands use it; those about page breaks compare the pages themselves.
QStringList flat(const std::vector<QStringList>& pages) {
    QStringList all;
    for (const QStringList& p : pages) all += p;
    return all;
}

}  // namespace

// In the first case the step from record 2 to record 3 changes only the outer value, yet the inner
// group has to end and start again as well: F2 y, F1 A, H1 B, H2 y. Footers print the values of
// the group that ended, headers those of the new one.
TEST_F(EngineTest, NestedGroupsCloseInnerFirstAndOpenOuterFirst) {
    const struct {
        const char* what;
        std::vector<Row> rows;
        QStringList printed;
    } cases[] = {
        {"the outer value changes alone",
         {{"A", "x", "1", "1"}, {"A", "y", "2", "2"}, {"B", "y", "3", "3"}},
         {"RH", "H1 A", "H2 x", "D 1", "F2 x", "H2 y", "D 2", "F2 y", "F1 A 3", "H1 B", "H2 y",
          "D 3", "F2 y", "F1 B 3", "RF 3"}},
        // Both change at once: the break is the outer level, so both groups
        // end and both start again.
        {"both values change together",
         {{"A", "x", "1", "1"}, {"B", "y", "2", "2"}},
         {"RH", "H1 A", "H2 x", "D 1", "F2 x", "F1 A 1", "H1 B", "H2 y", "D 2", "F2 y", "F1 B 2",
          "RF 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource src(c.rows);
        // The last two arguments are the level at which the total takes a value and the level at
        // which it starts over. Level 3 is the detail level under two group breaks, level 1 the
        // outer group, so group A sums 1 + 2 = 3 and group B begins afresh.
        addTotal(src, "OuterSum", TotalType::Sum, "R:AMOUNT", 3, 1);
        addBand(src, BandType::ReportHeader, 0, 10, QStringLiteral("RH"));
        // The breaks are added outermost first; their level numbers tie headers and footers to
        // them, and their expressions, joined in that order, become the sort order checked below.
        addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
        addBand(src, BandType::GroupHeader, 1, 10, QStringLiteral("='H1 ' & R:OUTER"));
        addGroupBreak(src, 2, QStringLiteral("R:INNER"));
        addBand(src, BandType::GroupHeader, 2, 10, QStringLiteral("='H2 ' & R:INNER"));
        addBand(src, BandType::Detail, 0, 10, QStringLiteral("='D ' & R:NAME"));
        addBand(src, BandType::GroupFooter, 2, 10, QStringLiteral("='F2 ' & R:INNER"));
        addBand(src, BandType::GroupFooter, 1, 10,
                QStringLiteral("='F1 ' & R:OUTER & ' ' & OuterSum"));
        addBand(src, BandType::ReportFooter, 0, 10, QStringLiteral("='RF ' & R:NAME"));
        Print p(src);
        run(src, p.engine);

        // An ASSERT leaves the whole test function, so after a failure here the remaining cases do
        // not run. The page comparison below would mean little for a print that did not finish.
        ASSERT_EQ(p.engine.state(), PrintEngine::State::Finished);
        // RESPONSE is 1 for a print that ran to its end and 2 for one that found no records,
        // failed, was aborted or was stopped, as the later tests check.
        EXPECT_EQ(src.RESPONSE, 1);
        EXPECT_EQ(p.engine.detailLevel(), 3);
        EXPECT_EQ(src.ORDER, QStringLiteral("R:OUTER,R:INNER"));
        // The footers after the last record still see it in the live record.
        EXPECT_EQ(flat(allPageTexts(src.PRINTPREVIEWQUEUE)), c.printed);
    }
}

// The group has no header and the report no detail band, but records still count at level 2, one
// below the group. Group A gives 1.5 + 2 = 3.5, group B 4, and the total that is not reset by the
// group 7.5.
TEST_F(EngineTest, WithoutADetailBandGroupsStillEndAtTheirOwnLevel) {
    MemorySource src(rows({{"A", "", "1", "1.5"}, {"A", "", "2", "2"}, {"B", "", "3", "4"}}));
    // Both totals take their values at level 2; only the reset differs. Level 1 empties this one
    // when the outer value changes, level 0 below lets the other run through the whole report.
    addTotal(src, "GroupSum", TotalType::Sum, "R:AMOUNT", 2, 1);
    addTotal(src, "Total", TotalType::Sum, "R:AMOUNT", 2, 0);
    addBand(src, BandType::ReportHeader, 0, 10, QStringLiteral("Реестр"));
    addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
    addBand(src, BandType::GroupFooter, 1, 10, QStringLiteral("=R:OUTER & ' ' & GroupSum"));
    addBand(src, BandType::ReportFooter, 0, 10, QStringLiteral("='Всего ' & Total"));
    Print p(src);
    run(src, p.engine);
    EXPECT_EQ(p.engine.detailLevel(), 2);
    EXPECT_EQ(flat(allPageTexts(src.PRINTPREVIEWQUEUE)),
              QStringList({"Реестр", "A 3.5", "B 4", "Всего 7.5"}));
}

// The engine must see the next record before it can tell whether a group ends, so it holds two
// records and switches between them. This test fixes the exact order of those switches, which the
// source relies on to present the right record.
TEST_F(EngineTest, RecordsAreFetchedOneAheadInTheRunsOrder) {
    MemorySource src(rows({{"A", "", "1", "1"}, {"A", "", "2", "2"}}));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    Print p(src);
    run(src, p.engine);
    // Record 2 is fetched and taken before the run goes back to record 1 with UsePrevious. The
    // third NextRecord finds nothing and is followed by one more UseCurrent, ahead of TakeRecord.
    // CloseView comes last.
    EXPECT_EQ(src.calls, QStringList({"OpenView", "NextRecord", "TakeRecord",                   //
                                      "UseCurrent", "NextRecord", "TakeRecord", "UsePrevious",  //
                                      "UseCurrent", "NextRecord", "UseCurrent", "TakeRecord",
                                      "UsePrevious", "CloseView"}));
    // The fetch that found the end is not counted: three calls to NextRecord, two records.
    EXPECT_EQ(src.RECORDCOUNTER, 2u);
}

// The first fetch decides: when it finds nothing, even a report header with fixed text is not
// printed, and neither TakeRecord nor CloseView follows.
TEST_F(EngineTest, NoRecordGivesNoPageAndNoFurtherCall) {
    MemorySource src;
    addBand(src, BandType::ReportHeader, 0, 10, QStringLiteral("RH"));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    Print p(src);
    run(src, p.engine);
    EXPECT_EQ(p.engine.state(), PrintEngine::State::NoRecords);
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_EQ(src.calls, QStringList({"OpenView", "NextRecord"}));
    EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
    EXPECT_TRUE(QDir(p.engine.pageFolder()).entryList(QDir::Files).isEmpty());
}

// With rows of 201 units a page holds 55 of them, so two pages are already full when the fetch
// after record 120 fails. Those finished pages must disappear too, not just the one being filled.
TEST_F(EngineTest, AFetchErrorTellsTheRunOnceAndKeepsNoPage) {
    MemorySource src(numbered(200));
    src.failAfter = 120;
    src.failCode = 90;
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    addBand(src, BandType::ReportFooter, 0, 10, QStringLiteral("Итого"));
    Print p(src);
    // The path is taken before the run because the folder is expected to be gone afterwards.
    const QString folder = p.engine.pageFolder();
    run(src, p.engine);
    EXPECT_EQ(p.engine.state(), PrintEngine::State::Abandoned);
    EXPECT_EQ(p.engine.reason(), PrintEngine::Reason::FetchFailed);
    EXPECT_EQ(src.RESPONSE, 2);
    // Exactly one message, even though the run has more loop turns ahead of it when the fetch
    // fails. The size is asserted first so that the element access below has something to read.
    ASSERT_EQ(src.messages.size(), 1u);
    EXPECT_EQ(src.messages[0], std::make_pair(35, QStringLiteral("F:Test")));
    // Only successful fetches count, so the counter stops at 120 of the 200 rows.
    EXPECT_EQ(src.RECORDCOUNTER, 120u);
    EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(EngineTest, PagesBreakWithHeaderFooterAndThePageCount) {
    // 11078 report units of printable height, less the header and footer
    // (402 each): 10274, so 51 rows of 201 fit a page.
    MemorySource src(numbered(120));
    // The header names the page counter in Cyrillic and the footer in Latin letters; both must
    // reach the same number. The page total is still unknown while the pages are being made.
    addBand(src, BandType::PageHeader, 0, 20,
            QStringLiteral("='Лист ' & Счетчик_страниц & ' из ' & Total_Of_Pages"));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    addBand(src, BandType::PageFooter, 0, 20, QStringLiteral("='Конец листа ' & Page_Counter"));
    Print p(src);
    run(src, p.engine);
    ASSERT_EQ(p.engine.state(), PrintEngine::State::Finished);
    const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
    ASSERT_EQ(pages.size(), 3u);
    // 120 rows split into 51 + 51 + 18, and two further texts a page for header and footer.
    const int perPage[] = {51, 51, 18};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        const QStringList& t = pages[size_t(n)];
        ASSERT_EQ(t.size(), perPage[n] + 2);
        // The first text in the file is a detail, not the header, although the header stands above
        // it on paper: the file keeps the order of placing. The first rows are N1, N52 and N103.
        EXPECT_EQ(t.first(), QStringLiteral("N%1").arg(n * 51 + 1));
        // Header and footer are placed when the page closes, with its number.
        EXPECT_EQ(t[t.size() - 2], QStringLiteral("Лист %1 из 3").arg(n + 1));
        EXPECT_EQ(t.last(), QStringLiteral("Конец листа %1").arg(n + 1));
    }
    // "#??#" became the count, padded to its four characters.
    const auto first = pages::readPageFile(src.PRINTPREVIEWQUEUE[0]);
    ASSERT_TRUE(first);
    bool padded = false;
    // The texts compared above come without trailing blanks, so the padding can be seen only in
    // the raw text runs of the page file. One run that ends in the digit and three blanks is
    // enough.
    for (const pages::PageItem& item : first->items)
        if (const auto* r = std::get_if<pages::TextRun>(&item))
            padded = padded || r->text.endsWith(QStringLiteral("из 3   "));
    EXPECT_TRUE(padded);
    // The last page's footer stands at the bottom of the printable area.
    const auto last = pageTexts(src.PRINTPREVIEWQUEUE[2]);
    // 594 is the height of the paper, one 20 the lower margin and the other the height of the
    // footer itself, so its top edge is at 20 * 554 = 11080 report units.
    EXPECT_EQ(last->back().at.y(), 20 * (594 - 20 - 20));
}

TEST_F(EngineTest, WithNextMovesTheDetailWithItsFooterToTheNextPage) {
    // 55 rows of 201 fill 11055 of 11078; the 55th detail fits, its group
    // footer does not: both go to page 2.
    MemorySource src(numbered(55));
    // A record of another group makes group A end after N55. Without it the only group end would
    // coincide with the end of the report.
    src.rows.push_back(
        {QStringLiteral("B"), QString(), QStringLiteral("N56"), QStringLiteral("1")});
    addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
    ReportBand& detail = addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    // WITHNEXT ties the detail to the band that follows it. For N1 to N54 that is another detail
    // of the same group, so nothing moves; for N55 it is the group footer, which needs 201 units
    // where only 23 are left.
    detail.WITHNEXT = 1;
    addBand(src, BandType::GroupFooter, 1, 10, QStringLiteral("='Итого ' & R:OUTER"));
    Print p(src);
    run(src, p.engine);
    const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 54);
    EXPECT_EQ(pages[0].last(), QStringLiteral("N54"));
    // N55 opens page 2 directly ahead of its footer, and group B follows on the same page, since
    // keeping bands together breaks the page once only.
    EXPECT_EQ(pages[1].mid(0, 4), QStringList({"N55", "Итого A", "N56", "Итого B"}));
}

// A chain of kept bands may count only those that will really be printed next. The cases check
// this from both sides: a footer that does come next pulls its detail along, and one that does not
// come yet must not move anything.
TEST_F(EngineTest, KeepTogetherLooksAheadOnlyAtTheBandsThatFollowNow) {
    // A report header `filler` units high leaves the rest of page 1 (11078
    // report units) to the bands under test, 201 units a band of 10.
    struct Band {
        // One band of a case. withNext and withPrior go into the band's WITHNEXT and WITHPRIOR;
        // the defaults leave both off and the height at 10, which takes 201 units on the page.
        BandType type;
        int level;
        const char* text;
        int withNext = 0;
        int withPrior = 0;
        int height = 10;
    };
    const auto H = BandType::GroupHeader, D = BandType::Detail, F = BandType::GroupFooter,
               RF = BandType::ReportFooter;
    const struct {
        const char* what;
        // The header takes 20 units for one of its height plus 1: 540 gives 10801, leaving 277,
        // where one band of 201 fits but not two. 530 gives 10601, leaving 477, where two fit but
        // not three.
        int filler;  // 540 leaves 277 units (one band), 530 leaves 477 (two), 0 none
        std::vector<Row> rows;
        std::vector<Band> bands;
        std::vector<QStringList> pages;
    } cases[] = {
        {"a footer with WITHPRIOR takes the last detail along",
         540,
         {{"A", "", "1", ""}},
         {{D, 0, "='D ' & R:NAME"}, {F, 1, "='F ' & R:OUTER", 0, 1}},
         {{"RH"}, {"D 1", "F A"}}},
        {"a detail whose group goes on keeps its place before the footer",
         540,
         {{"A", "", "1", ""}, {"A", "", "2", ""}},
         {{D, 0, "='D ' & R:NAME", 1}, {F, 1, "='F ' & R:OUTER"}},
         {{"RH", "D 1"}, {"D 2", "F A"}}},
        {"a group header's chain ends before the group footer",
         530,
         {{"A", "", "1", ""}, {"A", "", "2", ""}},
         {{H, 1, "='H ' & R:OUTER", 1}, {D, 0, "='D ' & R:NAME", 1}, {F, 1, "='F ' & R:OUTER"}},
         {{"RH", "H A", "D 1"}, {"D 2", "F A"}}},
        {"the report footer counts only after the last record",
         540,
         {{"A", "", "1", ""}, {"A", "", "2", ""}},
         {{D, 0, "='D ' & R:NAME", 1}, {RF, 0, "Итого"}},
         {{"RH", "D 1"}, {"D 2", "Итого"}}},
        {"a group header's chain ends before the report footer",
         530,
         {{"A", "", "1", ""}, {"B", "", "2", ""}},
         {{H, 1, "='H ' & R:OUTER", 1}, {RF, 0, "Итого"}},
         {{"RH", "H A", "H B"}, {"Итого"}}},
        {"the first band of a page stays, though its chain outgrows the page",
         0,
         {{"A", "", "1", ""}},
         {{D, 0, "Верх", 1, 0, 300}, {D, 0, "Низ", 0, 0, 300}},
         {{"Верх"}, {"Низ"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource src(c.rows);
        // With a filler of 0 there is no report header at all, so the first band under test is
        // also the first band of the page.
        if (c.filler > 0) addBand(src, BandType::ReportHeader, 0, c.filler, QStringLiteral("RH"));
        // The group is defined in every case, also where it has no header or no footer band, so
        // group ends occur in all of them.
        addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
        for (const Band& b : c.bands) {
            // The returned band is part of the template, so the flags must be set on the
            // reference, not on a copy, and before the engine is prepared.
            ReportBand& band = addBand(src, b.type, b.level, b.height, QString::fromUtf8(b.text));
            band.WITHNEXT = std::uint8_t(b.withNext);
            band.WITHPRIOR = std::uint8_t(b.withPrior);
        }
        Print p(src);
        run(src, p.engine);
        // Whole pages are compared here, not the flattened sequence: the order of the bands is the
        // same with and without the kept chain, only the page border moves.
        EXPECT_EQ(allPageTexts(src.PRINTPREVIEWQUEUE), c.pages);
    }
}

// The rule asks for a new page before the band, and for group A the band already stands at the top
// of one. Obeying it there would put an empty page first; for group B, after two details, it must
// break.
TEST_F(EngineTest, PageBeforeOnTheFirstBandOfAPageMakesNoEmptyPage) {
    MemorySource src(rows({{"A", "", "1", "1"}, {"A", "", "2", "1"}, {"B", "", "3", "1"}}));
    addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
    addBand(src, BandType::GroupHeader, 1, 10, QStringLiteral("='Группа ' & R:OUTER")).PAGEBEFORE =
        1;
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    Print p(src);
    run(src, p.engine);
    const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], QStringList({"Группа A", "1", "2"}));
    EXPECT_EQ(pages[1], QStringList({"Группа B", "3"}));
}

TEST_F(EngineTest, TotalsByPageGroupAndReport) {
    // Group A: 0.10 .. 0.30 over three pages' worth? No: 60 rows, 30 per group,
    // 52 rows a page (footer 402 taken).
    std::vector<Row> data;
    // The digit after the point is the last digit of i: row 12 has 12.2, row 30 has 30.0. The
    // amounts rise from row to row, which the expected minimum below relies on.
    for (int i = 1; i <= 60; ++i)
        data.push_back({i <= 30 ? "A" : "B", "", QStringLiteral("N%1").arg(i),
                        QStringLiteral("%1.%2").arg(i).arg(i % 10)});
    MemorySource src(data);
    // The detail level with one group break. The totals at this level take a value for each
    // record.
    const int D = 2;
    addTotal(src, "Running", TotalType::Sum, "R:AMOUNT", D, 0);
    addTotal(src, "GroupSum", TotalType::Sum, "R:AMOUNT", D, 1);
    // A reset level of -1 empties the total at the end of a page, independent of groups. A record
    // fetched ahead but printed on the next page has to count there.
    addTotal(src, "PageSum", TotalType::Sum, "R:AMOUNT", D, -1);
    addTotal(src, "Rows", TotalType::Count, "R:AMOUNT", D, 0);
    addTotal(src, "Smallest", TotalType::Minimum, "R:AMOUNT", D, 1);
    addTotal(src, "Mean", TotalType::Average, "R:AMOUNT", D, 1);
    // Evaluated at level 1, it counts group starts and not records, so 60 rows give 2.
    addTotal(src, "Groups", TotalType::Count, "R:OUTER", 1, 0);
    addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME & ' ' & Running"));
    addBand(src, BandType::GroupFooter, 1, 10,
            QStringLiteral("='G ' & GroupSum & ' ' & Smallest & ' ' & Mean"));
    addBand(src, BandType::ReportFooter, 0, 10,
            QStringLiteral("='R ' & Running & ' ' & Rows & ' ' & Groups"));
    addBand(src, BandType::PageFooter, 0, 20, QStringLiteral("='P ' & PageSum"));
    Print p(src);
    run(src, p.engine);
    ASSERT_EQ(p.engine.state(), PrintEngine::State::Finished);

    // Hand-computed: amount i is i + (i mod 10) / 10.
    const auto amount = [](int i) { return i * 10 + i % 10; };  // tenths
    // Writes tenths the way the report prints a sum: 122 becomes "12.2", while 100 becomes "10",
    // without a point or a zero after it.
    const auto tenths = [](int t) {
        return t % 10 ? QStringLiteral("%1.%2").arg(t / 10).arg(t % 10) : QString::number(t / 10);
    };
    int running = 0;
    QStringList expected;
    std::vector<int> pageSums;
    int group = 0, page = 0, onPage = 0, smallest = 0;
    const int perPage = (11078 - 402) / 201;  // 53
    // Plays the page layout in small: when the page already holds 53 bands, its sum is put aside
    // before the new text is counted, so the value goes to the page its row stands on. Page 1
    // takes N1 to N30, the footer of A and N31 to N52, with a sum of 1400.8; page 2 gets 456.2.
    const auto place = [&](const QString& text, int value) {
        if (onPage == perPage) {
            pageSums.push_back(page);
            page = 0;
            onPage = 0;
        }
        expected << text;
        page += value;
        ++onPage;
    };
    for (int i = 1; i <= 60; ++i) {
        running += amount(i);
        group += amount(i);
        // Rows 1 and 31 open the two groups, and with rising amounts the first row of a group is
        // its smallest: 1.1 and 31.1.
        if (i == 1 || i == 31) smallest = amount(i);
        place(QStringLiteral("N%1 %2").arg(i).arg(tenths(running)), amount(i));
        if (i == 30 || i == 60) {
            // The group sum is in tenths and a group has 30 rows, hence the division by 300. Group
            // A: 4785 / 300 = 15.95.
            const QString mean = QString::number(group / 300.0, 'g', 15);
            // A footer takes the place of a row on the page but adds nothing to the page sum, so
            // its value is 0.
            place(QStringLiteral("G %1 %2 %3").arg(tenths(group), tenths(smallest), mean), 0);
            group = 0;
        }
    }
    place(QStringLiteral("R %1 60 2").arg(tenths(running)), 0);
    // The place lambda stores a sum only when a further band no longer fits, so the last page has
    // to be added by hand.
    pageSums.push_back(page);

    const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
    ASSERT_EQ(pages.size(), pageSums.size());
    QStringList printed;
    for (size_t n = 0; n < pages.size(); ++n) {
        // The last text of a page is its footer. It is checked on its own below and cut off here,
        // so that the other bands form one sequence across the pages.
        printed += pages[n].mid(0, pages[n].size() - 1);
        EXPECT_EQ(pages[n].last(), QStringLiteral("P ") + tenths(pageSums[n])) << n + 1;
    }
    EXPECT_EQ(printed, expected);
}

TEST_F(EngineTest, EveryPageEndCountsItsTotalsAndPlacesTheFooterByWhatBrokeThePage) {
    // With the page footer 10676 report units are left, 53 bands of 10. The
    // footer follows the last band unless a page rule after a band or
    // keep-together broke the page, or it is the last page: then it stands at
    // the bottom of the printable area.
    constexpr int top = 20 * 20, bottom = 20 * (594 - 20 - 20);
    const struct {
        const char* what;
        std::vector<Row> rows;
        // Adds the bands of the case. The page footer comes after them for all cases alike, in the
        // loop below.
        std::function<void(MemorySource&)> build;
        // Left empty where only the number of pages and the footers are of interest, as with the
        // 60 rows of the first case.
        std::vector<QStringList> pages;
        std::vector<int> footerAt;
    } cases[] = {
        {"a full page",
         numbered(60),
         [](MemorySource& src) {
             addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
         },
         {},
         {top + 53 * 201, bottom}},
        {"a page rule after a band",
         {{"A", "", "1", ""}, {"B", "", "2", ""}},
         [](MemorySource& src) {
             // The footer of group B asks for a new page as well, but nothing comes after it, and
             // no empty third page may appear.
             addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
             addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
             addBand(src, BandType::GroupFooter, 1, 10, QStringLiteral("='F ' & R:OUTER"))
                 .PAGEAFTER = 1;
         },
         {{"1", "F A", "P 1"}, {"2", "F B", "P 2"}},
         {bottom, bottom}},
        {"a page rule before a band",
         {{"A", "", "1", ""}, {"B", "", "2", ""}, {"B", "", "3", ""}},
         [](MemorySource& src) {
             // The report header stands above the header of group A, so here the rule breaks the
             // page for the first group too, and page 1 keeps the report header alone.
             addBand(src, BandType::ReportHeader, 0, 10, QStringLiteral("RH"));
             addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
             addBand(src, BandType::GroupHeader, 1, 10, QStringLiteral("='H ' & R:OUTER"))
                 .PAGEBEFORE = 1;
             addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
         },
         {{"RH", "P 1"}, {"H A", "1", "P 2"}, {"H B", "2", "3", "P 3"}},
         {top + 201, top + 2 * 201, bottom}},
        {"a detail moved with its footer",
         {{"A", "", "1", ""}, {"B", "", "2", ""}},
         [](MemorySource& src) {
             // 520 high takes 10401 of the 10676 units and leaves 275: the detail alone would fit,
             // the detail with its footer would not.
             addBand(src, BandType::ReportHeader, 0, 520, QStringLiteral("RH"));
             addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
             addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME")).WITHNEXT = 1;
             addBand(src, BandType::GroupFooter, 1, 10, QStringLiteral("='F ' & R:OUTER"));
         },
         {{"RH", "P 1"}, {"1", "F A", "2", "F B", "P 2"}},
         {bottom, bottom}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource src(c.rows);
        // Level -1 as the place of evaluation means the end of a page, and reset level 0 lets the
        // count run on. It must be raised once for a page and before the footer is evaluated, or
        // the footers would not read P 1, P 2 and so on.
        addTotal(src, "PageEnds", TotalType::Count, "1", -1, 0);
        c.build(src);
        addBand(src, BandType::PageFooter, 0, 20, QStringLiteral("='P ' & PageEnds"));
        Print p(src);
        run(src, p.engine);
        ASSERT_EQ(p.engine.state(), PrintEngine::State::Finished);
        const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
        ASSERT_EQ(pages.size(), c.footerAt.size());
        // An empty list stands for a case without expected texts, not for a print without pages;
        // the number of pages has been checked above in either case.
        if (!c.pages.empty()) {
            EXPECT_EQ(pages, c.pages);
        }
        for (size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_EQ(pages[n].last(), QStringLiteral("P %1").arg(n + 1));
            // The footer is placed when the page closes and is therefore the last text of its
            // file, which is why back() finds it.
            EXPECT_EQ(pageTexts(src.PRINTPREVIEWQUEUE[qsizetype(n)])->back().at.y(), c.footerAt[n]);
        }
    }
}

// The total counts a constant at level 2, in a report without any group break. It must be taken
// once at the start and keep its 1, however many records and pages follow; the header of page 2
// would show a repeated count.
TEST_F(EngineTest, VariablesOfTheReportStartAreEvaluatedOnce) {
    MemorySource src(numbered(60));
    addTotal(src, "Started", TotalType::Count, "1", 2, 2);
    addBand(src, BandType::PageHeader, 0, 10, QStringLiteral("='Начало ' & Started"));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    Print p(src);
    run(src, p.engine);
    const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
    ASSERT_EQ(pages.size(), 2u);
    for (const QStringList& t : pages) EXPECT_EQ(t.last(), QStringLiteral("Начало 1"));
}

TEST_F(EngineTest, NarrowBandsShareARowAsTallAsTheTallest) {
    MemorySource src(numbered(1));
    // The last two arguments are the width of the band and its distance from the band to its left.
    // The second band fits beside the first, the third opens a new row at the left edge.
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("Левая"), 150, 0);
    addBand(src, BandType::Detail, 0, 30, QStringLiteral("Правая"), 150, 10);
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("Ниже"), 150, 0);
    Print p(src);
    run(src, p.engine);
    // value(0) gives an empty string when no page was made, so that case ends at the assertion
    // below and not in an access past the end of the list.
    const auto texts = pageTexts(src.PRINTPREVIEWQUEUE.value(0));
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), 3u);
    const QPoint left = (*texts)[0].at, right = (*texts)[1].at, below = (*texts)[2].at;
    EXPECT_EQ(left.y(), right.y());
    EXPECT_EQ(right.x() - left.x(), 20 * (150 + 10));
    EXPECT_EQ(below.x(), left.x());
    // The new row begins below the taller neighbour: 20 * 30 + 1 = 601 units down, not the 201 of
    // the first band.
    EXPECT_EQ(below.y() - left.y(), 20 * 30 + 1);
}

// The condition is evaluated anew for each record: 0 and a blank amount skip the detail, 5 prints
// it. Page header and footer obey their conditions too, so the page holds one text only.
TEST_F(EngineTest, ConditionsOfZeroOrBlankSkipTheBand) {
    MemorySource src(rows({{"A", "", "1", "0"}, {"A", "", "2", "5"}, {"A", "", "3", ""}}));
    addBand(src, BandType::PageHeader, 0, 10, QStringLiteral("Шапка")).BANDEXPRESSION =
        QStringLiteral("0");
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME")).BANDEXPRESSION =
        QStringLiteral("R:AMOUNT");
    addBand(src, BandType::PageFooter, 0, 10, QStringLiteral("Подвал")).BANDEXPRESSION =
        QStringLiteral("''");
    Print p(src);
    run(src, p.engine);
    EXPECT_EQ(allPageTexts(src.PRINTPREVIEWQUEUE), std::vector<QStringList>({{"2"}}));
}

TEST_F(EngineTest, TrailingTextGoesOnLineByLineAcrossThePage) {
    // 54 rows of 201 leave 224 units: one line of the trailing text on page 1.
    MemorySource src(numbered(54));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    ReportBand& footer = addBand(src, BandType::ReportFooter, 0, 1, QString(), 100);
    // The trailing text is an expression without a leading equals sign, so the literal needs its
    // own quotes.
    footer.TRAILINGTEXT = QStringLiteral(
        "'первая строка примечания вторая строка примечания третья строка примечания'");
    footer.FONT = {QStringLiteral("Arial"), 8, 0, 400};
    Print p(src);
    run(src, p.engine);
    const auto pages = allPageTexts(src.PRINTPREVIEWQUEUE);
    ASSERT_EQ(pages.size(), 2u);
    // Where the lines break depends on the font, so the test does not fix it. It drops the 54
    // details of page 1, joins the remaining lines with blanks and expects the full sentence, with
    // no word lost or doubled at the page border.
    const QString all = (pages[0].mid(54) + pages[1]).join(u' ');
    EXPECT_EQ(all,
              QStringLiteral(
                  "первая строка примечания вторая строка примечания третья строка примечания"));
    // The 54 details and at least one line of the text: the footer must begin on page 1 and use
    // the space left there, not move to page 2 as a whole.
    EXPECT_GE(pages[0].size(), 55);
    EXPECT_GE(pages[1].size(), 1);
}

// There is no blank to wrap at and the width holds no more than one letter, so the text has to be
// cut inside the word. A line must still take one character, or the layout would make no progress.
TEST_F(EngineTest, TrailingTextInABandOneCharacterWideKeepsEveryCharacter) {
    MemorySource src(numbered(1));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    ReportBand& footer = addBand(src, BandType::ReportFooter, 0, 1, QString(), 1);
    footer.TRAILINGTEXT = QStringLiteral("'абвгд'");
    footer.FONT = {QStringLiteral("Arial"), 8, 0, 400};
    Print p(src);
    run(src, p.engine);
    EXPECT_EQ(allPageTexts(src.PRINTPREVIEWQUEUE),
              std::vector<QStringList>({{"N1", "а", "б", "в", "г", "д"}}));
}

TEST_F(EngineTest, RightAlignedAmountsEndInsideTheirFrame) {
    // The engine places a right-aligned line by its laid-out width; the page
    // draws it at its measured width. Should the two differ, wide amounts
    // stick out past the frame's edge.
    MemorySource src(rows({{"A", "", "1", "0.5"},
                           {"A", "", "2", "1234567.89"},
                           {"A", "", "3", "-9999999999.99"},
                           {"A", "", "4", "-88888888.88"}}));
    ReportBand& detail = addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:AMOUNT"));
    // The frame is changed in place through the reference, before the engine is prepared, so the
    // print uses the position, picture and font set here.
    ReportFrame& amount = *src.FramesOf(detail).front();
    amount.XPOSITION = 30;
    amount.WIDTH = 80;
    amount.OFFSETRIGHT = 2;
    amount.ALIGNMENTH = 3;
    amount.PICTURE = QStringLiteral("@n-15.2");
    amount.FONT = {QStringLiteral("Arial"), 10, 0, 700};
    Print p(src);
    run(src, p.engine);
    ASSERT_EQ(src.PRINTPREVIEWQUEUE.size(), 1);
    const auto page = pages::readPageFile(src.PRINTPREVIEWQUEUE[0]);
    ASSERT_TRUE(page);
    const PageScale s;
    // The right edge of the frame in report units, counted from the edge of the paper: left
    // margin, position and width added up before scaling.
    const int right = s.hs(src.LEFTINDENT + amount.XPOSITION + amount.WIDTH);
    int runs = 0;
    for (const pages::PageItem& item : page->items) {
        const auto* r = std::get_if<pages::TextRun>(&item);
        if (!r) continue;
        ++runs;
        SCOPED_TRACE(r->text.toStdString());
        // The end is worked out from the measured width of the text, as the drawing does it, and
        // not from the width the engine had in its layout.
        const int end = r->origin.x() + pages::textWidth(r->font, r->text, 1000.0);
        EXPECT_LE(end, right - s.hs(amount.OFFSETRIGHT));
        // Right-aligned: it ends at the margin, not anywhere inside.
        EXPECT_GE(end, right - s.hs(amount.OFFSETRIGHT + 2));
    }
    // Text runs are checked only where the loop finds them, so the count makes sure that all four
    // amounts were printed.
    EXPECT_EQ(runs, 4);
}

TEST_F(EngineTest, PrematureOverflowAsksAndAbortKeepsNothing) {
    for (int button : {int(Button::Abort), int(Button::Ignore)}) {
        SCOPED_TRACE(button);
        // A split frame one character wide and twice the paper's height,
        // blank until the second record fills every line of it: whatever the
        // font measures, that band reaches below even the layout's reserve
        // under the printable area, while the band before it holds the page.
        MemorySource src(numbered(3));
        ReportBand& d = addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
        ReportFrame& late = src.AddFrame(d);
        late.XPOSITION = 200;
        late.WIDTH = 1;
        late.HEIGHT = 2 * src.PAPERHEIGHT;
        late.SPLITENABLE = 1;
        late.CONTENTS = QStringLiteral("=R:AMOUNT");
        // One character a line, at least as many characters as lines.
        for (Row& r : src.rows) r.amount.clear();
        src.rows[1].amount = QString(late.HEIGHT, u'ж');
        Answers answers;
        // The answers have to be queued before the run, because the question comes up inside it.
        // Abort ends the print at the first question and needs one answer.
        answers.push(button);
        // The band keeps the height its lines reached, so the third record's
        // band is as tall again and overflows the page on its own.
        if (button == Button::Ignore) answers.push(button);
        Print p(src);
        run(src, p.engine);
        EXPECT_EQ(answers.lastShown().text,
                  QStringLiteral("Premature Page Overflow. Do You want to cancel process?"));
        EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Internal Error"));
        if (button == Button::Abort) {
            EXPECT_EQ(p.engine.state(), PrintEngine::State::Abandoned);
            EXPECT_EQ(src.RESPONSE, 2);
            EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
        } else {
            EXPECT_EQ(p.engine.state(), PrintEngine::State::Finished);
            // In a finished print the page counter has already moved on to the page after the last
            // one, so it is one more than the number of page files.
            EXPECT_EQ(int(src.PAGECOUNTER), src.PRINTPREVIEWQUEUE.size() + 1);
        }
    }
}

// Such a band fits no page, so moving it to a new one would not help. It is printed where it
// starts, and the user is asked whether to go on.
TEST_F(EngineTest, ABandTallerThanThePageIsPrintedThenTheOverflowIsAsked) {
    // 700 units are 14001 report units on a page of 11078.
    for (int button : {int(Button::Abort), int(Button::Ignore)}) {
        SCOPED_TRACE(button);
        MemorySource src(numbered(3));
        addBand(src, BandType::Detail, 0, 700, QStringLiteral("='D ' & R:NAME"));
        Answers answers;
        // Ignore goes on: every record's band overflows its page again.
        for (int i = 0; i < (button == Button::Abort ? 1 : 3); ++i) answers.push(button);
        Print p(src);
        const QString folder = p.engine.pageFolder();
        run(src, p.engine);
        // One question for each of the three oversized bands with Ignore; with Abort the print
        // ends before the second band.
        ASSERT_EQ(answers.shown().size(), button == Button::Abort ? 1 : 3);
        for (const Question& q : answers.shown()) {
            EXPECT_EQ(q.text,
                      QStringLiteral("Premature Page Overflow. Do You want to cancel process?"));
            EXPECT_EQ(q.caption, QStringLiteral("Internal Error"));
            EXPECT_EQ(q.icon, Icon::Exclamation);
            EXPECT_EQ(q.buttons, Button::Abort | Button::Ignore);
            EXPECT_EQ(q.defaultButton, Button::Abort);
        }
        if (button == Button::Abort) {
            EXPECT_EQ(p.engine.reason(), PrintEngine::Reason::OverflowAborted);
            EXPECT_EQ(src.RESPONSE, 2);
            EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(folder));
        } else {
            ASSERT_EQ(p.engine.state(), PrintEngine::State::Finished);
            // Each band on a page of its own, and no empty page between them.
            EXPECT_EQ(allPageTexts(src.PRINTPREVIEWQUEUE),
                      std::vector<QStringList>({{"D N1"}, {"D N2"}, {"D N3"}}));
            EXPECT_EQ(int(src.PAGECOUNTER), src.PRINTPREVIEWQUEUE.size() + 1);
        }
    }
}

TEST_F(EngineTest, AnExpressionAbortEndsThePrintWithNothingKept) {
    MemorySource src(numbered(80));
    addBand(src, BandType::Detail, 0, 10,
            QStringLiteral("=R:NAME & CHOOSE(R:NAME = 'N70', NOSUCH, '')"));
    Answers answers;
    answers.push(Button::Abort);
    Print p(src);
    const QString folder = p.engine.pageFolder();
    run(src, p.engine);
    EXPECT_EQ(p.engine.reason(), PrintEngine::Reason::ExpressionAborted);
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Each record looks its organization up in a real table file, as a print run
// joins its tables. The reads of a portion share one read of the file, and
// nothing is held while a question waits for the user or between portions.
TEST_F(EngineTest, APortionReadsItsFilesOnceAndHoldsNothingWhileAsking) {
    DataFolder folder;
    // The data folder is a global setting, so it is set back to an empty path at the end of the
    // test.
    storage::setDataFolder(folder.path());
    OrgFile = QStringLiteral(".\\ORGAN.TPS");
    storage::Table<OrgRecord> org{OrgDecl};
    ASSERT_EQ(org.create(), 0);
    ASSERT_EQ(org.open(), 0);
    org.clear();
    // The only record in the table, found again by ID 1 in every fetch below.
    org->ID = 1;
    org->NAME = QStringLiteral("Ромашка");
    ASSERT_EQ(org.add(), 0);

    // Answers every message box with Ignore, noting the reads held meanwhile.
    struct Asked : Answerer {
        std::vector<int> reads;
        Answer answer(const Question&) override {
            reads.push_back(storage::sharedReadCount());
            return Answer{Button::Ignore};
        }
    };
    const struct {
        const char* what;
        int failAfter;  // the fetch after this many records fails (message 35)
        const char* detail;
    } cases[] = {
        {"an expression error asks Abort or Ignore", -1,
         "=R:NAME & CHOOSE(R:NAME = 'N40', NOSUCH, '')"},
        {"a failed fetch is reported", 40, "=R:NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource src(numbered(60));
        src.failAfter = c.failAfter;
        src.failCode = 90;
        std::vector<int> readsPerRecord;
        // Runs inside the engine's fetch and does a real keyed read. The count of 1 then shows
        // that the portion has a shared read open and that the table uses it.
        src.onNextRecord = [&](MemorySource&) {
            org.clear();
            org->ID = 1;
            EXPECT_EQ(org.get(org.key(0)), 0);
            readsPerRecord.push_back(storage::sharedReadCount());
        };
        Asked asked;
        // The message about a failed fetch does not go through the answerer, so it is sent to the
        // same object here. Both cases then leave their count in asked.reads.
        src.onMessage = [&](int, const QString&) { return asked.answer({}).button; };
        setAnswerer(&asked);
        addBand(src, BandType::Detail, 0, 10, QString::fromUtf8(c.detail));
        {
            Print p(src);
            // Driven by hand instead of through run, because the count has to be checked after
            // Start and between any two portions.
            p.engine.Prepare();
            p.engine.Start();
            EXPECT_EQ(storage::sharedReadCount(), 0) << "after the first record";
            while (p.engine.state() == PrintEngine::State::Running) {
                p.engine.Step(25);
                EXPECT_EQ(storage::sharedReadCount(), 0) << "between portions";
            }
            EXPECT_EQ(p.engine.state(), c.failAfter < 0 ? PrintEngine::State::Finished
                                                        : PrintEngine::State::Abandoned);
        }
        // The answerer is a local object, so the global pointer to it is cleared before the
        // assertions below, which could leave the function early.
        setAnswerer(nullptr);
        ASSERT_FALSE(readsPerRecord.empty());
        for (int n : readsPerRecord) EXPECT_EQ(n, 1);
        // One question for 60 records also shows that the unknown name is harmless as long as
        // CHOOSE does not pick it; only N40 does.
        ASSERT_EQ(asked.reads.size(), 1u);
        EXPECT_EQ(asked.reads[0], 0);
    }
    org.close();
    storage::setDataFolder(QString());
}

TEST_F(EngineTest, BuiltInNamesReachTheSameCountersInEitherSpelling) {
    MemorySource src(numbered(3));
    // The names are mixed on purpose in alphabet and in upper and lower case; each pair must give
    // the same number. The total of pages is filled in after the run, as in the page header test.
    addBand(src, BandType::Detail, 0, 10,
            QStringLiteral("=Счетчик_страниц & '/' & Page_Counter & '/' & СЧЕТЧИК_ЗАПИСЕЙ & '/' & "
                           "record_counter & '/' & Наименование_отчета & '/' & Всего_страниц"));
    Print p(src);
    run(src, p.engine);
    EXPECT_EQ(allPageTexts(src.PRINTPREVIEWQUEUE)[0],
              // The record counter counts the records read, one ahead of the one printed.
              QStringList({"1/1/2/2/Тестовый реестр/1", "1/1/3/3/Тестовый реестр/1",
                           "1/1/3/3/Тестовый реестр/1"}));
}

TEST_F(EngineTest, ProgressPercentageGuardsAnEmptyBaseAndStopsAtAHundred) {
    const struct {
        std::uint32_t base;
        int records;
        int percentage;
    } cases[] = {{0, 10, 0}, {20, 10, 50}, {4, 10, 100}, {3, 1, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        MemorySource src(numbered(c.records));
        src.MAXPROCESSEDRECORDS = c.base;
        addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
        Print p(src);
        QStringList lines;
        // Must be set before the run. The line is read inside the callback, so the list keeps its
        // successive states.
        p.engine.onProgress = [&] { lines << p.engine.ProgressLine(); };
        run(src, p.engine);
        EXPECT_EQ(p.engine.percentage(), c.percentage);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Лист: 1  Записей: ")));
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("% Готово")));
    }
}

// 500 rows need ten pages, so ten portions should leave the print somewhere in the middle, with
// several page files on disk and one page still open.
TEST_F(EngineTest, StopDeletesThePagesMadeSoFar) {
    MemorySource src(numbered(500));
    addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME"));
    Print p(src);
    p.engine.Prepare();
    p.engine.Start();
    for (int i = 0; i < 10; ++i) p.engine.Step(25);
    ASSERT_GT(src.PRINTPREVIEWQUEUE.size(), 3);
    // A copy, because Stop empties the queue and the names are needed afterwards to look for the
    // files.
    const QStringList made = src.PRINTPREVIEWQUEUE;
    p.engine.Stop();
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
    for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    // Stopping twice, or discarding again, is harmless.
    p.engine.Stop();
    p.engine.DiscardPages();
}

TEST_F(EngineTest, PrinterPercentagesBecomeFactors) {
    const QString profile = config_.filePath(QStringLiteral("scales.ini"));
    const struct {
        const char* x;
        const char* y;
        bool landscape;
        int h, v;
    } cases[] = {
        {"100", "110", false, 20, 22}, {"105", "103", false, 21, 21}, {"40", "251", false, 20, 20},
        {"50", "250", false, 10, 50},  {"300", "abc", false, 20, 20}, {"100", "110", true, 22, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + std::string("/") + c.y);
        // The cases share one profile and one printer name, so each overwrites the keys of the one
        // before.
        putIni(u"KeladReportBuilder", u"Принтер:Xpercent", QString::fromLatin1(c.x), profile);
        putIni(u"KeladReportBuilder", u"Принтер:Ypercent", QString::fromLatin1(c.y), profile);
        const PageScale s = PrinterScales(QStringLiteral("Принтер"), c.landscape, true, profile);
        EXPECT_EQ(s.h, c.h);
        EXPECT_EQ(s.v, c.v);
    }
    // Missing keys are written with their defaults: 110 % down the page in inches.
    const PageScale fresh = PrinterScales(QStringLiteral("Новый"), false, false, profile);
    EXPECT_EQ(fresh.h, 20);
    EXPECT_EQ(fresh.v, 22);
    EXPECT_EQ(getIni(u"KeladReportBuilder", u"Новый:Ypercent", u"", profile),
              QStringLiteral("110"));
    // Without a printer name the default of 110 percent does not apply either: both factors are
    // 20.
    const PageScale none = PrinterScales(QString(), false, false, profile);
    EXPECT_EQ(none.h, 20);
    EXPECT_EQ(none.v, 20);
}

TEST_F(EngineTest, DesignerDictionaryShowsTheBuiltInsUnderAClosedHeading) {
    MemorySource src;
    // The desk top gets the formatter with the built-in names bound.
    std::optional<Value> pageCounter;
    // The procedure runs in place of the designer's window. Changing the counter first and reading
    // it by name afterwards shows that the name leads to the live counter and not to a value
    // copied at binding.
    SetDeskTopProcedure([&](ReportFormatter& f) {
        f.PAGECOUNTER = 7;
        pageCounter = boundValue(QStringLiteral("счетчик_страниц"));
    });
    DesignReport(src);
    // The procedure refers to a local variable and is kept globally, so it is taken out again
    // before the test ends.
    SetDeskTopProcedure({});
    // Empty if the procedure was not called or the name was not bound, so this covers both.
    ASSERT_TRUE(pageCounter);
    EXPECT_EQ(pageCounter->toInt(), 7);
    const LevelQueue& d = src.LEVELQUEUE;
    // Stays -1 when the heading is missing, which the assertion after the loop catches before the
    // index is used.
    int at = -1;
    for (int i = 0; i < int(d.size()); ++i)
        if (d[i].DISPLAY == QStringLiteral("Встроенные переменные")) at = i;
    ASSERT_GE(at, 0);
    // The negative level marks the heading as closed; the entries under it keep the positive level
    // 2.
    EXPECT_EQ(d[at].LEVEL, -1);
    EXPECT_EQ(d[at].FIELDNAME, QString(31, u'-'));
    const QStringList names = {"Наименование_отчета", "Счетчик_записей", "Счетчик_страниц",
                               "Всего_страниц"};
    const QStringList pictures = {"", "@N_6", "@N3", ""};
    for (int k = 0; k < 4; ++k) {
        // Checked before each access, so a list that ends too soon stops the test and is not read
        // past its end.
        ASSERT_LT(at + 1 + k, int(d.size()));
        EXPECT_EQ(d[at + 1 + k].FIELDNAME, names[k]);
        EXPECT_EQ(d[at + 1 + k].FIELDPICTURE, pictures[k]);
        EXPECT_EQ(d[at + 1 + k].LEVEL, 2);
    }
    EXPECT_EQ(d.back().DISPLAY, QStringLiteral("Итоги страничные"));
}

}  // namespace vesk::test
