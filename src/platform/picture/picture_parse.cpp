// Reading a picture text into a Picture.

#include <QHash>

#include "platform/picture/picture_internal.h"

namespace vesk {

namespace picture_detail {

namespace {

// A cursor over the picture text after its "@X".
class Reader {
public:
    explicit Reader(QStringView text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // Past the end this gives a null QChar, which equals none of the marks looked for, so callers
    // can look ahead without checking the length first.
    QChar peek(qsizetype ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : QChar();
    }
    bool take(QChar c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Only the character in the text is folded, so the argument must be upper case already.
    bool takeNoCase(QChar upper) {
        if (peek().toUpper() != upper) return false;
        ++pos_;
        return true;
    }
    // A run of digits; -1 when there is none. Saturates far above any size.
    int number() {
        if (!isDigit(peek())) return -1;
        // The cap is applied at every step, so the largest intermediate value is 100000 * 10 + 9,
        // which fits an int. Digits beyond the cap are still consumed, so none are left behind for
        // the next step.
        int value = 0;
        while (isDigit(peek())) value = std::min(value * 10 + text_[pos_++].digitValue(), 100000);
        return value;
    }
    // "$" or "~text~"; false (and nothing taken) when neither stands here.
    bool currency(QString& out) {
        if (take(u'$')) {
            out = QStringLiteral("$");
            return true;
        }
        if (peek() != u'~') return false;
        // The closing "~" is looked for before anything is taken: "~kr~" gives "kr" and moves on
        // four characters, while an unclosed "~kr" leaves the cursor where it was.
        const qsizetype close = text_.indexOf(u'~', pos_ + 1);
        if (close < 0) return false;
        out = text_.mid(pos_ + 1, close - pos_ - 1).toString();
        pos_ = close + 1;
        return true;
    }
    QStringView rest() const { return text_.mid(pos_); }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

bool isDecimalMark(QChar c) {
    return c == u'.' || c == u',' || c == u'`' || c == u'v' || c == u'V';
}

// Reads the parts in a fixed order: currency, sign, fill, size, grouping, decimals, closing sign,
// trailing currency, "B". A part out of its place stays unread and fails the atEnd() check at the
// end.
bool parseNumber(Reader& r, Picture& p) {
    if (r.currency(p.currency)) p.currencyLeading = true;
    if (r.take(u'-'))
        p.sign = Picture::Sign::Leading;
    else if (r.take(u'('))
        p.sign = Picture::Sign::Brackets;
    if (r.take(u'_'))
        p.fill = Picture::Fill::Blanks;
    else if (r.take(u'*'))
        p.fill = Picture::Fill::Asterisks;
    else if (r.peek() == u'0' && isDigit(r.peek(1)))
        p.fill = Picture::Fill::Zeros;
    // A fill zero was only looked at, not taken, so it is read here as part of the number: "010"
    // gives size 10. A lone "0" is no fill and fails as size 0.
    p.size = r.number();
    if (p.size <= 0) return false;
    p.width = p.size;
    if (p.fill == Picture::Fill::Suppressed) p.grouping = u',';

    // A mark counts as the decimal mark only with a digit right after it. In "@N10.2" the "."
    // starts the decimals; in "@N10..2" the first "." is the grouping and the second starts the
    // decimals.
    const auto decimalsFollow = [&](qsizetype at) {
        return isDecimalMark(r.peek(at)) && isDigit(r.peek(at + 1));
    };
    const QChar g = r.peek();
    if (!decimalsFollow(0) && (g == u'.' || g == u'_' || g == u'-')) {
        // A lone "-" after the size is the trailing minus ("@N14-"); it is
        // the hyphen grouping when the sign stands elsewhere, decimals
        // follow, or a second "-" comes after it.
        const bool hyphenIsSign = g == u'-' && p.sign == Picture::Sign::None &&
                                  !decimalsFollow(1) && !r.rest().mid(1).contains(u'-');
        if (!hyphenIsSign) {
            r.take(g);
            p.grouping = g == u'_' ? QChar(u' ') : g;
        }
    }
    if (decimalsFollow(0)) {
        const QChar mark = r.peek();
        r.take(mark);
        p.decimals = r.number();
        if (mark == u'`') {
            // The comma mark brings period grouping unless another was given.
            if (p.grouping == u',') p.grouping = u'.';
            p.decimalSeparator = u',';
        } else {
            // With "v" the decimals are counted but the separator is null: "@N10v2" has two
            // decimals and no mark between.
            p.decimalSeparator = mark == u'v' || mark == u'V' ? QChar() : mark;
        }
    }
    // Must come after the grouping step, which has left a "-" here only if it is the sign. In
    // "@N14--" the first hyphen became the grouping and the second is taken here.
    if (p.sign == Picture::Sign::None && r.take(u'-')) {
        p.sign = Picture::Sign::Trailing;
    } else if (p.sign == Picture::Sign::Brackets) {
        if (!r.take(u')')) return false;
    }
    // A trailing currency is read only if no leading one was found; a second one stays unread and
    // makes the picture invalid.
    if (p.currency.isEmpty() && r.currency(p.currency)) p.currencyLeading = false;
    if (r.takeNoCase(u'B')) p.blankWhenZero = true;
    return r.atEnd();
}

bool parseScientific(Reader& r, Picture& p) {
    p.size = r.number();
    if (p.size <= 0) return false;
    // first() must not be asked for more characters than there are, hence the min.
    const QStringView marks = r.rest().first(std::min<qsizetype>(2, r.rest().size()));
    // The two-character marks are tested before the single "."; otherwise "..3" would lose one "."
    // and number() would find no digit.
    if (marks.startsWith(u"..")) {
        r.take(u'.'), r.take(u'.');
        p.grouping = u'.', p.decimalSeparator = u'.';
    } else if (marks.startsWith(u"_.")) {
        r.take(u'_'), r.take(u'.');
        p.grouping = u' ', p.decimalSeparator = u'.';
    } else if (r.take(u'`')) {
        p.grouping = u'.', p.decimalSeparator = u',';
    } else if (r.take(u'.')) {
        p.grouping = u',', p.decimalSeparator = u'.';
    } else {
        return false;
    }
    p.leading = r.number();
    if (p.leading < 0) return false;
    // The sign, the separator and the exponent need seven positions.
    if (p.size < 7) p.size = 10;
    // Relies on the size being at least 7 by now, so the limit cannot be negative. "@E9.4" keeps 2
    // leading digits; "@E5.2" becomes size 10 and keeps its 2.
    p.leading = std::min(p.leading, p.size - 7);
    p.width = p.size;
    if (r.takeNoCase(u'B')) p.blankWhenZero = true;
    return r.atEnd();
}

// The caller sets the default separator beforehand; it stays unless a mark follows the format
// number. "@D02-" gives format 2 with leading zeros and "-" as separator.
bool parseDateOrTime(Reader& r, Picture& p, int last) {
    if (r.peek() == u'0' && isDigit(r.peek(1))) p.leadingZeros = true;
    while (r.peek() == u'0' && isDigit(r.peek(1))) r.take(u'0');
    p.format = r.number();
    if (p.format < 1 || p.format > last) return false;
    const QChar s = r.peek();
    if (s == u'.' || s == u'-' || s == u'_' || s == u'`') {
        r.take(s);
        p.separator = s == u'_' ? QChar(u' ') : s == u'`' ? QChar(u',') : s;
    }
    if (r.takeNoCase(u'B')) p.blankWhenZero = true;
    return r.atEnd();
}

// "@P...P" and "@K...K", optionally followed by "B".
bool parseEnclosed(QStringView body, QChar marker, Picture& p) {
    // "B" is the flag only directly after the closing marker: "###PB" becomes "###P" with the flag
    // set, while "###B" fails the marker check below. Markers inside the pattern are kept, as only
    // the end is examined.
    if (body.size() >= 2 && body.back().toUpper() == u'B' &&
        body[body.size() - 2].toUpper() == marker) {
        p.blankWhenZero = true;
        body.chop(1);
    }
    if (body.isEmpty() || body.back().toUpper() != marker) return false;
    body.chop(1);
    if (body.isEmpty()) return false;
    p.pattern = body.toString();
    return true;
}

int keyInWidth(QStringView pattern) {
    int width = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A backslash and the character after it count as one position, so "\#a" is 2 wide. A
        // backslash at the very end counts as itself.
        if (pattern[i] == u'\\' && i + 1 < pattern.size()) ++i;
        ++width;
    }
    return width;
}

}  // namespace

QStringView trimmed(QStringView text) {
    return text.trimmed();
}

Picture parseUncached(QStringView text) {
    Picture p;
    // Kept as given, before trimming, and carried over to the invalid result too.
    p.text = text.toString();
    QStringView t = text;
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    while (!t.isEmpty() && t.front() == u' ') t = t.mid(1);
    if (t.startsWith(u'@')) t = t.mid(1);
    if (t.isEmpty()) return p;
    const QChar kind = t.front().toUpper();
    Reader r(t.mid(1));
    bool ok = false;
    switch (kind.unicode()) {
        case u'N':
            p.kind = Picture::Kind::Number;
            ok = parseNumber(r, p);
            break;
        case u'E':
            p.kind = Picture::Kind::Scientific;
            ok = parseScientific(r, p);
            break;
        case u'D':
            p.kind = Picture::Kind::Date;
            p.separator = u'/';
            ok = parseDateOrTime(r, p, 18);
            // Runs even if parsing failed, with whatever format was read; the width is then
            // dropped along with the rest below.
            p.width = dateWidth(p.format);
            break;
        case u'T':
            p.kind = Picture::Kind::Time;
            p.separator = u':';
            ok = parseDateOrTime(r, p, 8);
            p.width = timeWidth(p.format);
            break;
        case u'S':
            p.kind = Picture::Kind::String;
            p.length = r.number();
            p.width = p.length;
            // number() gives -1 when no length is written, so "@S" is invalid while "@S0" is
            // accepted.
            ok = p.length >= 0 && r.atEnd();
            break;
        case u'P':
            p.kind = Picture::Kind::Pattern;
            ok = parseEnclosed(r.rest(), u'P', p);
            p.width = int(p.pattern.size());
            break;
        case u'K':
            p.kind = Picture::Kind::KeyIn;
            ok = parseEnclosed(r.rest(), u'K', p);
            p.width = keyInWidth(p.pattern);
            break;
        default:
            break;
    }
    if (!ok) {
        // A failed parse may have filled some fields already, so a fresh Picture is returned that
        // carries nothing but the text.
        Picture invalid;
        invalid.text = p.text;
        return invalid;
    }
    return p;
}

}  // namespace picture_detail

Picture Picture::parse(QStringView picture) {
    // Pictures come from a few hundred distinct texts (windows, templates),
    // parsed again for every value shown: keep each one parsed. Only the one
    // GUI thread parses (its fibers never wait in here), so no lock is taken.
    static QHash<QString, Picture> cache;
    const QString key = picture.toString();
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // Emptying the whole cache bounds its growth. Callers are unaffected, since they receive
    // copies and never references into the hash.
    if (cache.size() > 10000) cache.clear();
    return *cache.insert(key, picture_detail::parseUncached(picture));
}

int pictureWidth(QStringView picture) {
    return Picture::parse(picture).width;
}

}  // namespace vesk
