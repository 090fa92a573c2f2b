#pragma once
// Whole reports out of their page files: into a PDF file ("print to file")
// and onto a printer.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/pages/page_image.h"

class QPrinter;

namespace vesk::pages {

// Writes the pages, in order, as one PDF file at `path`: every page on paper
// of its own size (a landscape page on landscape paper), with `title` as the
// document's title. False with `error` set when a page file cannot be read or
// the PDF cannot be written; `path` then keeps what it held before.
bool writePdf(const QStringList& pageFiles, const QString& path, QString* error = nullptr,
              const QString& title = {});
bool writePdf(const QVector<PageImage>& pages, const QString& path, QString* error = nullptr,
              const QString& title = {});

// Prints the page files on `printer` as the caller set it up (printer, copies,
// collation, output file); only the orientation follows the pages. The pages
// are placed from the top left corner of the printer's page rectangle at
// their size in inches. Where the printer makes no copies itself (printing to
// a file), every copy is printed here, in sets when collating. Nothing to
// print is success. A page file that cannot be read cancels the job; false
// with `error` set.
bool printPages(const QStringList& pageFiles, QPrinter& printer, QString* error = nullptr);

}  // namespace vesk::pages
