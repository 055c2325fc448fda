// The window at a Qt scale factor of 2 (this program runs with QT_SCALE_FACTOR=2): the
// whole layout exactly twice as large, one-pixel lines two device pixels wide, and the
// text rendered at the larger size rather than scaled up.

#include <gtest/gtest.h>

#include <QPainter>

#include "support/expected_picture.h"
#include "support/pixel_measures.h"
#include "support/shown_window.h"

namespace bingo::test {
namespace {

using pixels::Ink;
using pixels::inkOf;

struct HighDpi : ::testing::Test, ShownWindow {
    void SetUp() override {
        ASSERT_EQ(window.devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
        window.setPalette(distinctSystemColours(window.palette()));
    }
};

TEST_F(HighDpi, TheLayoutIsExactlyTwiceAsLargePixelForPixel) {
    const QImage shot = this->shot();
    ASSERT_EQ(shot.size(), QSize(2 * 968, 2 * 658));
    const auto [wrong, first] = loadPicture(form, window.palette()).mismatches(shot);
    EXPECT_EQ(wrong, 0) << first;

    // So every outline is two device pixels wide, with other colours on either side.
    const QRgb text = rgb(window.palette().color(QPalette::Text));
    for (const ui::Line& l : form.Line1) {
        const bool vertical = l.x1 == l.x2;
        const QPoint mid(2 * (l.x1 + l.x2) / 2 / 15, 2 * (l.y1 + l.y2) / 2 / 15);
        auto across = [&](int d) {
            return shot.pixel(vertical ? mid.x() + d : mid.x(), vertical ? mid.y() : mid.y() + d) & 0xffffff;
        };
        EXPECT_EQ(std::vector<bool>({across(-1) == text, across(0) == text, across(1) == text, across(2) == text}),
                  std::vector<bool>({false, true, true, false}))
            << l.x1 << "," << l.y1;
    }
}

// The black header row of card 1, at the device pixel ratio of 2 and as the same window
// renders at 1. Drawn at twice the size, a glyph covers four times the pixels but has only
// twice the edge pixels; scaled up from the small one it would keep its ratio of edge to
// dark pixels, or blur it further.
TEST_F(HighDpi, TextIsRenderedAtTheLargerSize) {
    const QImage large = shot();
    QImage small(window.size(), QImage::Format_RGB32);
    small.setDevicePixelRatio(1);
    window.render(&small);

    const QRect headers = px({855, 1320, 2385, 360});  // inside the side bars, above the cells
    const Ink one = inkOf(small, headers);
    const Ink two = inkOf(large, QRect(2 * headers.topLeft(), 2 * headers.size()));
    ASSERT_GT(one.dark, 50);
    EXPECT_NEAR(two.cover / one.cover, 4.0, 0.6);
    EXPECT_LT(double(two.edge) / two.dark, 0.75 * one.edge / one.dark)
        << "dark " << one.dark << " -> " << two.dark << ", edge " << one.edge << " -> " << two.edge;
}

}  // namespace
}  // namespace bingo::test
