// Each button while the mouse holds it down, on the screen: sunken, its edges lit from the
// top left as a hole is, dark above and left and light below and right, where at rest they
// are the other way round; the release then presses it.

#include <gtest/gtest.h>

#include <QPushButton>

#include "support/played_window.h"

namespace bingo::test {
namespace {

// How much lighter the button's bottom and right edges are than its top and left ones,
// each edge two pixels deep, in grey levels: above zero for a sunken button, below for a
// raised one.
double lightFromBelow(const QImage& shot, const QRect& button) {
    double topLeft = 0, bottomRight = 0;
    int n = 0;
    for (int d = 0; d < 2; ++d) {
        for (int x = button.left() + 2; x <= button.right() - 2; ++x, ++n) {
            topLeft += qGray(at(shot, x, button.top() + d));
            bottomRight += qGray(at(shot, x, button.bottom() - d));
        }
        for (int y = button.top() + 2; y <= button.bottom() - 2; ++y, ++n) {
            topLeft += qGray(at(shot, button.left() + d, y));
            bottomRight += qGray(at(shot, button.right() - d, y));
        }
    }
    return (bottomRight - topLeft) / n;
}

struct PressedButtons : ::testing::Test, PlayedWindow {};

TEST_F(PressedButtons, EachButtonShowsSunkenWhileTheMouseHoldsIt) {
    // Each button in the phase that shows it, and the button its release brings.
    const ui::Button* const round[] = {&form.Cmdstart, &form.Cmdquit, &form.Cmdnew, &form.Cmdstart};
    for (int k = 0; k < 3; ++k) {
        const ui::Button& b = *round[k];
        SCOPED_TRACE(b.caption());
        QPushButton* q = window.qtButton(b);
        ASSERT_TRUE(q->isVisible());
        const QRect r = q->geometry();
        const double atRest = lightFromBelow(screen(), r);
        EXPECT_LT(atRest, -25) << "at rest the button is not raised";

        QTest::mousePress(q, Qt::LeftButton, Qt::NoModifier, q->rect().center());
        settle();
        ASSERT_TRUE(q->isDown());
        const double held = lightFromBelow(screen(), r);
        EXPECT_GT(held, 25) << "held down, the button is not sunken (at rest " << atRest << ")";

        QTest::mouseRelease(q, Qt::LeftButton, Qt::NoModifier, q->rect().center());
        settle();
        EXPECT_FALSE(q->isVisible()) << "the release did not press the button";
        EXPECT_TRUE(window.qtButton(*round[k + 1])->isVisible());
    }
}

}  // namespace
}  // namespace bingo::test
