#pragma once
// Printing finished page images: page files drawn on a QPrinter (a CUPS
// printer through Qt Print Support, or a PDF file).

#include <QString>
#include <QStringList>

#include "reports/print_choices.h"

class QPrinter;

namespace vesk {

// The printer the report engine prints on: one for the program, set up by
// the user in the printer setup. The engine never makes another behind the
// user's back, so the printer, paper and options chosen there hold.
QPrinter& reportPrinter();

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
// output file; the sheets are landscape when `choices.landscape`. Where the
// printer makes no copies itself (a file), the copies are further sheets of
// the job. Afterwards
// the printer prints to no file again, one copy, uncollated. Returns the
// number of pages sent (0 when none was selected); -1 on failure, with
// `error` set.
int PrintPageImages(const PrintChoices& choices, const QStringList& pages, QPrinter& printer,
                    QString* error = nullptr);
int PrintPageImages(const PrintChoices& choices, const QStringList& pages);

}  // namespace vesk
