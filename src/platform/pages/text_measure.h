#pragma once
// Text measuring shared by the designer's desk, the engine, the preview and
// the printer: one fixed logical resolution, so every device breaks lines
// alike, offscreen too. Template names of fonts map to metric-compatible
// installed fonts.

#include <QFont>
#include <QString>

#include "platform/pages/page_image.h"

namespace vesk::pages {

// The installed family used for a template's font name: "Arial Cyr"/"Arial"
// → Liberation Sans, "Times New Roman" → Liberation Serif, "Courier New" →
// Liberation Mono; other names are looked up as given.
QString mappedFamily(const QString& templateName);

// The QFont that draws `font`, sized for the fixed measuring resolution.
QFont qfontFor(const FontSpec& font);

// Width of `text` and height of one line in `font`, in units of which
// `unitsPerInch` make an inch (1000 for report units, 1 / 0.05 cm for
// metric template units, 48 for imperial ones). Whole units, rounded up.
int textWidth(const FontSpec& font, const QString& text, double unitsPerInch);
int lineHeight(const FontSpec& font, double unitsPerInch);

}  // namespace vesk::pages
