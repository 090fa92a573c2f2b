#include "platform/text/locale.h"

namespace vesk {

namespace {

QStringList split(const char* commaSeparated) {
    return QString::fromUtf8(commaSeparated).split(u',');
}

ProgramLocale englishLocale() {
    ProgramLocale l;
    l.shortMonths = split("Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec");
    l.longMonths = split(
        "January,February,March,April,May,June,July,August,September,October,November,"
        "December");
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
    l.shortMonths = split("Янв,Фев,Мар,Апр,Май,Июн,Июл,Авг,Сен,Окт,Ноя,Дек");
    l.longMonths = split(
        "января,февраля,марта,апреля,мая,июня,июля,августа,сентября,октября,ноября,декабря");
    l.buttonTexts = split("OK,&Да,&Нет,&Да,&Повторить,&Нет,Отменить,&Справка");
}

void setEnglishLocale() { programLocale() = englishLocale(); }

}  // namespace vesk
