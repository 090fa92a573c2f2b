/*
 * Carries the print choices between the report formatter and a PrintJob, and prints payment
 * requests with them. The formatter's choices become a job, the dialog edits that job, and without
 * a preview a confirmed job goes back into the formatter before PrintReport makes the pages. After
 * a preview the dialog gets the finished pages instead, and only its answer comes back, as
 * RESPONSE.
 */
#include "printing/print_treb.h"

#include <algorithm>

#include "data/globals.h"
#include "printing/print_vesk.h"
#include "reports/engine/print_report.h"

namespace vesk {

PrintJob PrintJobOf(const ReportFormatter& f) {
    PrintJob job;
    job.title = f.REPORTNAME;
    // COPIES of 0 becomes one copy, while 3 stays 3; the parity below has the same lower bound.
    job.copies = std::max<int>(1, f.COPIES);
    job.collate = f.COLLATECOPIES == 1;
    job.toFile = f.PRINTTOFILE == 1;
    job.fileName = f.PRINTTOFILENAME;
    job.pagesOption = f.PAGESOPTION;
    job.pagesString = f.PAGESSTRING;
    job.parity = std::max<int>(1, f.PARITYOPTION);
    for (const PageRange& r : f.PAGERANGES) job.ranges.emplace_back(r.LOWERRANGE, r.UPPERRANGE);
    job.landscape = f.LANDSCAPEFLAG == 1;
    return job;
}

// Title and orientation are not written back. Copies are clamped before they are narrowed to 16
// bits, so 70000 gives 65535 instead of wrapping to 4464.
void SetPrintJob(ReportFormatter& f, const PrintJob& job) {
    f.COPIES = quint16(std::clamp(job.copies, 1, 65535));
    f.COLLATECOPIES = job.collate ? 1 : 0;
    f.PRINTTOFILE = job.toFile ? 1 : 0;
    f.PRINTTOFILENAME = job.fileName.left(128);
    f.PAGESOPTION = job.pagesOption.left(30);
    f.PAGESSTRING = job.pagesString.left(51);
    f.PARITYOPTION = quint8(job.parity);
    // The job's ranges replace the formatter's earlier ones instead of adding to them.
    f.PAGERANGES.clear();
    for (const auto& [lower, upper] : job.ranges)
        f.PAGERANGES.push_back(
            {quint16(std::clamp(lower, 0, 65535)), quint16(std::clamp(upper, 0, 65535))});
}

bool AskBeforePrinting(ReportFormatter& f) {
    // The dialog edits a copy, so a cancelled dialog leaves the formatter's choices as they were.
    PrintJob job = PrintJobOf(f);
    if (AskPrintJob(job) == 0) return false;
    SetPrintJob(f, job);
    return true;
}

int AskAfterPreview(ReportFormatter& f, const QStringList& madePages) {
    // Choices made here stay in this local job and do not reach the formatter.
    PrintJob job = PrintJobOf(f);
    return AskPrintJob(job, madePages) == 1 ? 1 : 2;
}

std::vector<RunEntry> RequestEntries(RunTableBase& doc) {
    std::vector<RunEntry> out{
        {QStringLiteral("ПЛАТЕЖНЫЕ ТРЕБОВАНИЯ"), 2, -1, QString(), QString(), {}}};
    // Fields sit at level 2 under the heading at -1; a DIM array among them becomes a group at -2
    // with elements at 3.
    for (auto&& e : FieldEntries(doc, QStringLiteral("TRB"), 2)) out.push_back(std::move(e));
    return out;
}

namespace {

class TrebRun : public FormRun<TrebRecord> {
public:
    TrebRun() : FormRun(QStringLiteral("F:Treb"), trebDeclaration(), &TREB_PATH) {}

protected:
    std::vector<RunEntry> DocumentEntries() override { return RequestEntries(doc_); }

    // Without the preview the dialog comes first, and nothing is made when it is cancelled.
    void PrintDocument() override {
        if (!PRINTPREVIEWFLAG && !AskBeforePrinting(*this)) return;
        PrintReport(*this);
    }

    // Print chosen in the preview: the engine's print dialog prints.
    void PrintPreviewed() override {
        // The dialog asks the copies and pages itself, over the pages as made.
        RESPONSE = AskAfterPreview(*this, madePages_);
    }
};

}  // namespace

void PrintTreb() {
    TrebRun run;
    run.Run();
}

}  // namespace vesk
