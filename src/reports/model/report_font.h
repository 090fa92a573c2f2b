#pragma once
// The font of a frame, a band or a whole report. A blank name and zero
// values inherit from the enclosing band and then the report.

#include <QString>
#include <cstdint>

#include "platform/pages/page_image.h"

namespace vesk {

struct ReportFont {
    QString NAME;            // at most 32 characters
    std::uint8_t SIZE = 0;   // points
    std::int32_t COLOR = 0;  // 0x00BBGGRR
    std::int32_t STYLE = 0;  // weight (400 normal, 700 bold) plus the flags below

    static constexpr std::int32_t Italic = 0x1000;
    static constexpr std::int32_t Underline = 0x2000;
    static constexpr std::int32_t StrikeOut = 0x4000;
    static constexpr std::int32_t WeightMask = 0x0FFF;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;

    // The page's form of a fully resolved font.
    pages::FontSpec pageFont() const {
        pages::FontSpec f;
        f.name = NAME;
        f.sizePt = SIZE;
        f.colour = COLOR;
        f.weight = (STYLE & WeightMask) ? (STYLE & WeightMask) : 400;
        f.italic = STYLE & Italic;
        f.underline = STYLE & Underline;
        f.strikeOut = STYLE & StrikeOut;
        return f;
    }
};

// Template units per inch: 0.5 mm when metric, 1/48 inch otherwise.
inline double templateUnitsPerInch(bool metric) {
    return metric ? 50.8 : 48.0;
}

}  // namespace vesk
