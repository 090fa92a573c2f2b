// The month calendar: moves, bounds and the window's keys and clicks.
#include "pickers/pick_date.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>

#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

int day(int y, int m, int d) {
    return dayNumber(y, m, d);
}

// The move is a plain function pointer, so the lambdas in the table can capture nothing; whatever
// a case needs is written inside its lambda.
struct MoveCase {
    const char* name;
    int start;
    void (*move)(CalendarState&);
    int expected;
    bool bound;  // a box about the calendar's years follows
};

class CalendarMoves : public ::testing::TestWithParam<MoveCase> {};

// Year and month are compared with the expected date as well as the day number, so a move that
// changes one and forgets the others fails. The opening date must survive every move, since
// restoreOpening goes back to it.
TEST_P(CalendarMoves, LandsOnTheExpectedDate) {
    const MoveCase& c = GetParam();
    CalendarState cal(c.start);
    c.move(cal);
    EXPECT_EQ(cal.date(), c.expected) << c.name;
    EXPECT_EQ(cal.year(), yearOfDay(c.expected));
    EXPECT_EQ(cal.month(), monthOfDay(c.expected));
    // Comparing two flags catches both a missing message at a bound and a needless one inside the
    // years.
    EXPECT_EQ(!cal.takeBoundMessage().isEmpty(), c.bound) << c.name;
    EXPECT_EQ(cal.openingDate(), c.start);
}

// Moves by months or years land on the 1st of the month reached, while moves by days keep counting
// across month ends. Outside 1 January 1801 to 31 December 2099 the date stops at the nearer end:
// PgDn from 3 December 2099 gives the 31st, not the 1st. For the clicked number, 1 September 2024
// is in cell 7, so cell 10 holds 10 - 7 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(
    Table, CalendarMoves,
    ::testing::Values(MoveCase{"down goes to the first of the next month", day(2024, 3, 15),
                               [](CalendarState& c) { c.moveMonths(1); }, day(2024, 4, 1), false},
                      MoveCase{"up from January is December of the year before", day(2024, 1, 20),
                               [](CalendarState& c) { c.moveMonths(-1); }, day(2023, 12, 1), false},
                      MoveCase{"down from December is January of the next year", day(2023, 12, 5),
                               [](CalendarState& c) { c.moveMonths(1); }, day(2024, 1, 1), false},
                      MoveCase{"right on 31 January is 1 February", day(2024, 1, 31),
                               [](CalendarState& c) { c.moveDays(1); }, day(2024, 2, 1), false},
                      MoveCase{"left on 1 January is 31 December before", day(2024, 1, 1),
                               [](CalendarState& c) { c.moveDays(-1); }, day(2023, 12, 31), false},
                      MoveCase{"right on 28 February of a leap year is the 29th", day(2024, 2, 28),
                               [](CalendarState& c) { c.moveDays(1); }, day(2024, 2, 29), false},
                      MoveCase{"right on 28 February 1900 is 1 March", day(1900, 2, 28),
                               [](CalendarState& c) { c.moveDays(1); }, day(1900, 3, 1), false},
                      MoveCase{"PgDn on 29 February goes to 1 February", day(2024, 2, 29),
                               [](CalendarState& c) { c.moveYears(1); }, day(2025, 2, 1), false},
                      MoveCase{"month spin 0 is December of the year before", day(2024, 1, 10),
                               [](CalendarState& c) { c.setMonth(0); }, day(2023, 12, 1), false},
                      MoveCase{"month spin 13 is January of the next year", day(2024, 12, 10),
                               [](CalendarState& c) { c.setMonth(13); }, day(2025, 1, 1), false},
                      MoveCase{"year spin keeps the month", day(2024, 7, 10),
                               [](CalendarState& c) { c.setYear(1999); }, day(1999, 7, 1), false},
                      MoveCase{"PgUp in January 1801 stays on 1 January 1801", day(1801, 1, 20),
                               [](CalendarState& c) { c.moveYears(-1); }, day(1801, 1, 1), true},
                      MoveCase{"left on 1 January 1801 stays there", day(1801, 1, 1),
                               [](CalendarState& c) { c.moveDays(-1); }, day(1801, 1, 1), true},
                      MoveCase{"PgDn in December 2099 is 31 December 2099", day(2099, 12, 3),
                               [](CalendarState& c) { c.moveYears(1); }, day(2099, 12, 31), true},
                      MoveCase{"right on 31 December 2099 stays there", day(2099, 12, 31),
                               [](CalendarState& c) { c.moveDays(1); }, day(2099, 12, 31), true},
                      MoveCase{"a click on a blank cell does nothing",
                               day(2024, 9, 10),  // 1 Sept 2024 is a Sunday
                               [](CalendarState& c) { EXPECT_FALSE(c.chooseCell(1)); },
                               day(2024, 9, 10), false},
                      MoveCase{"a click on a number takes that day", day(2024, 9, 10),
                               [](CalendarState& c) { EXPECT_TRUE(c.chooseCell(7 + 3)); },
                               day(2024, 9, 4), false},
                      MoveCase{"Esc after moving gives the date at opening", day(2024, 5, 5),
                               [](CalendarState& c) {
                                   // Three months on from 5 May is 1 August, so both the day and
                                   // the month have to be brought back.
                                   c.moveMonths(3);
                                   c.restoreOpening();
                               },
                               day(2024, 5, 5), false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Weeks start on Monday, so firstCell runs from 1 for Monday to 7 for Sunday. At most six blanks
// and 31 days need 37 cells.
struct GridCase {
    int year, month;
    int firstCell;  // 1-based cell of the 1st
    int days;
};

TEST(CalendarGrid, MonthsStartInTheirWeekdayAndHaveTheirDays) {
    const GridCase cases[] = {
        {1900, 2, 4, 28},   // Thursday; not a leap year
        {2000, 2, 2, 29},   // Tuesday; leap (divisible by 400)
        {2024, 2, 4, 29},   // Thursday
        {2024, 9, 7, 30},   // Sunday: the seventh column
        {2023, 10, 7, 31},  // Sunday and 31 days: every one of the 37 cells
        {2024, 4, 1, 30},   // Monday
    };
    for (const GridCase& c : cases) {
        CalendarState cal(dayNumber(c.year, c.month, 1));
        const auto cells = cal.cells();
        int first = 0, count = 0;
        // The index i is zero-based and first is one-based, so the day expected in a cell is i + 2
        // - first. For February 2024 first is 4: i = 3 gives day 1 and i = 4 gives day 2. A gap or
        // a repeated day breaks this run, and the count then checks where it ends.
        for (int i = 0; i < CalendarState::kCells; ++i) {
            // A day of 0 marks a blank cell, before the 1st or after the last day.
            if (cells[i].day == 0) continue;
            if (!first) first = i + 1;
            EXPECT_EQ(cells[i].day, i + 2 - first) << c.year << "-" << c.month;
            ++count;
        }
        EXPECT_EQ(first, c.firstCell) << c.year << "-" << c.month;
        EXPECT_EQ(count, c.days) << c.year << "-" << c.month;
    }
}

TEST(CalendarGrid, OpeningDateIsBlueOnlyInItsMonthAndTheCurrentDateIsFramed) {
    CalendarState cal(dayNumber(2024, 3, 15));
    auto cells = cal.cells();
    // 1 March 2024 is a Friday: cell 5.
    EXPECT_TRUE(cells[5 + 14 - 1].opening);
    // The 15th lies fourteen cells after the 1st, in cell 19, which is index 18 here. Until the
    // date moves, the same cell is both the opening and the current one.
    EXPECT_TRUE(cells[5 + 14 - 1].current);
    cal.moveMonths(1);
    // The cells are fetched again after the move, because the local copy still describes March.
    // The move lands on 1 April, so the frame goes to the first cell.
    cells = cal.cells();
    for (const auto& c : cells) EXPECT_FALSE(c.opening);
    // 1 April 2024 is a Monday: cell 1, framed.
    EXPECT_TRUE(cells[0].current);
    EXPECT_EQ(cal.caption(), QStringLiteral("Апрель 2024"));
}

// Zero stands for no date: the opening date becomes today as well and does not stay 0.
TEST(CalendarGrid, ZeroOpensOnToday) {
    CalendarState cal(0);
    EXPECT_EQ(cal.date(), todayDay());
    EXPECT_EQ(cal.openingDate(), todayDay());
}

// The window: keys move the date, Esc gives back the date at opening, a
// click on a number chooses it, the bound box is shown to the user.
TEST(PickDateWindow, KeysClicksAndEsc) {
    // A case ends either with a closing key or with a click, so the calendar is gone before the
    // next case looks for a window of the same name.
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int clickCell;  // 0: none
        int expected;
    };
    const int start = dayNumber(2024, 1, 31);
    // In the first case the keys go from 31 January to 1 February and then to 1 March, and Esc
    // drops both steps. In the third, PgUp gives 1 January 2023, as a year's move does not keep
    // the 31st.
    const Case cases[] = {
        {"Esc after moves", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape}, 0, start},
        {"Enter after right", {Qt::Key_Right, Qt::Key_Return}, 0, dayNumber(2024, 2, 1)},
        {"PgUp then Enter", {Qt::Key_PageUp, Qt::Key_Return}, 0, dayNumber(2023, 1, 1)},
        // January 2024 starts on Monday: cell 10 is the 10th.
        {"a click on a day", {}, 10, dayNumber(2024, 1, 10)},
    };
    for (const Case& c : cases) {
        // The date goes in as the start and comes back as the choice. The thread holds references
        // to it and to done, so both must outlive the calendar.
        qint32 date = start;
        bool done = false;
        runOnNewThread([&] {
            PickDate(date, 0);
            done = true;
        });
        Window* w = findWindow(QStringLiteral("PickDate"));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->caption(), QStringLiteral("Январь 2024"));
        EXPECT_EQ(w->text(QStringLiteral("day3")), QStringLiteral("3"));
        // VESK_LOOK_DIR keeps a picture of the calendar for a look.
        if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
            w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                          QStringLiteral("/pick_date.png"));
        // The keys are sent one by one to the open calendar, and the last one in the list closes
        // it.
        for (Qt::Key k : c.keys) pressKey(QString(), k);
        if (c.clickCell) click(QStringLiteral("day%1").arg(c.clickCell));
        // The flag is set after PickDate returns, so this proves that the call has ended and that
        // the date below is its result.
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(date, c.expected) << c.name;
    }
}

// Unlike the CalendarMoves cases, this one goes through the window: the message of the bound has
// to reach the user as a box, and the calendar has to stay open after it.
TEST(PickDateWindow, LeavingTheYearsShowsTheBoxAndStaysInside) {
    Answers answers;
    // The box appears while PgDn is being handled, so its answer has to be waiting beforehand.
    answers.push(Button::OK);
    qint32 date = dayNumber(2099, 12, 10);
    runOnNewThread([&] { PickDate(date, 0); });
    pressKey(QString(), Qt::Key_PageDown);
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Неверная дата"));
    EXPECT_EQ(answers.lastShown().text,
              QStringLiteral("Календарь можно использовать\nдля дат до 2099 года."));
    EXPECT_EQ(answers.lastShown().icon, Icon::Information);
    Window* w = findWindow(QStringLiteral("PickDate"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Декабрь 2099"));
    // The frame is read from the labels' "current" property. The text stays empty if no cell is
    // framed, and the comparison below then fails.
    QString framed;
    for (int i = 1; i <= CalendarState::kCells; ++i) {
        auto* cell = w->control<QLabel>(QStringLiteral("day%1").arg(i));
        if (cell->property("current").toBool()) framed = cell->text();
    }
    // The calendar opened on the 10th; PgDn would lead to December 2100, so the frame stops on the
    // last day allowed.
    EXPECT_EQ(framed, QStringLiteral("31"));
    // Enter takes the date the calendar stopped at, not the one it was opened with.
    pressKey(QString(), Qt::Key_Return);
    EXPECT_EQ(date, dayNumber(2099, 12, 31));
}

// The calendar shows its last or first day, but Esc and the right button
// give the caller back the date it came with.
TEST(PickDateWindow, EscGivesBackADateOutsideTheYearsUnchanged) {
    // Both starts lie outside the years, one on each side, so the box comes up at opening, before
    // any key.
    struct Case {
        const char* name;
        int start;
        Qt::Key key;  // Qt::Key_unknown: the right mouse button
        const char* shown;
    } cases[] = {
        {"Esc after 2099", dayNumber(2150, 6, 15), Qt::Key_Escape, "Декабрь 2099"},
        {"right button before 1801", dayNumber(1800, 12, 30), Qt::Key_unknown, "Январь 1801"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        // Queued before the thread starts, since the box is shown while PickDate is still opening
        // its calendar.
        answers.push(Button::OK);
        qint32 date = c.start;
        runOnNewThread([&] { PickDate(date, 0); });
        EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Неверная дата"));
        Window* w = findWindow(QStringLiteral("PickDate"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QString::fromUtf8(c.shown));
        // The right click falls on a cell with a number: 1 January 1801 is a Thursday, so cell 10
        // holds the 7th. The left button would choose that day; the right one must leave the
        // caller's date alone.
        if (c.key == Qt::Key_unknown)
            click(QStringLiteral("day10"), Qt::RightButton);
        else
            pressKey(QString(), c.key);
        EXPECT_EQ(findWindow(QStringLiteral("PickDate")), nullptr);
        // The date compared is the caller's own, such as 15 June 2150, and not 31 December 2099,
        // which the calendar showed instead.
        EXPECT_EQ(date, c.start);
    }
}

}  // namespace
}  // namespace vesk::test
