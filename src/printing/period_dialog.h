#pragma once
// "setup:print": the period, currency, organization filters and the number
// and date of a register, asked before a register of documents prints.
//
// It leaves its choice in the shared values below (and in baseval and
// nameval); a register run copies them with CopyRegisterPeriod() when it
// starts, so a later dialog cannot change a print under way.

#include <QString>

namespace vesk {

// The shared values the dialog sets, under the names templates see.
extern qint32 BEGINDATE;     // first day of the period (day number)
extern qint32 ENDDATE;       // last day of the period
extern quint8 FROM_ORG;      // 1: one counterparty only
extern qint32 ID_ORG;        // that counterparty
extern quint8 TO_ORG;        // 1: one own organization only
extern qint32 ID_AORG;       // that own organization
extern quint32 DATA_REESTR;  // date of the register, kept from the last use
extern QString NOM_REESTR;   // number of the register (20), kept from the last use

inline constexpr int kNomReestrWidth = 20;

// A register's own copy of the period and filters.
struct RegisterPeriod {
    qint32 BEGINDATE = 0;
    qint32 ENDDATE = 0;
    quint8 baseval = 1;
    quint8 FROM_ORG = 0;
    qint32 ID_ORG = 0;
    quint8 TO_ORG = 0;
    qint32 ID_AORG = 0;
    quint32 DATA_REESTR = 0;
    QString NOM_REESTR;
};
RegisterPeriod CopyRegisterPeriod();

// The dialog, on the calling thread; ActionOutcome is Completed when the
// user pressed "Продолжить", Cancelled otherwise. The counterparty stays in
// the thread's ORGANIZ buffer and the own organization in ALIAS_ORG.
void SetupPrint();

}  // namespace vesk
