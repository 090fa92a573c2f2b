/*
 * Measures text in the caller's units from font metrics taken at a fixed fine resolution. Holders
 * share one surface through a weak reference, so it and its cached metrics go when the last holder
 * releases it.
 */
#include "reports/measuring.h"

#include <cmath>

#include "platform/pages/text_measure.h"

namespace vesk {

namespace {
// The resolution pages' qfontFor() sizes its fonts for: one thousandth of an inch.
constexpr double kMeasureDpi = 1000.0;

std::weak_ptr<MeasuringSurface>& openSurface() {
    static std::weak_ptr<MeasuringSurface> surface;
    return surface;
}

QString fontKey(const pages::FontSpec& f) {
    return QStringLiteral("%1|%2|%3|%4%5%6")
        .arg(f.name)
        .arg(f.sizePt)
        .arg(f.weight)
        .arg(int(f.italic))
        .arg(int(f.underline))
        .arg(int(f.strikeOut));
}
}  // namespace

// The flag counts only when this call creates the surface; one already open keeps its default
// font.
std::shared_ptr<MeasuringSurface> MeasuringSurface::acquire(bool russian) {
    std::shared_ptr<MeasuringSurface> surface = openSurface().lock();
    if (!surface) {
        surface = std::make_shared<MeasuringSurface>(russian);
        openSurface() = surface;
    }
    return surface;
}

bool MeasuringSurface::isOpen() {
    return !openSurface().expired();
}

MeasuringSurface::MeasuringSurface(bool russian) {
    defaultFont_.name = russian ? QStringLiteral("Arial Cyr") : QStringLiteral("Arial");
    defaultFont_.sizePt = 10;
}

const QFontMetricsF& MeasuringSurface::metrics(const pages::FontSpec& font) {
    const QString key = fontKey(font);
    // A run of calls with one font skips the map lookup.
    if (last_ && key == lastKey_) return *last_;
    auto& slot = metrics_[key];
    if (!slot) slot = std::make_shared<QFontMetricsF>(pages::qfontFor(font));
    lastKey_ = key;
    last_ = slot.get();
    return *slot;
}

int MeasuringSurface::width(const pages::FontSpec& font, const QString& text, double unitsPerInch) {
    // An advance of 1234 at 100 units per inch gives 123.4, so 124. Subtracting 1e-9 keeps
    // floating-point noise above a whole number from adding a unit.
    return int(
        std::ceil(metrics(font).horizontalAdvance(text) * unitsPerInch / kMeasureDpi - 1e-9));
}

int MeasuringSurface::lineHeight(const pages::FontSpec& font, double unitsPerInch) {
    return std::max(1, int(std::ceil(metrics(font).height() * unitsPerInch / kMeasureDpi - 1e-9)));
}

}  // namespace vesk
