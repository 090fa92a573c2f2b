// The preview's rules without its window: navigation, marks, zoom, grid,
// and the page list rewritten for printing.
#include "reports/preview/preview_rules.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(PreviewRules, NavigationMovesByTheTilesOfTheGrid) {
    PreviewState s(5);
    // Two by two makes four tiles, and that is the step for next() and previous().
    s.setGrid(2, 2);
    EXPECT_EQ(s.pagesShownText(), QStringLiteral("Страницы 1-4 из 5"));
    EXPECT_FALSE(s.canGoBack());
    EXPECT_TRUE(s.canGoOn());
    // From page 1 a step of four lands on 5, where just one page is left to show.
    s.next();
    EXPECT_EQ(s.current(), 5);
    EXPECT_EQ(s.visibleCount(), 1);  // three tiles stay empty
    EXPECT_EQ(s.pagesShownText(), QStringLiteral("Страница 5 из 5"));
    EXPECT_FALSE(s.canGoOn());
    // With the last page already in view, a further step changes nothing.
    s.next();
    EXPECT_EQ(s.current(), 5);
    s.previous();
    EXPECT_EQ(s.current(), 1);
    // last() fills the grid instead of stepping by fours: 5 - 4 + 1 = 2, so pages 2 to 5 are
    // shown.
    s.last();
    EXPECT_EQ(s.current(), 2);
    EXPECT_EQ(s.pagesShownText(), QStringLiteral("Страницы 2-5 из 5"));
    // The grid stays two by two, but at this zoom one page is visible, so last() now goes to page
    // 5 itself.
    s.setZoom(Zoom::Percent100);  // one page: steps of one
    s.next();
    EXPECT_EQ(s.current(), 3);
    s.last();
    EXPECT_EQ(s.current(), 5);
    s.previous();
    EXPECT_EQ(s.current(), 4);
    s.first();
    EXPECT_EQ(s.current(), 1);
    // A typed page number is held within 1 to 5.
    for (auto [typed, page] : {std::pair{0, 1}, {-3, 1}, {3, 3}, {99, 5}}) {
        s.go(typed);
        EXPECT_EQ(s.current(), page) << typed;
    }
}

TEST(PreviewRules, GridAndPagesAreNeverBelowOne) {
    // Without pages the current page still stays at 1 while the visible count is 0, so code using
    // current() has to check the count too.
    PreviewState none(0);
    // Columns and rows are each raised to one.
    none.setGrid(0, -2);
    EXPECT_EQ(none.tiles(), 1);
    none.next();
    none.last();
    none.go(7);
    EXPECT_EQ(none.current(), 1);
    EXPECT_EQ(none.visibleCount(), 0);
    EXPECT_FALSE(none.markBoxEnabled());
    EXPECT_EQ(none.marksText(), QStringLiteral("Отмечено страниц: 0 из 0"));
}

TEST(PreviewRules, ZoomStaysWithinItsSteps) {
    PreviewState s(3);
    // WholePages is the starting zoom and the lowest step, so zooming out from it has no effect;
    // Percent300 is the upper end.
    s.zoomOut();
    EXPECT_EQ(s.zoom(), Zoom::WholePages);
    s.setZoom(Zoom::Percent300);
    s.zoomIn();
    EXPECT_EQ(s.zoom(), Zoom::Percent300);
    s.zoomOut();
    EXPECT_EQ(s.zoom(), Zoom::Percent200);
    EXPECT_EQ(zoomListText(Zoom::PageWidth), QStringLiteral("Ширина страницы"));
    // The menu text carries "&" for its access key.
    EXPECT_EQ(zoomMenuText(Zoom::Percent75), QStringLiteral("&75 процентов"));
    EXPECT_DOUBLE_EQ(zoomFactor(Zoom::Percent150), 1.5);
}

TEST(PreviewRules, ClickingATileZoomsItsPageAndClickingAgainReturns) {
    PreviewState s(6);
    s.setGrid(3, 1);
    s.next();  // pages 4-6
    // Tiles count from 0, so with page 4 in front tile 1 is page 5.
    s.clickTile(1);
    EXPECT_EQ(s.current(), 5);
    EXPECT_EQ(s.zoom(), Zoom::PageWidth);
    // While zoomed in, a click goes back to whole pages and keeps page 5 as the first one shown.
    s.clickTile(0);
    EXPECT_EQ(s.zoom(), Zoom::WholePages);
    // Tile 2 would now be page 5 + 2 = 7 of 6.
    s.clickTile(2);  // past the last page: nothing
    EXPECT_EQ(s.current(), 5);
    EXPECT_EQ(s.zoom(), Zoom::WholePages);
}

TEST(PreviewRules, MarksAndTheMarkBox) {
    PreviewState s(3);
    // All pages start out marked.
    EXPECT_EQ(s.markedCount(), 3);
    EXPECT_TRUE(s.markBoxEnabled());
    // Acts on the current page, here page 1.
    s.toggleMark();
    EXPECT_FALSE(s.marked(1));
    EXPECT_EQ(s.marksText(), QStringLiteral("Отмечено страниц: 2 из 3"));
    s.markAll(false);
    EXPECT_EQ(s.markedCount(), 0);
    s.markAll(true);
    EXPECT_EQ(s.markedCount(), 3);
    s.setGrid(2, 1);
    EXPECT_FALSE(s.markBoxEnabled());  // two pages visible
    // A single page shown is not enough: a document of one page has the box disabled too.
    EXPECT_FALSE(PreviewState(1).markBoxEnabled());
}

TEST(PreviewRules, TilesKeepThePageShape) {
    struct Case {
        QSize area;
        int columns, rows;
        QSize tile;
    };
    const double ratio = 1.5;  // height / width
    // With a gap of 6 on both sides, 300 leaves 288: as a height it gives a width of 288 / 1.5 =
    // 192, as a width a height of 288 * 1.5 = 432. The tighter bound wins. In the last row the
    // gaps alone exceed the area, and the result is held at 1 by 1.
    const Case cases[] = {
        {{300, 300}, 1, 1, {192, 288}},   // height bound: 288 high, width follows
        {{300, 1000}, 1, 1, {288, 432}},  // width bound
        {{606, 300}, 2, 1, {192, 288}},
        {{10, 10}, 4, 4, {1, 1}},  // never below one
    };
    for (const Case& c : cases)
        EXPECT_EQ(tileSize(c.area, c.columns, c.rows, ratio, 6), c.tile)
            << c.area.width() << "x" << c.area.height();
}

struct RewriteCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    PreviewPages pages;
    // The page bounds matter for Range; the rows for other choices pass the full 1 to 5.
    int from, to, copies;
    bool collate;
    QStringList result;
};

class RewriteQueue : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteQueue, KeepsTheChosenPagesWithTheirCopies) {
    const RewriteCase& c = GetParam();
    const QStringList queue{"p1", "p2", "p3", "p4", "p5"};
    PreviewState s(5);
    // toggleMark() works on the current page, so go() has to come before each call. Pages 1, 3 and
    // 5 stay marked.
    s.setZoom(Zoom::Percent100);
    s.go(2);
    s.toggleMark();  // page 2 unmarked
    s.go(4);
    s.toggleMark();  // page 4 unmarked; page 4 is current
    PreviewPrint choice{c.pages, c.from, c.to, c.copies, c.collate};
    EXPECT_EQ(rewritePageQueue(queue, s, choice), c.result);
}

// The last two rows differ just in collate: two copies of pages 1 to 3 come out as whole sets, 1 2
// 3 1 2 3, or page by page, 1 1 2 2 3 3.
INSTANTIATE_TEST_SUITE_P(
    Table, RewriteQueue,
    ::testing::Values(
        RewriteCase{"All", PreviewPages::All, 1, 5, 1, true, {"p1", "p2", "p3", "p4", "p5"}},
        RewriteCase{
            "CurrentThreeCollated", PreviewPages::Current, 1, 5, 3, true, {"p4", "p4", "p4"}},
        RewriteCase{"Marked", PreviewPages::Marked, 1, 5, 1, true, {"p1", "p3", "p5"}},
        RewriteCase{"Unmarked", PreviewPages::Unmarked, 1, 5, 1, true, {"p2", "p4"}},
        RewriteCase{"Range", PreviewPages::Range, 2, 3, 1, true, {"p2", "p3"}},
        RewriteCase{"Even", PreviewPages::Even, 1, 5, 1, true, {"p2", "p4"}},
        RewriteCase{"Odd", PreviewPages::Odd, 1, 5, 1, true, {"p1", "p3", "p5"}},
        RewriteCase{"RangeCollated",
                    PreviewPages::Range,
                    1,
                    3,
                    2,
                    true,
                    {"p1", "p2", "p3", "p1", "p2", "p3"}},
        RewriteCase{"RangeUncollated",
                    PreviewPages::Range,
                    1,
                    3,
                    2,
                    false,
                    {"p1", "p1", "p2", "p2", "p3", "p3"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk
