// Formatting and reading back values by their picture; dates and times.

#include "platform/picture/picture.h"

#include <QVarLengthArray>
#include <array>

#include "platform/picture/picture_internal.h"
#include "platform/text/locale.h"
#include "platform/text/text.h"
#include "platform/values/calendar.h"

namespace vesk {

namespace picture_detail {

namespace {

// Dates, shown for 20 February 2001 in the Russian locale with the default
// "/" separator. The separator of the picture replaces every "/"; without
// the "0" of "@D0n" the first number of the date shows its leading zero as
// a blank, so the width stays fixed. 17 and 18 are the system's short and
// long date of this Russian program: their zeros are their own, 17 takes
// "." unless the picture names a separator, 18 takes none.
//
//  n  layout              width  shown
//  1  mm/dd/yy              8    02/20/01
//  2  mm/dd/yyyy           10    02/20/2001
//  3  mmm dd, yyyy         12    Фев 20, 2001
//  4  mmmmmmmmm dd, yyyy   18    февраля 20, 2001   (month as long as its name)
//  5  dd/mm/yy              8    20/02/01
//  6  dd/mm/yyyy           10    20/02/2001         ("@D6." 20.02.2001)
//  7  dd mmm yy             9    20 Фев 01
//  8  dd mmm yyyy          11    20 Фев 2001
//  9  yy/mm/dd              8    01/02/20
// 10  yyyy/mm/dd           10    2001/02/20
// 11  yymmdd                6    010220
// 12  yyyymmdd              8    20010220
// 13  mm/yy                 5    02/01
// 14  mm/yyyy               7    02/2001
// 15  yy/mm                 5    01/02
// 16  yyyy/mm               7    2001/02
// 17  dd.mm.yyyy           10    20.02.2001
// 18  d mmmm yyyy г.       20    20 февраля 2001 г.
//
// Layout letters: M month, D day, y two-digit year, Y year, n short month
// name, N long month name, d day without padding, "/" the separator.
struct Layout {
    const char16_t* layout;
    int width;
};
constexpr std::array<Layout, 18> kDates = {{
    {u"M/D/y", 8},
    {u"M/D/Y", 10},
    {u"n D, Y", 12},
    {u"N D, Y", 18},
    {u"D/M/y", 8},
    {u"D/M/Y", 10},
    {u"D n y", 9},
    {u"D n Y", 11},
    {u"y/M/D", 8},
    {u"Y/M/D", 10},
    {u"yMD", 6},
    {u"YMD", 8},
    {u"M/y", 5},
    {u"M/Y", 7},
    {u"y/M", 5},
    {u"Y/M", 7},
    {u"D/M/Y", 10},
    {u"d N Y г.", 20},
}};

// Times, shown for 17:30:00 with the default ":" separator; the picture's
// separator replaces ":", and without "0" the hours show their leading zero
// as a blank. 7 and 8 are the system's short and long time (hours without
// padding).
//
//  n  layout       width  shown
//  1  hh:mm          5    17:30
//  2  hhmm           4    1730
//  3  hh:mmXM        7     5:30PM
//  4  hh:mm:ss       8    17:30:00
//  5  hhmmss         6    173000
//  6  hh:mm:ssXM    10     5:30:00PM
//  7  h:mm           5    17:30
//  8  h:mm:ss        8    17:30:00
//
// Layout letters: H hours, h hours of a 12-hour clock, G hours without
// padding, m minutes, s seconds, X "AM" or "PM", ":" the separator.
constexpr std::array<Layout, 8> kTimes = {{
    {u"H:m", 5},
    {u"Hm", 4},
    {u"h:mX", 7},
    {u"H:m:s", 8},
    {u"Hms", 6},
    {u"h:m:sX", 10},
    {u"G:m", 5},
    {u"G:m:s", 8},
}};

QString twoDigits(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

// Blanks the leading zero of the first number in the text.
void suppressFirstZero(QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) continue;
        if (text[i] == u'0' && i + 1 < text.size() && isDigit(text[i + 1])) text[i] = u' ';
        return;
    }
}

int currentYear() {
    return yearOfDay(todayDay());
}

// Two-digit years fall within the 79 years before and the 20 after this one.
int expandYear(int yy) {
    const int first = currentYear() - 79;
    return first + ((yy - first % 100) % 100 + 100) % 100;
}

// The text split into runs of digits and runs of letters; other characters
// separate them. Each run remembers whether it is digits.
struct Token {
    QString text;
    bool digits;
};

QList<Token> tokens(QStringView text, bool& foreign, QStringView separators) {
    QList<Token> out;
    foreign = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (isDigit(c) || isAlphaRu(c)) {
            const bool digits = isDigit(c);
            qsizetype j = i;
            while (j < text.size() && (digits ? isDigit(text[j]) : isAlphaRu(text[j]))) ++j;
            out.append({text.mid(i, j - i).toString(), digits});
            i = j;
        } else {
            if (!separators.contains(c)) foreign = true;
            ++i;
        }
    }
    return out;
}

// 1-12 for a month name of the locale (its short name may begin a longer
// word: "февраль" reads as February), 0 otherwise.
int monthOfName(const QString& word) {
    const QString upper = toUpperRu(word);
    const ProgramLocale& locale = programLocale();
    for (int m = 1; m <= 12; ++m) {
        const QString shortName = toUpperRu(clipRight(locale.shortMonth(m)));
        const QString longName = toUpperRu(clipRight(locale.longMonth(m)));
        if (upper == longName || (!shortName.isEmpty() && upper.startsWith(shortName))) return m;
    }
    return 0;
}

}  // namespace

int dateWidth(int format) {
    return format >= 1 && format <= 18 ? kDates[format - 1].width : 0;
}
int timeWidth(int format) {
    return format >= 1 && format <= 8 ? kTimes[format - 1].width : 0;
}

QString formatDate(const Value& value, const Picture& p) {
    const int day = int(value.toInt());
    if (day <= 0 || day > kLastDayNumber) return {};
    // One conversion for all three parts: a list formats a date per row.
    const QDate date = dateOfDay(day);
    if (!date.isValid()) return {};
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    const ProgramLocale& locale = programLocale();
    QChar separator = p.separator;
    if (p.format == 17 && separator == u'/') separator = u'.';
    // Built on the stack and made a text once: a list formats a date per row.
    QVarLengthArray<QChar, 32> out;
    const auto two = [&out](int v) {
        out.append(QChar(u'0' + v / 10 % 10));
        out.append(QChar(u'0' + v % 10));
    };
    const auto name = [&out](const QString& text) {
        const QString clipped = clipRight(text);
        out.append(clipped.constData(), clipped.size());
    };
    for (const char16_t* c = kDates[p.format - 1].layout; *c; ++c) {
        switch (*c) {
            case u'M':
                two(m);
                break;
            case u'D':
                two(d);
                break;
            case u'd':
                if (d >= 10) out.append(QChar(u'0' + d / 10));
                out.append(QChar(u'0' + d % 10));
                break;
            case u'y':
                two(y % 100);
                break;
            case u'Y':
                // Day numbers end with the year 9999: four digits always.
                two(y / 100);
                two(y % 100);
                break;
            case u'n':
                name(locale.shortMonth(m));
                break;
            case u'N':
                name(locale.longMonth(m));
                break;
            case u'/':
                out.append(separator);
                break;
            default:
                out.append(QChar(*c));
        }
    }
    QString text(out.constData(), out.size());
    if (!p.leadingZeros && p.format <= 16) {
        suppressFirstZero(text);
        // A long month name already varies the width; no blank before the day.
        if (p.format == 4) text.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    return text;
}

std::optional<Value> deformatDate(QStringView input, const Picture& p) {
    const QStringView t = trimmed(input);
    if (t.isEmpty()) return Value(qint64(0));
    bool foreign = false;
    QList<Token> parts = tokens(t, foreign, u"/.-, ");
    if (foreign) return std::nullopt;
    const QStringView layout = kDates[p.format - 1].layout;
    const bool named = layout.contains(u'n') || layout.contains(u'N');
    if (p.format == 18 && !parts.isEmpty() && !parts.back().digits &&
        toUpperRu(parts.back().text) == u"Г")
        parts.removeLast();

    // The order of day, month and year in the layout.
    QString order;
    for (QChar c : layout) {
        const QChar u = c == u'n' || c == u'N' ? QChar(u'M')
                        : c == u'd'            ? QChar(u'D')
                                               : c.toUpper();
        if ((u == u'M' || u == u'D' || u == u'Y') && !order.contains(u)) order += u;
    }
    // Digits typed without separators ("20022001"): cut them by the layout.
    if (parts.size() == 1 && parts[0].digits && order.size() > 1) {
        const QString digits = parts[0].text;
        const int yearLength = int(digits.size()) - 2 * int(order.size() - 1);
        if (yearLength != 2 && yearLength != 4) return std::nullopt;
        parts.clear();
        qsizetype at = 0;
        for (QChar part : order) {
            const int length = part == u'Y' ? yearLength : 2;
            parts.append({digits.mid(at, length), true});
            at += length;
        }
    }
    if (parts.size() != order.size()) return std::nullopt;

    int year = 0, month = 0, day = 1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Token& part = parts[i];
        const QChar what = order[i];
        if (!part.digits) {
            if (!named || what != u'M') return std::nullopt;
            month = monthOfName(part.text);
            if (month == 0) return std::nullopt;
            continue;
        }
        if (part.text.size() > 4) return std::nullopt;
        const int v = part.text.toInt();
        if (what == u'Y') {
            if (part.text.size() == 3) return std::nullopt;
            year = part.text.size() <= 2 ? expandYear(v) : v;
        } else if (what == u'M') {
            month = v;
        } else {
            day = v;
        }
    }
    const int result = dayNumber(year, month, day);
    if (result <= 0) return std::nullopt;
    return Value(qint64(result));
}

QString formatTime(const Value& value, const Picture& p) {
    const qint64 v = value.toInt();
    if (v <= 0 || v > kLastTimeValue) return {};
    const int h = hoursOf(int(v)), m = minutesOf(int(v)), s = secondsOf(int(v));
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    QString out;
    for (const char16_t* c = kTimes[p.format - 1].layout; *c; ++c) {
        switch (*c) {
            case u'H':
                out += twoDigits(h);
                break;
            case u'h':
                out += twoDigits(h12);
                break;
            case u'G':
                out += QString::number(h);
                break;
            case u'm':
                out += twoDigits(m);
                break;
            case u's':
                out += twoDigits(s);
                break;
            case u'X':
                out += h < 12 ? u"AM" : u"PM";
                break;
            case u':':
                out += p.separator;
                break;
            default:
                out += QChar(*c);
        }
    }
    if (!p.leadingZeros && p.format <= 6) suppressFirstZero(out);
    return out;
}

std::optional<Value> deformatTime(QStringView input, const Picture& p) {
    const QStringView t = trimmed(input);
    if (t.isEmpty()) return Value(qint64(0));
    bool foreign = false;
    QList<Token> parts = tokens(t, foreign, u":.-, ");
    if (foreign || parts.isEmpty()) return std::nullopt;
    int half = 0;  // 1 before noon, 2 after
    if (!parts.back().digits) {
        const QString word = parts.takeLast().text.toUpper();
        if (word == u"AM" || word == u"A")
            half = 1;
        else if (word == u"PM" || word == u"P")
            half = 2;
        else
            return std::nullopt;
    }
    QList<int> values;
    if (parts.size() == 1 && parts[0].text.size() > 2) {
        // "1730", "173000"
        const QString digits = parts[0].text;
        if (digits.size() > 6) return std::nullopt;
        const qsizetype hours = digits.size() % 2 == 0 ? 2 : 1;
        values.append(digits.left(hours).toInt());
        for (qsizetype at = hours; at < digits.size(); at += 2)
            values.append(digits.mid(at, 2).toInt());
    } else {
        for (const Token& part : parts) {
            if (!part.digits || part.text.size() > 2) return std::nullopt;
            values.append(part.text.toInt());
        }
    }
    if (values.isEmpty() || values.size() > 3) return std::nullopt;
    int h = values[0];
    const int m = values.value(1), s = values.value(2);
    if (half != 0) {
        if (h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (half == 2 ? 12 : 0);
    }
    const int result = timeValue(h, m, s);
    if (result <= 0) return std::nullopt;
    return Value(qint64(result));
}

}  // namespace picture_detail

using namespace picture_detail;

QString format(const Value& value, QStringView picture) {
    return format(value, Picture::parse(picture));
}

QString format(const Value& value, const Picture& p) {
    switch (p.kind) {
        case Picture::Kind::Number:
            return formatNumber(value, p);
        case Picture::Kind::Scientific:
            return formatScientific(value, p);
        case Picture::Kind::Date:
            return formatDate(value, p);
        case Picture::Kind::Time:
            return formatTime(value, p);
        case Picture::Kind::String:
            return formatString(value, p);
        case Picture::Kind::Pattern:
            return formatPattern(value, p);
        case Picture::Kind::KeyIn:
            return formatKeyIn(value, p);
        case Picture::Kind::Invalid:
            break;
    }
    return value.toString();
}

std::optional<Value> deformat(QStringView text, QStringView picture) {
    return deformat(text, Picture::parse(picture));
}

std::optional<Value> deformat(QStringView text, const Picture& p) {
    switch (p.kind) {
        case Picture::Kind::Number:
            return deformatNumber(text, p);
        case Picture::Kind::Scientific:
            return deformatScientific(text, p);
        case Picture::Kind::Date:
            return deformatDate(text, p);
        case Picture::Kind::Time:
            return deformatTime(text, p);
        case Picture::Kind::String:
            return deformatString(text, p);
        case Picture::Kind::Pattern:
            return deformatPattern(text, p);
        case Picture::Kind::KeyIn:
            return deformatKeyIn(text, p);
        case Picture::Kind::Invalid:
            break;
    }
    return Value(text.toString());
}

}  // namespace vesk
