/*
 * Converts calendar dates and clock times to integers and back, and compares the results with Qt's
 * own date and time types. Table rows that name a real date or time are taken apart again after
 * the conversion, so each direction checks the other. In both encodings 0 means that there is no
 * date or time, which is why midnight is 1. The tests share no state and can run in any order.
 */
#include "platform/values/calendar.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(DayNumbers, KnownDays) {
    struct Case {
        int year, month, day, number;
    };
    const Case cases[] = {
        {1800, 12, 29, 1},
        {1801, 1, 1, 4},
        {2001, 2, 20, 73103},
        {1900, 2, 28, 36221},
        {1900, 3, 1, 36222},  // 1900 is not a leap year
        {2000, 2, 29, 72746},
        {2000, 3, 1, 72747},  // 2000 is
        {2024, 2, 29, 81512},
        {9999, 12, 31, 2994626},
        // No such date: 0.
        {1800, 12, 28, 0},
        {1900, 2, 29, 0},
        {2001, 2, 29, 0},
        {2001, 4, 31, 0},
        {2001, 13, 1, 0},
        {2001, 0, 1, 0},
        {2001, 1, 0, 0},
        {10000, 1, 1, 0},
        {0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayNumber(c.year, c.month, c.day), c.number)
            << c.day << '.' << c.month << '.' << c.year;
        // A rejected date has no parts to compare; the way back from 0 is covered by NoDate.
        if (c.number == 0) continue;
        EXPECT_EQ(yearOfDay(c.number), c.year);
        EXPECT_EQ(monthOfDay(c.number), c.month);
        EXPECT_EQ(dayOfMonthOfDay(c.number), c.day);
        EXPECT_EQ(dateOfDay(c.number), QDate(c.year, c.month, c.day));
    }
    EXPECT_EQ(dayNumber(2001, 2, 21) - dayNumber(2001, 2, 20), 1);
}

TEST(DayNumbers, RoundTripAndWeekdayOverTheWholeRange) {
    // 997 leaves 3 when divided by 7, so each sample falls three weekdays after the last and seven
    // in a row meet each weekday once.
    for (int day = kFirstDayNumber; day <= kLastDayNumber; day += 997) {
        const QDate date = dateOfDay(day);
        ASSERT_TRUE(date.isValid()) << day;
        ASSERT_EQ(dayOfDate(date), day);
        // The remainder turns Qt's Sunday into 0 and leaves Monday to Saturday at 1 to 6.
        ASSERT_EQ(weekdayOfDay(day), date.dayOfWeek() % 7) << day;  // Qt: Sunday is 7
    }
    // 73103 is 7 * 10443 + 2, and the remainder 2 is Tuesday when Sunday is 0.
    EXPECT_EQ(weekdayOfDay(73103), 2);  // 20.02.2001 was a Tuesday
    EXPECT_EQ(weekdayOfDay(4), 4);      // 01.01.1801 a Thursday
}

TEST(DayNumbers, WeekdayNames) {
    const char* const names[] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                                 "Четверг",     "Пятница",     "Суббота"};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(weekdayName(w), QString::fromUtf8(names[w])) << w;
    EXPECT_EQ(weekdayName(weekdayOfDay(73103)), "Вторник");
    EXPECT_EQ(weekdayName(-1), QString());
    EXPECT_EQ(weekdayName(7), QString());
}

TEST(DayNumbers, NoDate) {
    for (int day : {0, -1, -73103, kLastDayNumber + 1}) {
        EXPECT_FALSE(dateOfDay(day).isValid()) << day;
        EXPECT_EQ(yearOfDay(day), 0);
        EXPECT_EQ(monthOfDay(day), 0);
        EXPECT_EQ(dayOfMonthOfDay(day), 0);
    }
    // 0 is already Sunday, so a missing date has to give -1 here, while year, month and day give
    // 0.
    EXPECT_EQ(weekdayOfDay(0), -1);
    EXPECT_EQ(weekdayOfDay(kLastDayNumber + 1), -1);
    EXPECT_EQ(dayOfDate(QDate()), 0);
    // A valid QDate that lies before day 1 has no number either.
    EXPECT_EQ(dayOfDate(QDate(1700, 1, 1)), 0);
    EXPECT_EQ(todayDay(), dayOfDate(QDate::currentDate()));
}

TEST(LeapYears, GregorianRules) {
    struct Case {
        int year;
        bool leap;
    };
    for (const Case& c : {Case{1900, false}, Case{2000, true}, Case{2004, true}, Case{2100, false},
                          Case{2001, false}, Case{1804, true}}) {
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(daysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(daysInMonth(2001, 4), 30);
    EXPECT_EQ(daysInMonth(2001, 13), 0);
}

TEST(TimeValues, ConversionsBothWays) {
    struct Case {
        int h, m, s, hs, value;
    };
    // A time is 1 plus the hundredths since midnight: 12:30:15.50 is 45015 seconds, so 4501500 +
    // 50 + 1 = 4501551.
    const Case cases[] = {
        {0, 0, 0, 0, 1},
        {0, 0, 0, 1, 2},
        {0, 0, 1, 0, 101},
        {0, 1, 0, 0, 6001},
        {1, 0, 0, 0, 360001},
        {12, 30, 15, 50, 4501551},
        {23, 59, 59, 99, kLastTimeValue},
        {24, 0, 0, 0, 0},
        {0, 60, 0, 0, 0},
        {0, 0, 60, 0, 0},
        {0, 0, 0, 100, 0},
        {-1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeValue(c.h, c.m, c.s, c.hs), c.value)
            << c.h << ':' << c.m << ':' << c.s << '.' << c.hs;
        if (c.value == 0) continue;
        EXPECT_EQ(timeOf(c.value), QTime(c.h, c.m, c.s, c.hs * 10));
        // Nine milliseconds more must not reach the next hundredth: 509 ms still counts as 50.
        EXPECT_EQ(timeValueOf(QTime(c.h, c.m, c.s, c.hs * 10 + 9)), c.value);  // msec truncated
        EXPECT_EQ(hoursOf(c.value), c.h);
        EXPECT_EQ(minutesOf(c.value), c.m);
        EXPECT_EQ(secondsOf(c.value), c.s);
        EXPECT_EQ(hundredthsOf(c.value), c.hs);
    }
    for (int value : {0, -5, kLastTimeValue + 1}) {
        EXPECT_FALSE(timeOf(value).isValid()) << value;
        // Hour 0 is also the answer for midnight, so a caller must look at the value itself to
        // tell the two apart.
        EXPECT_EQ(hoursOf(value), 0);
    }
    EXPECT_EQ(timeValueOf(QTime()), 0);
    const int now = clockNow();
    EXPECT_GE(now, 1);
    EXPECT_LE(now, kLastTimeValue);
}

}  // namespace
}  // namespace vesk
