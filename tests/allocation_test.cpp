// Nothing that runs every 2 ms allocates once warmed up: the shuffle and the stirring as
// the scheduler delivers them in bursts, nor the clock, the calls and the glide around them.

#include <gtest/gtest.h>

#include "support/counting_new.h"
#include "support/table.h"
#include "support/wake_loop.h"

namespace bingo::test {
namespace {

TEST(Allocation, WaitingAllocatesNothing) {
    Table t;
    WakeLoop loop{t.form};
    loop.runUntil(1s);
    const support::AllocationCount count;
    loop.runUntil(11s);
    EXPECT_EQ(count.made(), 0);
    EXPECT_EQ(t.form.Tmr1.ticks(), 5500);
}

TEST(Allocation, PlayingAllocatesNothingThroughACallAndItsGlide) {
    Table t;
    t.press(t.form.Cmdstart);
    WakeLoop loop{t.form};
    const int glides = ui::FrmbingoControls::firstGlidingCall;
    loop.runUntil(glides * callInterval + 1s);  // the first glide: every buffer at its size
    const support::AllocationCount count;
    loop.runUntil((glides + 1) * callInterval + 1s);
    EXPECT_EQ(count.made(), 0);
    EXPECT_EQ(t.form.numbersgone, glides + 1);
    EXPECT_FALSE(t.form.Tmr4.enabled());
}

}  // namespace
}  // namespace bingo::test
