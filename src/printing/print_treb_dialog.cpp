// Kept apart from the formatter's declarations: the dialog speaks print choices.
#include <climits>

#include "printing/print_treb.h"
#include "reports/print_dialog.h"

namespace vesk {

int AskPrintJob(PrintJob& job, const QStringList& pages) {
    PrintChoices c;
    c.reportName = job.title;
    c.copies = quint16(std::max(1, job.copies));
    c.collateCopies = job.collate;
    c.pagesOption = job.pagesOption;
    c.pagesString = job.pagesString;
    c.printToFile = job.toFile;
    c.printToFileName = job.fileName;
    c.parity = Parity(std::clamp(job.parity, 1, 3));
    for (const auto& [lower, upper] : job.ranges) c.pageRanges.append(PageRange{lower, upper});
    c.landscape = job.landscape;
    const int answer = ReportPrintDialog(c, pages);
    job.copies = c.copies;
    job.collate = c.collateCopies;
    job.pagesOption = c.pagesOption;
    job.pagesString = c.pagesString;
    job.toFile = c.printToFile;
    job.fileName = c.printToFileName;
    job.parity = int(c.parity);
    job.ranges.clear();
    for (const PageRange& r : c.pageRanges) job.ranges.emplace_back(r.LOWERRANGE, r.UPPERRANGE);
    return answer;
}

}  // namespace vesk
