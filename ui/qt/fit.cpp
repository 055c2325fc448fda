#include "ui/qt/fit.h"

#include <algorithm>

#include "ui/qt/pixel_grid.h"

namespace ui::qt {
namespace {

constexpr QSize smallestFittedScreen{640, 480};
// Below it no caption can be read; a frame nearly as large as the screen would ask for less.
constexpr qreal smallestScale = 0.25;

qreal scaleToFit(QSize client, QMargins frame, QSize area) {
    const QSize inside = area.shrunkBy(frame);
    return std::min({1.0, qreal(inside.width()) / client.width(), qreal(inside.height()) / client.height()});
}

}  // namespace

Placement place(QSize client, QMargins frame, QRect available) {
    const qreal scale = std::max({scaleToFit(client, frame, available.size()),
                                  scaleToFit(client, frame, smallestFittedScreen), smallestScale});
    const QSize scaled = PixelGrid(scale).map(client);
    const QSize outer = scaled.grownBy(frame);
    // Centred; where it is larger than the area, its left and top edges on the area.
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    return {scale, QRect(corner + QPoint(frame.left(), frame.top()), scaled)};
}

bool sameScale(qreal a, qreal b, QSize client) { return PixelGrid(a).map(client) == PixelGrid(b).map(client); }

Placement refit(const Placement& current, QSize client, QMargins frame, QRect available) {
    const Placement fitted = place(client, frame, available);
    if (sameScale(fitted.scale, current.scale, client) && available.contains(current.client.marginsAdded(frame)))
        return current;
    return fitted;
}

}  // namespace ui::qt
