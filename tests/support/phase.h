#pragma once
// The phase of a game as the player tells it: by the one button on show.

#include <cstdint>
#include <optional>
#include <ostream>

#include "game/frmbingo.h"

namespace bingo::test {

enum class Phase : std::uint8_t { Waiting, Playing, Ended };

inline const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Waiting: return "waiting";
        case Phase::Playing: return "playing";
        case Phase::Ended: return "ended";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& out, Phase p) { return out << phaseName(p); }

// Empty unless exactly one button is visible.
inline std::optional<Phase> phaseOf(const Frmbingo& form) {
    const bool start = form.Cmdstart.visible(), quit = form.Cmdquit.visible(), next = form.Cmdnew.visible();
    if (start + quit + next != 1) return std::nullopt;
    return start ? Phase::Waiting : quit ? Phase::Playing : Phase::Ended;
}

}  // namespace bingo::test
