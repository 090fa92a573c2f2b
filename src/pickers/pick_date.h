#pragma once
// The month calendar: choosing a date with the mouse or the keyboard.
//
//   qint32 day = BEGINDATE;
//   PickDate(day, top);   // on the caller's thread; Esc gives the day back unchanged
//
// It works on the platform's day numbers and keeps to 1 January 1801 ..
// 31 December 2099.

#include <QString>
#include <array>

namespace vesk {

// What the calendar shows and where it stands, without its window.
class CalendarState {
public:
    static constexpr int kCells = 37;
    static constexpr int kFirstYear = 1801;
    static constexpr int kLastYear = 2099;

    // `day` 0 opens on today.
    explicit CalendarState(int day);

    int date() const { return date_; }
    int openingDate() const { return opening_; }
    int month() const { return month_; }
    int year() const { return year_; }
    // "Март 2024".
    QString caption() const;

    struct Cell {
        int day = 0;           // day of the month, 0 for a blank cell
        bool opening = false;  // the date at opening: blue and bold
        bool current = false;  // the date being chosen: framed
    };
    // 37 cells, Monday first, the first of the month in its weekday's column.
    std::array<Cell, kCells> cells() const;

    // Moves; each keeps to the calendar's years (see boundMessage()).
    void moveDays(int days);
    void moveMonths(int months);  // to the first of that month
    void moveYears(int years);    // to the first of the shown month in that year
    // From the spin boxes: 0 is December of the year before, 13 January of the next.
    void setMonth(int month);
    void setYear(int year);
    void jumpToToday();
    // A click on cell `cell` (1 first): true when it showed a number, which
    // then becomes the date.
    bool chooseCell(int cell);
    // Esc: back to the date at opening, as the caller gave it, also when
    // it lies outside the calendar's years.
    void restoreOpening();

    // The text of the box to show after a move that left the calendar's
    // years ("|" starts a line); empty when none. Reading it clears it.
    QString takeBoundMessage();

private:
    void setDate(int day);
    void showDate(int year, int month, int day);
    int date_ = 0;
    int opening_ = 0;
    int month_ = 1;
    int year_ = kFirstYear;
    QString boundMessage_;
};

// The calendar window. `date` (0: today) comes in as the date to start at
// and goes out as the chosen one, or unchanged after Esc or a right click.
// `position` places the top: above 0 at position + 30 dialog units, below 0
// with the bottom 5 units above |position|, 0 where the system puts it.
void PickDate(qint32& date, qint32 position, qint32 unused = 0);

}  // namespace vesk
