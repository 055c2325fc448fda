// The clock and the caller: Tmr2 counts the seconds of a game and calls an uncalled
// number each time a call interval of them is full; Tmr3 keeps the random source moving
// while a game runs.

#include <cmath>

#include "game/frmbingo.h"
#include "ui/number_text.h"
#include "ui/timings.h"

namespace bingo {

namespace {
constexpr std::int16_t int16Max = 32767;
}

void Frmbingo::Tmr2_Timer() {
    if (seconds < int16Max) seconds++;  // a game of nine hours keeps its clock at the limit
    Lbltime2.setCaption(ui::numberText(seconds));
    if (drawtick < int16Max) drawtick++;
    if (numbersgone >= ui::card::numbers || drawtick != ui::timings::secondsPerCall) return;
    drawtick = 0;
    do {
        callnumber = static_cast<Int16>(std::floor(rnd() * ui::card::numbers) + 1);
    } while (drawn[static_cast<std::size_t>(callnumber)] == 1);
    drawn[static_cast<std::size_t>(callnumber)] = 1;
    calls[static_cast<std::size_t>(numbersgone)] = callnumber;  // lisaanumero counts it
    lisaanumero();
}

void Frmbingo::Tmr3_Timer() {
    swapa = static_cast<float>(std::floor(rnd() * ui::card::cellsPerColumn));
    swapb = static_cast<float>(std::floor(rnd() * ui::card::cellsPerColumn));
}

}  // namespace bingo
