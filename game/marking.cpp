// The player's marks: a click on a cell is judged against the called numbers, and an
// accepted mark sends the card through its line check. The four cards share one routine.

#include "game/card_lines.h"
#include "game/frmbingo.h"
#include "ui/number_text.h"

namespace bingo {

using ui::CellState;

void Frmbingo::Lblnum_Click(Int16 index) { cellClick(1, index); }
void Frmbingo::Lblnum1_Click(Int16 index) { cellClick(2, index); }
void Frmbingo::Lblnum2_Click(Int16 index) { cellClick(3, index); }
void Frmbingo::Lblnum3_Click(Int16 index) { cellClick(4, index); }

void Frmbingo::tarkistus1() { lineCheck(1); }
void Frmbingo::tarkistus2() { lineCheck(2); }
void Frmbingo::tarkistus3() { lineCheck(3); }
void Frmbingo::tarkistus4() { lineCheck(4); }

void Frmbingo::cellClick(int k, Int16 index) {
    clicked = index;
    marks(k)[static_cast<std::size_t>(clicked)] = 1;
    ui::Label& cell = cells(k)[clicked];
    const Int16 n = ui::numericValue(cell.caption());
    if (n >= 0 && n <= ui::card::numbers && drawn[static_cast<std::size_t>(n)] == 1) {
        paintCell(k, clicked, CellState::Marked);
        switch (k) {
            case 1: tarkistus1(); break;
            case 2: tarkistus2(); break;
            case 3: tarkistus3(); break;
            case 4: tarkistus4(); break;
        }
    } else {
        paintCell(k, clicked, CellState::Wrong);
        outcomes[static_cast<std::size_t>(k - 1)] = ui::CardOutcome::Disqualified;
        banner(k).setForeColor(ui::bannerText(ui::CardOutcome::Disqualified));
        peliloppu();
    }
}

// Tests every line, also after a win: bingo() runs once per completed line. It must not
// touch the loop counter, which bingo() itself counts with.
void Frmbingo::lineCheck(int k) {
    const Array76& marked = marks(k);
    for (std::size_t l = 0; l < cardLines.size(); ++l) {
        const CardLine& line = cardLines[l];
        bool complete = true;
        for (Int16 c : line) complete = complete && marked[static_cast<std::size_t>(c)] == 1;
        if (!complete) continue;
        winner = static_cast<Int16>(k);
        completedLines[static_cast<std::size_t>(k - 1)].set(l);
        for (Int16 c : line) paintCell(k, c, CellState::OnCompletedLine);
        bingo();
    }
}

void Frmbingo::paintCell(int k, Int16 index, CellState state) {
    cellStates[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(index)] = state;
    cells(k)[index].setBackColor(ui::cellColour(state));
}

}  // namespace bingo
