#pragma once
// What a listener is told as it happens, in words: each new call ("B 11"); the win with
// its card, its line and this game's time ("Bingo on card 2, middle, row 3. Time: 60
// seconds"), and the best time when the win lowered it ("Best: 60 seconds"); the
// disqualification with its card and number ("Card 3 disqualified: 15 was not called");
// and the end by Quit. All found in the game's view.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ui/accessible_tree.h"

namespace ui {

class Announcements {
public:
    // The most messages a game can send: each call in a moment of its own, then its end.
    static constexpr int mostPerGame = card::numbers + 1;

    explicit Announcements(const WindowView& view);

    // Everything new since the last look, oldest first.
    std::vector<std::string> news();
    // The same as one message, its pieces joined by ". ": a screen reader presents only
    // the latest text of a notification, so what happens in one moment is told at once.
    std::string message();

private:
    const WindowView* view_;
    std::size_t callsTold_ = 0;  // of this game
    std::array<CardOutcome, card::cards> outcomes_{};
    std::optional<int> best_;  // the best time as last told
    Phase phase_ = Phase::Waiting;
};

// A line of a card in words: "middle, row 3", "top, column B", "bottom, diagonal from
// the top left".
std::string lineWords(const card::CardLine& line);

}  // namespace ui
