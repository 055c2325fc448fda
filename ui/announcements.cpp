#include "ui/announcements.h"

#include "ui/accessible_labels.h"

namespace ui {

Announcements::Announcements(const WindowView& view) : view_(&view) {
    news();  // what is on show already is no news
}

// Several calls can come in one look when ticks are caught up; a game starts from none,
// and its calls are fewer than the last game's until they are told.
std::vector<std::string> Announcements::news() {
    const GameView& game = *view_->game;
    std::vector<std::string> told;
    const std::span<const std::int16_t> calls = game.calls();
    if (game.phase() == Phase::Waiting || calls.size() < callsTold_) callsTold_ = 0;
    if (game.phase() != Phase::Waiting)
        for (; callsTold_ < calls.size(); ++callsTold_) told.push_back(callWords(calls[callsTold_]));

    for (const CardView& card : view_->cards) {
        CardOutcome& was = outcomes_[static_cast<std::size_t>(card.number - 1)];
        const CardOutcome now = game.outcome(card.number);
        if (now == was) continue;
        if (now == CardOutcome::Won) told.push_back("Bingo on card " + std::to_string(card.number));
        if (now == CardOutcome::Disqualified) told.push_back(card.name + " disqualified");
        was = now;
    }

    // The best time shows after the first win and changes with a faster one; it is told
    // in the words of its row.
    const std::optional<int> best = game.bestTime();
    if (best && best != best_) told.push_back(view_->bestTime().name());
    best_ = best;
    return told;
}

std::string Announcements::message() {
    std::string words;
    for (const std::string& piece : news()) words += (words.empty() ? "" : ". ") + piece;
    return words;
}

}  // namespace ui
