/*
 * Parses a list format in one pass into columns and groups, and writes it back with the current
 * widths. The constructor keeps the source text and, for every column it adds, a span marking that
 * column's width digits, so spans and columns run in parallel. Later width changes touch only the
 * columns, never the source text, which keeps the spans valid for text() to splice the new numbers
 * in.
 */
#include "browse/list_format.h"

namespace vesk {

namespace {

bool alignmentLetter(QChar c) {
    return QStringLiteral("LRCD").contains(c.toUpper());
}

}  // namespace

ListFormat::ListFormat(const QString& text) : text_(text) {
    // Widths stand outside headers (~...~), pictures (@...@) and the
    // parenthesised numbers of indents and modifiers. What follows a
    // column's alignment letter up to its header are its modifiers; the
    // letter right after the header aligns the header.
    enum class At { Nothing, Modifiers, AfterHeader, AfterPicture };
    At at = At::Nothing;
    bool groupHeaderDue = false;  // after "]": the "~...~" is the group's
    QList<int> openGroups;
    int parens = 0;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'(') {
            ++parens;
            continue;
        }
        if (c == u')') {
            if (parens > 0) --parens;
            continue;
        }
        if (parens > 0) continue;
        if (c == u'~' || c == u'@') {
            const int end = int(text.indexOf(c, i + 1));
            // A header or picture without its closing mark ends the parse; the columns found so
            // far stay.
            if (end < 0) break;
            const QString inside = text.mid(i + 1, end - i - 1);
            // A group's own modifiers, as in "]|M~...~", pass unread because `at` is Nothing
            // there, while groupHeaderDue keeps waiting for the header.
            if (c == u'~' && groupHeaderDue) {
                groups_.back().header = inside;
                groupHeaderDue = false;
                at = At::Nothing;
            } else if (c == u'~' && at == At::Modifiers) {
                columns_.back().header = inside;
                at = At::AfterHeader;
            } else if (c == u'@' && (at == At::Modifiers || at == At::AfterHeader)) {
                columns_.back().picture = QLatin1Char('@') + inside;
                at = At::AfterPicture;
            }
            i = end;
            continue;
        }
        if (c == u'[') {
            groups_.append({QString(), int(columns_.size()), -1});
            openGroups.append(int(groups_.size()) - 1);
            at = At::Nothing;
            continue;
        }
        if (c == u']') {
            if (!openGroups.isEmpty()) {
                const int index = openGroups.takeLast();
                Group& g = groups_[index];
                g.last = int(columns_.size()) - 1;
                // An inner group closes first and claims its columns; the outer one then takes
                // only those still at -1.
                for (int k = g.first; k <= g.last; ++k)
                    if (columns_[k].group < 0) columns_[k].group = index;
                groupHeaderDue = true;
            }
            at = At::Nothing;
            continue;
        }
        if (c.isDigit()) {
            int j = i;
            while (j < n && text[j].isDigit()) ++j;
            // Digits are a width only with an alignment letter right behind them: "181L(2)|M"
            // gives width 181 and span {0, 3}, and parsing goes on after the L. Other digits are
            // skipped.
            if (j < n && alignmentLetter(text[j])) {
                Column col;
                col.width = text.mid(i, j - i).toInt();
                col.alignment = text[j].toUpper();
                columns_.append(col);
                spans_.append({i, j - i});
                groupHeaderDue = false;
                at = At::Modifiers;
                i = j;
            } else {
                i = j - 1;
            }
            continue;
        }
        if (columns_.isEmpty()) continue;
        Column& col = columns_.back();
        if (at == At::Modifiers) {
            if (c == u'|')
                col.rightBorder = true;
            else if (c == u'F')
                col.fixed = true;
            else if (c == u'M')
                col.resizable = true;
            else if (c == u'_')
                col.underline = true;
            else if (c == u'*')
                col.colours = true;
            else if (c == u'I')
                col.icon = true;
        } else if (at == At::AfterHeader && col.headerAlignment.isNull() && alignmentLetter(c)) {
            col.headerAlignment = c.toUpper();
        } else if (c == u'/' && (at == At::AfterPicture || at == At::AfterHeader)) {
            col.breakAfter = true;
            at = At::Nothing;
        }
    }
    // A group left open runs to the last column.
    for (int g : openGroups) {
        groups_[g].last = int(columns_.size()) - 1;
        for (int k = groups_[g].first; k <= groups_[g].last; ++k)
            if (columns_[k].group < 0) columns_[k].group = g;
    }
}

// An index out of range is ignored. Negative widths become 0 because the parser would skip a minus
// sign and read -5 back as 5.
void ListFormat::setWidth(int index, int width) {
    if (index >= 0 && index < columns_.size()) columns_[index].width = width < 0 ? 0 : width;
}

// Only the counts are compared: columns in another order still hand over their widths by position.
bool ListFormat::takeWidths(const ListFormat& other) {
    if (other.columnCount() != columnCount()) return false;
    for (int i = 0; i < columnCount(); ++i) columns_[i].width = other.width(i);
    return true;
}

// Stops at the first column without F, so fixed, free, fixed gives 1.
int ListFormat::fixedColumns() const {
    int count = 0;
    while (count < columns_.size() && columns_[count].fixed) ++count;
    return count;
}

QString ListFormat::text() const {
    QString out;
    int at = 0;
    // `at` is a position in the source text, just past the last width replaced. For
    // "181L~A~80R~B~" the spans are {0, 3} and {7, 2}; widths 60 and 0 give "60L~A~0R~B~", which
    // parses back to two columns.
    for (int i = 0; i < spans_.size(); ++i) {
        out += QStringView(text_).mid(at, spans_[i].start - at);
        out += QString::number(columns_[i].width);
        at = spans_[i].start + spans_[i].length;
    }
    out += QStringView(text_).mid(at);
    return out;
}

}  // namespace vesk
