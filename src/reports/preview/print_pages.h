#pragma once
// Printing finished page images: page files drawn on a QPrinter (a CUPS
// printer through Qt Print Support, or a PDF file).

#include <QString>
#include <QStringList>
#include <memory>

#include "reports/model/print_choices.h"

class QPrinter;

namespace vesk {

// The program's printer: the one the user sets up in the printer setup (a
// printer, or the file output of the system's print dialog), followed by
// every print. It is never painted on itself: each print takes a printer of
// its own made from it (jobPrinter), so a print that fails leaves nothing
// behind that could stop the next one.
QPrinter& reportPrinter();

// A printer of its own for one print, set up as `setup` is: the same
// printer or output file, paper, colour, duplex and page order.
std::unique_ptr<QPrinter> jobPrinter(const QPrinter& setup);

// The printer as the dialogs show it: the file it prints to, or its name.
QString printerShownName(const QPrinter& printer);

// Why nothing was printed when the chosen pages name no page of the report.
QString noPageChosenText();

// Prints `files` (page files), one sheet each, in order, on `printer` as it
// is set up. Nothing is sent when the list is empty. False, with `error`
// set, when the printer cannot start or a page file cannot be read (the job
// is then abandoned, nothing half-printed comes out).
bool printPageFiles(const QStringList& files, QPrinter& printer, QString* error = nullptr);

// The sheets of `copies` copies of `files`: collated 1, 2, 3, 1, 2, 3;
// otherwise 1, 1, 2, 2, 3, 3.
QStringList withCopies(const QStringList& files, int copies, bool collate);

// Prints the pages of `pages` (page files, page n at position n - 1) that
// the chosen ranges and parity select, with the chosen copies, collation and
// output file; the sheets are landscape when `choices.landscape`. The job
// goes to a printer of its own set up as `setup`, which stays as it was.
// Where the printer makes no copies itself (a file), the copies are further
// sheets of the job. Returns the number of pages sent (0 when there are no
// pages or no ranges); -1 on failure, with `error` set, also when the ranges
// and parity select none of the pages.
int PrintPageImages(const PrintChoices& choices, const QStringList& pages, const QPrinter& setup,
                    QString* error = nullptr);
int PrintPageImages(const PrintChoices& choices, const QStringList& pages);

}  // namespace vesk
