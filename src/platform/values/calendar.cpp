/*
 * Converts dates and clock times to plain ints and back. Date functions lean on QDate and shift
 * its Julian day by kEpoch, and time functions are integer arithmetic in hundredths. Input is
 * checked on the way in and again on the way out, so a bad date or value turns into the "none"
 * result instead of a wrong day. The functions for the parts of a day all pass through dateOfDay
 * and share its range check.
 */
#include "platform/values/calendar.h"

#include <QLocale>

namespace vesk {

namespace {

// Julian day of day number 0 (28 December 1800).
const qint64 kEpoch = QDate(1800, 12, 28).toJulianDay();

constexpr int kPerSecond = 100, kPerMinute = 60 * kPerSecond, kPerHour = 60 * kPerMinute;

}  // namespace

bool isLeapYear(int year) {
    return QDate::isLeapYear(year);
}

int daysInMonth(int year, int month) {
    // An invalid month makes the QDate invalid and the length 0, so dayNumber rejects every day of
    // it without a month test of its own.
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

int dayNumber(int year, int month, int day) {
    if (year < 1800 || year > 9999 || day < 1 || day > daysInMonth(year, month)) return 0;
    // 28 December 1800 would come out as 0 and earlier days as negative numbers, which mean no
    // date.
    if (year == 1800 && (month < 12 || day < 29)) return 0;
    return int(QDate(year, month, day).toJulianDay() - kEpoch);
}

int dayOfDate(const QDate& date) {
    if (!date.isValid()) return 0;
    return dayNumber(date.year(), date.month(), date.day());
}

QDate dateOfDay(int day) {
    if (day < kFirstDayNumber || day > kLastDayNumber) return QDate();
    return QDate::fromJulianDay(kEpoch + day);
}

int todayDay() {
    return dayOfDate(QDate::currentDate());
}

int yearOfDay(int day) {
    const QDate d = dateOfDay(day);
    return d.isValid() ? d.year() : 0;
}

int monthOfDay(int day) {
    const QDate d = dateOfDay(day);
    return d.isValid() ? d.month() : 0;
}

int dayOfMonthOfDay(int day) {
    const QDate d = dateOfDay(day);
    return d.isValid() ? d.day() : 0;
}

int weekdayOfDay(int day) {
    const QDate d = dateOfDay(day);
    return d.isValid() ? d.dayOfWeek() % 7 : -1;  // Qt counts Monday 1 .. Sunday 7
}

QString weekdayName(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    // Qt numbers Sunday 7, and the Russian locale gives day names in lower case.
    const QString name = QLocale(QLocale::Russian).standaloneDayName(weekday == 0 ? 7 : weekday);
    return name.left(1).toUpper() + name.mid(1);
}

int timeValue(int hours, int minutes, int seconds, int hundredths) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        hundredths < 0 || hundredths > 99)
        return 0;
    // The added 1 keeps midnight apart from 0, the value for no time.
    return hours * kPerHour + minutes * kPerMinute + seconds * kPerSecond + hundredths + 1;
}

int timeValueOf(const QTime& time) {
    if (!time.isValid()) return 0;
    // Milliseconds are cut, not rounded: 999 ms gives 99, so the second never carries.
    return timeValue(time.hour(), time.minute(), time.second(), time.msec() / 10);
}

QTime timeOf(int value) {
    if (value < 1 || value > kLastTimeValue) return QTime();
    const int t = value - 1;
    // For 366001, t is 366000: 1 hour, 61 % 60 = 1 minute, 3660 % 60 = 0 seconds.
    return QTime(t / kPerHour, t / kPerMinute % 60, t / kPerSecond % 60, t % kPerSecond * 10);
}

int clockNow() {
    return timeValueOf(QTime::currentTime());
}

int hoursOf(int value) {
    return value >= 1 && value <= kLastTimeValue ? (value - 1) / kPerHour : 0;
}
int minutesOf(int value) {
    return value >= 1 && value <= kLastTimeValue ? (value - 1) / kPerMinute % 60 : 0;
}
int secondsOf(int value) {
    return value >= 1 && value <= kLastTimeValue ? (value - 1) / kPerSecond % 60 : 0;
}
int hundredthsOf(int value) {
    return value >= 1 && value <= kLastTimeValue ? (value - 1) % kPerSecond : 0;
}

}  // namespace vesk
