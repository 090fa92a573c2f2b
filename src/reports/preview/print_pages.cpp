#include "reports/preview/print_pages.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

#include "platform/pages/page_file.h"
#include "platform/pages/page_render.h"
#include "platform/ui/wait.h"

namespace vesk {

namespace {

// Where a page of `page` report units lands on the printer: the whole sheet
// at its true size, the page's corner on the paper's corner.
QRectF sheetTarget(const pages::PageImage& page, QPrinter& printer) {
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    QRectF target(0, 0, page.width * dpiX / 1000.0, page.height * dpiY / 1000.0);
    if (!printer.fullPage()) {
        // The painter starts at the printable area: step back to the paper.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        target.translate(paper.topLeft() - area.topLeft());
    }
    return target;
}

}  // namespace

QStringList withCopies(const QStringList& files, int copies, bool collate) {
    QStringList sheets;
    if (copies < 1) copies = 1;
    sheets.reserve(files.size() * copies);
    if (collate) {
        for (int c = 0; c < copies; ++c) sheets.append(files);
    } else {
        for (const QString& f : files)
            for (int c = 0; c < copies; ++c) sheets.append(f);
    }
    return sheets;
}

QPrinter& reportPrinter() {
    // Kept to the very end: a printer taken down after the application
    // object would reach into a print system that is already gone.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

std::unique_ptr<QPrinter> jobPrinter(const QPrinter& setup) {
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (setup.outputFormat() == QPrinter::PdfFormat) {
        job->setOutputFormat(QPrinter::PdfFormat);
        job->setOutputFileName(setup.outputFileName());
    } else {
        job->setPrinterName(setup.printerName());
    }
    job->setResolution(setup.resolution());
    job->setPageLayout(setup.pageLayout());
    job->setColorMode(setup.colorMode());
    job->setDuplex(setup.duplex());
    job->setPageOrder(setup.pageOrder());
    job->setPaperSource(setup.paperSource());
    job->setFullPage(setup.fullPage());
    return job;
}

QString printerShownName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return QDir::toNativeSeparators(printer.outputFileName());
    return printer.printerName();
}

QString noPageChosenText() {
    return QStringLiteral("Не выбрано ни одной страницы");
}

bool printPageFiles(const QStringList& files, QPrinter& printer, QString* error) {
    if (files.isEmpty()) return true;
    QPainter painter;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString why;
        const std::optional<pages::PageImage> page = pages::readPageFile(files.at(i), &why);
        if (!page) {
            if (painter.isActive()) {
                printer.abort();
                painter.end();
            }
            if (error) *error = why.isEmpty() ? files.at(i) : why;
            return false;
        }
        if (i == 0) {
            if (!painter.begin(&printer)) {
                if (error) *error = QStringLiteral("Принтер не готов к печати");
                return false;
            }
        } else if (!printer.newPage()) {
            printer.abort();
            painter.end();
            if (error) *error = QStringLiteral("Принтер не принял страницу");
            return false;
        }
        pages::renderSheet(*page, painter, sheetTarget(*page, printer));
    }
    return painter.end();
}

int PrintPageImages(const PrintChoices& choices, const QStringList& pages, const QPrinter& setup,
                    QString* error) {
    if (pages.isEmpty() || choices.pageRanges.isEmpty()) return 0;
    const QList<int> chosen = pagesToPrint(choices.pageRanges, choices.parity, int(pages.size()));
    if (chosen.isEmpty()) {
        // Pages typed beyond the report: nothing went out, and the user must know.
        if (error) *error = noPageChosenText();
        return -1;
    }
    QStringList files;
    files.reserve(chosen.size());
    for (int j : chosen) files.append(pages.at(j - 1));

    WaitCursor busy;
    const std::unique_ptr<QPrinter> job = jobPrinter(setup);
    QPrinter& printer = *job;
    if (choices.printToFile) printer.setOutputFileName(choices.printToFileName);
    const int copies = qMax<int>(choices.copies, 1);
    const bool collate = copies > 1 && choices.collateCopies;
    if (printer.outputFileName().isEmpty() && printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
    } else {
        // A file (or a printer that cannot) makes no copies of its own:
        // they go into the job as further sheets.
        files = withCopies(files, copies, collate);
        printer.setCopyCount(1);
        printer.setCollateCopies(false);
    }
    printer.setPageOrientation(choices.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!choices.reportName.isEmpty()) printer.setDocName(choices.reportName);

    return printPageFiles(files, printer, error) ? int(chosen.size()) : -1;
}

int PrintPageImages(const PrintChoices& choices, const QStringList& pages) {
    return PrintPageImages(choices, pages, reportPrinter());
}

}  // namespace vesk
