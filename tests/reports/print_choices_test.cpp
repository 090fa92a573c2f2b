// Typed page lists of the print dialog: the character check, the ranges and
// the pages they select.
#include "reports/model/print_choices.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

struct PageListCase {
    const char* text;
    int pageCount;
    Parity parity;
    int fault;         // position of the first refused character, -1 none
    bool rangesMade;   // the ranges come out non-empty
    QList<int> pages;  // pages printed, in order
};

class PageLists : public ::testing::TestWithParam<PageListCase> {};

TEST_P(PageLists, CheckRangesAndPages) {
    const PageListCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(pageListFault(text), c.fault);
    const QList<PageRange> ranges = parsePageRanges(text);
    EXPECT_EQ(!ranges.isEmpty(), c.rangesMade);
    EXPECT_EQ(pagesToPrint(ranges, c.parity, c.pageCount), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageLists,
    ::testing::Values(PageListCase{"1,3,5-12", 8, Parity::All, -1, true, {1, 3, 5, 6, 7, 8}},
                      PageListCase{"3", 8, Parity::All, -1, true, {3}},
                      PageListCase{"2-2", 8, Parity::All, -1, true, {2}},
                      PageListCase{"5-3", 8, Parity::All, -1, false, {}},
                      PageListCase{"0", 8, Parity::All, -1, false, {}},
                      PageListCase{"1,0-2", 8, Parity::All, -1, false, {}},
                      // The second comma follows a comma.
                      PageListCase{"1,,3", 8, Parity::All, 2, false, {}},
                      // Passes the character check; the last range has no upper end.
                      PageListCase{"1,3-", 8, Parity::All, -1, false, {}},
                      PageListCase{"1,", 8, Parity::All, -1, false, {}},
                      PageListCase{"1-2-3", 8, Parity::All, -1, false, {}},
                      PageListCase{"1-6", 8, Parity::Odd, -1, true, {1, 3, 5}},
                      PageListCase{"1-6", 8, Parity::Even, -1, true, {2, 4, 6}},
                      // Parity goes by page number, not by place in a range.
                      PageListCase{"2-5", 8, Parity::Odd, -1, true, {3, 5}},
                      // Beyond the last page: accepted, nothing printed.
                      PageListCase{"99999", 8, Parity::All, -1, true, {}},
                      PageListCase{"7-99999999999", 8, Parity::All, -1, true, {7, 8}},
                      // Typed order holds; overlaps print again.
                      PageListCase{"4,1-2", 8, Parity::All, -1, true, {4, 1, 2}},
                      PageListCase{"1-3,2", 8, Parity::All, -1, true, {1, 2, 3, 2}},
                      PageListCase{"1 ", 8, Parity::All, -1, true, {1}},
                      PageListCase{"1 ,3", 8, Parity::All, 2, true, {1, 3}},
                      PageListCase{"1, 3", 8, Parity::All, 2, true, {1, 3}},
                      PageListCase{" 1", 8, Parity::All, 0, true, {1}},
                      PageListCase{"-2", 8, Parity::All, 0, false, {}},
                      PageListCase{"1;2", 8, Parity::All, 1, false, {}},
                      PageListCase{"1,٣", 8, Parity::All, 2, false, {}}),
    [](const ::testing::TestParamInfo<PageListCase>& info) {
        // "1,3,5-12" becomes "1c3c5d12": test names take letters and digits only.
        std::string name = std::to_string(info.index) + "_";
        for (const char* p = info.param.text; *p; ++p) {
            if (*p >= '0' && *p <= '9')
                name += *p;
            else if (*p == ',')
                name += 'c';
            else if (*p == '-')
                name += 'd';
            else
                name += 'x';
        }
        return name;
    });

}  // namespace
}  // namespace vesk
