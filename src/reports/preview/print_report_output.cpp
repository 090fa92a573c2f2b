/*
 * Translates between PrintJob, the formatter's plain settings, and PrintChoices, which the dialog
 * and the printing code use, and sends a job's pages to the shared report printer.
 */
#include "reports/preview/print_report_output.h"

#include <QPrinter>
#include <climits>

#include "reports/preview/print_dialog.h"
#include "reports/preview/print_pages.h"

namespace vesk {

QString ReportPrinterName() {
    return reportPrinter().printerName();
}

PrintChoices ChoicesOf(const PrintJob& job) {
    PrintChoices c;
    c.reportName = job.title;
    // Clamped before the cast to 16 bits: 0 becomes 1 and 70000 becomes 65535, where a bare cast
    // would give 4464.
    c.copies = quint16(std::clamp(job.copies, 1, 65535));
    c.collateCopies = job.collate;
    c.pagesOption = job.pagesOption;
    c.pagesString = job.pagesString;
    c.printToFile = job.toFile;
    c.printToFileName = job.fileName;
    c.parity = Parity(std::clamp(job.parity, 1, 3));
    for (const auto& [lower, upper] : job.ranges) c.pageRanges.append(PageRange{lower, upper});
    c.landscape = job.landscape;
    return c;
}

// The title and the orientation are not taken back, as the dialog does not change them.
void TakeChoices(PrintJob& job, const PrintChoices& c) {
    job.copies = c.copies;
    job.collate = c.collateCopies;
    job.pagesOption = c.pagesOption;
    job.pagesString = c.pagesString;
    job.toFile = c.printToFile;
    job.fileName = c.printToFileName;
    job.parity = int(c.parity);
    job.ranges.clear();
    for (const PageRange& r : c.pageRanges) job.ranges.emplace_back(r.LOWERRANGE, r.UPPERRANGE);
}

int PrintChosenPages(const PrintJob& job, const QStringList& pages, QString* error) {
    PrintChoices c = ChoicesOf(job);
    // An empty list means every page in a job, but PrintPageImages would print nothing for it and
    // return 0.
    if (c.pageRanges.isEmpty()) c.pageRanges.append(PageRange{1, INT_MAX});
    return PrintPageImages(c, pages, reportPrinter(), error);
}

QString NotPrintedText() {
    return printDialogText(QStringLiteral("The report was not printed: "),
                           QStringLiteral("Отчет не напечатан: "),
                           QStringLiteral("PDWPrintFailed"));
}

}  // namespace vesk
