// The one scheduler: ticks in due order on each timer's own grid, handlers that switch
// timers in the middle of a burst, events between bursts, when a waiting window wakes, and
// which invisible ticks a stall drops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/scheduler.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using us = std::chrono::microseconds;

struct Delivery {
    std::string what;
    us at;
    bool operator==(const Delivery&) const = default;
};

void PrintTo(const Delivery& d, std::ostream* os) { *os << d.what << "@" << d.at.count() << "us"; }

// Three timers on interleaving grids, made in the order a, b, c.
struct Clockwork {
    Scheduler s;
    Timer a{s, 3ms, true, TickEffect::Visible};
    Timer b{s, 5ms, true, TickEffect::Visible};
    Timer c{s, 2ms, true, TickEffect::Invisible};
    std::vector<Delivery> log;

    Clockwork() {
        a.onTick([this] { note("a"); });
        b.onTick([this] { note("b"); });
        c.onTick([this] { note("c"); });
    }
    void note(const char* what) { log.push_back({what, s.now()}); }
};

struct Scheduling : ::testing::Test, Clockwork {};

// Up to 15 ms; at equal times the timer made first goes first.
const std::vector<Delivery> upTo15ms = {
    {"c", 2ms},  {"a", 3ms},  {"c", 4ms},  {"b", 5ms},  {"a", 6ms},  {"c", 6ms},  {"c", 8ms},  {"a", 9ms},
    {"b", 10ms}, {"c", 10ms}, {"a", 12ms}, {"c", 12ms}, {"c", 14ms}, {"a", 15ms}, {"b", 15ms},
};

TEST_F(Scheduling, DeliversInterleavedGridsInDueOrderHoweverTheClockIsAdvanced) {
    const std::vector<std::vector<us>> steppings = {
        {15ms},
        {1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms},
        {us(5999), us(1), us(7999), us(1001)},
        {0ms, 7ms, 0ms, 8ms},
    };
    for (const auto& steps : steppings) {
        Clockwork fresh;
        for (us d : steps) fresh.s.advanceBy(d);
        EXPECT_EQ(fresh.log, upTo15ms) << steps.size() << " steps";
        EXPECT_EQ(fresh.s.now(), 15ms);
        EXPECT_EQ(fresh.s.ticksDelivered(), 15);
    }
}

TEST_F(Scheduling, AHandlerSwitchingTimersActsWithinTheSameBurst) {
    Timer d{s, 4ms, false, TickEffect::Visible};
    d.onTick([this] { note("d"); });
    a.onTick([&] {
        note("a");
        if (s.now() == 6ms) d.setEnabled(true);  // its grid starts at the tick's own time
    });
    b.onTick([&] {
        note("b");
        c.setEnabled(false);
    });
    s.advanceTo(15ms);
    const std::vector<Delivery> want = {
        {"c", 2ms}, {"a", 3ms}, {"c", 4ms},  {"b", 5ms},  {"a", 6ms},  // c's tick at 6 ms never comes
        {"a", 9ms}, {"b", 10ms}, {"d", 10ms}, {"a", 12ms}, {"d", 14ms}, {"a", 15ms}, {"b", 15ms},
    };
    EXPECT_EQ(log, want);
}

TEST_F(Scheduling, ReenablingStartsANewGridFromNow) {
    b.setEnabled(false);
    c.setEnabled(false);
    s.advanceBy(2500us);
    a.setEnabled(false);
    a.setEnabled(true);
    s.advanceTo(9ms);
    EXPECT_EQ(log, (std::vector<Delivery>{{"a", 5500us}, {"a", 8500us}}));
}

// The window delivers every tick due before an event, then the event, then goes on.
TEST_F(Scheduling, AnEventBetweenBurstsComesAfterEveryTickDueBeforeIt) {
    Timer d{s, 4ms, false, TickEffect::Visible};
    d.onTick([this] { note("d"); });
    auto click = [&](us at) {
        s.advanceTo(at);
        note("click");
        b.setEnabled(false);
        d.setEnabled(true);
    };
    s.advanceTo(3ms);
    click(5ms);
    s.advanceTo(13ms);
    const std::vector<Delivery> want = {
        {"c", 2ms}, {"a", 3ms}, {"c", 4ms}, {"b", 5ms}, {"click", 5ms}, {"a", 6ms}, {"c", 6ms},
        {"c", 8ms}, {"a", 9ms}, {"d", 9ms}, {"c", 10ms}, {"a", 12ms}, {"c", 12ms}, {"d", 13ms},
    };
    EXPECT_EQ(log, want);
}

TEST_F(Scheduling, AdvanceFromInsideAHandlerOrBackwardsDoesNothing) {
    b.setEnabled(false);
    c.setEnabled(false);
    a.onTick([&] {
        note("a");
        s.advanceBy(100ms);
        note("a after");
    });
    s.advanceTo(7ms);
    s.advanceTo(4ms);
    EXPECT_EQ(s.now(), 7ms);
    s.advanceTo(9ms);
    EXPECT_EQ(log, (std::vector<Delivery>{{"a", 3ms}, {"a after", 3ms}, {"a", 6ms}, {"a after", 6ms},
                                          {"a", 9ms}, {"a after", 9ms}}));
}

// A window waiting with a 2 ms invisible timer and a 1 s visible one, woken only when
// nextWake says: every tick comes, invisible ones late by at most the slack and never after
// the next visible tick, visible ones on time, and the window wakes a few times a second.
TEST(SchedulerWake, AWaitingWindowWakesRarelyYetMissesNoTick) {
    Scheduler s;
    Timer shuffle{s, 2ms, true, TickEffect::Invisible};
    Timer clock{s, 1000ms, true, TickEffect::Visible};
    us target{};
    us latest{};  // the most an invisible tick was delivered after it fell due
    int shuffles = 0, seconds = 0, wakes = 0;
    shuffle.onTick([&] {
        ++shuffles;
        latest = std::max(latest, target - s.now());
    });
    clock.onTick([&] {
        ++seconds;
        EXPECT_EQ(target, s.now()) << "a visible tick came late";
    });
    while (s.now() < 3s) {
        const auto wake = s.nextWake();
        ASSERT_TRUE(wake.has_value());
        EXPECT_LE(*wake - shuffle.nextTick(), Scheduler::invisibleSlack);
        EXPECT_LE(*wake, clock.nextTick());
        target = *wake;
        s.advanceTo(target);
        ++wakes;
    }
    EXPECT_EQ(shuffles, s.now() / 2ms);
    EXPECT_EQ(seconds, 3);
    EXPECT_LE(latest, Scheduler::invisibleSlack);
    EXPECT_LE(wakes, 3 * 2);
    EXPECT_EQ(s.ticksDropped(), 0);
}

TEST(SchedulerWake, FollowsTheEarliestDeadline) {
    Scheduler s;
    EXPECT_EQ(s.nextWake(), std::nullopt);
    Timer shuffle{s, 2ms, true, TickEffect::Invisible};
    Timer glide{s, 50ms, false, TickEffect::Visible};
    EXPECT_EQ(s.nextWake(), 2ms + Scheduler::invisibleSlack);
    s.advanceTo(100ms);
    EXPECT_EQ(s.nextWake(), 102ms + Scheduler::invisibleSlack);
    glide.setEnabled(true);
    EXPECT_EQ(s.nextWake(), 150ms);
    shuffle.setEnabled(false);
    glide.setEnabled(false);
    EXPECT_EQ(s.nextWake(), std::nullopt);
}

// After a stall every visible tick still comes in due order; of an invisible timer only
// the ticks of the last invisibleCatchUp, on its own grid, interleaved as ever.
TEST_F(Scheduling, AStallDeliversEveryVisibleTickButOnlyTheLastInvisibleOnes) {
    const us stall = 10s, from = stall - Scheduler::invisibleCatchUp;
    s.advanceTo(stall);
    std::vector<Delivery> want;
    for (us t = 1ms; t <= stall; t += 1ms) {
        if (t % 3ms == 0us) want.push_back({"a", t});
        if (t % 5ms == 0us) want.push_back({"b", t});
        if (t % 2ms == 0us && t >= from) want.push_back({"c", t});
    }
    EXPECT_EQ(log, want);
    EXPECT_EQ(s.ticksDropped(), (from - 1ms) / 2ms);
    EXPECT_EQ(c.nextTick(), stall + 2ms);
}

TEST_F(Scheduling, TheCatchUpBoundsAnInvisibleTimerEnabledMidwayAndDropsNothingWithinIt) {
    struct Case {
        const char* what;
        us stall;
        long long cTicks;
    };
    const Case cases[] = {
        {"within the catch-up", Scheduler::invisibleCatchUp, Scheduler::invisibleCatchUp / 2ms},
        {"one tick beyond it", Scheduler::invisibleCatchUp + 4ms, Scheduler::invisibleCatchUp / 2ms + 1},
        {"a day", 24h, Scheduler::invisibleCatchUp / 2ms + 1},
    };
    for (const Case& k : cases) {
        Clockwork w;
        w.b.setEnabled(false);
        w.c.setEnabled(false);
        long long cTicks = 0;
        w.a.onTick([&] {
            if (w.s.now() == 3ms) w.c.setEnabled(true);  // a grid from 3 ms, far behind the target
        });
        w.c.onTick([&] { ++cTicks; });
        w.s.advanceTo(3ms + k.stall);
        EXPECT_EQ(cTicks, k.cTicks) << k.what;
        EXPECT_EQ(w.a.ticks(), (3ms + k.stall) / 3ms) << k.what;
        EXPECT_EQ(w.s.ticksDelivered() + w.s.ticksDropped(), w.a.ticks() + k.stall / 2ms) << k.what;
    }
}

}  // namespace
}  // namespace ui
