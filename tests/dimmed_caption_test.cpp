// Dimmed captions as rendered: one plain grey, readable on every ground a disabled cell
// shows (WCAG's contrast on the pixels themselves), and plainly lighter than live black.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <optional>

#include "support/shown_window.h"
#include "ui/accessible_labels.h"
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

// A caption on its ground: the ground, the ink where the glyphs cover whole pixels, the
// pixels inked at all, and those that are no blend of the two (an emboss or a second colour).
struct Caption {
    QRgb ground = 0, ink = 0;
    int inked = 0, foreign = 0;
};

// The ink is the pixel that stands out most, unless it is known: where ink and ground are
// nearly as light, a blend of them can stand out more than the ink itself.
Caption captionOf(const QImage& image, const ui::Label& cell, std::optional<QRgb> knownInk = std::nullopt) {
    const QRect inner = px(cell.rect()).adjusted(1, 1, -1, -1);
    Caption c;
    c.ground = at(image, inner.left(), inner.top());
    c.ink = knownInk.value_or(c.ground);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            c.inked += at(image, x, y) != c.ground;
            if (!knownInk && contrast(at(image, x, y), c.ground) > contrast(c.ink, c.ground)) c.ink = at(image, x, y);
        }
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

// Every ground a cell that takes no click can show: the layout's as the window opens, and
// the colour of each state a cell can be in once a game has ended. A number on a plain
// cell is read as text; on the colours of play it confirms what the colour says. No grey
// reaches 3:1 on the wrong cell's red and 4.5:1 on white at once: the wrong cell is told
// by its red and the banner, and it is held to the same grey only.
struct Ground {
    std::string name;
    ui::Color color;
    std::optional<double> least;
};

std::vector<Ground> grounds() {
    std::vector<Ground> all = {{"the layout's white", ui::palette::layoutWhite, 4.5},
                               {"the window background", ui::palette::windowBackground, 4.5}};
    for (ui::CellState s : ui::allCellStates) {
        const std::optional<double> least = s == ui::CellState::NotMarked ? 4.5 : s == ui::CellState::Wrong ? std::nullopt
                                                                                                           : std::optional(3.0);
        all.push_back({std::string(ui::cellStateWords(s)), ui::cellColour(s), least});
    }
    return all;
}

TEST_F(DimmedCaption, ReadableOnEveryGroundInOnePlainGrey) {
    std::optional<QRgb> grey;
    for (const Ground& g : grounds()) {
        for (ui::Label* cell : sample()) {
            ASSERT_FALSE(cell->enabled());
            cell->setBackColor(g.color);
        }
        const QImage image = shot();
        for (ui::Label* cell : sample()) {
            SCOPED_TRACE(g.name + ", \"" + cell->caption() + "\"");
            if (!g.least) {  // the grey found on the grounds before, and nothing else
                ASSERT_TRUE(grey) << "the grounds held to a contrast come first";
                const Caption c = captionOf(image, *cell, *grey);
                EXPECT_GT(c.inked, 0) << "no caption";
                EXPECT_EQ(c.foreign, 0) << "pixels that are neither ground, the grey nor a blend of them";
                std::cout << "[ contrast ] " << hex(*grey) << " on " << g.name << ": " << contrast(*grey, c.ground)
                          << ":1, held to no floor\n";
                continue;
            }
            const Caption c = captionOf(image, *cell);
            ASSERT_EQ(hex(c.ground), hex(rgb(ui::qt::toQColor(g.color, window.palette()))));
            EXPECT_GE(contrast(c.ink, c.ground), *g.least) << "ink " << hex(c.ink);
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
