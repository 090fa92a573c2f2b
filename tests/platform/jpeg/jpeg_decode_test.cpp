// JPEG pictures decoded by our own decoder: colour models, resolution, and
// damaged files that must give no picture instead of ending the program.
#include "platform/jpeg/jpeg_decode.h"

#include <gtest/gtest.h>

#include "jpeg_encode.h"

namespace vesk::test {
namespace {

using jpeg::decodeJpeg;

// Colours of a lossy picture are compared with some room.
void expectNear(QRgb actual, QRgb expected, const char* where) {
    // Twelve levels out of 255 are allowed in each channel, and the channels are checked one by
    // one so that a failure names the one that is off.
    EXPECT_NEAR(qRed(actual), qRed(expected), 12) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 12) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 12) << where;
}

TEST(JpegDecode, ColourModelsGiveTheirPixels) {
    struct Case {
        JpegKind kind;
        bool grey;
    };
    // The CMYK case also proves that the inverted inks are turned back. Pure red is stored as 255,
    // 0, 0, 255; taken as plain ink amounts, that would be full black.
    for (const Case c : {Case{JpegKind::Colour, false}, Case{JpegKind::Grey, true},
                         Case{JpegKind::AdobeCmyk, false}}) {
        SCOPED_TRACE(int(c.kind));
        const QImage source = quarters(32);
        const QImage decoded = decodeJpeg(encodeJpeg(source, c.kind));
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), QSize(32, 32));
        // One point in each quarter, well away from the seams at 16, where lossy coding mixes the
        // neighbouring colours.
        for (const QPoint p : {QPoint(4, 4), QPoint(27, 4), QPoint(4, 27), QPoint(27, 27)}) {
            const QRgb want = source.pixel(p);
            // The grey file holds only brightness, so the expected colour is reduced in the same
            // way the encoder did it: pure red becomes 87 in all three channels.
            expectNear(decoded.pixel(p),
                       c.grey ? qRgb(qGray(want), qGray(want), qGray(want)) : want,
                       c.grey ? "grey" : "colour");
        }
    }
}

TEST(JpegDecode, KeepsTheResolutionTheFileNames) {
    const QImage at300 = decodeJpeg(encodeJpeg(quarters(16), JpegKind::Colour, 300));
    ASSERT_FALSE(at300.isNull());
    // The image keeps whole dots per metre: 300 dpi is 11811, which gives 299.9994 when turned
    // back, hence the tolerance.
    EXPECT_NEAR(at300.dotsPerMeterX() * 0.0254, 300.0, 0.5);
    EXPECT_NEAR(at300.dotsPerMeterY() * 0.0254, 300.0, 0.5);
}

// Patches the frame header's height and width (SOF0: FF C0, length,
// precision, then the two sizes).
QByteArray withSize(QByteArray jpeg, int width, int height) {
    // Both sizes are stored high byte first: 60000 is written as EA 60. The array is passed by
    // value, so the caller's good file stays as it was.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    jpeg[sof + 5] = char(height >> 8), jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8), jpeg[sof + 8] = char(width);
    return jpeg;
}

TEST(JpegDecode, DamagedOrForeignFilesGiveNoPicture) {
    const QByteArray good = encodeJpeg(quarters(64));
    QByteArray noScan = good.left(good.indexOf("\xFF\xDA"));  // everything up to the scan
    QByteArray badPrecision = good;
    badPrecision[good.indexOf("\xFF\xC0") + 4] = char(7);  // bits per sample
    // The 60000 by 60000 case keeps each side within libjpeg's own limit of 65500, so the refusal
    // has to come from the total: 3.6 billion pixels, over 14 GB at four bytes each.
    struct Case {
        const char* name;
        QByteArray data;
    } const cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("BM not at all a jpeg file")},
        {"start marker only", QByteArray("\xFF\xD8\xFF", 3)},
        {"header cut short", good.left(40)},
        {"no picture data", noScan},
        {"unknown sample precision", badPrecision},
        {"zero width", withSize(good, 0, 64)},
        {"too many pixels to hold", withSize(good, 60000, 60000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh text for each case, so that a message left by an earlier one cannot satisfy the
        // check below.
        QString error;
        EXPECT_TRUE(decodeJpeg(c.data, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(JpegDecode, PictureDataCutShortStillGivesThePartRead) {
    const QByteArray good = encodeJpeg(quarters(256));
    const qsizetype scan = good.indexOf("\xFF\xDA");
    // Keeps all the headers and about half of the coded picture. The size comes from the header
    // and stays whole, and the top rows are coded first, so the red corner must be there.
    const QImage partial = decodeJpeg(good.left(scan + (good.size() - scan) / 2));
    ASSERT_FALSE(partial.isNull());
    EXPECT_EQ(partial.size(), QSize(256, 256));
    expectNear(partial.pixel(4, 4), qRgb(255, 0, 0), "top left survives");
}

TEST(JpegDecode, RecognisesJpegBytes) {
    EXPECT_TRUE(jpeg::looksLikeJpeg(encodeJpeg(quarters(8))));
    EXPECT_FALSE(jpeg::looksLikeJpeg(QByteArray("BM")));
    // The two bytes of the start marker alone are not enough to count as a JPEG.
    EXPECT_FALSE(jpeg::looksLikeJpeg(QByteArray("\xFF\xD8", 2)));
}

}  // namespace
}  // namespace vesk::test
