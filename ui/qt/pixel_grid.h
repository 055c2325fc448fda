#pragma once
// The window's pixels at one uniform scale. Every pixel of the layout at full size (96 dpi)
// falls into the scaled pixel its centre lands in, so controls that share an edge at full
// size share it scaled too, and a one-pixel line stays one pixel wide. At the scale of 1
// every pixel stays where it is.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/controls.h"

namespace ui::qt {

class PixelGrid {
public:
    explicit PixelGrid(qreal scale = 1) : scale_(scale) {}

    qreal scale() const { return scale_; }
    bool fullSize() const { return scale_ == 1; }

    int pixel(int fullSize) const;  // the scaled pixel a full-size pixel falls into
    QPoint pixel(QPoint fullSize) const { return {pixel(fullSize.x()), pixel(fullSize.y())}; }
    QRect map(const QRect& fullSize) const;  // the scaled pixels its pixels fall into
    QRect map(const Rect& twips) const;
    QSize map(QSize fullSize) const { return map(QRect(QPoint(), fullSize)).size(); }

private:
    qreal scale_;
};

}  // namespace ui::qt
