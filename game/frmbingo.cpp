// Construction of the window: the events wired to their handlers, then the Load event.

#include "game/frmbingo.h"

#include <utility>

#include "ui/number_text.h"

namespace bingo {

using ui::card::cards;
using ui::card::lastCell;

// The window keeps a reference to random, not a copy, so the source must outlive it.
Frmbingo::Frmbingo(RandomSource& random) : random_(random) {
    Cmdstart.onClick([this] { Cmdstart_Click(); });
    Cmdquit.onClick([this] { Cmdquit_Click(); });
    Cmdnew.onClick([this] { Cmdnew_Click(); });

    using CellClick = void (Frmbingo::*)(Int16);
    // Listed in card order, since cells of card k get entry k - 1: a click on card 3 goes through
    // Lblnum2_Click, which passes 3 to cellClick.
    static constexpr CellClick cellClicks[] = {&Frmbingo::Lblnum_Click, &Frmbingo::Lblnum1_Click,
                                               &Frmbingo::Lblnum2_Click, &Frmbingo::Lblnum3_Click};
    for (int k = 1; k <= ui::card::cards; ++k)
        for (Int16 index = 0; index < ui::card::cells; ++index)
            cells(k)[index].onClick([this, handler = cellClicks[k - 1], index] { (this->*handler)(index); });

    Tmr1.onTick([this] { Tmr1_Timer(); });
    Tmr2.onTick([this] { Tmr2_Timer(); });
    Tmr3.onTick([this] { Tmr3_Timer(); });
    Tmr4.onTick([this] { Tmr4_Timer(); });

    Form_Load();
    surface.clear();  // the first paint shows everything anyway
}

// k must be 1 to 4, as it is turned into an array index without a check; card 4 is entry 3.
Frmbingo::Array76& Frmbingo::card(int k) {
    Array76* const cards[] = {&card1, &card2, &card3, &card4};
    return *cards[k - 1];
}

Frmbingo::Array76& Frmbingo::marks(int k) {
    Array76* const marks[] = {&marks1, &marks2, &marks3, &marks4};
    return *marks[k - 1];
}

// The cast only lets the lookup be shared: nothing is written, and the result goes out const
// again.
const Frmbingo::Array76& Frmbingo::card(int k) const { return const_cast<Frmbingo*>(this)->card(k); }
const Frmbingo::Array76& Frmbingo::marks(int k) const { return const_cast<Frmbingo*>(this)->marks(k); }

void Frmbingo::Form_Load() {
    for (i = 0; i <= lastCell; i++) {
        // The captions supply the starting numbers; from here on Tmr1_Timer only swaps them inside
        // their columns.
        for (int k = 1; k <= cards; ++k) card(k)[i] = ui::numericValue(cells(k)[i].caption());
        for (int k = 1; k <= cards; ++k) cells(k)[i].setEnabled(false);
    }
    // bingo() lowers besttime when seconds is below it, so with 9999 a first win after 50 seconds
    // sets the best time.
    besttime = noBestTime;
    for (int k = 1; k <= cards; ++k) banner(k).setForeColor(ui::bannerText(ui::CardOutcome::Open));
}

}  // namespace bingo
