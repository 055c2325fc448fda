/*
 * Rounds rectangles in twips outwards to whole pixels and line ends down, then moves pixels to the
 * scaled grid by their centres.
 */
#include "ui/qt/pixel_grid.h"

#include <algorithm>
#include <cmath>

namespace ui::qt {
namespace {

// Plain division rounds towards zero; this rounds -1 / 15 down to -1. `b` must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

}  // namespace

QRect toPixels(const Rect& r) {
    const int left = floorDiv(r.left, twipsPerPixel), top = floorDiv(r.top, twipsPerPixel);
    return QRect(left, top, ceilDiv(r.right(), twipsPerPixel) - left, ceilDiv(r.bottom(), twipsPerPixel) - top);
}

std::pair<QPoint, QPoint> endPixels(const Line& line) {
    return {{floorDiv(line.x1, twipsPerPixel), floorDiv(line.y1, twipsPerPixel)},
            {floorDiv(line.x2, twipsPerPixel), floorDiv(line.y2, twipsPerPixel)}};
}

QRect toPixels(const Line& line) {
    const auto [a, b] = endPixels(line);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

int PixelGrid::pixel(int x) const {
    return static_cast<int>(std::floor((x + 0.5) * scale_));
}

QRect PixelGrid::map(const QRect& r) const {
    // An empty rectangle stays empty; mapped by its corners, which are inclusive, it could come
    // out a pixel large.
    if (r.isEmpty()) return {pixel(r.topLeft()), QSize()};
    return {pixel(r.topLeft()), pixel(r.bottomRight())};
}

QRect PixelGrid::map(const Rect& twips) const { return map(toPixels(twips)); }

}  // namespace ui::qt
