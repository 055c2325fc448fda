// The mix of events is a table per phase. While playing, clicks mostly mark called
// numbers, so games live long enough to glide, run out of numbers and be won; the long
// gaps are rarer while waiting, where every 2 ms tick shuffles twenty columns.

#include "support/event_generator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "support/invariants.h"

namespace bingo::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

enum Move : std::uint8_t {
    Tiny,           // up to 4 ms: between two ticks of the 2 ms timers
    Short,          // up to 120 ms: a few steps of a glide
    Seconds,        // up to 8 s: the next call
    Long,           // an idle stretch of minutes
    PastTheLimit,   // on past the 32767 seconds the clock can count
    PressShown,
    PressHidden,
    ClickCalled,    // a cell that shows a called number
    ClickMarked,    // a cell marked before
    ClickAnyCell,
    ClickAnywhere,  // a point on an edge or overlap of any control, or anywhere
    moves
};

struct PhaseMix {
    std::array<std::uint32_t, moves> weight;  // out of a million
    microseconds longest;                     // of a Long gap
};

constexpr PhaseMix waitingMix{{400000, 300000, 30000, 300, 0, 80000, 40000, 0, 0, 50000, 99700}, 10min};
constexpr PhaseMix playingMix{{300000, 270000, 80000, 400, 2, 1000, 30000, 290000, 20000, 1000, 7598}, 20min};
constexpr PhaseMix endedMix{{350000, 300000, 50000, 1000, 0, 100000, 40000, 0, 0, 50000, 109000}, 1h};

const PhaseMix& mixOf(Phase phase) {
    switch (phase) {
        case Phase::Playing: return playingMix;
        case Phase::Ended: return endedMix;
        case Phase::Waiting: break;
    }
    return waitingMix;
}

Move pick(Chooser& c, const PhaseMix& mix) {
    std::uint32_t roll = c.below(1000000);
    for (int m = 0; m < moves; ++m) {
        if (roll < mix.weight[m]) return static_cast<Move>(m);
        roll -= mix.weight[m];
    }
    return Tiny;
}

Advance gap(Chooser& c, std::int64_t longest_us) {
    return {microseconds(static_cast<std::int64_t>(c.below(static_cast<std::uint32_t>(longest_us))))};
}

// A coordinate near an edge of [lo, hi), in the 15-twip band where neighbours overlap,
// or anywhere inside.
ui::Twips near(Chooser& c, ui::Twips lo, ui::Twips hi) {
    const auto span = static_cast<std::uint32_t>(std::max(1, hi - lo));
    switch (c.below(6)) {
        case 0: return lo - 1 + static_cast<ui::Twips>(c.below(3));
        case 1: return hi - 2 + static_cast<ui::Twips>(c.below(3));
        case 2: return lo + static_cast<ui::Twips>(c.below(15));
        case 3: return hi - 1 - static_cast<ui::Twips>(c.below(15));
        default: return lo + static_cast<ui::Twips>(c.below(span));
    }
}

Event anywhere(Chooser& c, const Frmbingo& form) {
    using ui::FrmbingoControls;
    if (c.below(ui::card::cards) == 0)
        return ClickAt{static_cast<ui::Twips>(c.below(FrmbingoControls::clientWidth + 120)) - 60,
                       static_cast<ui::Twips>(c.below(FrmbingoControls::clientHeight + 240)) - 180};
    const auto& order = form.paintOrder();
    const auto buttons = form.buttons();
    const std::uint32_t which = c.below(static_cast<std::uint32_t>(order.size() + buttons.size()));
    ui::Rect r;
    if (which < buttons.size()) {
        r = buttons[which]->rect();
    } else if (const auto* const* label = std::get_if<const ui::Label*>(&order[which - buttons.size()])) {
        r = (*label)->rect();
    } else {
        const ui::Line* line = std::get<const ui::Line*>(order[which - buttons.size()]);
        r = {std::min(line->x1, line->x2), std::min(line->y1, line->y2), std::abs(line->x2 - line->x1) + 1,
             std::abs(line->y2 - line->y1) + 1};
    }
    return ClickAt{near(c, r.left, r.right()), near(c, r.top, r.bottom())};
}

Event anyCell(Chooser& c) {
    return ClickCell{1 + static_cast<int>(c.below(ui::card::cards)), static_cast<int>(c.below(ui::card::cells))};
}

Event calledCell(Chooser& c, const Frmbingo& form) {
    std::vector<int> called;
    for (int n = 1; n <= ui::card::numbers; ++n)
        if (form.drawn[static_cast<std::size_t>(n)] == 1) called.push_back(n);
    if (called.empty()) return gap(c, 8000000);  // a player waits for the first call
    const int n = called[c.below(static_cast<std::uint32_t>(called.size()))];
    const int k = 1 + static_cast<int>(c.below(ui::card::cards));
    for (int i = 0; i < ui::card::cells; ++i)
        if (form.card(k)[static_cast<std::size_t>(i)] == n) return ClickCell{k, i};
    return anyCell(c);
}

Event markedCell(Chooser& c, const Frmbingo& form) {
    std::vector<ClickCell> marked;
    for (int k = 1; k <= ui::card::cards; ++k)
        for (int i = 0; i < ui::card::cells; ++i)
            if (form.marks(k)[static_cast<std::size_t>(i)] == 1) marked.push_back({k, i});
    if (marked.empty()) return calledCell(c, form);
    return marked[c.below(static_cast<std::uint32_t>(marked.size()))];
}

Event pressButton(Chooser& c, const Frmbingo& form, bool shown) {
    std::vector<int> candidates;
    const auto buttons = form.buttons();
    for (int b = 0; b < ui::FrmbingoControls::buttonCount; ++b)
        if (buttons[static_cast<std::size_t>(b)]->visible() == shown) candidates.push_back(b);
    if (candidates.empty()) return Press{static_cast<int>(c.below(3))};
    return Press{candidates[c.below(static_cast<std::uint32_t>(candidates.size()))]};
}

}  // namespace

std::uint32_t ByteChooser::below(std::uint32_t n) {
    std::uint32_t value = 0;
    for (std::uint64_t reach = 1; reach < n; reach <<= 8) value = value << 8 | (at_ < size_ ? data_[at_++] : 0u);
    return value % n;
}

Event nextEvent(Chooser& c, const Frmbingo& form) {
    const Phase phase = phaseOf(form).value_or(Phase::Waiting);
    const PhaseMix& mix = mixOf(phase);
    switch (pick(c, mix)) {
        case Tiny: return gap(c, 4000);
        case Short: return gap(c, 120000);
        case Seconds: return gap(c, 8000000);
        case Long: return gap(c, mix.longest.count());
        case PastTheLimit:
            return Advance{std::chrono::seconds(32767 - form.seconds) + microseconds(c.below(1200000000))};
        case PressShown: return pressButton(c, form, true);
        case PressHidden: return pressButton(c, form, false);
        case ClickCalled: return calledCell(c, form);
        case ClickMarked: return markedCell(c, form);
        case ClickAnyCell: return anyCell(c);
        case ClickAnywhere:
        case moves: break;
    }
    return anywhere(c, form);
}

}  // namespace bingo::test
