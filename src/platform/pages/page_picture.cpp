#include "platform/pages/page_picture.h"

#include <QtEndian>
#include <cmath>

#include "platform/jpeg/jpeg_decode.h"

namespace vesk::pages {

namespace {
bool looksLikeBmp(const QByteArray& data) {
    return data.startsWith("BM");
}

// Qt's reader gives a picture whose missing rows are whatever memory held
// when a file is cut short; the file's own size says whether it is whole.
bool bmpIsWhole(const QByteArray& data) {
    if (data.size() < 14) return false;
    const quint32 declared = qFromLittleEndian<quint32>(data.constData() + 2);
    return declared == 0 || declared <= quint32(data.size());
}

double dotsPerInch(int dotsPerMetre) {
    // Qt reports 0 or its own default when a file names no resolution.
    return dotsPerMetre > 0 ? dotsPerMetre * 0.0254 : 96.0;
}
}  // namespace

QImage decodePicture(const QByteArray& data) {
    if (jpeg::looksLikeJpeg(data)) return jpeg::decodeJpeg(data);
    if (looksLikeBmp(data) && bmpIsWhole(data)) return QImage::fromData(data, "BMP");
    return {};
}

QSize pictureSize(const QByteArray& data, double unitsPerInch) {
    const QImage image = decodePicture(data);
    if (image.isNull()) return {};
    return QSize(
        int(std::lround(image.width() * unitsPerInch / dotsPerInch(image.dotsPerMeterX()))),
        int(std::lround(image.height() * unitsPerInch / dotsPerInch(image.dotsPerMeterY()))));
}

}  // namespace vesk::pages
