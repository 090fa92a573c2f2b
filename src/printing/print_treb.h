#pragma once
// "Print:Treb": payment requests on a template of kind "F:Treb". Unlike the
// order run, the engine's print dialog comes before the pages are made (or,
// with the preview, after the preview chose print).

#include <QStringList>

#include "printing/print_run.h"
#include "reports/model/report_formatter.h"
#include "reports/preview/print_report_output.h"

namespace vesk {

// The engine's print dialog over `job`; with `pages`, the chosen ones are
// printed before it returns. 1 confirmed (and printed), 0 cancelled or failed.
int AskPrintJob(PrintJob& job, const QStringList& pages = {});

// The print choices of the formatter as a job, and back.
PrintJob PrintJobOf(const ReportFormatter& f);
void SetPrintJob(ReportFormatter& f, const PrintJob& job);

// The print policy of the runs that print through the engine's dialog.
// Before the pages are made (no preview): the dialog's choices go into the
// formatter; false when it was cancelled, and then nothing is made.
bool AskBeforePrinting(ReportFormatter& f);
// After the preview chose print: the dialog prints the pages as made; the
// run's response (1 printed, 2 otherwise).
int AskAfterPreview(ReportFormatter& f, const QStringList& madePages);

// The requests' main file of the description ("TRB:" fields of `doc`).
std::vector<RunEntry> RequestEntries(RunTableBase& doc);

// The procedure "Print:Treb".
void PrintTreb();

}  // namespace vesk
