#pragma once
// The platform's calendar.
//
// Dates are day numbers: days since 28 December 1800, so 1 January 1801 is
// day 4 and 20 February 2001 is day 73103; the last day is 31 December 9999. Day
// 0 or below means "no date". The weekday is the day number modulo 7
// (0 Sunday .. 6 Saturday).
//
// Times are time values: hundredths of a second since midnight plus 1, so
// midnight is 1 and 23:59:59.99 is 8640000. 0 means "no time".

#include <QDate>
#include <QString>
#include <QTime>

namespace vesk {

inline constexpr int kFirstDayNumber = 1;       // 29.12.1800
inline constexpr int kLastDayNumber = 2994626;  // 31.12.9999
inline constexpr int kLastTimeValue = 8640000;  // 23:59:59.99

// Gregorian calendar, proleptic before 1582 is never reached.
bool isLeapYear(int year);
int daysInMonth(int year, int month);  // 0 for a month outside 1..12

// 0 when the date does not exist or lies outside 29.12.1800..31.12.9999.
int dayNumber(int year, int month, int day);
int dayOfDate(const QDate& date);
// An invalid QDate for no date or a day beyond the last.
QDate dateOfDay(int day);
int todayDay();

// Parts of a day number; 0 for no date.
int yearOfDay(int day);
int monthOfDay(int day);
int dayOfMonthOfDay(int day);
// 0 Sunday .. 6 Saturday; -1 for no date.
int weekdayOfDay(int day);
// The Russian name of a weekday, capitalized: 0 "Воскресенье" .. 6
// "Суббота"; blank outside 0..6.
QString weekdayName(int weekday);

// 0 when a part is out of range (hours 0..23, minutes and seconds 0..59,
// hundredths 0..99).
int timeValue(int hours, int minutes, int seconds, int hundredths = 0);
int timeValueOf(const QTime& time);  // 0 for an invalid QTime
// An invalid QTime for 0 or a value outside 1..8640000.
QTime timeOf(int value);
int clockNow();

// Parts of a time value; 0 for no time.
int hoursOf(int value);
int minutesOf(int value);
int secondsOf(int value);
int hundredthsOf(int value);

}  // namespace vesk
