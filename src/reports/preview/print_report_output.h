#pragma once
// The printer side of a print: what the formatter keeps of the user's print
// choices, handed to the engine's printer. Kept apart from the formatter's
// own declarations so the print procedure needs neither's headers twice.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace vesk {

// The formatter's print settings as a plain value.
struct PrintJob {
    QString title;  // REPORTNAME
    int copies = 1;
    bool collate = false;
    bool toFile = false;
    QString fileName;
    QString pagesOption;
    QString pagesString;
    int parity = 1;  // 1 all, 2 odd, 3 even
    // The chosen page ranges; none means every page.
    std::vector<std::pair<int, int>> ranges;
    bool landscape = false;
};

// The name of the engine's printer (blank when there is none).
QString ReportPrinterName();
struct PrintChoices;
// The job as the print dialog's choices, and the choices back into the job.
PrintChoices ChoicesOf(const PrintJob& job);
void TakeChoices(PrintJob& job, const PrintChoices& choices);

// Prints the chosen pages of `pages` (page n at position n - 1) on the
// engine's printer. The number of pages sent, or -1 with `error` set.
int PrintChosenPages(const PrintJob& job, const QStringList& pages, QString* error);
// The text that tells the user the report did not reach the printer.
QString NotPrintedText();

}  // namespace vesk
