#include "ui/qt/pixel_grid.h"

#include <cmath>

#include "ui/qt/label_painter.h"

namespace ui::qt {

int PixelGrid::pixel(int fullSize) const {
    return static_cast<int>(std::floor((fullSize + 0.5) * scale_));
}

QRect PixelGrid::map(const QRect& r) const {
    if (r.isEmpty()) return {pixel(r.topLeft()), QSize()};
    return {pixel(r.topLeft()), pixel(r.bottomRight())};
}

QRect PixelGrid::map(const Rect& twips) const { return map(toPixels(twips)); }

// The scaled pixel's centre taken back to full size lies in a pixel that falls into it,
// since a scale below 1 spreads full-size pixels no further apart than scaled ones.
QPoint PixelGrid::fullSizePixel(QPointF scaled) const {
    auto back = [this](qreal v) { return static_cast<int>(std::floor((std::floor(v) + 0.5) / scale_)); };
    return {back(scaled.x()), back(scaled.y())};
}

}  // namespace ui::qt
