/*
 * Lets the user pick a day on a month grid by mouse, keys or spin boxes. PickDate turns events
 * into moves on a CalendarState, whose showDate sets the date being chosen and the shown month
 * together; redraw then shows any message about the calendar's limits and paints the 37 cells
 * anew. The caller's date is written once, after the loop, from that state, so a way of cancelling
 * has to call restoreOpening first.
 */
#include "pickers/pick_date.h"

#include <QDate>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/ui/dialogs.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "platform/values/value.h"
#include "ui_PickDate.h"

namespace vesk {

namespace {

const QString kBoundCaption = QStringLiteral("Неверная дата");
const QString kTooEarly = QStringLiteral("Календарь можно использовать|для дат после 1801 года.");
const QString kTooLate = QStringLiteral("Календарь можно использовать|для дат до 2099 года.");

// The grid's labels are named day1 to day37. PickDate reads the cell number back out of the same
// name, so the prefix and the count from 1 must agree in both places.
QString cellName(int cell) {
    return QStringLiteral("day%1").arg(cell);
}

}  // namespace

CalendarState::CalendarState(int day) {
    if (day == 0) day = todayDay();
    // Kept before setDate pulls the date into the calendar's years, so that restoreOpening can
    // give back a day in 2150, say.
    opening_ = day;
    setDate(day);
}

QString CalendarState::caption() const {
    // The standalone month name ("Март", not "марта"), capitalised.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QString name = russian.standaloneMonthName(month_, QLocale::LongFormat);
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name + QLatin1Char(' ') + QString::number(year_);
}

// Day d goes to index column + d - 1. A month starting on Sunday has column (0 + 6) % 7 = 6, so
// day 1 lands on index 6 and day 31 on index 36, the last of the 37; one starting on Monday has
// column 0. Cells outside the month keep day 0, which draw leaves blank and chooseCell refuses.
std::array<CalendarState::Cell, CalendarState::kCells> CalendarState::cells() const {
    std::array<Cell, kCells> out{};
    const int first = dayNumber(year_, month_, 1);
    // Day numbers: 1 Monday .. 6 Saturday, 0 Sunday, which is the seventh column.
    const int column = (weekdayOfDay(first) + 6) % 7;
    const int days = daysInMonth(year_, month_);
    for (int d = 1; d <= days && column + d - 1 < kCells; ++d) {
        Cell& c = out[column + d - 1];
        c.day = d;
        const int day = first + d - 1;
        // Whole day numbers are compared, so the opening date is marked only while its own month
        // and year are shown.
        c.opening = day == opening_;
        c.current = day == date_;
    }
    return out;
}

void CalendarState::setDate(int day) {
    showDate(yearOfDay(day), monthOfDay(day), dayOfMonthOfDay(day));
}

// Every change comes here: a date outside the calendar's years is pulled
// back to its first or last day, with a word to the user.
void CalendarState::showDate(int year, int month, int day) {
    if (year < kFirstYear) {
        year = kFirstYear, month = 1, day = 1;
        boundMessage_ = kTooEarly;
    } else if (year > kLastYear) {
        year = kLastYear, month = 12, day = 31;
        boundMessage_ = kTooLate;
    }
    year_ = year;
    month_ = month;
    date_ = dayNumber(year, month, day);
}

void CalendarState::moveDays(int days) {
    const QDate d = dateOfDay(date_).addDays(days);
    showDate(d.year(), d.month(), d.day());
}

// Counting from the first of the month keeps differing month lengths out of the step, and QDate
// carries the year.
void CalendarState::moveMonths(int months) {
    const QDate d = QDate(year_, month_, 1).addMonths(months);
    showDate(d.year(), d.month(), 1);
}

// Day 1 exists in every month, whereas 29 February would be missing from most years. From 1801 a
// step of -1 asks for 1800, and showDate settles on 1 January 1801.
void CalendarState::moveYears(int years) {
    showDate(year_ + years, month_, 1);
}

// Passing on the difference carries the year along: in March 2024, 0 is a move of -3 to December
// 2023 and 13 a move of +10 to January 2025.
void CalendarState::setMonth(int month) {
    moveMonths(month - month_);
}

void CalendarState::setYear(int year) {
    showDate(year, month_, 1);
}

void CalendarState::jumpToToday() {
    setDate(todayDay());
}

// Looks the cell up in a fresh layout of the shown month; a blank cell or a number outside 1 to 37
// changes nothing.
bool CalendarState::chooseCell(int cell) {
    if (cell < 1 || cell > kCells) return false;
    const Cell c = cells()[cell - 1];
    if (c.day == 0) return false;
    showDate(year_, month_, c.day);
    return true;
}

void CalendarState::restoreOpening() {
    // Its month is shown (or the nearest inside the years); the date itself
    // is the caller's, which the calendar never refuses to give back.
    setDate(opening_);
    // setDate may just have set a message for an opening date outside the years; cancelling drops
    // it.
    boundMessage_.clear();
    date_ = opening_;
}

QString CalendarState::takeBoundMessage() {
    QString m = boundMessage_;
    boundMessage_.clear();
    return m;
}

namespace {

void draw(Window& w, const CalendarState& cal) {
    w.setCaption(cal.caption());
    {
        // Without the blockers setValue would post an Accepted event, and its handler moves to the
        // first of the month: stepping left from 1 April to 31 March would end on 1 March.
        const QSignalBlocker m(w.control(QStringLiteral("month")));
        const QSignalBlocker y(w.control(QStringLiteral("year")));
        w.control<QSpinBox>(QStringLiteral("month"))->setValue(cal.month());
        w.control<QSpinBox>(QStringLiteral("year"))->setValue(cal.year());
    }
    const auto cells = cal.cells();
    for (int i = 0; i < CalendarState::kCells; ++i) {
        auto* label = w.control<QLabel>(cellName(i + 1));
        const CalendarState::Cell& c = cells[i];
        label->setText(c.day ? QString::number(c.day) : QString());
        QFont f = label->font();
        // Both looks are set on each pass, because a label stands for another day in another month
        // and would otherwise keep its old marking.
        f.setWeight(c.opening ? QFont::Bold : QFont::Normal);
        label->setFont(f);
        label->setStyleSheet(c.opening ? QStringLiteral("color: blue;")
                                       : QStringLiteral("color: black;"));
        label->setFrameShape(c.current ? QFrame::Panel : QFrame::NoFrame);
        label->setFrameShadow(QFrame::Raised);
        label->setProperty("current", c.current);
    }
}

// A box for a move beyond the calendar's years, then the new month.
void redraw(Window& w, CalendarState& cal) {
    // Taking the message clears it, so one overstepping move brings up one box. The corrected
    // month is drawn before the box so that it already shows behind it.
    const QString bound = cal.takeBoundMessage();
    if (!bound.isEmpty()) {
        beep();
        draw(w, cal);
        message(QString(bound).replace(QLatin1Char('|'), QLatin1Char('\n')), kBoundCaption,
                Icon::Information, Button::OK);
    }
    draw(w, cal);
}

// Dialog units of the old window font, vertically.
int dialogUnitsToPixels(int units) {
    return units * 13 / 8;
}

// Moves only the top edge, and never above 0. Position 10 gives 40 * 13 / 8 = 65 pixels; position
// -100 puts the bottom at 95 * 13 / 8 = 154, from which the window's height is taken off.
void place(Window& w, qint32 position) {
    if (position == 0) return;
    QRect g = w.geometry();
    int top = 0;
    if (position > 0)
        top = dialogUnitsToPixels(position + 30);
    else
        top = dialogUnitsToPixels(-position - 5) - g.height();
    g.moveTop(std::max(0, top));
    w.setGeometry(g);
}

}  // namespace

void PickDate(qint32& date, qint32 position, qint32) {
    CalendarState cal(date);
    Window w(Ui::PickDate{}, QStringLiteral("PickDate"));
    w.setTopLevel(true);
    w.open();
    place(w, position);
    // These are the keys the switch below handles; a key added to one belongs in the other.
    for (int key : {Key::code(Qt::Key_Escape), Key::code(Qt::Key_Return), Key::code(Qt::Key_Enter),
                    Key::code(Qt::Key_Left), Key::code(Qt::Key_Right), Key::code(Qt::Key_Up),
                    Key::code(Qt::Key_Down), Key::code(Qt::Key_PageUp), Key::code(Qt::Key_PageDown),
                    Key::MouseLeft, Key::MouseRight})
        w.alert(key);
    // The spin boxes move the month at once, not only when the user leaves them.
    for (const char* spin : {"month", "year"}) {
        auto* box = w.control<QSpinBox>(QString::fromLatin1(spin));
        QObject::connect(box, &QSpinBox::valueChanged, box,
                         [&w, name = QString::fromLatin1(spin)] { w.post(Event::Accepted, name); });
    }
    // The first drawing also brings up the box when the caller's date lay outside the calendar's
    // years.
    redraw(w, cal);

    bool chosen = false;
    for (const Event& e : w.events()) {
        if (e.is(Event::AlertKey)) {
            switch (e.key) {
                case Key::code(Qt::Key_Escape):
                case Key::MouseRight:
                    cal.restoreOpening();
                    break;
                case Key::code(Qt::Key_Return):
                case Key::code(Qt::Key_Enter):
                    chosen = true;
                    break;
                case Key::code(Qt::Key_Left):
                    cal.moveDays(-1);
                    break;
                case Key::code(Qt::Key_Right):
                    cal.moveDays(1);
                    break;
                case Key::code(Qt::Key_Up):
                    cal.moveMonths(-1);
                    break;
                case Key::code(Qt::Key_Down):
                    cal.moveMonths(1);
                    break;
                case Key::code(Qt::Key_PageUp):
                    cal.moveYears(-1);
                    break;
                case Key::code(Qt::Key_PageDown):
                    cal.moveYears(1);
                    break;
                case Key::MouseLeft:
                    // A name whose rest is no number gives 0, which chooseCell refuses. A click
                    // that picks no day skips the redraw and leaves the window waiting.
                    if (e.control.startsWith(QLatin1String("day")) &&
                        cal.chooseCell(e.control.mid(3).toInt()))
                        chosen = true;
                    else
                        continue;
                    break;
                default:
                    continue;
            }
            // The breaks above leave only the switch, so the cases that end the dialog are tested
            // again here to leave the event loop.
            if (e.key == Key::code(Qt::Key_Escape) || e.key == Key::MouseRight || chosen) break;
            redraw(w, cal);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("today"))) {
            cal.jumpToToday();
            redraw(w, cal);
        } else if (e.is(Event::Accepted, QStringLiteral("month"))) {
            cal.setMonth(int(w.value(QStringLiteral("month")).toInt()));
            redraw(w, cal);
        } else if (e.is(Event::Accepted, QStringLiteral("year"))) {
            cal.setYear(int(w.value(QStringLiteral("year")).toInt()));
            redraw(w, cal);
        } else if (e.is(Event::CloseRequest)) {
            cal.restoreOpening();
            break;
        }
    }
    w.close();
    date = cal.date();
}

}  // namespace vesk
