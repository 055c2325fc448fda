// The clock and the caller: a second per tick of Tmr2, a call every call interval, no number
// twice, and the stirring of the random source by Tmr3 from Start until New game.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/table.h"

namespace bingo::test {
namespace {

using Caller = TableTest;

constexpr long long valuesPerSecondOfTmr3 = 2 * 500;

TEST_F(Caller, TheTickThatEndsEachCallIntervalCalls) {
    press(form.Cmdstart);
    for (int tick = 1; tick <= 2 * secondsPerCall + 1; ++tick) {
        const long long before = random.taken();
        advance(1s);
        const int calls = tick / secondsPerCall;
        EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(tick));
        EXPECT_EQ(form.numbersgone, calls) << "tick " << tick;
        EXPECT_EQ(rowShown().size(), static_cast<std::size_t>(calls)) << "tick " << tick;
        const long long drawsForACall = random.taken() - before - valuesPerSecondOfTmr3;
        EXPECT_EQ(drawsForACall > 0, tick % secondsPerCall == 0) << "tick " << tick;
    }
}

// The pace the game is known by, as its players meet it: the first call when the clock
// shows six seconds, then one every six seconds.
TEST_F(Caller, ACallEverySixSeconds) {
    press(form.Cmdstart);
    const std::pair<int, int> callsBySecond[] = {{5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 3}};
    for (const auto& [second, calls] : callsBySecond) {
        runClockTo(second);
        EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(second));
        EXPECT_EQ(form.numbersgone, calls) << "at " << second << " seconds";
    }
}

TEST_F(Caller, SeventyFiveCallsCallEveryNumberOnceThenTheClockRunsOn) {
    press(form.Cmdstart);
    std::multiset<int> numbers;
    for (int call = 1; call <= 75; ++call) {
        callNext();
        EXPECT_EQ(form.seconds, secondsPerCall * call);
        numbers.insert(form.callnumber);
    }
    for (int n = 1; n <= 75; ++n) EXPECT_EQ(numbers.count(n), 1u) << n;
    for (int n = 1; n <= 75; ++n) EXPECT_TRUE(called(n)) << n;
    EXPECT_EQ(form.drawn[0], 0);

    const long long before = random.taken();
    for (int second = 0; second < 60; ++second) advance(1s);  // as a window wakes, no stall
    EXPECT_EQ(random.taken() - before, 60 * valuesPerSecondOfTmr3);  // no more draws for calls
    EXPECT_EQ(form.numbersgone, 75);
    EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(75 * secondsPerCall + 60));
    EXPECT_EQ(form.Lblnumbers2.caption(), " 75");
    EXPECT_EQ(phase(), Phase::Playing);
}

class LastCall : public TableTest, public testing::WithParamInterface<int> {};

TEST_P(LastCall, TakesOneValuePerAttempt) {
    const int retries = GetParam();
    press(form.Cmdstart);
    callUntil(74);
    int missing = 0;
    for (int n = 1; n <= 75; ++n)
        if (!called(n)) missing = n;

    const auto at = nextCallAt();
    advanceTo(at - 1ms);
    for (int r = 0; r < retries; ++r) random.pushIndex((missing + r) % 75, 75);  // numbers called already
    random.pushIndex(missing - 1, 75);
    const long long before = random.taken();
    advanceTo(at);

    constexpr long long tmr3AtTheSameMoment = 2;  // its 2 ms grid meets the call's second
    EXPECT_EQ(random.taken() - before, retries + 1 + tmr3AtTheSameMoment);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(form.callnumber, missing);
    EXPECT_EQ(form.numbersgone, 75);
}

INSTANTIATE_TEST_SUITE_P(Retries, LastCall, testing::Values(0, 1, 2, 7));

TEST_F(Caller, StirringGoesOnAfterTheGameUntilNewGame) {
    press(form.Cmdstart);
    callNext(9);
    callNext(33);
    runClockTo(2 * secondsPerCall + 1);
    press(form.Cmdquit);

    const long long before = random.taken();
    for (int second = 0; second < 20; ++second) advance(1s);
    EXPECT_EQ(random.taken() - before, 20 * valuesPerSecondOfTmr3);
    EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(2 * secondsPerCall + 1));  // the clock stopped with the game
    EXPECT_TRUE(called(9));
    EXPECT_TRUE(called(33));

    press(form.Cmdnew);
    const long long atNewGame = random.taken();
    advance(2ms);
    EXPECT_GE(random.taken() - atNewGame, 40);  // the shuffler's tick, and no other

    press(form.Cmdstart);
    EXPECT_FALSE(called(9));
    EXPECT_FALSE(called(33));
    EXPECT_EQ(form.numbersgone, 0);
}

// A game of more than nine hours: the clock holds at the largest 16-bit time, and the
// count towards the next call, which runs on once every number is called, holds too.
TEST_F(Caller, TheClockStopsAtItsLimitAndTheGameGoesOn) {
    press(form.Cmdstart);
    runClockTo(32766);
    advance(1s);
    EXPECT_EQ(form.Lbltime2.caption(), " 32767");
    advance(1s);
    EXPECT_EQ(form.Lbltime2.caption(), " 32767");
    EXPECT_EQ(form.seconds, 32767);

    constexpr int ticksToTheLastCall = 75 * secondsPerCall, lastTick = ticksToTheLastCall + 32767;
    advance(std::chrono::seconds(lastTick - 32768 + 10));  // drawtick would pass 32767
    EXPECT_EQ(form.seconds, 32767);
    EXPECT_EQ(form.drawtick, 32767);
    EXPECT_EQ(form.numbersgone, 75);
    EXPECT_EQ(phase(), Phase::Playing);
    EXPECT_TRUE(form.Tmr2.enabled());

    callAndMark(2, {35, 36, 37, 38, 39});
    EXPECT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(form.winner, 2);
    EXPECT_FALSE(form.Lblbest2.visible());  // not below 9999
}

}  // namespace
}  // namespace bingo::test
