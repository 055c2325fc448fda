#pragma once
// The bingo window as it opens, shown on the offscreen platform, and what it looks like:
// grabbed images read by logical pixel, and twips turned into pixels at 96 dpi by the
// test itself, not by the binding under test.

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QTest>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"

namespace bingo::test {

struct ShownWindow {
    DefaultRandom random;
    Frmbingo form{random};
    ui::qt::BingoWindow window{form};

    ShownWindow() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("window not exposed");
    }

    QImage shot() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// A colour scheme whose system colours differ from every colour the layout names, so an
// image tells which of them a pixel was painted in.
inline QPalette distinctSystemColours(QPalette p) {
    p.setColor(QPalette::Base, QColor(224, 232, 255));
    p.setColor(QPalette::Text, QColor(0, 0, 160));
    p.setColor(QPalette::ButtonText, QColor(96, 0, 0));
    return p;
}

// A twips rectangle in pixels at 15 twips a pixel; every position of the layout is whole.
inline QRect px(const ui::Rect& r) { return {r.left / 15, r.top / 15, r.width / 15, r.height / 15}; }

// The colour at a logical pixel, whatever the device pixel ratio.
inline QRgb at(const QImage& image, int x, int y) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) & 0xffffff;
}

inline QRgb rgb(const QColor& c) { return c.rgb() & 0xffffff; }
inline QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xffffff; }

inline std::string hex(QRgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06x", c & 0xffffff);
    return buf;
}

// The logical pixels of an area that are not `want`: how many, and the first one.
struct Stray {
    int count = 0;
    QPoint first;
    QRgb seen = 0;
};
inline Stray strayPixels(const QImage& image, const QRect& area, QRgb want) {
    Stray s;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) != want && s.count++ == 0) {
                s.first = {x, y};
                s.seen = at(image, x, y);
            }
    return s;
}
inline std::string describe(const Stray& s) {
    return std::to_string(s.count) + " pixels off, first at (" + std::to_string(s.first.x()) + ", " +
           std::to_string(s.first.y()) + "): " + hex(s.seen);
}

}  // namespace bingo::test
