#pragma once
// The print procedure: a loaded template printed over the records of a
// print run, with a progress window and a "Стоп" button, then shown in the
// preview or sent to the printer.

namespace vesk {

class ReportDataSource;

// Runs on the print run's thread. The run has loaded the template and set
// PRINTPREVIEWFLAG, MAXPROCESSEDRECORDS and the print choices (copies,
// collation, pages, parity, print to file). The outcome is left in RESPONSE:
// 1 when the pages were previewed (the run's Preview decides) or sent to the
// printer; 2 when the print was stopped, found no record, failed or was
// abandoned. Every way out closes the progress window and the run's view
// and deletes the page files; the program's printer is left as the user set
// it up (each print has a printer of its own).
//
// The records go through the engine 25 a step; between steps the thread
// waits for its window's next timer event, so every other window of the
// program stays live and "Стоп" is heard.
void PrintReport(ReportDataSource& formatter);

// Records per step.
inline constexpr int kRecordsPerStep = 25;

}  // namespace vesk
