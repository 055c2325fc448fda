#pragma once
// The one scheduler behind all timers of the window. It delivers the ticks of the enabled
// timers in the order they fall due on their own grids (tick n of a timer enabled at t0
// falls due at t0 + n x interval), each handler running to its end. Time is virtual: the
// real window advances it to the monotonic clock, tests advance it by hand.
//
// After a stall (the process stopped, the machine suspended or swamped) every visible tick
// still comes, in due order, so the clock and the calls keep their timeline. An invisible
// tick that fell due earlier than invisibleCatchUp before the moment being caught up to is
// dropped instead: its timer's grid jumps to its first tick within that last stretch, as
// if the clock had jumped, since no one can tell shuffles apart. So a wake-up after a stop
// of any length delivers at most invisibleCatchUp of each invisible timer.

#include <chrono>
#include <optional>
#include <vector>

#include "ui/controls.h"

namespace ui {

class Scheduler {
public:
    using Duration = std::chrono::microseconds;  // since the scheduler was made

    // How late an invisible tick may be delivered, so that a waiting window wakes about
    // once a second instead of once for every 2 ms tick.
    static constexpr Duration invisibleSlack = std::chrono::seconds(1);

    // How far back invisible ticks are caught up after a stall; older ones are dropped.
    // Twice the slack, so that an ordinary wake-up, even a late one, drops nothing.
    static constexpr Duration invisibleCatchUp = 2 * invisibleSlack;

    Duration now() const { return now_; }

    // Delivers every tick due at or before `target`, in due order (at equal times, the
    // timer made first goes first), but for the invisible ones older than
    // invisibleCatchUp, then sets the clock to `target`. Earlier targets and calls from
    // inside a handler do nothing.
    void advanceTo(Duration target);
    void advanceBy(Duration d) { advanceTo(now_ + d); }

    // When the window must next wake: the next visible tick, or the latest moment the
    // oldest pending invisible tick may wait. Empty while no timer runs.
    std::optional<Duration> nextWake() const;

    // Ticks delivered and invisible ticks dropped so far, for measurements.
    long long ticksDelivered() const { return delivered_; }
    long long ticksDropped() const { return dropped_; }

private:
    friend class Timer;
    void add(Timer& timer) { timers_.push_back(&timer); }
    Timer* nextDue(Duration limit) const;

    std::vector<Timer*> timers_;
    Duration now_{};
    bool delivering_ = false;
    long long delivered_ = 0;
    long long dropped_ = 0;
};

}  // namespace ui
