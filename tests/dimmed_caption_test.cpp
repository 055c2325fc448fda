// Dimmed captions as rendered: one plain grey, readable on every ground a disabled cell
// shows (WCAG's contrast on the pixels themselves), and plainly lighter than live black.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <optional>

#include "support/shown_window.h"
#include "ui/qt/label_painter.h"

namespace bingo::test {
namespace {

double luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A caption on its ground: the ground, the ink where the glyphs cover whole pixels, and
// the pixels that are no blend of the two (an emboss or a second colour).
struct Caption {
    QRgb ground = 0, ink = 0;
    int foreign = 0;
};

Caption captionOf(const QImage& image, const ui::Label& cell) {
    const QRect inner = px(cell.rect()).adjusted(1, 1, -1, -1);
    Caption c;
    c.ground = at(image, inner.left(), inner.top());
    c.ink = c.ground;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (contrast(at(image, x, y), c.ground) > contrast(c.ink, c.ground)) c.ink = at(image, x, y);
    auto between = [](int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb p = at(image, x, y);
            c.foreign += !(between(qRed(p), qRed(c.ground), qRed(c.ink)) &&
                           between(qGreen(p), qGreen(c.ground), qGreen(c.ink)) &&
                           between(qBlue(p), qBlue(c.ground), qBlue(c.ink)));
        }
    return c;
}

struct DimmedCaption : ::testing::Test, ShownWindow {
    // Cells with one and two digits, on every card.
    std::vector<ui::Label*> sample() {
        return {&form.cells(1)[0], &form.cells(2)[37], &form.cells(3)[74], &form.cells(4)[10], &form.cells(2)[1]};
    }
};

TEST_F(DimmedCaption, ReadableOnEveryGroundInOnePlainGrey) {
    struct Ground { const char* name; ui::Color color; double least; };
    const Ground grounds[] = {{"white", ui::palette::white, 4.5},
                              {"light orange", ui::palette::lightOrange, 3.0},
                              {"green", ui::palette::green, 3.0},
                              {"cyan", ui::palette::cyan, 3.0}};
    std::optional<QRgb> grey;
    for (const Ground& g : grounds) {
        for (ui::Label* cell : sample()) {
            ASSERT_FALSE(cell->enabled());
            cell->setBackColor(g.color);
        }
        const QImage image = shot();
        for (ui::Label* cell : sample()) {
            SCOPED_TRACE(std::string(g.name) + ", \"" + cell->caption() + "\"");
            const Caption c = captionOf(image, *cell);
            ASSERT_EQ(hex(c.ground), hex(rgb(ui::qt::toQColor(g.color, window.palette()))));
            EXPECT_GE(contrast(c.ink, c.ground), g.least) << "ink " << hex(c.ink);
            EXPECT_EQ(qRed(c.ink), qGreen(c.ink)) << "a grey: " << hex(c.ink);
            EXPECT_EQ(qGreen(c.ink), qBlue(c.ink)) << "a grey: " << hex(c.ink);
            EXPECT_EQ(c.foreign, 0) << "pixels that are neither ground, ink nor a blend of them";
            if (!grey) grey = c.ink;
            EXPECT_EQ(hex(c.ink), hex(*grey)) << "the same grey everywhere";
            std::cout << "[ contrast ] " << hex(c.ink) << " on " << g.name << ": " << contrast(c.ink, c.ground)
                      << ":1\n";
        }
    }
}

// Live captions are the window text's black; the dimmed grey stands clear of it.
TEST_F(DimmedCaption, PlainlyLighterThanALiveCaption) {
    const QImage dimmed = shot();
    for (ui::Label* cell : sample()) cell->setEnabled(true);
    const QImage live = shot();
    for (ui::Label* cell : sample()) {
        SCOPED_TRACE(cell->caption());
        const QRgb grey = captionOf(dimmed, *cell).ink, black = captionOf(live, *cell).ink;
        EXPECT_EQ(hex(black), hex(rgb(window.palette().color(QPalette::Text))));
        EXPECT_GE(contrast(grey, black), 3.0) << hex(grey) << " against " << hex(black);
        EXPECT_GT(luminance(grey), luminance(black));
    }
}

}  // namespace
}  // namespace bingo::test
