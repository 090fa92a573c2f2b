#include "platform/pages/page_render.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cmath>

#include "platform/jpeg/jpeg_decode.h"
#include "platform/pages/page_image.h"
#include "platform/pages/page_picture.h"
#include "platform/pages/text_measure.h"

namespace vesk::pages {

namespace {

// The page is drawn in pixels of the measuring resolution, so text is laid
// out with exactly the font it was measured with and only then scaled.
constexpr double kPerUnit = kMeasureDpi / 1000.0;

QPointF scaled(QPoint p) {
    return QPointF(p.x() * kPerUnit, p.y() * kPerUnit);
}
QRectF scaled(const QRect& r) {
    return QRectF(r.x() * kPerUnit, r.y() * kPerUnit, r.width() * kPerUnit, r.height() * kPerUnit);
}

QColor colourOf(std::int32_t bgr) {
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}
constexpr std::int32_t kNone = -1;

bool sameFace(const FontSpec& a, const FontSpec& b) {
    return a.sizePt == b.sizePt && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.name == b.name;
}

// Decoded pictures by their file bytes: the preview repaints the same page
// often, and a PDF then embeds a picture shown on many pages only once.
// Pages are drawn on the one GUI thread only, so it takes no lock: the
// program's threads are fibers on it that switch only where one waits, and
// nothing between reading and filling the cache waits.
QImage cachedPicture(const QByteArray& data) {
    static QCache<QByteArray, QImage> cache(256 * 1024);  // KiB of pixels
    if (const QImage* image = cache.object(data)) return *image;
    auto* image = new QImage(decodePicture(data));
    const qsizetype cost = std::max<qsizetype>(1, image->sizeInBytes() / 1024);
    const QImage copy = *image;
    cache.insert(data, image, cost);
    return copy;
}

// The painter's pen as the items last left it. Text takes only the pen's
// colour, so a run whose colour matches draws with whatever line pen is set:
// a PDF then writes no state between a row's texts and its borders.
struct PenState {
    bool known = false;
    std::int32_t colour = 0;
    double width = 0;  // 0: cosmetic
};

struct ItemPainter {
    QPainter& p;
    double devicePixel;              // one device pixel in page coordinates
    const FontSpec* font = nullptr;  // the painter's font, when it is a run's
    PenState pen;
    int antialiased = 0;  // the painter's hint (renderPage turns it off), -1: not known

    void setPen(std::int32_t colour, double width) {
        if (pen.known && pen.colour == colour && pen.width == width) return;
        QPen next(colourOf(colour));
        next.setWidthF(width);
        next.setCapStyle(Qt::SquareCap);  // the four sides of a frame meet at the corners
        p.setPen(next);
        pen = {true, colour, width};
    }
    void setAntialiased(bool on) {
        if (antialiased == int(on)) return;
        p.setRenderHint(QPainter::Antialiasing, on);
        antialiased = int(on);
    }
    void forgetState() {
        pen.known = false;
        font = nullptr;
        antialiased = -1;
    }

    void operator()(const TextRun& run) {
        if (run.text.isEmpty() || run.font.colour == kNone) return;
        const MeasuringFont& measuring = measuringFont(run.font);
        if (!font || !sameFace(*font, run.font)) p.setFont(measuring.font);
        font = &run.font;
        if (!pen.known || pen.colour != run.font.colour)
            setPen(run.font.colour, pen.known ? pen.width : 0);
        const QFontMetricsF& metrics = measuring.metrics;
        const QPointF at = scaled(run.origin);
        const bool clipped = !run.clip.isEmpty() && mayLeave(run, measuring, at);
        if (clipped) {
            p.save();
            p.setClipRect(scaled(run.clip), Qt::IntersectClip);
        }
        p.drawText(QPointF(at.x(), at.y() + metrics.ascent()), run.text);
        if (clipped) {
            p.restore();
            forgetState();
        }
    }
    // Clipping costs, on screen and much more in a PDF, and the layout has
    // made nearly every text fit its box: only a run whose glyphs may reach
    // outside the clip gets one. Glyphs overhang their advance a little,
    // slanted ones more; they stay within the line's ascent and descent.
    static bool mayLeave(const TextRun& run, const MeasuringFont& measuring, QPointF at) {
        const double slack = measuring.font.pixelSize() * (run.font.italic ? 0.3 : 0.1);
        const double advance = textWidth(run.font, run.text, kMeasureDpi);
        return !scaled(run.clip).contains(
            QRectF(at.x() - slack, at.y(), advance + 2 * slack, measuring.metrics.height()));
    }
    void operator()(const Box& box) {
        if (box.fill == kNone || box.rect.isEmpty()) return;
        p.fillRect(scaled(box.rect), colourOf(box.fill));
    }
    void operator()(const Line& line) {
        if (line.colour == kNone) return;
        // 0 is cosmetic: the device's thinnest line. A border never thins
        // below one device pixel, nor fades on screen.
        setPen(line.colour,
               line.thickness <= 0 ? 0 : std::max(line.thickness * kPerUnit, devicePixel));
        const bool straight = line.from.x() == line.to.x() || line.from.y() == line.to.y();
        setAntialiased(!straight);
        p.drawLine(scaled(line.from), scaled(line.to));
    }
    void operator()(const Image& image) {
        if (image.rect.isEmpty()) return;
        const QImage picture = cachedPicture(image.data);
        if (picture.isNull()) return;
        // A PDF stores pictures as JPEG where it can; a BMP's pixels must
        // come out as they went in, a JPEG is lossy already.
        p.setRenderHint(QPainter::LosslessImageRendering, !jpeg::looksLikeJpeg(image.data));
        p.drawImage(scaled(image.rect), picture);
    }
};

// The painter set to draw `page` in pixels of the measuring resolution into
// `target`, on top of the painter's own transform `base`. A transform the
// painter holds already is not set again: a PDF would write it anew, and
// with it the pen.
void prepare(const PageImage& page, QPainter& painter, const QRectF& target,
             const QTransform& base) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform transform = QTransform::fromTranslate(target.left(), target.top())
                                     .scale(target.width() / (page.width * kPerUnit),
                                            target.height() / (page.height * kPerUnit)) *
                                 base;
    if (painter.worldTransform() != transform) painter.setWorldTransform(transform);
}

void drawItems(const PageImage& page, QPainter& painter) {
    const QTransform toDevice = painter.deviceTransform();
    const double pixelsPerUnit = std::hypot(toDevice.m11(), toDevice.m12());
    ItemPainter draw{painter, pixelsPerUnit > 0 ? 1.0 / pixelsPerUnit : 1.0, nullptr, {}, 0};
    for (const PageItem& item : page.items) std::visit(draw, item);
}

bool drawable(const PageImage& page, const QRectF& target) {
    return page.width > 0 && page.height > 0 && !target.isEmpty();
}

}  // namespace

void renderPage(const PageImage& page, QPainter& painter, const QRectF& target) {
    if (!drawable(page, target)) return;
    painter.save();
    prepare(page, painter, target, painter.worldTransform());
    drawItems(page, painter);
    painter.restore();
}

void renderSheet(const PageImage& page, QPainter& painter, const QRectF& target) {
    if (!drawable(page, target)) return;
    prepare(page, painter, target, QTransform());
    drawItems(page, painter);
}

}  // namespace vesk::pages
