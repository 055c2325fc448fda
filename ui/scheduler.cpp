// A linear scan over four timers per tick is cheaper than any queue would be.

#include "ui/scheduler.h"

#include <algorithm>

namespace ui {

Timer* Scheduler::nextDue(Duration limit) const {
    Timer* next = nullptr;
    for (Timer* t : timers_)
        if (t->enabled_ && t->due_ <= limit && (!next || t->due_ < next->due_)) next = t;
    return next;
}

void Scheduler::advanceTo(Duration target) {
    if (delivering_ || target < now_) return;
    delivering_ = true;
    while (Timer* t = nextDue(target)) {
        // Dropped one timer at a time as it comes up, so that a timer a handler enables
        // in the middle of a long catch-up is bounded too.
        if (t->effect_ == TickEffect::Invisible && target - t->due_ > invisibleCatchUp) {
            const Duration behind = target - invisibleCatchUp - t->due_, step = t->interval_;
            const long long stale = (behind + step - Duration(1)) / step;  // the grid points before it
            t->due_ += stale * step;
            dropped_ += stale;
            continue;
        }
        now_ = t->due_;
        t->due_ += t->interval_;
        ++delivered_;
        ++t->ticks_;
        if (t->tick_) t->tick_();
    }
    now_ = target;
    delivering_ = false;
}

std::optional<Scheduler::Duration> Scheduler::nextWake() const {
    std::optional<Duration> wake;
    for (const Timer* t : timers_) {
        if (!t->enabled_) continue;
        Duration at = t->effect_ == TickEffect::Visible ? t->due_ : t->due_ + invisibleSlack;
        if (!wake || at < *wake) wake = at;
    }
    return wake;
}

}  // namespace ui
