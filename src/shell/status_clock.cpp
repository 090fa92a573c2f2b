#include "shell/main_frame.h"

#include <QStringList>

#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "platform/values/calendar.h"
#include "platform/values/value.h"

namespace vesk {
namespace {

// Indexed by the day number modulo 7: 0 is Sunday.
const QStringList& weekdayNames() {
    static const QStringList names{
        QStringLiteral("Воскресенье"), QStringLiteral("Понедельник"), QStringLiteral("Вторник"),
        QStringLiteral("Среда"),       QStringLiteral("Четверг"),     QStringLiteral("Пятница"),
        QStringLiteral("Суббота"),
    };
    return names;
}

}  // namespace

QString statusDateText(int day) {
    const int weekday = weekdayOfDay(day);
    if (weekday < 0) return {};
    return clipRight(weekdayNames().at(weekday)) + QStringLiteral(", ") + format(Value(day), u"d18");
}

QString statusTimeText(int time) { return format(Value(time), u"T1"); }

}  // namespace vesk
