#pragma once
// Page files made in a test, and the text of PDFs read back.

#include <QString>
#include <QStringList>

namespace vesk::test {

// Writes `count` A4 page files into `folder`; page n says "Страница n" in
// large letters at the top and carries a framed box, so that a grab of a
// preview shows where each page lands.
QStringList makePageFiles(const QString& folder, int count, bool landscape = false);

// The text of every page of a PDF (pdftotext), page by page, trimmed.
QStringList pdfPages(const QString& pdfFile);

// The page labels ("Страница n") a PDF carries, in the order of its sheets.
QList<int> pdfPageNumbers(const QString& pdfFile);

}  // namespace vesk::test
