#pragma once
// The window's state as the read-only view ui/ reads (ui/game_view.h): the phase from the
// button on show, the rest from the variables and the values the game paints from.

#include "ui/game_view.h"

namespace bingo {

class Frmbingo;

class FrmbingoView final : public ui::GameView {
public:
    explicit FrmbingoView(const Frmbingo& form) : form_(form) {}

    ui::Phase phase() const override;
    int number(int card, int cell) const override;
    int cellShowing(int card, int number) const override;
    ui::CellState cellState(int card, int cell) const override;
    bool marked(int card, int cell) const override;
    std::span<const std::int16_t> calls() const override;
    std::span<const ui::card::CardLine, ui::card::lines> lines() const override;
    ui::CompletedLines completedLines(int card) const override;
    ui::CardOutcome outcome(int card) const override;
    int seconds() const override;
    std::optional<int> bestTime() const override;
    bool newBestTime() const override;

private:
    const Frmbingo& form_;
};

}  // namespace bingo
