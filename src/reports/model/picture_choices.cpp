/*
 * Translates between a picture such as "@N-14.2", the separate choices held in PictureChoices, and
 * a sample text that shows the layout. ParsePicture picks a parser by the letter after "@"; the
 * parser returns 1 or 0 and writes choices as it goes, so a failed parse can leave some of them
 * changed, the kind included. BuildPicture turns choices back into a picture, and PictureSample
 * draws from the choices, not from the picture. The choices are small numbers whose meaning the
 * parser, the builder and the sample must share: a new value has to be added to all three.
 */
#include "reports/model/picture_choices.h"

#include <array>

#include "platform/text/text.h"

namespace vesk {

namespace {

// The longest currency text and pattern a choice can hold.
constexpr int kSymbolLength = 11;
constexpr int kPatternLength = 128;

// ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A number of the picture, 1-based positions s..e; 0 when not found.
struct Span {
    int s = 0;
    int e = 0;
    bool found() const { return s > 0; }
};

// The picture's two numbers, scanning from position 3. The first one starts
// at a digit 1-9 (a leading "0" is the fill); the second at any digit after.
// Text between "~" marks is a currency symbol and holds no number.
struct Numbers {
    QString text;  // the picture, trailing blanks removed, currency masked
    Span first, second;
    // The character just left of `pos`, null when there is none. `pos` must not lie more than one
    // past the end, as only the lower bound is checked.
    QChar before(int pos) const { return pos >= 2 ? text[pos - 2] : QChar(); }
    // Null outside the text, so a caller may look one past the end without a check.
    QChar at(int pos) const { return pos >= 1 && pos <= text.size() ? text[pos - 1] : QChar(); }
};

// For "@N-14.2" the first number is at 4..5 and the second at 7..7. With masking, "@N~R2~14.2"
// gives 14 as the first number; unmasked, the 2 of the currency would be taken.
Numbers findNumbers(QString text, bool maskCurrency) {
    Numbers n;
    if (maskCurrency) {
        // The mask replaces character for character, so every position found in the masked text
        // also holds in the picture itself.
        const qsizetype open = text.indexOf(u'~', 2);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'~', open + 1);
        if (close > open + 1)
            for (qsizetype i = open; i <= close; ++i) text[i] = u'~';
    }
    n.text = text;
    const int len = int(text.size());
    int i = 3;
    while (i <= len && !(n.at(i) >= u'1' && n.at(i) <= u'9')) ++i;
    if (i > len) return n;
    n.first.s = i;
    while (i <= len && isDigit(n.at(i))) ++i;
    n.first.e = i - 1;
    while (i <= len && !isDigit(n.at(i))) ++i;
    if (i > len) return n;
    n.second.s = i;
    while (i <= len && isDigit(n.at(i))) ++i;
    n.second.e = i - 1;
    return n;
}

// A number of at most 255: pictures never store a value that does not fit
// its 8-bit choice.
bool takeNumber(const Numbers& n, const Span& span, quint8& out) {
    // Stopping at the first value above 255 also keeps a long row of digits from overflowing the
    // int. `out` is untouched on failure. The span must have been found: position 0 of an unfound
    // one holds no digit.
    int value = 0;
    for (int i = span.s; i <= span.e; ++i) {
        value = value * 10 + n.at(i).digitValue();
        if (value > 255) return false;
    }
    out = quint8(value);
    return true;
}

bool endsWithB(QStringView text) {
    return !text.isEmpty() && (text.back() == u'B' || text.back() == u'b');
}

// Reads everything by its place relative to the two numbers. "@N-14.2B" gives size 14, 2 decimals,
// a leading minus, default grouping and blank when zero.
int parseNumeric(const QString& picture, PictureChoices& c) {
    const Numbers n = findNumbers(picture, true);
    if (!n.first.found() || n.first.s < 3) return 0;
    const QString& t = n.text;
    const int len = int(t.size());
    if (!takeNumber(n, n.first, c.numericSize)) return 0;

    const bool hasSecond = n.second.found();
    if (hasSecond) {
        if (!takeNumber(n, n.second, c.numericDecimals)) return 0;
        // Only a comma directly before the decimals selects choice 2; whatever else stands there
        // counts as a point.
        c.decimalSeparator = n.before(n.second.s) == u',' ? 2 : 1;
    } else {
        c.numericDecimals = 0;
        c.decimalSeparator = 1;
    }

    c.leadingZeros = 1;
    if (n.first.s >= 4) {
        // The fill is the character right before the size, looked at only from position 3 on so
        // that the "N" is not taken for one. In "@N014" the size starts at the 1, and the "0"
        // before it gives choice 2.
        const QChar fill = n.before(n.first.s);
        c.leadingZeros = fill == u'0' ? 2 : fill == u'_' ? 3 : fill == u'*' ? 4 : 1;
    }

    // Currency: "$" or the text between two "~" (masked in t, read from the
    // picture itself).
    const qsizetype dollar = t.indexOf(u'$', 2);
    // Both searches use the masked text, so a "$" inside a "~" pair does not count as the plain
    // dollar sign.
    const qsizetype tilde = t.indexOf(u'~', 2);
    qsizetype mark = -1;
    if (dollar >= 0) {
        c.currencySymbol = QStringLiteral("$");
        mark = dollar;
    } else if (tilde >= 0) {
        const qsizetype close = picture.indexOf(u'~', tilde + 1);
        if (close > tilde + 1) {
            const QString symbol = picture.mid(tilde + 1, close - tilde - 1);
            if (symbol.size() > kSymbolLength) return 0;
            c.currencySymbol = symbol;
        }
        mark = tilde;
    }
    // `mark` is 0-based and first.s is 1-based, hence the + 1. In "@N$14.2" the mark becomes 3,
    // before the size at 4, giving choice 2; in "@N14.2$" it becomes 7, giving choice 3.
    c.currencyPosition = mark < 0 ? 1 : (mark + 1 < n.first.s ? 2 : 3);
    c.numericBlankWhenZero = endsWithB(t) ? 1 : 0;

    // Minus sign and grouping. A "-" right after the size is the hyphen
    // grouping only when something else carries the sign or decimals follow;
    // alone it is the trailing minus ("@N14-").
    bool leadingMinus = false;
    for (int i = 3; i <= n.first.s; ++i)
        if (n.at(i) == u'-') leadingMinus = true;
    const bool brackets = t.contains(u'(') && t.contains(u')');
    const int after = n.first.e + 1;
    const QChar next = after <= len ? n.at(after) : QChar();
    // At most one character between the numbers means it is the decimal separator, not grouping:
    // "@N14.2" has no grouping mark, while "@N14..2" has "." for grouping and "." for the
    // decimals.
    const bool adjacent = hasSecond && n.second.s - n.first.e <= 2;
    int trailingMinusFrom = n.first.s;
    c.grouping = 1;
    if (!adjacent && !(!hasSecond && n.first.e == len)) {
        if (next == u'.') {
            c.grouping = 2;
        } else if (next == u'_') {
            c.grouping = 4;
        } else if (next == u'-') {
            // `after` is a 1-based position used as a 0-based index, so the search starts just
            // behind the hyphen at `after`. In "@N14--" the first hyphen therefore groups and the
            // second is the trailing minus.
            const bool anotherMinus = t.indexOf(u'-', after) >= 0;
            if (hasSecond || leadingMinus || brackets || anotherMinus) {
                c.grouping = 3;
                // Skips the grouping hyphen, which would otherwise be counted as the minus sign
                // too.
                trailingMinusFrom = after + 1;
            }
        }
    }
    bool trailingMinus = false;
    for (int i = trailingMinusFrom; i <= len; ++i)
        if (n.at(i) == u'-') trailingMinus = true;
    // When several signs are present, the leading minus wins over the trailing one, and that over
    // brackets; 4 means no sign.
    c.minusSign = leadingMinus ? 1 : trailingMinus ? 2 : brackets ? 3 : 4;
    return 1;
}

int parseScientific(const QString& picture, PictureChoices& c) {
    const Numbers n = findNumbers(picture, false);
    if (!n.first.found() || !n.second.found()) return 0;
    // first.e, 1-based, is also the 0-based index of the character after the number. "@E12..3" has
    // its numbers at 3..4 and 7..7, so two characters from index 4 are taken: "..".
    const QStringView between = QStringView(n.text).mid(n.first.e, n.second.s - n.first.e - 1);
    if (between == u".") {
        c.scientificGrouping = 1, c.scientificDecimalSeparator = 1;
    } else if (between == u"..") {
        c.scientificGrouping = 2, c.scientificDecimalSeparator = 1;
    } else if (between == u"`") {
        c.scientificGrouping = 2, c.scientificDecimalSeparator = 2;
    } else if (between == u"_.") {
        c.scientificGrouping = 3, c.scientificDecimalSeparator = 1;
    } else {
        return 0;
    }
    if (!takeNumber(n, n.first, c.scientificTotal)) return 0;
    if (!takeNumber(n, n.second, c.scientificLeading)) return 0;
    if (c.scientificTotal < 7) c.scientificTotal = 10;
    // Seven places are kept for the sign, the separator and the five-character exponent that
    // scientificSample draws. "@E9.3" thus becomes total 9 with 2 leading. Correcting the total
    // first keeps this subtraction from going below zero.
    if (c.scientificTotal - c.scientificLeading < 7) c.scientificLeading = c.scientificTotal - 7;
    c.scientificBlankWhenZero = endsWithB(n.text) ? 1 : 0;
    return 1;
}

// Dates and times share their notation: "@D", optional "0", the format, the
// separator, "B".
int parseDateOrTime(const QString& picture, int last, quint8& format, quint8& separator,
                    quint8& leadingZeros, quint8& blankWhenZero) {
    // `last` is the highest format number, 18 for dates and 8 for times. "@D06-B" gives format 6,
    // leading zeros on, separator choice 3 and blank when zero.
    const Numbers n = findNumbers(picture, false);
    if (!n.first.found()) return 0;
    quint8 number = 0;
    if (!takeNumber(n, n.first, number) || number < 1 || number > last) return 0;
    format = number;
    // The number itself starts at 1-9, so a "0" before it is the leading-zero flag; in "@D10" the
    // zero belongs to the number and the flag is off.
    leadingZeros = n.before(n.first.s) == u'0' ? 1 : 2;
    separator = 1;
    if (n.first.e < n.text.size()) {
        // Other characters, such as the closing "B", leave the format's own separator, choice 1.
        const QChar s = n.at(n.first.e + 1);
        separator = s == u'.' ? 2 : s == u'-' ? 3 : s == u'_' ? 4 : s == u'`' ? 5 : 1;
    }
    blankWhenZero = endsWithB(n.text) ? 1 : 0;
    return 1;
}

int parsePattern(const QString& t, PictureChoices& c) {
    const qsizetype len = t.size();
    QString pattern;
    if (endsWithB(t)) {
        // In "@PB" the "P" before the "B" is the opening one. Without the minimum length, mid()
        // would get a count of -1 and return the "B" itself as the pattern.
        if (len < 4 || (t[len - 2] != u'P' && t[len - 2] != u'p')) return 0;
        pattern = t.mid(2, len - 4);
        c.patternBlankWhenZero = 1;
    } else if (t.back() == u'P' || t.back() == u'p') {
        pattern = t.mid(2, len - 3);
        c.patternBlankWhenZero = 0;
    } else {
        return 0;
    }
    if (pattern.isEmpty() || pattern.size() > kPatternLength) return 0;
    c.pattern = pattern;
    return 1;
}

// Only digits may follow "@S", at least one of them and 255 at most: "@S20" gives 20, while "@S"
// and "@S20B" fail.
int parseString(const QString& t, PictureChoices& c) {
    if (t.size() <= 2) return 0;
    int value = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
        if (!isDigit(t[i])) return 0;
        value = value * 10 + t[i].digitValue();
        if (value > 255) return 0;
    }
    c.stringLength = quint8(value);
    return 1;
}

QString currencyText(const PictureChoices& c) {
    QString symbol = clipRight(c.currencySymbol);
    // A "~" inside the symbol would end it early and break the picture.
    symbol.remove(u'~');
    // parseNumeric reads "$" without marks, so it is written bare; "EUR" becomes "~EUR~".
    if (symbol == u"$") return symbol;
    if (symbol.isEmpty()) return {};
    return QStringLiteral("~") + symbol + u'~';
}

// The notation uses "_" for a blank and "`" for a comma, as dateOrTimeSample shows them; choice 1
// adds nothing.
QString separatorSuffix(int separator) {
    switch (separator) {
        case 2:
            return QStringLiteral(".");
        case 3:
            return QStringLiteral("-");
        case 4:
            return QStringLiteral("_");
        case 5:
            return QStringLiteral("`");
        default:
            return {};
    }
}

// The order of the parts is what parseNumeric depends on: the fill directly before the size and
// the grouping directly after it. Size 14, 2 decimals, "." grouping and a leading minus give
// "@N-14..2".
QString buildNumeric(const PictureChoices& c) {
    QString p = QStringLiteral("@N");
    if (c.currencyPosition == 2) p += currencyText(c);
    if (c.minusSign == 1) p += u'-';
    if (c.minusSign == 3) p += u'(';
    if (c.leadingZeros == 2) p += u'0';
    if (c.leadingZeros == 3) p += u'_';
    if (c.leadingZeros == 4) p += u'*';
    p += QString::number(c.numericSize);
    if (c.grouping == 2) p += u'.';
    if (c.grouping == 3) p += u'-';
    if (c.grouping == 4) p += u'_';
    // With no decimals the separator is left out too, so that parsing finds no second number and
    // returns 0 decimals again.
    if (c.numericDecimals > 0) {
        p += c.decimalSeparator == 2 ? u',' : u'.';
        p += QString::number(c.numericDecimals);
    }
    if (c.minusSign == 2) p += u'-';
    if (c.minusSign == 3) p += u')';
    if (c.currencyPosition == 3) p += currencyText(c);
    if (c.numericBlankWhenZero) p += u'B';
    return p;
}

QString buildScientific(const PictureChoices& c) {
    QString p = QStringLiteral("@E") + QString::number(c.scientificTotal);
    // Only four pairs of grouping and separator have a notation, the ones parseScientific accepts.
    // Any other pair is written as ".", which reads back as choices 1 and 1.
    const int g = c.scientificGrouping, d = c.scientificDecimalSeparator;
    if (g == 2 && d == 1)
        p += QStringLiteral("..");
    else if (g == 2 && d == 2)
        p += u'`';
    else if (g == 3 && d == 1)
        p += QStringLiteral("_.");
    else
        p += u'.';
    p += QString::number(c.scientificLeading);
    if (c.scientificBlankWhenZero) p += u'B';
    return p;
}

QString buildDateOrTime(QStringView head, int format, int separator, int leadingZeros,
                        int blankWhenZero) {
    QString p = head.toString();
    if (leadingZeros == 1) p += u'0';
    p += QString::number(format) + separatorSuffix(separator);
    if (blankWhenZero) p += u'B';
    return p;
}

// Draws exactly `size` places. The cursors l and r move inwards as currency, sign and decimals are
// put at the ends, and the integer digits fill what is left. "@N-10.2" gives "-<<,<<#.##".
QString numericSample(const PictureChoices& c) {
    const int size = c.numericSize;
    const int decimals = c.numericDecimals;
    const QString symbol = clipRight(c.currencySymbol);
    int k = decimals > 0 ? 1 : 0;
    if (c.currencyPosition != 1) k += int(symbol.size());
    if (c.minusSign != 1) k += 1;
    // Nothing is drawn when the extras and decimals use up the size: size 3 with 2 decimals and
    // their separator leaves no integer digit.
    if (k + decimals >= size) return {};

    QString s(size, u' ');
    int l = 1, r = size;
    // Positions outside the text are ignored, so a long symbol cannot write past either end even
    // though the cursors keep moving.
    auto put = [&](int pos, QChar ch) {
        if (pos >= 1 && pos <= size) s[pos - 1] = ch;
    };
    if (!symbol.isEmpty() && c.currencyPosition == 2) {
        for (QChar ch : symbol) put(l++, ch);
    } else if (!symbol.isEmpty() && c.currencyPosition == 3) {
        for (qsizetype i = symbol.size() - 1; i >= 0; --i) put(r--, symbol[i]);
    }
    // Drawn after the currency, so the sign stands on its inner side, as in the picture
    // buildNumeric writes.
    if (c.minusSign == 1) put(l++, u'-');
    if (c.minusSign == 2) put(r--, u'-');
    if (c.minusSign == 3) put(l++, u'('), put(r--, u')');

    // `d` marks a digit place that may stay empty and `g` a group mark. A fill choice sets both to
    // one character, so grouping is then not visible in the sample.
    QChar d = u'<', g = u',';
    switch (c.leadingZeros) {
        case 2:
            d = g = u'#';
            break;
        case 3:
            d = g = u'<';
            break;
        case 4:
            d = g = u'*';
            break;
        default:
            g = c.grouping == 2 ? u'.' : c.grouping == 3 ? u'-' : c.grouping == 4 ? u'<' : u',';
    }
    if (decimals > 0) {
        for (int i = 0; i < decimals; ++i) put(r--, u'#');
        put(r--, c.decimalSeparator == 2 ? u',' : u'.');
    }
    // Counted from the right: the last digit is always "#", and every fourth place after three
    // digits (steps 3, 7, 11) is a group mark.
    for (int pos = r; pos >= l; --pos) {
        const int step = r - pos;
        put(pos, step == 0 ? u'#' : step % 4 == 3 ? g : d);
    }
    // A group mark in the leftmost place would have no digit before it. Four free places give
    // "<<<#", not ",<<#".
    if (l <= r && s[l - 1] == g) s[l - 1] = d;
    return s;
}

QString scientificSample(const PictureChoices& c) {
    const int total = c.scientificTotal;
    const int leading = c.scientificLeading;
    // Sign, separator and exponent take 7 places, so below 8 there is no room for a digit.
    if (total < 8) return {};
    QString s(total, u' ');
    auto put = [&](int pos, QChar ch) {
        if (pos >= 1 && pos <= total) s[pos - 1] = ch;
    };
    put(1, u'-');
    const QChar g = c.scientificGrouping == 2 ? u'.' : c.scientificGrouping == 3 ? u'<' : u',';
    // The leading places include the group marks: 5 of them give "#,###". With total 12 and 3
    // leading, the whole sample is "-###.##E±###".
    for (int pos = leading + 1; pos >= 2; --pos) put(pos, (leading + 1 - pos) % 4 == 3 ? g : u'#');
    if (leading + 1 >= 2 && s[1] == g) s[1] = u'#';
    put(leading + 2, c.scientificDecimalSeparator == 2 ? u',' : u'.');
    for (int pos = leading + 3; pos <= total - 5; ++pos) put(pos, u'#');
    const QString exponent = QStringLiteral("E±###");
    for (int i = 0; i < 5; ++i) put(total - 4 + i, exponent[i]);
    return s;
}

// Indexed by format number minus 1, so the order is part of the notation. The count 18 is repeated
// in ParsePicture and PictureSample and must change with the table.
constexpr std::array<const char16_t*, 18> kDateSamples = {
    u"##/##/##", u"##/##/####",        u"<<< ##, ####", u"<<<<<<<<< ##, ####",
    u"##/##/##", u"##/##/####",        u"## <<< ##",    u"## <<< ####",
    u"##/##/##", u"####/##/##",        u"######",       u"########",
    u"##/##",    u"##/####",           u"##/##",        u"####/##",
    u"##/##/##", u"## <<<<<<<< #### <"};
// Ordered by format number like the dates; ParsePicture and PictureSample both repeat the count 8.
constexpr std::array<const char16_t*, 8> kTimeSamples = {
    u"##:##", u"####", u"##:##XM", u"##:##:##", u"######", u"##:##:##XM", u"##:##", u"##:##:##XM"};

// The separator choice replaces the format's "/" or ":" (choice 1 keeps it).
QString dateOrTimeSample(QStringView shape, QChar mark, int separator, int leadingZeros) {
    static constexpr char16_t kSeparators[] = u" .- ,";
    QString s = shape.toString();
    // Choice 3 turns "##/##/##" into "##-##-##"; a shape without the mark, such as "######", stays
    // as it is.
    if (separator >= 2 && separator <= 5) s.replace(mark, QChar(kSeparators[separator - 1]));
    if (leadingZeros == 2 && !s.isEmpty()) s[0] = u'<';
    return s;
}

}  // namespace

int ParsePicture(QStringView picture, PictureChoices& choices) {
    // Trailing blanks must go first, since the parsers look for the closing "B" or "P" in the last
    // character.
    const QString t = clipRight(picture);
    if (t.size() < 2 || t[0] != u'@') return 0;
    switch (t[1].toUpper().unicode()) {
        case u'N':
            choices.kind = PictureChoices::Numeric;
            return parseNumeric(t, choices);
        case u'E':
            choices.kind = PictureChoices::Scientific;
            return parseScientific(t, choices);
        case u'D':
            choices.kind = PictureChoices::Date;
            return parseDateOrTime(t, 18, choices.dateFormat, choices.dateSeparator,
                                   choices.dateLeadingZeros, choices.dateBlankWhenZero);
        case u'T':
            choices.kind = PictureChoices::Time;
            return parseDateOrTime(t, 8, choices.timeFormat, choices.timeSeparator,
                                   choices.timeLeadingZeros, choices.timeBlankWhenZero);
        case u'P':
            choices.kind = PictureChoices::Pattern;
            return parsePattern(t, choices);
        case u'S':
            choices.kind = PictureChoices::String;
            return parseString(t, choices);
        default:
            return 0;
    }
}

QString BuildPicture(const PictureChoices& c) {
    QString p;
    switch (c.kind) {
        case PictureChoices::Numeric:
            p = buildNumeric(c);
            break;
        case PictureChoices::Scientific:
            p = buildScientific(c);
            break;
        case PictureChoices::Date:
            p = buildDateOrTime(u"@D", c.dateFormat, c.dateSeparator, c.dateLeadingZeros,
                                c.dateBlankWhenZero);
            break;
        case PictureChoices::Time:
            p = buildDateOrTime(u"@T", c.timeFormat, c.timeSeparator, c.timeLeadingZeros,
                                c.timeBlankWhenZero);
            break;
        case PictureChoices::Pattern: {
            // An empty pattern gives an empty picture instead of "@PP", which parsePattern would
            // reject.
            const QString pattern = clipRight(c.pattern);
            if (!pattern.isEmpty())
                p = QStringLiteral("@P") + pattern +
                    QLatin1String(c.patternBlankWhenZero ? "PB" : "P");
            break;
        }
        case PictureChoices::String:
            p = QStringLiteral("@S") + QString::number(c.stringLength);
            break;
        default:
            break;
    }
    return clipRight(p);
}

QString PictureSample(const PictureChoices& c) {
    QString s;
    switch (c.kind) {
        case PictureChoices::Numeric:
            s = numericSample(c);
            break;
        case PictureChoices::Scientific:
            s = scientificSample(c);
            break;
        case PictureChoices::Date:
            // The choices may not come from ParsePicture, so the format is checked before it
            // indexes the table; one out of range gives an empty sample.
            if (c.dateFormat >= 1 && c.dateFormat <= 18)
                s = dateOrTimeSample(kDateSamples[c.dateFormat - 1], u'/', c.dateSeparator,
                                     c.dateLeadingZeros);
            break;
        case PictureChoices::Time:
            if (c.timeFormat >= 1 && c.timeFormat <= 8)
                s = dateOrTimeSample(kTimeSamples[c.timeFormat - 1], u':', c.timeSeparator,
                                     c.timeLeadingZeros);
            break;
        case PictureChoices::Pattern:
            s = c.pattern;
            break;
        case PictureChoices::String:
            s = QString(c.stringLength, u'$');
            break;
        default:
            break;
    }
    return clipRight(s);
}

// Starts from fresh choices because parsing leaves some fields alone: a numeric picture without
// currency, for example, does not touch currencySymbol.
QString PictureSampleOf(QStringView picture) {
    PictureChoices choices;
    if (!ParsePicture(picture, choices)) return {};
    return PictureSample(choices);
}

}  // namespace vesk
