#pragma once
// Writes JPEG files for the tests with libjpeg's own encoder, so the pictures
// that are decoded are known pixel for pixel.

#include <QByteArray>
#include <QImage>
#include <cstdlib>
#include <vector>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

namespace vesk::test {

enum class JpegKind { Colour, Grey, AdobeCmyk };

// `image` in the given colour model; for CMYK the ink values are written
// inverted, the way Adobe's programs store them. `dpi` 0 names no resolution.
inline QByteArray encodeJpeg(const QImage& image, JpegKind kind = JpegKind::Colour, int dpi = 0,
                             int quality = 95) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = kind == JpegKind::Grey ? 1 : kind == JpegKind::Colour ? 3 : 4;
    cinfo.in_color_space = kind == JpegKind::Grey     ? JCS_GRAYSCALE
                           : kind == JpegKind::Colour ? JCS_RGB
                                                      : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (dpi > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = UINT16(dpi);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(image.width()) * size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, int(cinfo.next_scanline));
            JSAMPLE* out = &row[size_t(x) * size_t(cinfo.input_components)];
            switch (kind) {
                case JpegKind::Grey:
                    out[0] = JSAMPLE(qGray(c.rgb()));
                    break;
                case JpegKind::Colour:
                    out[0] = JSAMPLE(c.red()), out[1] = JSAMPLE(c.green()),
                    out[2] = JSAMPLE(c.blue());
                    break;
                case JpegKind::AdobeCmyk: {
                    const int k = 255 - std::max({c.red(), c.green(), c.blue()});
                    const auto ink = [k](int v) {
                        return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k);
                    };
                    out[0] = JSAMPLE(255 - ink(c.red())), out[1] = JSAMPLE(255 - ink(c.green()));
                    out[2] = JSAMPLE(255 - ink(c.blue())), out[3] = JSAMPLE(255 - k);
                    break;
                }
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// Four flat quarters, red, green, blue and white, `size` pixels square.
inline QImage quarters(int size = 32) {
    QImage image(size, size, QImage::Format_RGB32);
    const int h = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y,
                           y < h ? (x < h ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                 : (x < h ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    return image;
}

}  // namespace vesk::test
