#pragma once
// The preview's own dialogs: its print dialog "Печать отчета", the grid
// layout and the jump to a page.

#include "reports/preview/preview_rules.h"

class QPrinter;

namespace vesk {

// "Печать отчета": which pages, how many copies, collated or not. The
// option starts on "Все"; the range, copies and collation come in from
// `choice` and go back there. True when the user pressed "&Печать".
bool PreviewPrintDialog(PreviewPrint& choice, const PreviewState& state, QPrinter& printer);

// "Изменение параментров просмотра отчета": the columns and rows of the grid.
void PreviewLayout(PreviewState& state);

// "Перейти к странице отчета": the page chosen, or `current` when cancelled.
int JumpToPage(int current, int pageCount);

}  // namespace vesk
