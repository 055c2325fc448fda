#pragma once
// The real window's way of driving the scheduler, on the virtual clock: sleep until
// nextWake(), advance to it, hand the changes to the screen (here: drop them). Counts the
// wake-ups and the most a delivered tick was late, visible and invisible apart.

#include <algorithm>
#include <chrono>

#include "ui/layout.h"

namespace bingo::test {

struct WakeLoop {
    ui::FrmbingoControls& form;
    long long wakes = 0;
    ui::Scheduler::Duration worstVisible{}, worstInvisible{};

    void runUntil(ui::Scheduler::Duration end) {
        while (auto wake = form.scheduler.nextWake()) {
            if (*wake > end) break;
            for (const ui::Timer* t : {&form.Tmr1, &form.Tmr2, &form.Tmr3, &form.Tmr4})
                if (t->enabled() && t->nextTick() <= *wake) {
                    auto& worst = t->effect() == ui::TickEffect::Visible ? worstVisible : worstInvisible;
                    worst = std::max(worst, *wake - t->nextTick());
                }
            form.scheduler.advanceTo(*wake);
            form.surface.clear();
            ++wakes;
        }
        form.scheduler.advanceTo(end);
        form.surface.clear();
    }
};

}  // namespace bingo::test
