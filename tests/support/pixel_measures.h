#pragma once
// Measures of screen pictures that tests compare loosely: the tint of an area, colours
// within a tolerance, and how a caption's ink is spread.

#include <QImage>
#include <QRect>
#include <cstdlib>

namespace pixels {

// The mean colour of a rectangle, to tell a button's face apart from what lies behind it;
// the style lightens the face and draws a gradient, so only the tint is compared.
inline QRgb meanColour(const QImage& image, QRect r) {
    long long red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p), green += qGreen(p), blue += qBlue(p);
        }
    return n ? qRgb(static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n)) : 0;
}

inline bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Ink of an area: its darkness summed, the pixels nearly black and those only partly
// covered, at the glyphs' edges.
struct Ink {
    double cover = 0;
    int dark = 0, edge = 0;
};

inline Ink inkOf(const QImage& image, const QRect& area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int g = qGray(image.pixel(x, y));
            ink.cover += (255 - g) / 255.0;
            ink.dark += g < 64;
            ink.edge += g >= 64 && g < 192;
        }
    return ink;
}

}  // namespace pixels
