// The view reads the window's variables as they are; it holds nothing of its own.

#include "game/frmbingo_view.h"

#include <algorithm>
#include <stdexcept>

#include "game/card_lines.h"
#include "game/frmbingo.h"

namespace bingo {
namespace {

using namespace ui::card;

void requireCard(int card) {
    if (card < 1 || card > cards) throw std::out_of_range("no card " + std::to_string(card));
}

std::size_t cardIndex(int card) {
    requireCard(card);
    return static_cast<std::size_t>(card - 1);
}

// The range test comes before the cast, because a negative cell would become a huge index.
std::size_t cellIndex(int cell) {
    if (cell < 0 || cell > lastCell) throw std::out_of_range("no cell " + std::to_string(cell));
    return static_cast<std::size_t>(cell);
}

}  // namespace

// Start shows Quit, the end of a game swaps it for New game, and New game hides that too, so with
// neither on show the table is waiting.
ui::Phase FrmbingoView::phase() const {
    if (form_.Cmdquit.visible()) return ui::Phase::Playing;
    if (form_.Cmdnew.visible()) return ui::Phase::Ended;
    return ui::Phase::Waiting;
}

// Start writes the card into the cells and stops the shuffler until New game, which
// writes plain order again.
int FrmbingoView::number(int card, int cell) const {
    // Tested here because form_.card() does not check its argument, and in the waiting phase the
    // card would otherwise go unused and unchecked.
    requireCard(card);
    const std::size_t i = cellIndex(cell);
    // While waiting, card() is already being shuffled, so the plain order is worked out instead:
    // cell 14 shows 15.
    return phase() == ui::Phase::Waiting ? cell + 1 : form_.card(card)[i];
}

// The reverse of number(): gives the cell, or -1 for a number out of range or not on the card.
int FrmbingoView::cellShowing(int card, int number) const {
    requireCard(card);
    if (number < 1 || number > numbers) return -1;
    if (phase() == ui::Phase::Waiting) return number - 1;
    const Frmbingo::Array76& dealt = form_.card(card);
    // The search ends after the cells, leaving out the array's spare last entry.
    const auto it = std::find(dealt.begin(), dealt.begin() + cells, number);
    return it == dealt.begin() + cells ? -1 : static_cast<int>(it - dealt.begin());
}

ui::CellState FrmbingoView::cellState(int card, int cell) const {
    return form_.cellStates[cardIndex(card)][cellIndex(cell)];
}

// cellClick sets the mark before it judges the click, so a wrong cell counts as marked too.
bool FrmbingoView::marked(int card, int cell) const {
    requireCard(card);
    return form_.marks(card)[cellIndex(cell)] == 1;
}

// The span points into the window's own array and its length is fixed when it is made, so ask
// again after a new call.
std::span<const std::int16_t> FrmbingoView::calls() const {
    return {form_.calls.data(), static_cast<std::size_t>(std::clamp<int>(form_.numbersgone, 0, numbers))};
}

// The position of a line here is the bit lineCheck sets in completedLines.
std::span<const CardLine, lines> FrmbingoView::lines() const { return cardLines; }

ui::CompletedLines FrmbingoView::completedLines(int card) const { return form_.completedLines[cardIndex(card)]; }

ui::CardOutcome FrmbingoView::outcome(int card) const { return form_.outcomes[cardIndex(card)]; }

int FrmbingoView::seconds() const { return form_.seconds; }

std::optional<int> FrmbingoView::bestTime() const {
    if (form_.besttime == Frmbingo::noBestTime) return std::nullopt;
    return form_.besttime;
}

bool FrmbingoView::newBestTime() const { return form_.bestTimeLowered; }

}  // namespace bingo
