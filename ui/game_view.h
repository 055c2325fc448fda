#pragma once
// The game, read-only, as values: what ui/ knows of it without knowing the game. The game
// provides it and holds these values itself; what the window paints comes from them (the
// colours through ui/palette.h), and assistive technology reads them here, never from
// the paint. Every call is cheap: a look-up, at most a walk over one card.

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/card_model.h"

namespace ui {

// Which of the three buttons shows: Start, Quit or New game.
enum class Phase : std::uint8_t { Waiting, Playing, Ended };

// A cell as the player's play leaves it. Marks stay until the next game, so a cell leaves
// NotMarked at most once a game; at the end the called numbers nobody marked are missed.
enum class CellState : std::uint8_t { NotMarked, Marked, OnCompletedLine, Wrong, CalledButMissed };
inline constexpr CellState allCellStates[] = {CellState::NotMarked, CellState::Marked, CellState::OnCompletedLine,
                                             CellState::Wrong, CellState::CalledButMissed};

// How a card's game ended, until New game.
enum class CardOutcome : std::uint8_t { Open, Won, Disqualified };

// One bit for each of the lines of lines(), in their order.
using CompletedLines = std::bitset<card::lines>;

// Cards are numbered 1 to cards, cells 0 to lastCell (ui/card_model.h); other values are
// out of range.
class GameView {
public:
    virtual Phase phase() const = 0;

    // The number a cell shows: plain order while waiting, the card dealt at Start after.
    virtual int number(int card, int cell) const = 0;
    // The cell of a card that shows a number, or -1.
    virtual int cellShowing(int card, int number) const = 0;
    virtual CellState cellState(int card, int cell) const = 0;
    // Clicked in this game, rightly or wrongly; the last game's marks stay until Start.
    virtual bool marked(int card, int cell) const = 0;

    // This game's calls, the first first; as many as the count shows. The last game's stay
    // until Start.
    virtual std::span<const std::int16_t> calls() const = 0;

    // The lines of five that win, the same for every card, and those a card completed.
    virtual std::span<const card::CardLine, card::lines> lines() const = 0;
    virtual CompletedLines completedLines(int card) const = 0;
    virtual CardOutcome outcome(int card) const = 0;

    virtual int seconds() const = 0;                   // of this game, or of the last one
    virtual std::optional<int> bestTime() const = 0;   // none before the first win
    virtual bool newBestTime() const = 0;              // this game's win lowered it

protected:
    ~GameView() = default;
};

}  // namespace ui
