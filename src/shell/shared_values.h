#pragma once
// Shared values of the program set by start-up and the main frame.
// Shared by every thread: only one program thread runs at a time.

#include <QString>

namespace vesk {

// The help file of the whole program (menu "&Справка" and the help buttons).
extern QString HelpFileName;

// The build word shown in the splash and the settings window ("32 bit").
extern QString BuildWord;

// The currency chosen for registers; 1 is the rouble.
extern quint8 baseval;

// Sum-format characters: the text of settings row 3, trailing blanks removed.
extern QString SumFormat;

// Whether print runs show their pages before printing ("Preview" of "Print").
extern quint8 PreviewBeforePrint;

// Thread of the open report designer; 0 while none is open.
extern int DesignerThread;

}  // namespace vesk
