/*
 * Measures text through Qt font metrics and rounds the results up to whole units, reusing earlier
 * work where it can. metrics() is the step the others build on: it finds or builds the data of the
 * given font and leaves last_, lastHeight_ and lastChars_ describing it, which advance(),
 * prefixAdvances() and lineHeight() then rely on. The surface is shared through one weak pointer,
 * so its caches last as long as somebody holds the pointer from acquire().
 */
#include "reports/model/measuring.h"

#include <cmath>

#include "platform/pages/text_measure.h"

namespace vesk {

namespace {
// The resolution pages' qfontFor() sizes its fonts for.
constexpr double kMeasureDpi = pages::kMeasureDpi;
// Characters below this code (Latin, Cyrillic, general punctuation) have their advances in a table.
constexpr char16_t kCommonChars = 0x2200;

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

// `russian` counts only when this call creates the surface; while one is open, its default font
// stays as the creating call chose it.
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

// last_ and lastChars_ stay valid when the hashes grow, because the hashes hold shared pointers
// and the objects themselves do not move.
const QFontMetricsF& MeasuringSurface::metrics(const pages::FontSpec& font) {
    if (last_ && font == lastFont_) return *last_;
    const QString key = fontKey(font);
    auto& slot = metrics_[key];
    if (!slot) slot = std::make_shared<QFontMetricsF>(pages::qfontFor(font));
    auto& chars = charAdvances_[key];
    if (!chars) chars = std::make_shared<CharAdvances>();
    lastFont_ = font;
    last_ = slot.get();
    lastHeight_ = last_->height();
    // The remembered advance belongs to the previous font, so even the same text must be measured
    // anew.
    lastText_.clear();
    lastChars_ = chars.get();
    return *slot;
}

int MeasuringSurface::width(const pages::FontSpec& font, const QString& text, double unitsPerInch) {
    return toUnits(advance(font, text), unitsPerInch);
}

double MeasuringSurface::advance(const pages::FontSpec& font, const QString& text) {
    if (text.isEmpty()) return 0.0;
    const QFontMetricsF& m = metrics(font);
    if (text == lastText_ && last_ == &m) return lastAdvance_;
    lastText_ = text;
    lastAdvance_ = m.horizontalAdvance(text);
    return lastAdvance_;
}

std::vector<double> MeasuringSurface::prefixAdvances(const pages::FontSpec& font,
                                                     const QString& text) {
    const QFontMetricsF& m = metrics(font);
    CharAdvances& chars = *lastChars_;
    if (chars.common.empty()) chars.common.assign(kCommonChars, -1.0);
    // One entry more than the text has characters: advances 5 and 6 give 0, 5, 11. Kerning between
    // neighbours is not included.
    std::vector<double> sums(size_t(text.size()) + 1, 0.0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        double advance;
        if (c < kCommonChars) {
            double& known = chars.common[c];
            if (known < 0) known = m.horizontalAdvance(QChar(c));
            advance = known;
        } else {
            auto it = chars.other.constFind(c);
            if (it == chars.other.constEnd())
                it = chars.other.insert(c, m.horizontalAdvance(QChar(c)));
            advance = it.value();
        }
        sums[size_t(i) + 1] = sums[size_t(i)] + advance;
    }
    return sums;
}

int MeasuringSurface::toUnits(double advance, double unitsPerInch) {
    // The 1e-9 absorbs floating-point noise: 15.0000000002 gives 15, not 16, while 15.2 still
    // gives 16.
    return int(std::ceil(advance * unitsPerInch / kMeasureDpi - 1e-9));
}

int MeasuringSurface::lineHeight(const pages::FontSpec& font, double unitsPerInch) {
    metrics(font);
    return std::max(1, int(std::ceil(lastHeight_ * unitsPerInch / kMeasureDpi - 1e-9)));
}

}  // namespace vesk
