#pragma once
// How one label or line looks in Qt: system colours from the palette,
// the flat border, the caption from the top edge, in a plain grey when disabled; at full
// size or on a scaled grid.

#include <QColor>
#include <QPalette>
#include <QRect>

#include "ui/controls.h"
#include "ui/qt/fonts.h"
#include "ui/qt/pixel_grid.h"

class QPainter;

namespace ui::qt {

QColor toQColor(Color c, const QPalette& palette);

// Full size unless a scaled grid is given.
void paintLabel(QPainter& p, const Label& label, Fonts& fonts, const QPalette& palette,
                const PixelGrid& grid = PixelGrid());
void paintLine(QPainter& p, const Line& line, const QPalette& palette, const PixelGrid& grid = PixelGrid());

}  // namespace ui::qt
