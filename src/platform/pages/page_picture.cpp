#include "platform/pages/page_picture.h"

#include <cmath>

#include "platform/jpeg/jpeg_decode.h"

namespace vesk::pages {

namespace {
bool looksLikeBmp(const QByteArray& data) {
    return data.startsWith("BM");
}

double dotsPerInch(int dotsPerMetre) {
    // Qt reports 0 or its own default when a file names no resolution.
    return dotsPerMetre > 0 ? dotsPerMetre * 0.0254 : 96.0;
}
}  // namespace

QImage decodePicture(const QByteArray& data) {
    if (jpeg::looksLikeJpeg(data)) return jpeg::decodeJpeg(data);
    if (looksLikeBmp(data)) return QImage::fromData(data, "BMP");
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
