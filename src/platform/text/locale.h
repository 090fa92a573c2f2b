#pragma once
// The program's locale: month names for pictures and the texts of the
// message-box buttons. English until start-up calls setRussianLocale().

#include <QString>
#include <QStringList>

namespace vesk {

// Index of a button in ProgramLocale::buttonTexts.
enum class LocaleButton { Ok, Yes, No, Abort, Retry, Ignore, Cancel, Help };

struct ProgramLocale {
    QStringList shortMonths;  // 12 entries, January first
    QStringList longMonths;   // 12 entries, January first
    QStringList buttonTexts;  // OK, Yes, No, Abort, Retry, Ignore, Cancel, Help

    QString buttonText(LocaleButton b) const { return buttonTexts.value(int(b)); }
    // month 1..12; blank outside.
    QString shortMonth(int month) const { return shortMonths.value(month - 1); }
    QString longMonth(int month) const { return longMonths.value(month - 1); }
};

// Shared by all threads.
ProgramLocale& programLocale();

// Russian month names (long ones in the genitive: "января") and button texts.
// Retry reads "&Повторить": a Retry labelled "Ignore" would make a user who
// wants to ignore an error retry it instead.
void setRussianLocale();
// Back to the English defaults (for tests).
void setEnglishLocale();

}  // namespace vesk
