#pragma once
// JPEG pictures decoded through libjpeg-turbo, so a template's pictures show
// on every machine whether or not Qt's own image plugins are installed.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vesk::jpeg {

// True when `data` starts like a JPEG file (the SOI marker).
bool looksLikeJpeg(const QByteArray& data);

// Decodes a baseline or progressive JPEG (grey, colour or CMYK) into an
// image carrying the file's resolution when it names one. A damaged or
// foreign file, or one too large to hold, gives a null image and `error`;
// it never ends the program. Damage that the decoder can live with (a file
// cut short in its picture data) still gives the part that was read.
QImage decodeJpeg(const QByteArray& data, QString* error = nullptr);

// Pictures above this many pixels are refused rather than allocated.
inline constexpr qint64 kMaxJpegPixels = 100'000'000;

}  // namespace vesk::jpeg
