#include "platform/pages/page_render.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "platform/pages/page_image.h"
#include "platform/pages/text_measure.h"

namespace vesk::pages {

namespace {
QColor colourOf(std::int32_t bgr) {
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

struct ItemPainter {
    QPainter& p;
    void operator()(const TextRun& run) const {
        p.save();
        if (!run.clip.isEmpty()) p.setClipRect(run.clip, Qt::IntersectClip);
        const QFont font = qfontFor(run.font);
        p.setFont(font);
        p.setPen(colourOf(run.font.colour));
        const QFontMetricsF metrics(font);
        p.drawText(QPointF(run.origin.x(), run.origin.y() + metrics.ascent()), run.text);
        p.restore();
    }
    void operator()(const Box& box) const { p.fillRect(box.rect, colourOf(box.fill)); }
    void operator()(const Line& line) const {
        QPen pen(colourOf(line.colour));
        pen.setWidthF(line.thickness);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(line.from, line.to);
    }
    void operator()(const Image& image) const {
        QImage picture;
        if (picture.loadFromData(image.data)) p.drawImage(QRectF(image.rect), picture);
    }
};
}  // namespace

void renderPage(const PageImage& page, QPainter& painter, const QRectF& target) {
    if (page.width <= 0 || page.height <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width, target.height() / page.height);
    const ItemPainter draw{painter};
    for (const PageItem& item : page.items) std::visit(draw, item);
    painter.restore();
}

}  // namespace vesk::pages
