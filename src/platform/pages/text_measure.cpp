#include "platform/pages/text_measure.h"

#include <QFontDatabase>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace vesk::pages {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

// The old system's fonts and their metric-compatible families.
QString aliasOf(QString key) {
    static const char* const kScripts[] = {" cyr", " ce", " baltic", " greek", " tur"};
    for (const char* script : kScripts) {
        if (key.endsWith(QLatin1String(script))) {
            key.chop(qsizetype(std::strlen(script)));
            break;
        }
    }
    if (key.isEmpty() || key == u"arial" || key == u"helvetica") return kSans;
    if (key == u"times new roman" || key == u"times") return kSerif;
    if (key == u"courier new" || key == u"courier") return kMono;
    return {};
}

// Installed families by lower-case name, read once: the font database does
// not change under a running program.
const QHash<QString, QString>& installedFamilies() {
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> map;
        for (const QString& family : QFontDatabase::families()) map.insert(family.toLower(), family);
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
    return {kSans, true};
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

QString mappedFamily(const QString& templateName) { return resolveFamily(templateName).family; }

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
    return f;
}

const QFontMetricsF& measuringMetrics(const FontSpec& font) {
    thread_local QHash<MetricsKey, std::shared_ptr<QFontMetricsF>> cache;
    // Runs of one font follow each other: the last one is checked first.
    thread_local FontSpec last;
    thread_local QFontMetricsF* lastMetrics = nullptr;
    if (lastMetrics && font.name == last.name && font.sizePt == last.sizePt &&
        font.weight == last.weight && font.italic == last.italic &&
        font.underline == last.underline && font.strikeOut == last.strikeOut)
        return *lastMetrics;
    const MetricsKey key = keyOf(font);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, std::make_shared<QFontMetricsF>(qfontFor(font)));
    last = font;
    lastMetrics = found.value().get();
    return *lastMetrics;
}

int textWidth(const FontSpec& font, const QString& text, double unitsPerInch) {
    const double width = measuringMetrics(font).horizontalAdvance(text);
    return int(roundUp(width * unitsPerInch / kMeasureDpi));
}

int lineHeight(const FontSpec& font, double unitsPerInch) {
    const double height = measuringMetrics(font).height();
    return std::max(1, int(roundUp(height * unitsPerInch / kMeasureDpi)));
}

}  // namespace vesk::pages
