#include "ui/announcements.h"

#include "ui/accessible_labels.h"

namespace ui {
namespace {


std::string timeWords(int seconds) { return "Time: " + std::to_string(seconds) + " seconds"; }

// Each line the win completed, up to the four one click can complete.
std::string winWords(const GameView& game, const CardView& card) {
    std::string words = "Bingo on card " + std::to_string(card.number);
    const CompletedLines done = game.completedLines(card.number);
    const std::span<const card::CardLine, card::lines> lines = game.lines();
    bool first = true;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (done[k]) {
            words += (first ? ", " : " and ") + lineWords(lines[k]);
            first = false;
        }
    return words + ". " + timeWords(game.seconds());
}

std::string disqualifiedWords(const GameView& game, const CardView& card) {
    std::string words = card.name + " disqualified";
    for (int cell = 0; cell < card::cells; ++cell)
        if (game.cellState(card.number, cell) == CellState::Wrong)
            return words + ": " + std::to_string(game.number(card.number, cell)) + " was not called";
    return words;
}

}  // namespace

std::string lineWords(const card::CardLine& line) {
    const card::LinePlace place = card::linePlace(line);
    std::string words = subCardWords[place.subCard];
    switch (place.kind) {
        case card::LinePlace::Kind::Column: return words + ", column " + card::columnLetters[static_cast<std::size_t>(place.index)];
        case card::LinePlace::Kind::Row: return words + ", row " + std::to_string(place.index + 1);
        case card::LinePlace::Kind::Diagonal: break;
    }
    return words + (place.index == 0 ? ", diagonal from the top left" : ", diagonal from the top right");
}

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

    bool ended = false;  // on a card
    for (const CardView& card : view_->cards) {
        CardOutcome& was = outcomes_[static_cast<std::size_t>(card.number - 1)];
        const CardOutcome now = game.outcome(card.number);
        if (now == was) continue;
        if (now == CardOutcome::Won) told.push_back(winWords(game, card));
        if (now == CardOutcome::Disqualified) told.push_back(disqualifiedWords(game, card));
        ended = ended || now != CardOutcome::Open;
        was = now;
    }
    if (game.phase() == Phase::Ended && phase_ == Phase::Playing && !ended)
        told.push_back("Game ended by Quit. " + timeWords(game.seconds()));
    phase_ = game.phase();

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
