#pragma once
// The format string of a list: its columns with width, alignment, header and
// picture, as designed and as the settings file keeps it.
//
//   "181L(2)|M~Валюта~@s50@80L(2)|M~Целые~@s20@"
//
// A column begins with its width and alignment letter; "~header~" and
// "@picture@" follow; modifiers, groups "[...]" and line breaks "/" between
// columns are kept as written. Only the widths change: text() gives the
// format back with the current widths (0 for a hidden column).

#include <QChar>
#include <QList>
#include <QString>

namespace vesk {

class ListFormat {
public:
    struct Column {
        int width = 0;
        QChar alignment;  // L, R, C or D (decimal)
        QString header;
        QString picture;  // "@s50"
    };

    ListFormat() = default;
    explicit ListFormat(const QString& text);

    int columnCount() const { return int(columns_.size()); }
    // Columns count from 0.
    const Column& column(int index) const { return columns_[index]; }
    int width(int index) const { return columns_[index].width; }
    void setWidth(int index, int width);
    // Takes the widths of `other` when it has the same number of columns;
    // false (and nothing taken) otherwise.
    bool takeWidths(const ListFormat& other);

    QString text() const;
    bool isEmpty() const { return columns_.isEmpty(); }

private:
    struct Span {
        int start = 0;  // the width's digits in text_
        int length = 0;
    };
    QString text_;
    QList<Column> columns_;
    QList<Span> spans_;
};

}  // namespace vesk
