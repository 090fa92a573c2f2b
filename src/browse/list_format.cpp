#include "browse/list_format.h"

namespace vesk {

ListFormat::ListFormat(const QString& text) : text_(text) {
    // Widths stand outside headers (~...~), pictures (@...@) and the
    // parenthesised numbers of indents and modifiers. A "~...~" or "@...@"
    // that is not the first of its column (a group's header after "]")
    // belongs to no column.
    bool haveHeader = true, havePicture = true;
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
            if (end < 0) break;
            const QString inside = text.mid(i + 1, end - i - 1);
            if (c == u'~' && !haveHeader) {
                columns_.back().header = inside;
                haveHeader = true;
            } else if (c == u'@' && !havePicture) {
                columns_.back().picture = QLatin1Char('@') + inside;
                havePicture = true;
            }
            i = end;
            continue;
        }
        if (c.isDigit()) {
            int j = i;
            while (j < n && text[j].isDigit()) ++j;
            if (j < n && QStringLiteral("LRCD").contains(text[j].toUpper())) {
                Column col;
                col.width = text.mid(i, j - i).toInt();
                col.alignment = text[j].toUpper();
                columns_.append(col);
                spans_.append({i, j - i});
                haveHeader = havePicture = false;
                i = j;
            } else {
                i = j - 1;
            }
        }
    }
}

void ListFormat::setWidth(int index, int width) {
    if (index >= 0 && index < columns_.size()) columns_[index].width = width < 0 ? 0 : width;
}

bool ListFormat::takeWidths(const ListFormat& other) {
    if (other.columnCount() != columnCount()) return false;
    for (int i = 0; i < columnCount(); ++i) columns_[i].width = other.width(i);
    return true;
}

QString ListFormat::text() const {
    QString out;
    int at = 0;
    for (int i = 0; i < spans_.size(); ++i) {
        out += QStringView(text_).mid(at, spans_[i].start - at);
        out += QString::number(columns_[i].width);
        at = spans_[i].start + spans_[i].length;
    }
    out += QStringView(text_).mid(at);
    return out;
}

}  // namespace vesk
