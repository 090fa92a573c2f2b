/*
 * Switches the program-wide locale from English to Russian and checks the month names and button
 * texts each gives.
 */
#include "platform/text/locale.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ProgramLocale, EnglishUntilStartUpSetsRussian) {
    setEnglishLocale();
    EXPECT_EQ(programLocale().shortMonths.join(u','),
              u"Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"_qs);
    EXPECT_EQ(programLocale().longMonth(9), u"September"_qs);
    EXPECT_EQ(programLocale().buttonText(LocaleButton::Retry), u"&Retry"_qs);

    setRussianLocale();
    const ProgramLocale& l = programLocale();
    EXPECT_EQ(l.shortMonths.join(u','), u"Янв,Фев,Мар,Апр,Май,Июн,Июл,Авг,Сен,Окт,Ноя,Дек"_qs);
    EXPECT_EQ(
        l.longMonths.join(u','),
        u"января,февраля,марта,апреля,мая,июня,июля,августа,сентября,октября,ноября,декабря"_qs);
    // "&Да" and "&Нет" each stand here twice, so a text alone does not tell which button it
    // belongs to.
    EXPECT_EQ(l.buttonTexts.join(u','), u"OK,&Да,&Нет,&Да,&Повторить,&Нет,Отменить,&Справка"_qs);
    EXPECT_EQ(l.buttonText(LocaleButton::Abort), u"&Да"_qs);
    EXPECT_EQ(l.buttonText(LocaleButton::Ignore), u"&Нет"_qs);
    EXPECT_EQ(l.longMonth(12), u"декабря"_qs);
    // Months count from 1; outside 1 to 12 the name is empty.
    EXPECT_EQ(l.shortMonth(0), QString());
    EXPECT_EQ(l.shortMonth(13), QString());
    // The locale is shared by the whole process, so it is put back for later tests.
    setEnglishLocale();
}

}  // namespace
}  // namespace vesk
