#pragma once
// Text measuring shared by the designer's desk, the engine, the preview and
// the printer: one fixed logical resolution, so every device breaks lines
// alike, offscreen too. Template names of fonts map to metric-compatible
// installed fonts.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QVector>

#include "platform/pages/page_image.h"

namespace vesk::pages {

// Fonts are laid out at this many pixels per inch: a whole number of pixels
// per point (10), so the font sizes of templates are met exactly.
inline constexpr double kMeasureDpi = 720.0;

// The family a template's font name draws with.
struct ResolvedFamily {
    QString family;
    // True when the template's font is not what draws: the name is neither a
    // metric-compatible alias nor installed, so the text is drawn in the
    // fallback family and its widths may differ from the designer's.
    bool substituted = false;
};

// Template names map to installed families, ignoring case:
// - "Arial", "Helvetica" → Liberation Sans; "Times New Roman", "Times" →
//   Liberation Serif; "Courier New", "Courier" → Liberation Mono; each also
//   with a script suffix (" Cyr", " CE", " Baltic", " Greek", " Tur");
//   a blank name is "Arial";
// - an installed family draws as itself;
// - anything else (also "MS Sans Serif", whose widths nothing here matches)
//   falls back to the Liberation family of its kind (Mono for "Lucida
//   Console" and other fixed-pitch names, Serif for "MS Serif" and other
//   serif names, Sans for the rest) and is marked substituted.
ResolvedFamily resolveFamily(const QString& templateName);

// The installed family used for a template's font name (see resolveFamily).
QString mappedFamily(const QString& templateName);

// False when text in this font would be drawn in a substitute.
bool fontIsAvailable(const QString& templateName);

// The QFont that draws `font`, sized in pixels of the measuring resolution.
QFont qfontFor(const FontSpec& font);

// The QFont of `font` and its metrics at the measuring resolution, kept per
// font: asking again is cheap, and a painter given the same QFont again
// finds its glyphs at once.
struct MeasuringFont {
    QFont font;
    QFontMetricsF metrics;
    // Advances of the characters that need no shaping, filled as they come.
    mutable QVector<float> advances;
};
const MeasuringFont& measuringFont(const FontSpec& font);

// Width of `text` and height of one line in `font`, in units of which
// `unitsPerInch` make an inch (1000 for report units, 50.8 for metric
// template units of 0.5 mm, 48 for imperial ones). Whole units, rounded up.
int textWidth(const FontSpec& font, const QString& text, double unitsPerInch);
int lineHeight(const FontSpec& font, double unitsPerInch);

}  // namespace vesk::pages
