#include "ui/qt/placement.h"

#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "ui/qt/bingo_window.h"
#include "ui/qt/frame_extents.h"
#include "ui/qt/pixel_grid.h"
#include "ui/qt/screen_follow.h"

namespace ui::qt {
namespace {

constexpr QSize smallestFittedScreen{640, 480};

qreal scaleToFit(QSize client, QMargins frame, QSize area) {
    const QSize inside = area.shrunkBy(frame);
    return std::min({1.0, qreal(inside.width()) / client.width(), qreal(inside.height()) / client.height()});
}

}  // namespace

Placement place(QSize client, QMargins frame, QRect available) {
    const qreal scale =
        std::max(scaleToFit(client, frame, available.size()), scaleToFit(client, frame, smallestFittedScreen));
    const QSize scaled = PixelGrid(scale).map(client);
    const QSize outer = scaled.grownBy(frame);
    // Centred; where it is larger than the area, its left and top edges on the area.
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    return {scale, QRect(corner + QPoint(frame.left(), frame.top()), scaled)};
}

Placement refit(const Placement& current, QSize client, QMargins frame, QRect available) {
    const Placement fitted = place(client, frame, available);
    // Scales that lay the window out in the same pixels are the same scale.
    const bool sameScale = PixelGrid(fitted.scale).map(client) == PixelGrid(current.scale).map(client);
    if (sameScale && available.contains(current.client.marginsAdded(frame))) return current;
    return fitted;
}

void showPlaced(BingoWindow& window) {
    window.winId();  // the native window, for the window manager to tell its frame
    const QMargins frame = frameExtents(*window.windowHandle()).value_or(QMargins());
    const QScreen* screen = window.screen();
    const Placement p = place(window.size(), frame, screen ? screen->availableGeometry() : QRect(QPoint(), window.size()));
    window.setScale(p.scale);
    window.setGeometry(p.client);
    window.show();
    followScreen(window, frame);
}

}  // namespace ui::qt
