// The window at the moments a player looks, pixel for pixel against the picture drawn
// from the layout's twips: what the repaints of play left on the screen, so a place left
// unpainted shows as well as a box drawn a pixel too wide.

#include <gtest/gtest.h>

#include "support/play_picture.h"
#include "support/played_window.h"

namespace bingo::test {
namespace {

struct PicturesDuringPlay : ::testing::Test, PlayedWindow {
    void SetUp() override {
        window.setPalette(distinctSystemColours(window.palette()));
        settle();
    }

    void look(const std::string& moment) {
        SCOPED_TRACE(moment);
        settle();
        const QImage shot = screen();
        ASSERT_EQ(shot.size(), QSize(968, 658));
        const ExpectedPicture e = playPicture(form, window.palette());
        const auto [wrong, first] = e.mismatches(shot);
        EXPECT_EQ(wrong, 0) << first;
        for (const auto& z : e.zones()) {  // every caption in sight shows something on its ground
            if (z.area.isEmpty()) continue;
            int ink = 0;
            for (const QRect& r : z.area) ink += strayPixels(shot, r, rgb(z.ground)).count;
            EXPECT_GT(ink, 0) << "no caption at " << z.area.boundingRect().x() << ", " << z.area.boundingRect().y();
        }
    }

    void glideSteps(int steps) {
        for (int step = 0; step < steps; ++step) {
            advance(50ms);
            settle();
        }
    }
};

TEST_F(PicturesDuringPlay, AWonGameFromStartToNewGame) {
    press(form.Cmdstart);
    look("after Start");
    callNext();
    look("after the first call");
    click(1, cellShowing(1, form.callnumber));
    ASSERT_EQ(cellsColored(ui::palette::markedCell).size(), 1u);
    look("after a mark");
    callUntil(ui::FrmbingoControls::firstGlidingCall);
    glideSteps(5);
    ASSERT_EQ(form.Lblarv[1].left(), 2160 - 5 * 120);
    look("during a glide");
    glideSteps(6);
    ASSERT_FALSE(form.Tmr4.enabled());
    look("after a glide");
    callAndMark(2, {0, 15, 30, 45, 60});  // the top row of card 2
    ASSERT_EQ(form.winner, 2);
    ASSERT_EQ(cellsColored(ui::palette::lineCell).size(), 5u);
    ASSERT_EQ(form.Lblbingo[5].backColor(), ui::palette::winningHeader);
    ASSERT_TRUE(form.Lblbest2.visible());
    look("after a win");
    press(form.Cmdnew);
    look("after New game");
}

TEST_F(PicturesDuringPlay, ADisqualificationAndAQuit) {
    press(form.Cmdstart);
    callUntil(3);
    click(3, uncalledCell(3));
    ASSERT_EQ(form.Lblkehys[17].foreColor(), ui::palette::disqualifiedBanner);
    look("after a disqualification");
    press(form.Cmdnew);
    press(form.Cmdstart);
    callUntil(12);
    click(4, cellShowing(4, form.callnumber));
    press(form.Cmdquit);
    ASSERT_FALSE(cellsColored(ui::palette::missedCell).empty());
    look("after Quit, with the reveal");
    glideSteps(11);
    look("after Quit, once the glide has ended");
    press(form.Cmdnew);
    look("after New game");
}

}  // namespace
}  // namespace bingo::test
