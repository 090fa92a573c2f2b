/*
 * Carries a print job's settings to the printer that reportPrinter() returns and hands the job's
 * page images to PrintPageImages. SetUpReportPrinter changes that printer in place, so its
 * settings stay until ResetReportPrinter or a later job replaces them.
 */
#include "reports/print_report_output.h"

#include <QPrinter>
#include <climits>

#include "reports/print_dialog.h"
#include "reports/print_pages.h"

namespace vesk {

QString ReportPrinterName() {
    return reportPrinter().printerName();
}

void SetUpReportPrinter(const PrintJob& job) {
    QPrinter& printer = reportPrinter();
    // A job that doesn't print to a file leaves the printer's present file name untouched.
    if (job.toFile) printer.setOutputFileName(job.fileName);
    const int copies = std::max(1, job.copies);
    printer.setCopyCount(copies);
    printer.setCollateCopies(copies > 1 && job.collate);
}

void ResetReportPrinter() {
    QPrinter& printer = reportPrinter();
    printer.setOutputFileName(QString());
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
}

int PrintChosenPages(const PrintJob& job, const QStringList& pages, QString* error) {
    PrintChoices c;
    c.reportName = job.title;
    // Clamping comes before the narrowing: 70000 copies become 65535, where a bare cast would wrap
    // to 4464, and 0 becomes 1.
    c.copies = quint16(std::clamp(job.copies, 1, 65535));
    c.collateCopies = job.collate;
    c.pagesOption = job.pagesOption;
    c.pagesString = job.pagesString;
    c.printToFile = job.toFile;
    c.printToFileName = job.fileName;
    c.parity = Parity(std::clamp(job.parity, 1, 3));
    for (const auto& [lower, upper] : job.ranges) c.pageRanges.append(PageRange{lower, upper});
    // A job without ranges gets one open-ended range from page 1.
    if (c.pageRanges.isEmpty()) c.pageRanges.append(PageRange{1, INT_MAX});
    c.landscape = job.landscape;
    return PrintPageImages(c, pages, reportPrinter(), error);
}

QString NotPrintedText() {
    return printDialogText(QStringLiteral("The report was not printed: "),
                           QStringLiteral("Отчет не напечатан: "),
                           QStringLiteral("PDWPrintFailed"));
}

}  // namespace vesk
