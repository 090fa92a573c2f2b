#pragma once
// The pictures a page carries: BMP through Qt's built-in reader, JPEG
// through our own decoder, so no image plugin is needed on the user's machine.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace vesk::pages {

// The picture in `data` (a BMP or JPEG file's bytes); a null image for
// anything else or anything damaged (a JPEG cut short in its picture data
// still gives the part that was read).
QImage decodePicture(const QByteArray& data);

// The picture's own size in units of which `unitsPerInch` make an inch, at
// the resolution the file names (96 dots per inch when it names none); an
// empty size when it cannot be decoded.
QSize pictureSize(const QByteArray& data, double unitsPerInch);

}  // namespace vesk::pages
