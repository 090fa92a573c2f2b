/*
 * Builds the date and time texts of the status line from plain day and time numbers; neither
 * function keeps any state.
 */
#include "platform/picture/picture.h"
#include "platform/values/calendar.h"
#include "platform/values/value.h"
#include "shell/main_frame.h"

namespace vesk {

QString statusDateText(int day) {
    const int weekday = weekdayOfDay(day);
    // A negative weekday gives an empty text, not a half-built date.
    if (weekday < 0) return {};
    return weekdayName(weekday) + QStringLiteral(", ") + format(Value(day), u"d18");
}

QString statusTimeText(int time) {
    return format(Value(time), u"T1");
}

}  // namespace vesk
