// Kept apart from the formatter's declarations: the dialog speaks print choices.
#include "printing/print_treb.h"
#include "reports/preview/print_dialog.h"

namespace vesk {

int AskPrintJob(PrintJob& job, const QStringList& pages) {
    PrintChoices c = ChoicesOf(job);
    const int answer = ReportPrintDialog(c, pages);
    TakeChoices(job, c);
    return answer;
}

}  // namespace vesk
