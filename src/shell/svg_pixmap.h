#pragma once
// Pictures of the program drawn from its SVG resources.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace vesk {

// `resource` (":/pictures/BkGnd6.svg") drawn at `size` (its own size when empty).
QPixmap svgPixmap(const QString& resource, QSize size = {});

}  // namespace vesk
