/*
 * Converts between Unicode and the single-byte pages CP1251 and CP866, and gives Russian-aware
 * case mapping, ordering and fixed-width fitting. Conversions go through tables built on first
 * use. Comparisons look up a weight per UTF-16 unit, computed after folding to upper case, and
 * treat the shorter text as padded with blanks. collate adds a case tie-break to that same primary
 * order. Widths and positions count UTF-16 units, not visible characters.
 */
#include "platform/text/text.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <vector>

namespace vesk {

namespace {

// One single-byte code page, its tables built once from iconv.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    // Indexed by UTF-16 unit; -1 marks a unit the page lacks. The type is wider than a byte so
    // that -1 stays distinct from code 255.
    std::vector<qint16> fromUnicode = std::vector<qint16>(0x10000, -1);

    explicit CodePage(const char* name) {
        iconv_t cd = iconv_open("UTF-16LE", name);
        for (int b = 0; b < 256; ++b) {
            // U+FFFD remains for a byte from 0x80 up that iconv can't convert, or when the
            // converter didn't open.
            char16_t unit = 0xFFFD;
            if (b < 0x80) unit = char16_t(b);  // both pages are ASCII below 0x80
            if (cd != iconv_t(-1)) {
                char in = char(b);
                unsigned char out[8] = {};
                char* inPtr = &in;
                char* outPtr = reinterpret_cast<char*>(out);
                size_t inLeft = 1, outLeft = sizeof out;
                // Resets the converter, so a failed byte can't affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Accepts only a result of exactly one UTF-16 unit, low byte first. In CP1251 byte
                // 0xC0 gives 0x10 0x04, which is joined to U+0410.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) &&
                    sizeof out - outLeft == 2)
                    unit = char16_t(out[0] | (out[1] << 8));
            }
            toUnicode[b] = unit;
            // If two bytes decode to the same unit, the lower byte wins. U+FFFD is left out, so
            // encoding it gives the replacement and not some undefined byte.
            if (unit != 0xFFFD && fromUnicode[unit] < 0) fromUnicode[unit] = qint16(b);
        }
        if (cd != iconv_t(-1)) iconv_close(cd);
    }

    // Each byte becomes exactly one unit, so offsets in the text match offsets in the bytes.
    QString decode(QByteArrayView bytes) const {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = QChar(toUnicode[static_cast<unsigned char>(bytes[i])]);
        return text;
    }

    QByteArray encode(QStringView text) const {
        // The text's length is an upper bound; surrogate pairs shrink the result, hence the
        // truncate at the end.
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char* out = bytes.data();
        qsizetype n = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;  // one replacement for the whole pair
            // For a pair, unit is still the high surrogate, which has no code, so one kUnmappable
            // is written.
            const qint16 code = fromUnicode[unit];
            out[n++] = code < 0 ? kUnmappable : char(code);
        }
        bytes.truncate(n);
        return bytes;
    }
};

const CodePage& cp1251() {
    static const CodePage page("CP1251");
    return page;
}

const CodePage& cp866() {
    static const CodePage page("CP866");
    return page;
}

// Case pairs outside A-Z and the contiguous Cyrillic rows.
bool isCp1251CyrillicLower(char16_t u) {
    // U+045D is left out of the row, and U+0491 lies outside it, so both need their own test.
    return (u >= 0x0430 && u <= 0x045F && u != 0x045D) || u == 0x0491;
}
bool isCp1251CyrillicUpper(char16_t u) {
    return (u >= 0x0400 && u <= 0x042F && u != 0x040D) || u == 0x0490;
}

// Each row has its own distance: U+0430 goes to U+0410, but U+0451 goes to U+0401. Units outside
// these rows come back unchanged.
char16_t upperUnit(char16_t u) {
    if (u >= u'a' && u <= u'z') return char16_t(u - 32);
    if (u >= 0x0430 && u <= 0x044F) return char16_t(u - 0x20);
    if (u >= 0x0450 && u <= 0x045F && u != 0x045D) return char16_t(u - 0x50);
    if (u == 0x0491) return 0x0490;
    return u;
}

// The inverse of upperUnit over the same rows; both must change together, or case round trips
// break.
char16_t lowerUnit(char16_t u) {
    if (u >= u'A' && u <= u'Z') return char16_t(u + 32);
    if (u >= 0x0410 && u <= 0x042F) return char16_t(u + 0x20);
    if (u >= 0x0400 && u <= 0x040F && u != 0x040D) return char16_t(u + 0x50);
    if (u == 0x0490) return 0x0491;
    return u;
}

// Upper-case Cyrillic letters of cp1251 in dictionary order.
constexpr char16_t kCyrillicOrder[] = {
    u'А', u'Б', u'В', u'Г', u'Ґ', u'Ѓ', u'Д', u'Ђ', u'Е', u'Ё', u'Є', u'Ж', u'З', u'Ѕ', u'И', u'І',
    u'Ї', u'Й', u'Ј', u'К', u'Ќ', u'Л', u'Љ', u'М', u'Н', u'Њ', u'О', u'П', u'Р', u'С', u'Т', u'Ћ',
    u'У', u'Ў', u'Ф', u'Х', u'Ц', u'Ч', u'Џ', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я'};

// The order of the enumerators is the sort order: blanks before symbols, then digits, Latin and
// Cyrillic.
enum Group : quint32 { Control, Blank, Symbol, Digit, Latin, Cyrillic, OtherLetter };

// The group fills the high half and the rank the low 16 bits, so group always outweighs rank.
// Digit 5 weighs 0x30005.
constexpr quint32 weightOf(Group g, quint32 rank) {
    return (quint32(g) << 16) | rank;
}

// Weight of an upper-cased unit: distinct units get distinct weights.
quint32 computeWeight(char16_t u) {
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return weightOf(Control, u);
    if (u == u' ') return weightOf(Blank, 0);
    if (u >= u'0' && u <= u'9') return weightOf(Digit, u - u'0');
    if (u >= u'A' && u <= u'Z') return weightOf(Latin, u - u'A');
    // Rank is the place in kCyrillicOrder, not the code: Ё gets 9, right after Е with 8, though
    // its code lies below А. A unit missing from the list falls through to the tests below.
    if (u >= 0x0400 && u <= 0x0491)
        for (quint32 i = 0; i < std::size(kCyrillicOrder); ++i)
            if (kCyrillicOrder[i] == u) return weightOf(Cyrillic, i);
    if (QChar::isLetter(u)) return weightOf(OtherLetter, u);
    return weightOf(Symbol, u);
}

// Folded weights of every unit, so a comparison is two look-ups per place.
struct WeightTable {
    std::vector<quint32> folded = std::vector<quint32>(0x10000);
    WeightTable() {
        // Folding before weighing gives both cases of a letter the same weight.
        for (quint32 u = 0; u < 0x10000; ++u) folded[u] = computeWeight(upperUnit(char16_t(u)));
    }
};

const WeightTable& weights() {
    static const WeightTable table;
    return table;
}

constexpr char16_t kPad = u' ';

inline char16_t unitAt(QStringView s, qsizetype i) {
    return i < s.size() ? s[i].unicode() : kPad;
}

// Returns -1, 0 or 1. "ab" equals "ab  ", and sorts before "ab!" because a symbol outweighs a
// blank. It sorts after "ab" with a tab, since control characters weigh less than the padding.
int comparePrimary(QStringView a, QStringView b) {
    // Every key insert and lookup runs through here many times: walk the
    // common length without bounds checks, then weigh the longer text's
    // tail against the blanks the shorter one is padded with.
    static const quint32* const w = weights().folded.data();
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    const qsizetype na = a.size(), nb = b.size(), common = std::min(na, nb);
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ua = pa[i], ub = pb[i];
        if (ua == ub) continue;
        const quint32 wa = w[ua], wb = w[ub];
        // Different units with equal weight are two cases of one letter, so the walk goes on.
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    const quint32 pad = w[kPad];
    for (qsizetype i = common; i < na; ++i)
        if (const quint32 wa = w[pa[i]]; wa != pad) return wa < pad ? -1 : 1;
    for (qsizetype i = common; i < nb; ++i)
        if (const quint32 wb = w[pb[i]]; wb != pad) return pad < wb ? -1 : 1;
    return 0;
}

}  // namespace

QString fromCp1251(QByteArrayView bytes) {
    return cp1251().decode(bytes);
}
QByteArray toCp1251(QStringView text) {
    return cp1251().encode(text);
}
QString fromCp866(QByteArrayView bytes) {
    return cp866().decode(bytes);
}
QByteArray toCp866(QStringView text) {
    return cp866().encode(text);
}

int cp1251Code(QChar c) {
    // Gives 0 to 255, or -1 when CP1251 has no such character.
    return cp1251().fromUnicode[c.unicode()];
}

QChar toUpperRu(QChar c) {
    return QChar(upperUnit(c.unicode()));
}
QChar toLowerRu(QChar c) {
    return QChar(lowerUnit(c.unicode()));
}

// Mapping is unit by unit, so the length never changes; letters outside Latin A-Z and the Cyrillic
// rows stay as they are.
QString toUpperRu(QStringView text) {
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) result[i] = QChar(upperUnit(text[i].unicode()));
    return result;
}

QString toLowerRu(QStringView text) {
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) result[i] = QChar(lowerUnit(text[i].unicode()));
    return result;
}

bool isUpperRu(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || isCp1251CyrillicUpper(u);
}

bool isLowerRu(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || isCp1251CyrillicLower(u);
}

bool isAlphaRu(QChar c) {
    return isUpperRu(c) || isLowerRu(c);
}

int compareNoCase(QStringView a, QStringView b) {
    return comparePrimary(a, b);
}

// A total of 0 means equal apart from trailing blanks; unlike compareNoCase, this tells "аб" from
// "Аб" and puts the lower-case one first.
int collate(QStringView a, QStringView b) {
    if (const int primary = comparePrimary(a, b)) return primary;
    // Same letters: the first place that differs only in case decides.
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = unitAt(a, i), ub = unitAt(b, i);
        // The primary weights are equal here, so differing units are a case pair, and if ua isn't
        // the lower one, ub is.
        if (ua != ub) return isLowerRu(QChar(ua)) ? -1 : 1;
    }
    return 0;
}

// Strips only U+0020; tabs and other white space stay. A text of blanks becomes empty.
QString clipRight(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return text.first(end).toString();
}

// An empty text counts as blank.
bool isBlank(QStringView text) {
    for (QChar c : text)
        if (c != u' ') return false;
    return true;
}

QString fitToWidth(QStringView text, int width) {
    if (width <= 0) return QString();
    if (text.size() <= width) return text.toString();
    qsizetype cut = width;
    // Avoids leaving half a surrogate pair at the end: two letters and an emoji are 4 units, and
    // width 3 keeps just the 2 letters. text[cut] exists because the text is longer than width.
    if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate()) --cut;
    return text.first(cut).toString();
}

QString padToWidth(QStringView text, int width) {
    QString result = fitToWidth(text, width);
    // Also fills the place freed when fitToWidth drops a split pair, so any positive width gives
    // exactly that many units.
    if (result.size() < width) result.append(QString(width - result.size(), u' '));
    return result;
}

}  // namespace vesk
