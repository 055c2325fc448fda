/*
 * Turns captions, call numbers and game states into words to be spoken, with functions that keep
 * no state. Input that has nothing to say yields 0 or empty text rather than an error, so callers
 * test the result.
 */
#include "ui/accessible_labels.h"

#include "ui/number_text.h"

namespace ui {

// The result views the caller's own characters, so the caption's storage must outlive it.
std::string_view heard(std::string_view caption) {
    const std::size_t first = caption.find_first_not_of(' ');
    // An all-blank caption has to leave here, since substr throws when its start is npos.
    if (first == std::string_view::npos) return {};
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

int calledNumber(std::string_view caption) {
    const std::size_t dash = caption.find('-');
    return dash == std::string_view::npos ? 0 : numericValue(caption.substr(dash + 1));
}

// No blank is added between letter and number: the gap in "B 11" comes from numberText.
std::string callWords(int number) {
    if (number < 1 || number > card::numbers) return {};
    std::string words(1, card::columnLetters[static_cast<std::size_t>(card::columnOfNumber(number))]);
    words += numberText(number);
    return words;
}

std::string_view cellStateWords(CellState state) {
    switch (state) {
        case CellState::NotMarked: return "not marked";
        case CellState::Marked: return "marked";
        case CellState::OnCompletedLine: return "on a completed line";
        case CellState::Wrong: return "wrong";
        case CellState::CalledButMissed: return "called but missed";
    }
    return {};
}

bool markedByThePlayer(CellState state) {
    return state == CellState::Marked || state == CellState::OnCompletedLine || state == CellState::Wrong;
}

std::string_view outcomeWords(CardOutcome outcome) {
    switch (outcome) {
        case CardOutcome::Won: return "bingo";
        case CardOutcome::Disqualified: return "disqualified";
        case CardOutcome::Open: break;
    }
    return {};
}

}  // namespace ui
