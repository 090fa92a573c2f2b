#pragma once
// Page files made in a test, and the text of PDFs read back.

#include <QString>
#include <QStringList>

namespace vesk::test {

// Writes `count` A4 page files into `folder`; page n says "Страница n" in
// large letters at the top, carries lines of text and, near the bottom, a
// black square in the n-th of 12 places (its mark, for outputs whose text
// cannot be read back).
QStringList makePageFiles(const QString& folder, int count, bool landscape = false);

// The text of every page of a PDF (pdftotext), page by page, trimmed.
QStringList pdfPages(const QString& pdfFile);

// The page labels ("Страница n") a PDF carries, in the order of its sheets.
QList<int> pdfPageNumbers(const QString& pdfFile);

// The marks of the sheets of a PDF, in order (0 for a sheet without one).
QList<int> pdfPageMarks(const QString& pdfFile);

}  // namespace vesk::test
