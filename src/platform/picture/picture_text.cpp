// Text pictures: strings (@S) and key-in patterns (@K).

#include <QList>

#include "platform/picture/picture_internal.h"
#include "platform/text/text.h"

namespace vesk::picture_detail {

QString formatString(const Value& value, const Picture& p) {
    QString text = value.toString();
    // A text that fits is shown as it is, shared rather than copied.
    if (p.length > 0 && text.size() <= p.length) return text;
    return fitToWidth(text, p.length);
}

std::optional<Value> deformatString(QStringView text, const Picture& p) {
    // The length is checked on what clipRight() leaves, while the full text goes to fitToWidth().
    // What clipRight() drops may therefore run past p.length without a refusal.
    if (clipRight(text).size() > p.length) return std::nullopt;
    return Value(fitToWidth(text, p.length));
}

namespace {

// One position of a key-in pattern: a placeholder or a literal character.
struct KeySlot {
    QChar kind;  // '#', '<', '@', '^', '_', '?' or 0 for a literal
    QChar literal;
};

// Splits a pattern into positions; a backslash turns the next character into a literal, so "\##"
// is a literal "#" followed by a digit placeholder. The count must equal keyInWidth() for the same
// pattern.
QList<KeySlot> keySlots(QStringView pattern) {
    QList<KeySlot> positions;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            positions.append({QChar(), pattern[++i]});
        } else if (c == u'#' || c == u'<' || c == u'@' || c == u'^' || c == u'_' || c == u'?') {
            positions.append({c, QChar()});
        } else {
            positions.append({QChar(), c});
        }
    }
    return positions;
}

}  // namespace

// A key-in value is the text as it was keyed, literals included.
QString formatKeyIn(const Value& value, const Picture& p) {
    const QString text = value.toString();
    // Gives an empty string, not a run of spaces as wide as the picture.
    if (p.blankWhenZero && isBlank(text)) return {};
    return fitToWidth(text, p.width);
}

// Checks the input position by position against the pattern and refuses it at the first mismatch.
// The result keeps the literals, as formatKeyIn() expects, but "^" and "_" change the case of
// letters, so it can differ from what was typed.
std::optional<Value> deformatKeyIn(QStringView input, const Picture& p) {
    const QList<KeySlot> positions = keySlots(p.pattern);
    if (clipRight(input).size() > positions.size()) return std::nullopt;
    // Padding to the full count makes text[i] valid for every position. Missing characters then
    // read as spaces, which "#" refuses and "?" accepts.
    const QString text =
        input.left(positions.size()).toString().leftJustified(positions.size(), u' ');
    QString out;
    bool digitSeen = false;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const KeySlot& s = positions[i];
        const QChar c = text[i];
        if (s.kind.isNull()) {
            if (c != s.literal) return std::nullopt;
            out += c;
            continue;
        }
        switch (s.kind.unicode()) {
            case u'#':
                if (!isDigit(c)) return std::nullopt;
                digitSeen = true;
                out += c;
                break;
            case u'<':
                // A space is allowed only while no digit has been seen anywhere earlier in the
                // pattern. With "<<#", "  5" passes and "1 5" is refused; a literal in between
                // does not reset this, so "1- 2" fails "#-<#".
                if (!isDigit(c) && !(c == u' ' && !digitSeen)) return std::nullopt;
                digitSeen = digitSeen || isDigit(c);
                out += c;
                break;
            case u'@':
                if (!isAlphaRu(c)) return std::nullopt;
                out += c;
                break;
            case u'^':
                if (!isAlphaRu(c)) return std::nullopt;
                out += toUpperRu(c);
                break;
            case u'_':
                if (!isAlphaRu(c)) return std::nullopt;
                out += toLowerRu(c);
                break;
            default:  // '?': any character
                out += c;
        }
    }
    return Value(out);
}

}  // namespace vesk::picture_detail
