#pragma once
// A display picture as the picture wizard shows it: one choice per page.
// ParsePicture reads a picture text into the choices, BuildPicture writes
// them back, PictureSample shows the shape of a value in the picture
// ("-<<,<<<,<<#.##") and PictureSampleOf does both for a frame's picture.

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace vesk {

struct PictureChoices {
    enum Kind : quint8 { None = 1, Numeric, Scientific, Date, Time, Pattern, String };

    quint8 kind = None;

    // numeric
    quint8 numericSize = 14;  // characters, formatting included
    quint8 numericDecimals = 2;
    quint8 currencyPosition = 1;                   // 1 none, 2 leading, 3 trailing
    QString currencySymbol = QStringLiteral("$");  // at most 11 characters
    quint8 minusSign = 1;                          // 1 leading, 2 trailing, 3 brackets, 4 none
    quint8 decimalSeparator = 1;                   // 1 period, 2 comma
    quint8 grouping = 1;                           // 1 comma, 2 period, 3 hyphen, 4 space
    quint8 leadingZeros = 1;                       // 1 suppressed, 2 zeros, 3 blanks, 4 asterisks
    quint8 numericBlankWhenZero = 0;

    // scientific
    quint8 scientificTotal = 12;
    quint8 scientificLeading = 1;
    quint8 scientificGrouping = 1;          // 1 comma, 2 period, 3 space
    quint8 scientificDecimalSeparator = 1;  // 1 period, 2 comma
    quint8 scientificBlankWhenZero = 0;

    // date
    quint8 dateFormat = 17;       // 1-18
    quint8 dateSeparator = 1;     // 1 "/", 2 ".", 3 "-", 4 blank, 5 ","
    quint8 dateLeadingZeros = 2;  // 1 zeros, 2 suppressed
    quint8 dateBlankWhenZero = 0;

    // time
    quint8 timeFormat = 1;        // 1-8
    quint8 timeSeparator = 1;     // 1 ":", 2 ".", 3 "-", 4 blank, 5 ","
    quint8 timeLeadingZeros = 1;  // 1 zeros, 2 suppressed
    quint8 timeBlankWhenZero = 0;

    // pattern
    QString pattern;  // at most 128 characters
    quint8 patternBlankWhenZero = 0;

    // string
    quint8 stringLength = 20;
};

// 1 when the picture was understood and stored into choices, 0 otherwise
// (choices may then be partly changed).
int ParsePicture(QStringView picture, PictureChoices& choices);

// The picture text of the choices, trailing blanks removed.
QString BuildPicture(const PictureChoices& choices);

// The sample of the choices, trailing blanks removed; blank when the
// choices cannot show a value.
QString PictureSample(const PictureChoices& choices);

// The sample of a picture read into initial choices; blank when it does
// not parse.
QString PictureSampleOf(QStringView picture);

}  // namespace vesk
