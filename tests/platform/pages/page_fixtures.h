#pragma once
// Pages and pictures the page tests share.

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QString>

#include "../jpeg/jpeg_encode.h"
#include "platform/pages/page_image.h"

namespace vesk::test {

inline pages::FontSpec font(const char* name, int size = 10, int weight = 400) {
    pages::FontSpec f;
    f.name = QString::fromUtf8(name);
    f.sizePt = size;
    f.weight = weight;
    return f;
}

inline pages::TextRun run(int x, int y, const QString& text, const pages::FontSpec& f,
                          QRect clip = {}) {
    return pages::TextRun{QPoint(x, y), text, f, clip};
}

inline QByteArray bmpOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A full A4 page of 400 text runs: 50 rows of 8 columns in three fonts,
// Cyrillic texts of a register's usual width, each in its frame's clip as
// the layout leaves it: fitted, one in ten running over.
inline pages::PageImage fullTextPage() {
    pages::PageImage page;
    const pages::FontSpec fonts[] = {font("Arial Cyr", 8), font("Times New Roman", 9),
                                     font("Courier New", 8, 700)};
    const QString words[] = {u"Платёж"_qs,   u"поручение"_qs, u"ООО «Нива»"_qs,
                             u"1 234,89"_qs, u"Банк"_qs,      u"р/с 4070"_qs};
    for (int row = 0; row < 50; ++row) {
        for (int col = 0; col < 8; ++col) {
            const int x = 220 + col * 1000, y = 500 + row * 210;
            const int n = row * 8 + col;
            const QString text = words[(row + col) % 6] + u' ' + QString::number(n);
            const int width = n % 10 == 0 ? 500 : 1000;
            page.addText(run(x, y, text, fonts[col % 3], QRect(x - 20, y - 10, width, 200)));
        }
    }
    return page;
}

// Runs a poppler tool and gives its standard output.
inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace vesk::test
