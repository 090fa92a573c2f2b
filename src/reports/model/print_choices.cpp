/*
 * Checks a typed page list and expands it into page numbers. pageListFault looks only at which
 * character may follow which, parsePageRanges turns the text into ranges, and pagesToPrint walks
 * those ranges within the page count and parity. A list can pass the first check and still give no
 * ranges: "1-2-3" passes, but its upper part "2-3" is not a number.
 */
#include "reports/model/print_choices.h"

#include <QStringList>
#include <climits>

namespace vesk {

namespace {

int lastNonBlank(const QString& text) {
    int i = int(text.size()) - 1;
    while (i >= 0 && text.at(i) == QLatin1Char(' ')) --i;
    return i;
}

// A page number of an item; 0 when it is not a number.
int pageNumber(QString item) {
    item = item.trimmed();
    if (item.isEmpty()) return 0;
    for (QChar c : item)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    bool ok = false;
    const qlonglong n = item.toLongLong(&ok);
    // Only digits get this far, so a failed conversion means the number is too large. It becomes
    // INT_MAX rather than 0, which keeps "5-99999999999" a valid range.
    if (!ok || n > INT_MAX) return INT_MAX;
    return int(n);
}

}  // namespace

int pageListFault(const QString& text) {
    const int last = lastNonBlank(text);
    for (int i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        const bool separator =
            c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-');
        // In "1, 3" the blank follows a comma, not a digit, so the result is 2.
        const bool afterDigit =
            i > 0 && text.at(i - 1) >= QLatin1Char('0') && text.at(i - 1) <= QLatin1Char('9');
        if (!separator || !afterDigit) return i;
    }
    return -1;
}

QList<PageRange> parsePageRanges(const QString& text) {
    QList<PageRange> ranges;
    for (const QString& item : text.split(QLatin1Char(','))) {
        PageRange r;
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            r.LOWERRANGE = pageNumber(item.left(dash));
            r.UPPERRANGE = pageNumber(item.mid(dash + 1));
        } else {
            r.LOWERRANGE = r.UPPERRANGE = pageNumber(item);
        }
        // One bad item empties the whole result: "1,,3" gives no ranges, and neither does an empty
        // text.
        if (r.LOWERRANGE < 1 || r.UPPERRANGE < 1 || r.UPPERRANGE < r.LOWERRANGE) return {};
        ranges.append(r);
    }
    return ranges;
}

QList<int> pagesToPrint(const QList<PageRange>& ranges, Parity parity, int pageCount) {
    QList<int> pages;
    for (const PageRange& r : ranges) {
        // Numbers past the last page are skipped: walk only those that exist.
        const int upper = qMin(r.UPPERRANGE, pageCount);
        // With range 5-12, 8 pages and Parity::Odd this gives 5 and 7.
        for (int j = qMax(r.LOWERRANGE, 1); j <= upper; ++j) {
            if (parity == Parity::Odd && j % 2 == 0) continue;
            if (parity == Parity::Even && j % 2 != 0) continue;
            pages.append(j);
        }
    }
    return pages;
}

}  // namespace vesk
