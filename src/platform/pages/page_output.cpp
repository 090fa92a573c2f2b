/*
 * Writes a sequence of page images as one PDF. Both public overloads wrap their input in a
 * callback that yields a page by index, and one shared routine pulls pages through it in order, so
 * page files are decoded one at a time. Drawing goes to a temporary file that takes the target's
 * place after the last page.
 */
#include "platform/pages/page_output.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <functional>

#include "platform/pages/page_file.h"
#include "platform/pages/page_render.h"
#include "platform/pages/text_measure.h"

namespace vesk::pages {

namespace {

using PageSource = std::function<std::optional<PageImage>(int index, QString* error)>;

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

QPageLayout::Orientation orientationOf(const PageImage& page) {
    return page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Paper of the page's own size; QPageSize wants it upright, the orientation
// turns it.
QPageLayout pdfLayout(const PageImage& page) {
    // An 11693 x 8268 page gives 8.268 x 11.693 inches here, and the Landscape orientation then
    // swaps the sides back.
    const QSizeF upright(std::min(page.width, page.height) / 1000.0,
                         std::max(page.width, page.height) / 1000.0);
    return QPageLayout(QPageSize(upright, QPageSize::Inch), orientationOf(page), QMarginsF());
}

bool writePdfFrom(int count, const PageSource& pageAt, const QString& path, QString* error,
                  const QString& title) {
    if (count <= 0) return fail(error, QStringLiteral("No pages to write"));
    QString why;
    // Fetched ahead of the loop because the first sheet's layout must be set before the painter
    // begins on the writer.
    std::optional<PageImage> page = pageAt(0, &why);
    if (!page) return fail(error, why);

    // Written beside its place and moved over it only when whole, as a
    // page file is (see replaceFile).
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) return fail(error, file.errorString());
    {
        // The block ends the writer's life before the file is moved; the painter, declared after
        // it, is destroyed first.
        QPdfWriter writer(&file);
        // Device pixels at the measuring resolution: the page is drawn 1:1.
        writer.setResolution(int(kMeasureDpi));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vesk"));
        writer.setPageLayout(pdfLayout(*page));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(error, QStringLiteral("The PDF file cannot be written"));
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                page = pageAt(i, &why);
                if (!page) {
                    painter.end();
                    return fail(error, why);
                }
                // A new layout applies from the next sheet on, so it has to precede newPage().
                writer.setPageLayout(pdfLayout(*page));
                writer.newPage();
            }
            // At 720 dpi a unit is 0.72 pixels: a width of 8268 becomes 5952.96.
            renderSheet(
                *page, painter,
                QRectF(0, 0, page->width * kMeasureDpi / 1000, page->height * kMeasureDpi / 1000));
        }
        // Ending the painter completes the PDF, which must happen before replaceFile.
        painter.end();
    }
    return replaceFile(file, path, error);
}

PageSource fromFiles(const QStringList& pageFiles) {
    // Holds the list by reference, so the list must outlive the returned callback.
    return [&pageFiles](int i, QString* error) -> std::optional<PageImage> {
        QString why;
        auto page = readPageFile(pageFiles[i], &why);
        if (!page && error) *error = pageFiles[i] + QStringLiteral(": ") + why;
        return page;
    };
}

}  // namespace

bool writePdf(const QStringList& pageFiles, const QString& path, QString* error,
              const QString& title) {
    return writePdfFrom(int(pageFiles.size()), fromFiles(pageFiles), path, error, title);
}

bool writePdf(const QVector<PageImage>& pages, const QString& path, QString* error,
              const QString& title) {
    return writePdfFrom(
        int(pages.size()), [&pages](int i, QString*) { return std::optional(pages[i]); }, path,
        error, title);
}

}  // namespace vesk::pages
