/*
 * Turns keys into moves of a current cell and into words for it. press first lets follow reset the
 * position if a game has begun, then moves the cell through go or returns an Effect for the caller
 * to carry out; it marks nothing itself. words remembers which card and sub-card it named, so each
 * call affects what the next one says, while place changes nothing.
 */
#include "ui/keyboard_play.h"

#include "ui/accessible_labels.h"

namespace ui {
namespace {


constexpr int mostDigits = 2;  // of the largest number

}  // namespace

void KeyboardPlay::follow() {
    const bool playing = game_->phase() == Phase::Playing;
    // Only the change into Playing resets, so repeated calls within a game keep the cell. The told
    // values 0 and -1 match no card or sub-card, which makes the first words name both.
    if (playing && !playing_) {
        card_ = 1;
        cell_ = 0;
        toldCard_ = 0;
        toldSubCard_ = -1;
        typed_ = digits_ = 0;
    }
    playing_ = playing;
}

KeyboardPlay::Effect KeyboardPlay::press(PlayKey key, int digit) {
    follow();
    if (game_->phase() == Phase::Waiting) return Effect::None;
    if (game_->phase() == Phase::Ended) return Effect::News;

    if (key != PlayKey::Digit) typed_ = digits_ = 0;
    using namespace card;
    const int column = columnOf(cell_), sub = subCardOf(cell_), row = rowOf(cell_);
    switch (key) {
        case PlayKey::Digit: {
            const int longer = typed_ * 10 + digit;
            // After 1, a 5 gives 15; after 7, a 6 would give 76, above 75, so 6 begins a new
            // number. A leading 0 finds no cell but still uses up one of the two digits.
            if (digits_ == mostDigits || longer > numbers || longer < 1) {
                typed_ = digit;
                digits_ = 1;
            } else {
                typed_ = longer;
                ++digits_;
            }
            const int found = typed_ >= 1 ? game_->cellShowing(card_, typed_) : -1;
            if (found < 0) return Effect::None;
            go(card_, found);
            return Effect::Moved;
        }
        case PlayKey::Mark: return Effect::Mark;
        case PlayKey::Place: return Effect::Place;
        case PlayKey::NextCard:
        case PlayKey::PreviousCard: {
            // Cards count from 1, hence the shift around the remainder: previous from card 1 is (1
            // + 3 - 1) % 4 + 1 = 4.
            const int next = (card_ + (key == PlayKey::NextCard ? 1 : cards - 1) - 1) % cards + 1;
            const int found = game_->cellShowing(next, game_->number(card_, cell_));
            go(next, found >= 0 ? found : cell_);
            return Effect::Moved;
        }
        // Up and down go through a column's fifteen rows, across the sub-cards.
        case PlayKey::Up: go(card_, cellAt(column, (sub * rows + row + cellsPerColumn - 1) % cellsPerColumn / rows,
                                           (row + rows - 1) % rows)); return Effect::Moved;
        // From row 4 of the top sub-card, 5 % 15 / 5 gives the middle one and 5 % 5 its row 0.
        case PlayKey::Down: go(card_, cellAt(column, (sub * rows + row + 1) % cellsPerColumn / rows, (row + 1) % rows));
            return Effect::Moved;
        case PlayKey::Left: go(card_, cellAt((column + columns - 1) % columns, sub, row)); return Effect::Moved;
        case PlayKey::Right: go(card_, cellAt((column + 1) % columns, sub, row)); return Effect::Moved;
    }
    return Effect::None;
}

void KeyboardPlay::go(int card, int cell) {
    card_ = card;
    cell_ = cell;
}

std::string KeyboardPlay::words() {
    std::string words = std::to_string(game_->number(card_, cell_));
    words += ", ";
    words += cellStateWords(game_->cellState(card_, cell_));
    const int sub = card::subCardOf(cell_);
    if (card_ != toldCard_) words += ", card " + std::to_string(card_);
    if (card_ != toldCard_ || sub != toldSubCard_) words += std::string(", ") + subCardWords[sub];
    toldCard_ = card_;
    toldSubCard_ = sub;
    return words;
}

std::string KeyboardPlay::place() const {
    return "card " + std::to_string(card_) + ", " + subCardWords[card::subCardOf(cell_)] + ", column " +
           card::columnLetters[static_cast<std::size_t>(card::columnOf(cell_))] + ", row " +
           std::to_string(card::rowOf(cell_) + 1);
}

}  // namespace ui
