#include "platform/text/locale.h"

#include <QLocale>

#include "platform/text/text.h"

namespace vesk {

namespace {

QStringList split(const char* commaSeparated) {
    return QString::fromUtf8(commaSeparated).split(u',');
}

// Long month names as dates use them (Russian: the genitive, "января");
// short ones are the first three letters of the month's own name, with a
// capital ("Янв", "Май"), as the pictures expect them.
void takeMonthNames(ProgramLocale& l, QLocale::Language language) {
    const QLocale locale(language);
    l.shortMonths.clear();
    l.longMonths.clear();
    for (int month = 1; month <= 12; ++month) {
        const QString own = locale.standaloneMonthName(month, QLocale::LongFormat).left(3);
        l.shortMonths.append(toUpperRu(QStringView(own).left(1)) + own.mid(1));
        l.longMonths.append(locale.monthName(month, QLocale::LongFormat));
    }
}

ProgramLocale englishLocale() {
    ProgramLocale l;
    takeMonthNames(l, QLocale::English);
    l.buttonTexts = split("OK,&Yes,&No,&Abort,&Retry,&Ignore,Cancel,&Help");
    return l;
}

}  // namespace

ProgramLocale& programLocale() {
    static ProgramLocale locale = englishLocale();
    return locale;
}

void setRussianLocale() {
    ProgramLocale& l = programLocale();
    takeMonthNames(l, QLocale::Russian);
    l.buttonTexts = split("OK,&Да,&Нет,&Да,&Повторить,&Нет,Отменить,&Справка");
}

void setEnglishLocale() {
    programLocale() = englishLocale();
}

}  // namespace vesk
