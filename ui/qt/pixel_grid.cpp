/*
 * Maps pixels by their centres, so at scale 0.5 pixels 2 and 3 both become 1.
 */
#include "ui/qt/pixel_grid.h"

#include <cmath>

#include "ui/qt/label_painter.h"

namespace ui::qt {

int PixelGrid::pixel(int x) const {
    return static_cast<int>(std::floor((x + 0.5) * scale_));
}

QRect PixelGrid::map(const QRect& r) const {
    // An empty rectangle has no last pixel to map, so it stays empty.
    if (r.isEmpty()) return {pixel(r.topLeft()), QSize()};
    return {pixel(r.topLeft()), pixel(r.bottomRight())};
}

QRect PixelGrid::map(const Rect& twips) const { return map(toPixels(twips)); }

}  // namespace ui::qt
