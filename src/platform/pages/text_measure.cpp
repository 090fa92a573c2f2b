#include "platform/pages/text_measure.h"

#include <QFontDatabase>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace vesk::pages {

namespace {

const QString kSansFamily = QStringLiteral("Liberation Sans");
const QString kSerifFamily = QStringLiteral("Liberation Serif");
const QString kMonoFamily = QStringLiteral("Liberation Mono");

// The old system's fonts and their metric-compatible families.
QString aliasOf(QString key) {
    static const char* const kScripts[] = {" cyr", " ce", " baltic", " greek", " tur"};
    for (const char* script : kScripts) {
        if (key.endsWith(QLatin1String(script))) {
            key.chop(qsizetype(std::strlen(script)));
            break;
        }
    }
    if (key.isEmpty() || key == u"arial" || key == u"helvetica") return kSansFamily;
    if (key == u"times new roman" || key == u"times") return kSerifFamily;
    if (key == u"courier new" || key == u"courier") return kMonoFamily;
    return {};
}

// A font that is not here is drawn in the Liberation family of its kind, so
// at least fixed-pitch columns stay fixed-pitch.
QString fallbackFor(const QString& key) {
    static const char* const kMonoWords[] = {"mono",  "courier",    "console",
                                             "fixed", "typewriter", "terminal"};
    static const char* const kSerifWords[] = {"serif",      "roman",    "times",
                                              "georgia",    "garamond", "bookman",
                                              "schoolbook", "palatino", "cambria"};
    const auto any = [&key](const auto& words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&key](const char* w) { return key.contains(QLatin1String(w)); });
    };
    if (any(kMonoWords)) return kMonoFamily;
    if (any(kSerifWords) && !key.contains(QLatin1String("sans"))) return kSerifFamily;
    return kSansFamily;
}

// Installed families by lower-case name, read once: the font database does
// not change under a running program.
const QHash<QString, QString>& installedFamilies() {
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> map;
        for (const QString& family : QFontDatabase::families())
            map.insert(family.toLower(), family);
        return map;
    }();
    return families;
}

ResolvedFamily resolveUncached(const QString& key) {
    const auto& installed = installedFamilies();
    const QString alias = aliasOf(key);
    if (!alias.isEmpty()) return {alias, !installed.contains(alias.toLower())};
    const auto found = installed.constFind(key);
    if (found != installed.constEnd()) return {found.value(), false};
    return {fallbackFor(key), true};
}

struct MetricsKey {
    QString name;
    int sizePt;
    int weight;
    int flags;
    friend bool operator==(const MetricsKey&, const MetricsKey&) = default;
};
size_t qHash(const MetricsKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.name, k.sizePt, k.weight, k.flags);
}

MetricsKey keyOf(const FontSpec& f) {
    return {f.name, f.sizePt, f.weight,
            int(f.italic) | int(f.underline) << 1 | int(f.strikeOut) << 2};
}

double roundUp(double value) {
    // Ceil, but a width that is a whole number but for rounding noise stays.
    return std::ceil(value - 1e-6);
}

}  // namespace

ResolvedFamily resolveFamily(const QString& templateName) {
    thread_local QHash<QString, ResolvedFamily> cache;
    const QString key = templateName.trimmed().toLower();
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) found = cache.insert(key, resolveUncached(key));
    return found.value();
}

QString mappedFamily(const QString& templateName) {
    return resolveFamily(templateName).family;
}

bool fontIsAvailable(const QString& templateName) {
    return !resolveFamily(templateName).substituted;
}

QFont qfontFor(const FontSpec& font) {
    QFont f(mappedFamily(font.name));
    f.setPixelSize(std::max(1, int(std::lround(font.sizePt * kMeasureDpi / 72.0))));
    f.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    // Unhinted outlines and no kerning: advances then scale with the size
    // alone, the same on the screen, the printer and in a PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

const MeasuringFont& measuringFont(const FontSpec& font) {
    thread_local QHash<MetricsKey, std::shared_ptr<MeasuringFont>> cache;
    // Runs of one font follow each other: the last one is checked first.
    thread_local FontSpec last;
    thread_local const MeasuringFont* lastFont = nullptr;
    if (lastFont && font.name == last.name && font.sizePt == last.sizePt &&
        font.weight == last.weight && font.italic == last.italic &&
        font.underline == last.underline && font.strikeOut == last.strikeOut)
        return *lastFont;
    const MetricsKey key = keyOf(font);
    auto found = cache.find(key);
    if (found == cache.end()) {
        const QFont qfont = qfontFor(font);
        found = cache.insert(
            key, std::make_shared<MeasuringFont>(MeasuringFont{qfont, QFontMetricsF(qfont), {}}));
    }
    last = font;
    lastFont = found.value().get();
    return *lastFont;
}

namespace {

// Latin, Cyrillic and their punctuation are laid out glyph by glyph without
// shaping (the fonts are set so), so a text's advance is the sum of its
// characters' advances; anything else is measured as a whole.
constexpr char16_t kSimpleEnd = 0x2200;
bool simple(char16_t c) {
    if (c < 0x0530)
        return c >= 0x20 && c != 0xAD && !(c >= 0x0300 && c < 0x0370) &&
               !(c >= 0x0483 && c < 0x048A);
    return (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F) ||
           (c >= 0x20A0 && c < 0x20C0) || c == 0x2116 || c == 0x2122;
}

double advanceOf(const MeasuringFont& f, const QString& text) {
    if (f.advances.isEmpty()) f.advances.fill(-1.0f, kSimpleEnd);
    double sum = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!simple(c)) return f.metrics.horizontalAdvance(text);
        float& advance = f.advances[c];
        if (advance < 0) advance = float(f.metrics.horizontalAdvance(ch));
        sum += advance;
    }
    return sum;
}

}  // namespace

int textWidth(const FontSpec& font, const QString& text, double unitsPerInch) {
    const double width = advanceOf(measuringFont(font), text);
    return int(roundUp(width * unitsPerInch / kMeasureDpi));
}

int lineHeight(const FontSpec& font, double unitsPerInch) {
    const double height = measuringFont(font).metrics.height();
    return std::max(1, int(roundUp(height * unitsPerInch / kMeasureDpi)));
}

}  // namespace vesk::pages
