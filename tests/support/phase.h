#pragma once
// The phase of a game as the player tells it: by the one button on show.

#include <optional>
#include <ostream>

#include "game/frmbingo.h"
#include "ui/game_view.h"

namespace bingo::test {

using ui::Phase;

inline const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Waiting: return "waiting";
        case Phase::Playing: return "playing";
        case Phase::Ended: return "ended";
    }
    return "?";
}

// Empty unless exactly one button is visible.
inline std::optional<Phase> phaseOf(const Frmbingo& form) {
    const bool start = form.Cmdstart.visible(), quit = form.Cmdquit.visible(), next = form.Cmdnew.visible();
    if (start + quit + next != 1) return std::nullopt;
    return start ? Phase::Waiting : quit ? Phase::Playing : Phase::Ended;
}

}  // namespace bingo::test

namespace ui {
inline std::ostream& operator<<(std::ostream& out, Phase p) { return out << bingo::test::phaseName(p); }
}  // namespace ui
