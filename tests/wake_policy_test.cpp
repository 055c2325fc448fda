// How often the window wakes and what each wake-up delivers: while waiting, the 2 ms
// shuffle arrives in bursts a few times a second, every tick of it and none later than
// the slack; while playing, the clock's visible ticks come on time and the stirring rides
// along in bursts.

#include <gtest/gtest.h>

#include "support/table.h"
#include "support/wake_loop.h"

namespace bingo::test {
namespace {

using ui::Scheduler;

TEST(WakePolicy, WaitingDeliversEveryShuffleTickInAFewBurstsASecond) {
    Table t;
    WakeLoop loop{t.form};
    loop.runUntil(10s);
    EXPECT_EQ(t.form.Tmr1.ticks(), 5000);
    EXPECT_LE(loop.wakes, 40);
    EXPECT_LE(loop.worstInvisible, Scheduler::invisibleSlack);
}

TEST(WakePolicy, PlayingWakesForEverySecondOnTimeAndStirsInBursts) {
    Table t;
    t.advance(1s);
    t.press(t.form.Cmdstart);
    const long long shuffled = t.form.Tmr1.ticks();
    WakeLoop loop{t.form};
    loop.runUntil(11s);
    EXPECT_EQ(t.form.Tmr2.ticks(), 10);
    EXPECT_EQ(t.form.Tmr3.ticks(), 5000);
    EXPECT_EQ(t.form.Tmr1.ticks(), shuffled);
    EXPECT_EQ(loop.worstVisible, Scheduler::Duration::zero());
    EXPECT_LE(loop.worstInvisible, Scheduler::invisibleSlack);
    EXPECT_LE(loop.wakes, 10 + 40);
}

}  // namespace
}  // namespace bingo::test
