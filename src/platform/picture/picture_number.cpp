// Numbers (@N), scientific numbers (@E) and digit patterns (@P).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/picture/picture_internal.h"

namespace vesk::picture_detail {

using namespace Qt::StringLiterals;

namespace {

QString overflowFill(int width) {
    return QString(std::max(width, 0), u'#');
}

// The value rounded half away from zero to `decimals` places, exactly:
// decimals and integers as they are, reals through their shortest form.
Decimal roundedValue(const Value& value, int decimals) {
    const int places = std::min(decimals, Decimal::kMaxScale);
    if (value.isReal()) return Decimal::fromDouble(value.toDouble(), places);
    Decimal d = value.toDecimal();
    if (d.scale() == places && !d.isOverflow()) return d;  // as it is, the usual case
    return d.rounded(places);
}

// Digits of an integer text with a group character every three digits.
QString grouped(QStringView digits, QChar group) {
    if (group.isNull()) return digits.toString();
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += group;
        out += digits[i];
    }
    return out;
}

// The most digits that take at most `room` characters once grouped.
qsizetype digitsThatFit(qsizetype room, QChar group) {
    if (room <= 0) return 0;
    if (group.isNull()) return room;
    auto length = [](qsizetype d) { return d + (d - 1) / 3; };
    qsizetype d = room - room / 4;  // within a digit or two of the answer
    while (d > 1 && length(d) > room) --d;
    while (length(d + 1) <= room) ++d;
    return d;
}

// Integer and fraction digits of |d| with exactly `decimals` fraction digits.
void splitDigits(const Decimal& d, int decimals, QString& integer, QString& fraction) {
    const int places = std::min(decimals, Decimal::kMaxScale);
    if (d.scale() <= places) {
        // Straight from the digits of the mantissa (at most 31).
        Decimal::Mantissa m = d.mantissa();
        if (m < 0) m = -m;
        char digits[48];
        int n = 0;
        // Most amounts fit 64 bits, whose division is far cheaper.
        while (m > Decimal::Mantissa(std::numeric_limits<quint64>::max())) {
            digits[n++] = char('0' + int(m % 10));
            m /= 10;
        }
        quint64 small = quint64(m);
        do {
            digits[n++] = char('0' + int(small % 10));
            small /= 10;
        } while (small > 0);
        while (n <= d.scale()) digits[n++] = '0';  // at least one integer digit
        integer.resize(n - d.scale());
        for (int i = 0; i < integer.size(); ++i) integer[i] = QLatin1Char(digits[n - 1 - i]);
        fraction.resize(std::max(decimals, 0));
        for (int i = 0; i < fraction.size(); ++i)
            fraction[i] = QLatin1Char(i < d.scale() ? digits[d.scale() - 1 - i] : '0');
        return;
    }
    const QString text = d.abs().toString(places);
    const qsizetype dot = text.indexOf(u'.');
    integer = dot < 0 ? text : text.left(dot);
    fraction = dot < 0 ? QString() : text.mid(dot + 1);
    fraction = fraction.leftJustified(decimals, u'0');
}

}  // namespace

QString formatNumber(const Value& value, const Picture& p) {
    const Decimal d = roundedValue(value, p.decimals);
    if (d.isOverflow()) return overflowFill(p.width);
    if (p.blankWhenZero && d.isZero()) return {};
    const bool negative = d.sign() < 0;

    // Scratch texts kept from call to call: their room is reused.
    thread_local QString integer, fraction;
    splitDigits(d, p.decimals, integer, fraction);

    // The parts around the digits, as views: a list formats a number per
    // cell, and each text built costs an allocation.
    QStringView signLead, signTrail;
    switch (p.sign) {
        case Picture::Sign::Leading:
            signLead = negative ? u"-" : u"";
            break;
        case Picture::Sign::Trailing:
            signTrail = negative ? u"-" : u" ";
            break;
        case Picture::Sign::Brackets:
            signLead = negative ? u"(" : u"";
            signTrail = negative ? u")" : u" ";
            break;
        case Picture::Sign::None:
            break;
    }
    const QStringView curLead = p.currencyLeading ? QStringView(p.currency) : QStringView();
    const QStringView curTrail = p.currencyLeading ? QStringView() : QStringView(p.currency);
    const bool withTail = p.decimals > 0;
    const qsizetype tailSize =
        withTail ? fraction.size() + (p.decimalSeparator.isNull() ? 0 : 1) : 0;
    const qsizetype prefixSize = curLead.size() + signLead.size();
    const qsizetype suffixSize = tailSize + signTrail.size() + curTrail.size();
    const auto groupedSize = [&p](qsizetype digits) {
        return digits + (p.grouping.isNull() || digits == 0 ? 0 : (digits - 1) / 3);
    };

    // Every fill gives exactly the picture's width: the text is made once at
    // that size and written in place, for a list formats a number per cell.
    QString text;
    QChar* out = nullptr;
    const auto start = [&](qsizetype blanks) {
        text = QString(p.width, Qt::Uninitialized);
        out = std::fill_n(text.data(), blanks, QChar(u' '));
    };
    const auto put = [&out](QStringView part) { out = std::copy(part.begin(), part.end(), out); };
    const auto putRun = [&out](qsizetype count, QChar c) { out = std::fill_n(out, count, c); };
    const auto putGrouped = [&](QStringView digits) {
        const qsizetype n = digits.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (!p.grouping.isNull() && i > 0 && (n - i) % 3 == 0) *out++ = p.grouping;
            *out++ = digits[i];
        }
    };
    const auto putSuffix = [&] {
        if (withTail) {
            if (!p.decimalSeparator.isNull()) *out++ = p.decimalSeparator;
            put(fraction);
        }
        put(signTrail);
        put(curTrail);
    };

    switch (p.fill) {
        case Picture::Fill::Suppressed:
        case Picture::Fill::Blanks: {
            const qsizetype size = prefixSize + groupedSize(integer.size()) + suffixSize;
            if (size > p.width) return overflowFill(p.width);
            start(p.width - size);
            put(curLead);
            put(signLead);
            putGrouped(integer);
            putSuffix();
            return text;
        }
        case Picture::Fill::Zeros: {
            // Zeros take every free digit position; a position left over by
            // the grouping stays blank.
            const qsizetype room = p.width - prefixSize - suffixSize;
            const qsizetype count = std::max(integer.size(), digitsThatFit(room, p.grouping));
            const QString digits = QString(count - integer.size(), u'0') + integer;
            const qsizetype size = prefixSize + groupedSize(count) + suffixSize;
            if (size > p.width) return overflowFill(p.width);
            start(p.width - size);
            put(curLead);
            put(signLead);
            putGrouped(digits);
            putSuffix();
            return text;
        }
        case Picture::Fill::Asterisks: {
            const qsizetype body = groupedSize(integer.size()) + suffixSize;
            if (prefixSize + body > p.width) return overflowFill(p.width);
            start(0);
            put(curLead);
            put(signLead);
            putRun(p.width - prefixSize - body, u'*');
            putGrouped(integer);
            putSuffix();
            return text;
        }
    }
    return text;
}

std::optional<Value> deformatNumber(QStringView input, const Picture& p) {
    QString t = trimmed(input).toString();
    if (t.isEmpty()) {
        if (p.decimals > 0) return Value(Decimal().rounded(std::min(p.decimals, 31)));
        return Value(qint64(0));
    }
    // Take off the currency, the sign and the fill, in whatever order the
    // user typed them.
    // Each mark comes off once and a run of fill characters at a time, so
    // that a long text costs a few passes over it.
    bool negative = false;
    bool leadingCurrency = false, trailingCurrency = false;
    bool changed = true;
    while (changed && !t.isEmpty()) {
        changed = false;
        if (!leadingCurrency && !p.currency.isEmpty() && t.startsWith(p.currency)) {
            t.remove(0, p.currency.size());
            leadingCurrency = changed = true;
        }
        if (!trailingCurrency && !p.currency.isEmpty() && t.endsWith(p.currency)) {
            t.chop(p.currency.size());
            trailingCurrency = changed = true;
        }
        if (!negative && t.startsWith(u'-')) {
            t.remove(0, 1);
            negative = changed = true;
        } else if (!negative && t.endsWith(u'-')) {
            t.chop(1);
            negative = changed = true;
        }
        if (!negative && t.startsWith(u'(') && t.endsWith(u')') && t.size() >= 2) {
            t = t.mid(1, t.size() - 2);
            negative = changed = true;
        }
        if (p.fill == Picture::Fill::Asterisks && t.startsWith(u'*')) {
            qsizetype stars = 0;
            while (stars < t.size() && t[stars] == u'*') ++stars;
            t.remove(0, stars);
            changed = true;
        }
        const qsizetype before = t.size();
        t = t.trimmed();
        if (t.size() != before) changed = true;
    }
    if (negative && p.sign == Picture::Sign::None) return std::nullopt;

    // The decimal separator is the picture's one (the last of them when it
    // is also the grouping character); a period is taken too when it does
    // not group.
    QString integer = t, fraction;
    const QChar sep = p.decimalSeparator;
    if (p.decimals > 0) {
        qsizetype at = -1;
        if (!sep.isNull()) at = sep == p.grouping ? t.lastIndexOf(sep) : t.indexOf(sep);
        if (at < 0 && sep != u'.' && p.grouping != u'.') at = t.indexOf(u'.');
        if (at >= 0) {
            integer = t.left(at);
            fraction = t.mid(at + 1);
        }
    }
    for (QChar c : fraction)
        if (!isDigit(c)) return std::nullopt;
    // Digits beyond the picture's decimals are accepted only as zeros.
    while (fraction.size() > p.decimals) {
        if (fraction.back() != u'0') return std::nullopt;
        fraction.chop(1);
    }

    // Grouping characters, when typed, must stand where the picture puts them.
    QString digits;
    int sinceGroup = -1;  // digits since the last group character; -1 before any
    int run = 0;
    for (QChar c : integer) {
        if (isDigit(c)) {
            digits += c;
            ++run;
            if (sinceGroup >= 0 && ++sinceGroup > 3) return std::nullopt;
        } else if (!p.grouping.isNull() && c == p.grouping) {
            if (run == 0 || (sinceGroup >= 0 && sinceGroup != 3) || (sinceGroup < 0 && run > 3))
                return std::nullopt;
            sinceGroup = 0;
        } else {
            return std::nullopt;
        }
    }
    if (sinceGroup >= 0 && sinceGroup != 3) return std::nullopt;
    if (digits.isEmpty() && fraction.isEmpty()) return std::nullopt;
    if (p.decimals > 0 && sep.isNull()) {
        // No separator: the last digits are the decimals.
        digits = digits.rightJustified(p.decimals, u'0');
        fraction = digits.right(p.decimals);
        digits.chop(p.decimals);
    }

    QString plain = (negative ? u"-"_s : QString()) + (digits.isEmpty() ? u"0"_s : digits);
    if (!fraction.isEmpty()) plain += QChar(u'.') + fraction;
    const std::optional<Decimal> parsed = Decimal::parse(plain);
    if (!parsed || parsed->isOverflow()) return std::nullopt;
    const Decimal d = parsed->rounded(std::min(p.decimals, Decimal::kMaxScale));
    // What does not fit the picture's size is refused, not cut.
    const Value result = p.decimals > 0 ? Value(d) : Value(d.toInt64());
    if (p.decimals == 0 && !d.fits(18, 0)) return std::nullopt;
    if (formatNumber(result, p) == overflowFill(p.width)) return std::nullopt;
    return result;
}

namespace {

// A number as significant digits and the power of ten of the first one:
// value = 0.d1d2d3... * 10^(exponent + 1).
struct Significand {
    bool negative = false;
    QString digits;  // no leading zeros; empty for zero
    int exponent = 0;
};

Significand significandOf(const Value& value) {
    Significand s;
    if (value.isReal()) {
        const double v = value.toDouble();
        if (!std::isfinite(v) || v == 0) return s;
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        const QString text = QString::fromLatin1(buf, res.ptr - buf);  // "-4.55e+06"
        const qsizetype e = text.indexOf(u'e');
        QString mantissa = text.left(e);
        s.negative = mantissa.startsWith(u'-');
        if (s.negative) mantissa.remove(0, 1);
        mantissa.remove(u'.');
        s.digits = mantissa;
        s.exponent = text.mid(e + 1).toInt();
    } else {
        const Decimal d = value.toDecimal();
        if (d.isZero() || d.isOverflow()) return s;
        s.negative = d.sign() < 0;
        QString all = d.abs().toString(d.scale());
        const qsizetype dot = all.indexOf(u'.');
        const int intLength = int(dot < 0 ? all.size() : dot);
        all.remove(u'.');
        qsizetype lead = 0;
        while (lead < all.size() && all[lead] == u'0') ++lead;
        s.digits = all.mid(lead);
        s.exponent = intLength - 1 - int(lead);
    }
    while (s.digits.endsWith(u'0')) s.digits.chop(1);
    return s;
}

// Rounds to `count` significant digits, half away from zero.
void roundSignificand(Significand& s, int count) {
    if (s.digits.size() <= count) {
        s.digits = s.digits.leftJustified(count, u'0');
        return;
    }
    const bool up = s.digits[count] >= u'5';
    s.digits.truncate(count);
    if (!up) return;
    int i = count - 1;
    while (i >= 0 && s.digits[i] == u'9') s.digits[i--] = u'0';
    if (i >= 0) {
        s.digits[i] = QChar(s.digits[i].unicode() + 1);
    } else {
        s.digits.prepend(u'1');
        s.digits.chop(1);
        ++s.exponent;
    }
}

}  // namespace

// Layout of "@E total . leading": the sign, `leading` positions of integer
// digits and group characters, the separator, the fraction digits and
// "E+ddd".
QString formatScientific(const Value& value, const Picture& p) {
    const bool endless = value.isReal() ? !std::isfinite(value.toDouble())
                                        : value.isDecimal() && value.toDecimal().isOverflow();
    if (endless) return overflowFill(p.width);
    Significand s = significandOf(value);
    if (p.blankWhenZero && s.digits.isEmpty()) return {};
    // As many integer digits as fit in the leading positions once grouped.
    int intDigits = 0;
    while (intDigits + 1 + (p.grouping.isNull() ? 0 : intDigits / 3) <= p.leading) ++intDigits;
    const int fractionDigits = std::max(0, p.size - p.leading - 7);
    const int count = std::max(1, intDigits + fractionDigits);
    int exponent = 0;
    if (s.digits.isEmpty()) {
        s.digits = QString(count, u'0');
    } else {
        roundSignificand(s, count);
        exponent = s.exponent - (intDigits > 0 ? intDigits - 1 : -1);
    }
    if (std::abs(exponent) > 999) return overflowFill(p.width);
    const QString integer = grouped(QStringView(s.digits).first(intDigits), p.grouping);
    QString text = (s.negative ? u"-"_s : u" "_s) + integer + p.decimalSeparator +
                   s.digits.mid(intDigits, fractionDigits);
    text += u'E';
    text += exponent < 0 ? u'-' : u'+';
    text += QString::number(std::abs(exponent)).rightJustified(3, u'0');
    if (text.size() > p.width) return overflowFill(p.width);
    return text.rightJustified(p.width, u' ');
}

std::optional<Value> deformatScientific(QStringView input, const Picture& p) {
    QString t = trimmed(input).toString();
    if (t.isEmpty()) return Value(0.0);
    if (!p.grouping.isNull() && p.grouping != p.decimalSeparator) t.remove(p.grouping);
    if (p.decimalSeparator != u'.') t.replace(p.decimalSeparator, u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return Value(v);
}

// "#" is a digit, "<" a digit shown blank while it is a leading zero, every
// other character stands as it is.
QString formatPattern(const Value& value, const Picture& p) {
    const Decimal d = roundedValue(value, 0);
    if (d.isOverflow()) return overflowFill(p.width);
    if (p.blankWhenZero && d.isZero()) return {};
    const QString number = d.abs().toString(0);
    int positions = 0;
    for (QChar c : p.pattern)
        if (c == u'#' || c == u'<') ++positions;
    const QString digits =
        number == u"0" ? QString(positions, u'0') : number.rightJustified(positions, u'0');
    if (digits.size() > positions) return overflowFill(p.width);
    QString out;
    qsizetype next = 0;
    bool leading = true;
    for (QChar c : p.pattern) {
        if (c != u'#' && c != u'<') {
            out += c;
            continue;
        }
        const QChar digit = digits[next++];
        if (digit != u'0' || c == u'#') leading = false;
        out += c == u'<' && leading ? QChar(u' ') : digit;
    }
    return out;
}

std::optional<Value> deformatPattern(QStringView input, const Picture& p) {
    const QStringView t = trimmed(input);
    if (t.isEmpty()) return Value(qint64(0));
    int positions = 0;
    for (QChar c : p.pattern)
        if (c == u'#' || c == u'<') ++positions;
    QString digits;
    // Digits alone, without the pattern's other characters.
    bool allDigits = true;
    for (QChar c : t) allDigits = allDigits && isDigit(c);
    if (allDigits) {
        if (t.size() > positions) return std::nullopt;
        digits = t.toString();
    } else {
        // Against the pattern, position by position, right-aligned.
        const QString text = t.toString().rightJustified(p.pattern.size(), u' ');
        if (text.size() != p.pattern.size()) return std::nullopt;
        bool started = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar pc = p.pattern[i], c = text[i];
            if (pc == u'#' || pc == u'<') {
                if (isDigit(c)) {
                    digits += c, started = true;
                } else if (!(c == u' ' && !started && pc == u'<')) {
                    return std::nullopt;
                }
            } else if (c != pc && !(c == u' ' && !started)) {
                return std::nullopt;
            }
        }
    }
    if (digits.isEmpty()) return Value(qint64(0));
    if (digits.size() > 18) return std::nullopt;
    return Value(digits.toLongLong());
}

}  // namespace vesk::picture_detail
