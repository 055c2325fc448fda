#pragma once
// How one label or line looks in Qt: twips to pixels, system colours from the palette,
// the flat border, the caption from the top edge, dimmed when disabled.

#include <QColor>
#include <QPalette>
#include <QRect>

#include "ui/controls.h"
#include "ui/qt/fonts.h"

class QPainter;

namespace ui::qt {

QRect toPixels(const Rect& r);
QRect toPixels(const Line& line);  // the pixels it covers
QColor toQColor(Color c, const QPalette& palette);

void paintLabel(QPainter& p, const Label& label, Fonts& fonts, const QPalette& palette);
void paintLine(QPainter& p, const Line& line, const QPalette& palette);

}  // namespace ui::qt
