// The window at 96 dpi against its geometry, pixel for pixel, with system colours that
// differ from every named colour, so each pixel tells what it was painted as.

#include <gtest/gtest.h>

#include "support/expected_picture.h"
#include "support/shown_window.h"

namespace bingo::test {
namespace {

TEST(WindowGeometry, ScreenshotMatchesTheLayoutPixelForPixel) {
    ShownWindow w;
    w.window.setPalette(distinctSystemColours(w.window.palette()));
    const QImage shot = w.shot();
    ASSERT_EQ(shot.size(), QSize(968, 658));
    ASSERT_EQ(shot.devicePixelRatio(), 1.0);

    const ExpectedPicture e = loadPicture(w.form, w.window.palette());
    const auto [wrong, first] = e.mismatches(shot);
    EXPECT_EQ(wrong, 0) << first;

    // Every caption in sight shows something on its ground.
    for (const auto& z : e.zones()) {
        if (z.area.isEmpty()) continue;
        int ink = 0;
        for (const QRect& r : z.area) ink += strayPixels(shot, r, rgb(z.ground)).count;
        EXPECT_GT(ink, 0) << "no caption at " << z.area.boundingRect().x() << ", " << z.area.boundingRect().y();
    }

    // The Start bar's edge is the button's own, exactly on its rectangle.
    const QRect start = startBar();
    const QRgb green = rgb(0, 192, 0);
    for (int x = start.left(); x <= start.right(); x += 4) {
        EXPECT_NE(at(shot, x, start.top()), green);
        EXPECT_NE(at(shot, x, start.bottom()), green);
        EXPECT_EQ(at(shot, x, start.top() - 1), green);
        EXPECT_EQ(at(shot, x, start.bottom() + 1), green);
    }
    for (int y = start.top(); y <= start.bottom(); ++y) {
        EXPECT_NE(at(shot, start.left(), y), green);
        EXPECT_NE(at(shot, start.right(), y), green);
        EXPECT_EQ(at(shot, start.left() - 1, y), green);
        EXPECT_EQ(at(shot, start.right() + 1, y), green);
    }
}

}  // namespace
}  // namespace bingo::test
