/*
 * Renders an SVG resource onto a transparent pixmap; a resource that can't be loaded gives a null
 * pixmap.
 */
#include "shell/svg_pixmap.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vesk {

QPixmap svgPixmap(const QString& resource, QSize size) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    if (size.isEmpty()) size = renderer.defaultSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

}  // namespace vesk
