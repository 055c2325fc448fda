// The 2 ms shuffle: while no game runs, every tick exchanges two different cells inside
// each column of each card, invisibly, so the cards at Start depend on the waiting time.

#include <cmath>

#include "game/frmbingo.h"

namespace bingo {

void Frmbingo::Tmr1_Timer() {
    using namespace ui::card;
    for (int k = 1; k <= cards; ++k) {
        Array76& numbers = card(k);
        for (i = 0; i <= lastCell - cellsPerColumn + 1; i += cellsPerColumn) {  // the block start of each column
            do {
                swapa = static_cast<float>(std::floor(rnd() * cellsPerColumn) + i);
                swapb = static_cast<float>(std::floor(rnd() * cellsPerColumn) + i);
            } while (swapa == swapb);
            const auto a = static_cast<std::size_t>(swapa), b = static_cast<std::size_t>(swapb);
            swaptemp = numbers[a];
            numbers[a] = numbers[b];
            numbers[b] = swaptemp;
        }
    }
}

}  // namespace bingo
