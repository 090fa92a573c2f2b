#include "platform/jpeg/jpeg_decode.h"

#include <csetjmp>
#include <cstring>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

namespace vesk::jpeg {

namespace {

// libjpeg ends the process on a fatal error unless told otherwise: jump back
// to the decoder and report the message instead. Warnings (damaged picture
// data the decoder can get past) are not worth refusing a picture for.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void onFatalError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

extern "C" void onMessage(j_common_ptr, int) {}

// Adobe writes CMYK inverted; plain CMYK files are turned to that form first.
void cmykRowToRgb(const JSAMPLE* cmyk, QRgb* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Everything between setjmp and a possible longjmp lives in libjpeg's own
// pools or behind the pointers given, so the jump skips no destructor.
bool decodeInto(const unsigned char* bytes, unsigned long size, QImage* out, ErrorManager* errors) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = onFatalError;
    errors->pub.emit_message = onMessage;
    errors->message[0] = '\0';
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, size);
    jpeg_read_header(&cinfo, TRUE);

    if (qint64(cinfo.image_width) * qint64(cinfo.image_height) > kMaxJpegPixels) {
        std::snprintf(errors->message, sizeof errors->message, "Picture too large (%ux%u)",
                      unsigned(cinfo.image_width), unsigned(cinfo.image_height));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    QImage::Format format = QImage::Format_RGB32;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        cinfo.out_color_space = JCS_CMYK;
    } else if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
    } else {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        cinfo.out_color_space = JCS_EXT_BGRX;  // the bytes of QImage::Format_RGB32
#else
        cinfo.out_color_space = JCS_EXT_XRGB;
#endif
    }
    jpeg_start_decompress(&cinfo);

    *out = QImage(int(cinfo.output_width), int(cinfo.output_height), format);
    if (out->isNull()) {
        std::snprintf(errors->message, sizeof errors->message, "Not enough memory for the picture");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar* line = out->scanLine(int(cinfo.output_scanline));
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            cmykRowToRgb(cmykRow[0], reinterpret_cast<QRgb*>(line), cinfo.output_width,
                         cinfo.saw_Adobe_marker);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    }
    if (cinfo.density_unit == 1 || cinfo.density_unit == 2) {
        // Dots per inch or per centimetre; 0 is "aspect ratio only".
        const double perMetre = cinfo.density_unit == 1 ? 1000.0 / 25.4 : 100.0;
        if (cinfo.X_density > 0) out->setDotsPerMeterX(qRound(cinfo.X_density * perMetre));
        if (cinfo.Y_density > 0) out->setDotsPerMeterY(qRound(cinfo.Y_density * perMetre));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool looksLikeJpeg(const QByteArray& data) {
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 &&
           uchar(data[2]) == 0xFF;
}

QImage decodeJpeg(const QByteArray& data, QString* error) {
    QImage image;
    ErrorManager errors;
    const bool ok = decodeInto(reinterpret_cast<const unsigned char*>(data.constData()),
                               static_cast<unsigned long>(data.size()), &image, &errors);
    if (ok) return image;
    if (error) *error = QString::fromLocal8Bit(errors.message);
    return {};
}

}  // namespace vesk::jpeg
