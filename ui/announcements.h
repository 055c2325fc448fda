#pragma once
// What a listener is told as it happens, in words: each new call ("B 11"), the end of
// a game on a card ("Bingo on card 2", "Card 3 disqualified") and a new best time
// ("Best: 30 seconds"), all found in the game's view.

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
};

}  // namespace ui
