#pragma once
// "setup:print": the period, currency, organization filters and the number
// and date of a register, asked before a register of documents prints.
//
// It leaves its choice in ChosenPeriod below (and in baseval and nameval);
// a register run copies them with CopyRegisterPeriod() when it starts, so a
// later dialog cannot change a print under way.

#include <QString>

namespace vesk {

inline constexpr int kNomReestrWidth = 20;

// The period and filters of a register, under the names templates see.
struct RegisterPeriod {
    qint32 BEGINDATE = 0;     // first day of the period (day number)
    qint32 ENDDATE = 0;       // last day of the period
    quint8 baseval = 1;       // the currency
    quint8 FROM_ORG = 0;      // 1: one counterparty only
    qint32 ID_ORG = 0;        // that counterparty
    quint8 TO_ORG = 0;        // 1: one own organization only
    qint32 ID_AORG = 0;       // that own organization
    quint32 DATA_REESTR = 0;  // date of the register, kept from the last use
    QString NOM_REESTR;       // number of the register (20), kept from the last use
};
// What the dialog set last, shared by the whole program. Its currency is
// the program's baseval: the member here stays unused.
extern RegisterPeriod ChosenPeriod;
// A register's own copy of the shared period and filters, with baseval.
RegisterPeriod CopyRegisterPeriod();

// The dialog, on the calling thread; ActionOutcome is Completed when the
// user pressed "Продолжить", Cancelled otherwise. The counterparty stays in
// the thread's ORGANIZ buffer and the own organization in ALIAS_ORG.
void SetupPrint();

}  // namespace vesk
