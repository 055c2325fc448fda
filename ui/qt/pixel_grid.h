#pragma once
// The window's pixels at one uniform scale. Every pixel of the layout at full size (96 dpi)
// falls into the scaled pixel its centre lands in, so controls that share an edge at full
// size share it scaled too, and a one-pixel line stays one pixel wide. At the scale of 1
// every pixel stays where it is.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <utility>

#include "ui/controls.h"

namespace ui::qt {

// Twips to the pixels they cover at full size.
QRect toPixels(const Rect& r);
QRect toPixels(const Line& line);
std::pair<QPoint, QPoint> endPixels(const Line& line);

class PixelGrid {
public:
    explicit PixelGrid(qreal scale = 1) : scale_(scale) {}

    qreal scale() const { return scale_; }
    bool fullSize() const { return scale_ == 1; }

    // Where pixels at full size fall.
    int pixel(int x) const;
    QPoint pixel(QPoint p) const { return {pixel(p.x()), pixel(p.y())}; }
    QRect map(const QRect& r) const;
    QRect map(const Rect& twips) const;
    QSize map(QSize size) const { return map(QRect(QPoint(), size)).size(); }

private:
    qreal scale_;
};

}  // namespace ui::qt
