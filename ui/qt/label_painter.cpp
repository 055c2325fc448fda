/*
 * Turns labels and lines into fills and glyph runs on the painter. Geometry in twips goes through
 * the grid to pixels first, and borders, captions and lines are then drawn in those pixels.
 * Colours are resolved through toQColor, and a caption's glyphs come ready laid out from Fonts, so
 * painting only places, scales and clips them.
 */
#include "ui/qt/label_painter.h"

#include <QPainter>

namespace ui::qt {

// System colours are read from the Active group whatever state the window is in, so they don't
// change when it loses the focus.
QColor toQColor(Color c, const QPalette& palette) {
    switch (c.kind()) {
        case Color::Kind::Rgb: return QColor(c.red(), c.green(), c.blue());
        case Color::Kind::WindowBackground: return palette.color(QPalette::Active, QPalette::Base);
        case Color::Kind::WindowText: return palette.color(QPalette::Active, QPalette::Text);
        case Color::Kind::ButtonText: return palette.color(QPalette::Active, QPalette::ButtonText);
    }
    return Qt::black;
}

void paintLabel(QPainter& p, const Label& label, Fonts& fonts, const QPalette& palette, const PixelGrid& grid) {
    QRect r = grid.map(label.rect());
    p.fillRect(r, toQColor(label.backColor(), palette));
    if (label.border() == Border::FixedSingle) {
        const QColor edge = toQColor(palette::windowText, palette);
        p.fillRect(r.left(), r.top(), r.width(), 1, edge);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, edge);
        p.fillRect(r.left(), r.top(), 1, r.height(), edge);
        p.fillRect(r.right(), r.top(), 1, r.height(), edge);
        // The caption is aligned and clipped inside the border, which is one pixel wide at every
        // scale because it is drawn after mapping.
        r.adjust(1, 1, -1, -1);
    }
    if (label.caption().empty() || !label.font()) return;

    // Where drawText(r, alignment | AlignTop) would put the line, and the clip it would
    // need only when the ink reaches past the inside of the label. Scaled, the glyphs are
    // drawn through the scale, so the font renders at the smaller size, always clipped.
    const LaidOutText& laid = fonts.laidOut(*label.font(), label.caption());
    const qreal scale = grid.scale();
    const qreal width = laid.advance * scale;
    qreal x = r.left();
    // A caption wider than the label gives a negative offset: 120 in 100 starts 10 pixels left of
    // it, and the clip cuts both ends alike.
    if (label.alignment() == Align::Center) x += (r.width() - width) / 2;
    if (label.alignment() == Align::Right) x += r.width() - width;
    const QPointF at(x, r.top());
    const QRectF ink = laid.ink.translated(at).adjusted(-1, -1, 1, 1);
    const bool clip = !grid.fullSize() || !QRectF(r).contains(ink);
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    p.setPen(toQColor(label.enabled() ? label.foreColor() : palette::dimmedText, palette));
    if (grid.fullSize()) {
        for (const QGlyphRun& run : laid.glyphs) p.drawGlyphRun(at, run);
    } else {
        p.save();
        // Moved before scaling, since `at` is already in scaled pixels and would otherwise be
        // shrunk again.
        p.translate(at);
        p.scale(scale, scale);
        for (const QGlyphRun& run : laid.glyphs) p.drawGlyphRun(QPointF(), run);
        p.restore();
    }
    if (clip) p.restore();
}

void paintLine(QPainter& p, const Line& line, const QPalette& palette, const PixelGrid& grid) {
    const QColor color = toQColor(line.color, palette);
    const auto [a, b] = endPixels(line);
    if (a.x() == b.x() || a.y() == b.y()) {  // both end points drawn, so outlines close
        p.fillRect(grid.map(toPixels(line)), color);
        return;
    }
    p.save();
    p.setPen(QPen(color, 1.0));
    p.drawLine(grid.pixel(a), grid.pixel(b));
    p.restore();
}

}  // namespace ui::qt
