#pragma once
// The measuring surface every formatter lays its frames out on: widths and
// line heights of texts in a given font, in any unit. It opens with the
// first formatter and closes with the last; it keeps no "current font", so
// formatters that share it never see each other's settings.
//
// It measures exactly as platform/pages' textWidth() and lineHeight() do
// (the same fonts at the same fixed resolution, rounded up to whole units),
// and keeps the font metrics it built, since a layout measures one line
// many times while trimming it.

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/pages/page_image.h"

namespace vesk {

class MeasuringSurface {
public:
    // The surface, opened when no formatter holds it yet; `russian` picks
    // the variant with "Arial Cyr" 10 as its font, else "Arial" 10.
    static std::shared_ptr<MeasuringSurface> acquire(bool russian);
    // Whether some formatter holds the surface open.
    static bool isOpen();

    explicit MeasuringSurface(bool russian);
    const pages::FontSpec& defaultFont() const { return defaultFont_; }

    int width(const pages::FontSpec& font, const QString& text, double unitsPerInch);
    // The width of `text` at the measuring resolution, and that width in
    // whole units (rounded up), so one measure serves desk and page alike.
    double advance(const pages::FontSpec& font, const QString& text);
    static int toUnits(double advance, double unitsPerInch);
    // Running sums of the characters' own advances: sums[i] is about the
    // width of the first i characters. Quick, for finding where a line
    // ends; the chosen line is then measured as a whole.
    std::vector<double> prefixAdvances(const pages::FontSpec& font, const QString& text);
    int lineHeight(const pages::FontSpec& font, double unitsPerInch);

private:
    const QFontMetricsF& metrics(const pages::FontSpec& font);
    pages::FontSpec defaultFont_;
    QHash<QString, std::shared_ptr<QFontMetricsF>> metrics_;
    pages::FontSpec lastFont_;
    // The advances of single characters per font: the common ones (Latin,
    // Cyrillic, punctuation) in a table by code, -1 until measured; the rest by code.
    struct CharAdvances {
        std::vector<double> common;
        QHash<char16_t, double> other;
    };
    QHash<QString, std::shared_ptr<CharAdvances>> charAdvances_;
    CharAdvances* lastChars_ = nullptr;
    // The text measured last: a layout asks for the line it just chose again.
    QString lastText_;
    double lastAdvance_ = 0;
    const QFontMetricsF* last_ = nullptr;
    // The line height of the last font at the measuring resolution.
    double lastHeight_ = 0;
};

}  // namespace vesk
