#pragma once
// The designer's test print: the template as it stands, without records,
// laid out on paper and handed to the formatter's preview, so the user sees
// how the bands and frames will sit on the printed page.

#include <QString>
#include <vector>

#include "platform/pages/page_image.h"
#include "reports/model/report_frame.h"

namespace vesk {

class ReportFormatter;

// The pages of a test print at `scale`. Every band in order, one below the
// other from the top margin, each as a section of its own height at its
// horizontal place; the page footer at its place at the foot of the page.
// Every frame is drawn as a printed page shows it, with its text as it
// stands: no record is read, so a formula shows as written (or as the
// sample of its picture while the designer shows masks). Bands that do not
// fit above the page footer's place continue on a further page, so none is
// lost. The template is left as it was.
std::vector<pages::PageImage> TestPrintPages(ReportFormatter& f, const PageScale& scale);

// The test print on the printer named `printer`: its scale for the
// template's orientation, the pages written as page files into
// PRINTPREVIEWQUEUE, RESPONSE 1 and the formatter's PagesReady (the run's
// preview). Afterwards, however the preview ends, the files are removed and
// PRINTPREVIEWQUEUE is empty. A page that cannot be written is said to the
// user; then nothing is shown and RESPONSE stays as it was.
void TestPrint(ReportFormatter& f, const QString& printer);
// The same on the engine's printer.
void TestPrint(ReportFormatter& f);

}  // namespace vesk
