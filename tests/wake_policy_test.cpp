// How often the window wakes and what each wake-up delivers: while waiting, the 2 ms
// shuffle arrives in bursts at most twice a second, every tick of it and none later than
// the slack; while playing, the clock's and the glides' visible ticks come on time and the
// stirring rides along in bursts; after a stop of a day, the wake-up delivers the clock's
// every second but only the last moments of the 2 ms timers.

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
    EXPECT_LE(loop.wakes, 2 * 10);
    EXPECT_LE(loop.worstInvisible, Scheduler::invisibleSlack);
    EXPECT_EQ(t.form.scheduler.ticksDropped(), 0);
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
    EXPECT_LE(loop.wakes, 10 + 2 * 10);
}

// From the first call that glides on, each call glides the row along on the visible Tmr4.
TEST(WakePolicy, GlidesComeOnTimeAndTheStirringStillMissesNoTick) {
    Table t;
    t.press(t.form.Cmdstart);
    const int before = ui::FrmbingoControls::firstGlidingCall - 1;
    t.callUntil(before);
    const long long stirred = t.form.Tmr3.ticks(), glided = t.form.Tmr4.ticks();
    const long long dropped = t.form.scheduler.ticksDropped();  // the calls above were reached in jumps
    const auto from = t.form.scheduler.now();
    WakeLoop loop{t.form};
    const auto fiveCalls = 5 * callInterval;
    loop.runUntil(from + fiveCalls);
    EXPECT_EQ(t.form.numbersgone, before + 5);
    EXPECT_GT(t.form.Tmr4.ticks(), glided);
    EXPECT_EQ(t.form.Tmr3.ticks() - stirred, fiveCalls / 2ms);
    EXPECT_EQ(loop.worstVisible, Scheduler::Duration::zero());
    EXPECT_LE(loop.worstInvisible, Scheduler::invisibleSlack);
    EXPECT_EQ(t.form.scheduler.ticksDropped(), dropped);
}

TEST(WakePolicy, AfterADayStoppedTheWakeUpDeliversEverySecondButOnlyTheLast2msTicks) {
    struct Case {
        const char* phase;
        bool playing;
    };
    for (const Case k : {Case{"waiting", false}, Case{"playing", true}}) {
        Table t;
        if (k.playing) t.press(t.form.Cmdstart);
        WakeLoop loop{t.form};
        loop.runUntil(10s);
        const ui::Timer& fast = k.playing ? t.form.Tmr3 : t.form.Tmr1;
        const long long fastBefore = fast.ticks(), clockBefore = t.form.Tmr2.ticks();
        t.advance(24h);  // the one wake-up after the stop
        EXPECT_EQ(fast.ticks() - fastBefore, Scheduler::invisibleCatchUp / 2ms + 1) << k.phase;
        EXPECT_EQ(t.form.Tmr2.ticks() - clockBefore, k.playing ? 24 * 3600 : 0) << k.phase;
        if (k.playing) {
            EXPECT_EQ(t.form.numbersgone, 75) << k.phase;
            EXPECT_EQ(t.form.Lbltime2.caption(), " 32767") << k.phase;  // the clock's limit
        }
        const long long afterStop = fast.ticks();
        loop.runUntil(t.form.scheduler.now() + 10s);
        EXPECT_EQ(fast.ticks() - afterStop, 10s / 2ms) << k.phase << ": back on the grid";
    }
}

}  // namespace
}  // namespace bingo::test
