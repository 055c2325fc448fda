#pragma once
// The rules the whole window keeps after every event, read off the tables of what it
// shows and runs in each phase: buttons, timers, cells and cards, the clock and the
// count, the row of calls, the ends of a game and the best time. Some rules span events
// (the best time never rises, the clock never runs back), so the checker remembers what
// it saw; one checker follows one window from its load on and sees every event.
//
//   InvariantChecker checker;
//   for (...) { deliver(event); for (auto& v : checker.check(form)) report(v); }

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/frmbingo.h"
#include "support/phase.h"

namespace bingo::test {

// The lines of five cell indices that win on a card, from their formulas.
const std::vector<std::array<int, 5>>& winningLines();

// The text a call of number n shows in the row: "B - 7", "O - 75".
std::string callText(int n);

class InvariantChecker {
public:
    // Every rule the window breaks now, one readable sentence each; empty when all hold.
    std::vector<std::string> check(const Frmbingo& form);

private:
    struct Seen {
        std::optional<Phase> phase;
        std::int16_t seconds, drawtick, besttime, numbersgone;
    };
    void followCalls(const Frmbingo& form, bool restarted);
    void followMarks(const Frmbingo& form, Phase phase, std::optional<Phase> before, bool restarted,
                     std::vector<std::string>& broken);

    std::optional<Seen> last_;
    bool bestLowered_ = false;  // by this game's win
    std::array<std::array<ui::CellState, ui::card::cells>, ui::card::cards> states_{};  // as the view held them at the last look
    bool renewed_ = false;             // a New game has painted the cells white
    std::vector<std::int16_t> calls_;  // this game's calls in order; 0 where none was seen
};

}  // namespace bingo::test
