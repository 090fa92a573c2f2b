#pragma once
// The report preview "Общий вид отчета": the pages a print run made, as
// whole pages in a grid or one page zoomed, with marks and the preview's
// own print dialog.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QPrinter;

namespace vesk {

// Shows `queue` (the page files, page n at position n - 1) on the calling
// thread. Returns 1 when the user chose to print: `queue` is then rewritten
// to the pages and copies to print (page files are not touched, they belong
// to the engine); 2 otherwise. Any of flags A, B and C keeps archiving off;
// `startWholePages` (or a `startZoom` of 0) starts on whole pages, else on
// zoom step `startZoom` (1 to 8).
int PreviewReport(QStringList& queue, quint8 flagA, quint8 landscape, quint8 flagB,
                  quint8 startWholePages, quint8 startZoom, quint8 flagC, quint8 archiveMode,
                  const QString& archiveName, QPrinter& printer);
// The same on the engine's printer.
int PreviewReport(QStringList& queue, quint8 flagA, quint8 landscape, quint8 flagB,
                  quint8 startWholePages, quint8 startZoom, quint8 flagC, quint8 archiveMode,
                  const QString& archiveName);

}  // namespace vesk
