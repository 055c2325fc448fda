// The window repaints only what the game changed: nothing at all while it waits, one
// label's rectangle for a tick of the clock, and the row of calls for each glide step.

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/table.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"

namespace bingo::test {
namespace {

// The game's window on the virtual clock: the model is advanced by hand, far ahead of the
// real clock, so the window's own wake-ups find nothing to deliver.
struct Window : ::testing::Test {
    Table t;
    ui::qt::BingoWindow window{t.form};

    void SetUp() override {
        window.show();
        settle();
    }
    // What the window does after every event, then Qt's paint events.
    void settle() {
        window.catchUp();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void advance(std::chrono::microseconds d) {
        t.advance(d);
        settle();
    }
    QRect pixels(const ui::Label& label) const { return ui::qt::toPixels(label.rect()); }
    QRect rowOfCalls() const {
        QRect row;
        for (int k = 0; k < ui::FrmbingoControls::callLabels; ++k) {
            ui::Rect home = t.form.Lblarv[k].rect();
            home.left = ui::FrmbingoControls::tickerHome(k);
            row |= ui::qt::toPixels(home);
        }
        return row;
    }
};

TEST_F(Window, WaitingPaintsNothing) {
    ASSERT_GT(window.paintCount(), 0);  // the first frame
    window.resetPaintRecord();
    advance(10s);
    EXPECT_EQ(window.paintCount(), 0);
}

TEST_F(Window, ClockTickRepaintsOnlyTheTime) {
    window.qtButton(t.form.Cmdstart)->click();
    settle();
    window.resetPaintRecord();
    advance(1s);
    EXPECT_EQ(window.paintCount(), 1);
    EXPECT_EQ(window.paintedRegion(), QRegion(pixels(t.form.Lbltime2)));
}

TEST_F(Window, EveryGlideStepRepaintsInsideTheRowOfCalls) {
    window.qtButton(t.form.Cmdstart)->click();
    settle();
    advance(ui::FrmbingoControls::firstGlidingCall * callInterval);
    ASSERT_TRUE(t.form.Tmr4.enabled());
    for (int step = 1; step <= 11; ++step) {
        window.resetPaintRecord();
        advance(50ms);
        EXPECT_EQ(window.paintCount(), 1) << "step " << step;
        EXPECT_TRUE(rowOfCalls().contains(window.paintedRegion().boundingRect())) << "step " << step;
    }
    EXPECT_FALSE(t.form.Tmr4.enabled());
}

}  // namespace
}  // namespace bingo::test
