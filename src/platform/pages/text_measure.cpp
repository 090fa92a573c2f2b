#include "platform/pages/text_measure.h"

#include <QFontMetricsF>
#include <cmath>

namespace vesk::pages {

namespace {
// Fonts are measured in report units: a pixel of the measuring font is one
// thousandth of an inch, fine enough that rounding never shifts a break.
constexpr double kMeasureDpi = 1000.0;
}  // namespace

QString mappedFamily(const QString& templateName) {
    const QString name = templateName.trimmed();
    const QString key = name.toLower();
    if (key.isEmpty() || key == "arial" || key == "arial cyr" || key == "helvetica" || key == "ms sans serif")
        return QStringLiteral("Liberation Sans");
    if (key == "times new roman" || key == "times new roman cyr" || key == "times")
        return QStringLiteral("Liberation Serif");
    if (key == "courier new" || key == "courier new cyr" || key == "courier")
        return QStringLiteral("Liberation Mono");
    return name;
}

QFont qfontFor(const FontSpec& font) {
    QFont f(mappedFamily(font.name));
    f.setPixelSize(std::max(1, int(std::lround(font.sizePt * kMeasureDpi / 72.0))));
    f.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

int textWidth(const FontSpec& font, const QString& text, double unitsPerInch) {
    const QFontMetricsF metrics(qfontFor(font));
    return int(std::ceil(metrics.horizontalAdvance(text) * unitsPerInch / kMeasureDpi - 1e-9));
}

int lineHeight(const FontSpec& font, double unitsPerInch) {
    const QFontMetricsF metrics(qfontFor(font));
    return std::max(1, int(std::ceil(metrics.height() * unitsPerInch / kMeasureDpi - 1e-9)));
}

}  // namespace vesk::pages
