/*
 * Defines the program's shared values and gives the numbers their starting zeros.
 */
#include "shell/shared_values.h"

namespace vesk {

QString HelpFileName;
QString BuildWord;
quint8 baseval = 0;
QString SumFormat;
quint8 PreviewBeforePrint = 0;
int DesignerThread = 0;

}  // namespace vesk
