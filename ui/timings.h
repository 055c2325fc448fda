#pragma once
// The timings the game is built on, named once: the four timers' intervals and the pace
// of the calls and of the row's glide. Whatever depends on them derives from these.

#include <chrono>

namespace ui::timings {

using std::chrono::milliseconds;

constexpr milliseconds Tmr1{2};     // the shuffler, while no game runs
constexpr milliseconds Tmr2{1000};  // the game clock: one tick is one of its seconds
constexpr milliseconds Tmr3{2};     // the stirring of the random source, from Start on
constexpr milliseconds Tmr4{50};    // one step of the row's glide

// A call on every this many ticks of Tmr2, counted in drawtick: call k on tick k times it.
constexpr int secondsPerCall = 6;
constexpr milliseconds callInterval = secondsPerCall * Tmr2;

// A glide moves the row one place to the left in this many ticks of Tmr4.
constexpr int glideSteps = 11;
constexpr milliseconds glideTime = glideSteps * Tmr4;
static_assert(glideTime < callInterval, "every glide ends before the next call");

}  // namespace ui::timings
