#include "ui/announcements.h"

#include <algorithm>

#include "ui/accessible_labels.h"
#include "ui/number_text.h"

namespace ui {

Announcements::Announcements(const FrmbingoControls& controls)
    : view_(windowView(controls)), count_(&controls.Lblnumbers2), best_(view_.bestTime().name()) {
    news();  // what is on show already is no news
}

// A call raises the count, or shows it again at the first call of a game; a glide changes
// the row but not the count. Several calls can come in one look when ticks are caught up.
std::vector<std::string> Announcements::news() {
    std::vector<std::string> told;
    const bool shown = count_->visible();
    const int counted = numericValue(count_->caption());
    if (shown && (!countShown_ || counted != counted_)) {
        const std::vector<CallOnShow> calls = view_.callsOnShow();
        const int fresh = std::clamp(counted - (countShown_ ? counted_ : 0), 0, static_cast<int>(calls.size()));
        for (auto it = calls.end() - fresh; it != calls.end(); ++it) told.push_back(callWords(it->number));
    }
    countShown_ = shown;
    counted_ = counted;

    for (const CardView& card : view_.cards) {
        CardOutcome& was = outcomes_[static_cast<std::size_t>(card.number - 1)];
        const CardOutcome now = card.outcome();
        if (now == was) continue;
        if (now == CardOutcome::Won) told.push_back("Bingo on card " + std::to_string(card.number));
        if (now == CardOutcome::Disqualified) told.push_back(card.name + " disqualified");
        was = now;
    }

    // The best time shows after the first win and changes with a faster one.
    const AccessibleText& best = view_.bestTime();
    if (best.visible() && best.name() != best_) told.push_back(best_ = best.name());
    return told;
}

std::string Announcements::message() {
    std::string words;
    for (const std::string& piece : news()) words += (words.empty() ? "" : ". ") + piece;
    return words;
}

}  // namespace ui
