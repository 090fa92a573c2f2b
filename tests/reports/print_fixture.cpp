#include "print_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/pages/page_file.h"

namespace vesk::test {

QStringList makePageFiles(const QString& folder, int count, bool landscape) {
    QStringList files;
    for (int n = 1; n <= count; ++n) {
        pages::PageImage page;
        if (landscape) {
            std::swap(page.width, page.height);
            page.landscape = true;
        }
        page.addBox({QRect(500, 500, page.width - 1000, 100), 0x00C08040});
        page.addLine({QPoint(500, 1900), QPoint(page.width - 500, 1900), 20, 0});
        pages::FontSpec big{QStringLiteral("Arial Cyr"), 28, 0, 700};
        page.addText({QPoint(800, 900), QStringLiteral("Страница %1").arg(n), big, {}});
        pages::FontSpec body{QStringLiteral("Times New Roman"), 12, 0x00000080, 400};
        for (int line = 0; line < 30; ++line)
            page.addText({QPoint(800, 2200 + line * 250),
                          QStringLiteral("Платежное поручение № %1, строка %2").arg(n).arg(line + 1),
                          body,
                          {}});
        const QString path = QDir(folder).filePath(QStringLiteral("page%1.vpg").arg(n));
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
    QStringList sheets = text.split(QLatin1Char('\f'));
    for (QString& s : sheets) s = s.trimmed();
    return sheets;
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
