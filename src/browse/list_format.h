#pragma once
// The format string of a list: its columns with width, alignment, header and
// picture, as designed and as the settings file keeps it.
//
//   "181L(2)|M~Валюта~@s50@80L(2)|M~Целые~@s20@"
//   "[80L(2)|M*I~Организация~@s200@/83L(2)|_M~Адрес~@s100@]|M~Атрибуты организации~"
//
// A column begins with its width and alignment letter; its modifiers
// follow ("|" a right border, "F" fixed against scrolling sideways, "M"
// resizable, "_" underlined, "*" colours of its own, "I" an icon), then
// "~header~" with the header's own alignment letter, and "@picture@". A
// "/" after a column continues the row on a second line. "[...]" groups
// columns under the group's "~header~" after the "]". Only the widths
// change: text() gives the format back with the current widths (0 for a
// hidden column), everything else as written.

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
        QChar headerAlignment;  // L, R, C or D; null: as the values
        QString picture;        // "@s50"
        bool rightBorder = false;
        bool fixed = false;
        bool resizable = false;
        bool underline = false;
        bool colours = false;
        bool icon = false;
        bool breakAfter = false;  // the row goes on on a second line after it
        int group = -1;           // index into groups(); -1 none
    };
    struct Group {
        QString header;
        int first = 0;  // its columns, first and last
        int last = -1;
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
    const QList<Group>& groups() const { return groups_; }
    // The leading columns marked fixed: they stay in sight when the list
    // is scrolled sideways.
    int fixedColumns() const;

    QString text() const;
    bool isEmpty() const { return columns_.isEmpty(); }

private:
    struct Span {
        int start = 0;  // the width's digits in text_
        int length = 0;
    };
    QString text_;
    QList<Column> columns_;
    QList<Group> groups_;
    QList<Span> spans_;
};

}  // namespace vesk
