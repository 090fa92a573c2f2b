/*
 * Makes numbered page files for the print tests and reads back which of them ended up in a PDF,
 * and in what order. A page carries its number twice, as a text label and as the place of a black
 * square. pdfPageNumbers finds the label in the text that pdfPages gets from pdftotext, while
 * pdfPageMarks draws the sheets with pdftoppm and looks for the square. Writer and reader both
 * take the square's place from markPlace, so they agree. A missing PDF or a tool that does not
 * finish gives an empty list.
 */
#include "print_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/pages/page_file.h"

namespace vesk::test {

namespace {

constexpr int kMarkPlaces = 12;

// The square that marks page n (1 to 12), in report units.
QRect markPlace(int n) {
    // Page 1 has its square at x 500 and page 12 at 500 + 11 * 600 = 7100. Page 13 would fall on
    // the place of page 1 again, so marks tell at most 12 pages apart.
    return QRect(500 + ((n - 1) % kMarkPlaces) * 600, 10300, 400, 400);
}

}  // namespace

QStringList makePageFiles(const QString& folder, int count, bool landscape) {
    QStringList files;
    for (int n = 1; n <= count; ++n) {
        pages::PageImage page;
        if (landscape) {
            // Size and flag change together, before the boxes and lines below take their lengths
            // from the width.
            std::swap(page.width, page.height);
            page.landscape = true;
        }
        page.addBox({QRect(500, 500, page.width - 1000, 100), 0x00C08040});
        page.addLine({QPoint(500, 1900), QPoint(page.width - 500, 1900), 20, 0});
        pages::FontSpec big{QStringLiteral("Arial Cyr"), 28, 0, 700};
        page.addText({QPoint(800, 900), QStringLiteral("Страница %1").arg(n), big, {}});
        pages::FontSpec body{QStringLiteral("Times New Roman"), 12, 0x00000080, 400};
        // The last line stands at 2200 + 29 * 250 = 9450, clear of the mark at 10300.
        for (int line = 0; line < 30; ++line)
            page.addText(
                {QPoint(800, 2200 + line * 250),
                 QStringLiteral("Платежное поручение № %1, строка %2").arg(n).arg(line + 1),
                 body,
                 {}});
        page.addBox({markPlace(n), 0});
        const QString path = QDir(folder).filePath(QStringLiteral("page%1.vpg").arg(n));
        // One failed write gives an empty list, which a caller can tell by its size.
        if (!pages::writePageFile(page, path)) return {};
        files.append(path);
    }
    return files;
}

QStringList pdfPages(const QString& pdfFile) {
    if (!QFileInfo::exists(pdfFile)) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends every page with a form feed.
    if (text.endsWith(QLatin1Char('\f'))) text.chop(1);
    // Just one form feed was cut off, so a blank last sheet still counts as an empty entry.
    QStringList sheets = text.split(QLatin1Char('\f'));
    for (QString& s : sheets) s = s.trimmed();
    return sheets;
}

QList<int> pdfPageMarks(const QString& pdfFile) {
    if (!QFileInfo::exists(pdfFile)) return {};
    QTemporaryDir dir;
    QProcess p;
    const int dpi = 20;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdfFile,
             dir.filePath(QStringLiteral("sheet"))});
    if (!p.waitForFinished(60000)) return {};
    QList<int> marks;
    QStringList sheets = QDir(dir.path()).entryList({QStringLiteral("sheet*.pgm")}, QDir::Files);
    // Numbered sheet-1, sheet-2 ... (padded alike), so the names sort in order.
    sheets.sort();
    for (const QString& name : sheets) {
        QImage sheet(dir.filePath(name));
        int found = 0;
        for (int n = 1; n <= kMarkPlaces && !sheet.isNull(); ++n) {
            // Report units are thousandths of an inch: the square of page 1 has its centre near
            // (700, 10500), which at 20 dpi is pixel (14, 210), inside a square 8 pixels wide.
            const QPoint centre = markPlace(n).center() * dpi / 1000;
            if (qGray(sheet.pixel(centre)) < 100) {
                found = n;
                break;
            }
        }
        // A sheet without a mark, or one that did not load, adds 0, so the list keeps one entry
        // per sheet.
        marks.append(found);
    }
    return marks;
}

QList<int> pdfPageNumbers(const QString& pdfFile) {
    static const QRegularExpression label(QStringLiteral("Страница\\s+(\\d+)"));
    QList<int> numbers;
    for (const QString& sheet : pdfPages(pdfFile)) {
        const QRegularExpressionMatch m = label.match(sheet);
        numbers.append(m.hasMatch() ? m.captured(1).toInt() : 0);
    }
    return numbers;
}

}  // namespace vesk::test
