#pragma once
// Play on the cards by keyboard for a player who hears them: a current cell that only
// assistive technology is told of, moved by keys and marked with Return, said in a few
// words. Every card holds every number once, so a called number is on each card: typing
// it finds it, and Page Down finds it on the next card, where Return marks it again.
// Nothing is drawn; the window's keyboard focus stays on its button.

#include <cstdint>
#include <string>

#include "ui/game_view.h"

namespace ui {

enum class PlayKey : std::uint8_t { Digit, Mark, NextCard, PreviousCard, Up, Down, Left, Right, Place };

class KeyboardPlay {
public:
    explicit KeyboardPlay(const GameView& game) : game_(&game) {}

    // What a key asks of the window: nothing, the current cell moved, a mark there, its
    // place said, or, once the game has ended, its end said again: a key pressed on
    // after the end has cut the news short, as every key cuts a screen reader's speech.
    enum class Effect : std::uint8_t { None, Moved, Mark, Place, News };
    // `digit` for PlayKey::Digit. Up to two digits make a number, which the current cell
    // goes to on the current card as each is typed: 1 goes to 1, then 5 to 15; a digit
    // that would make more than the largest number begins a new one.
    Effect press(PlayKey key, int digit = 0);
    // Follows the game between keys: play starts on card 1 at every Start, also where no
    // key came between the end of one game and the next.
    void follow();

    int card() const { return card_; }  // 1 to card::cards
    int cell() const { return cell_; }  // 0 to card::lastCell

    // The current cell as said: its number, then its state ("15, not marked"), then its
    // card and sub-card where they changed since the last words ("15, not marked, card 2,
    // middle"). A number's column is its letter's, so it is not said.
    std::string words();
    // Where the current cell lies, whole: "card 2, middle, column I, row 3".
    std::string place() const;

private:
    void go(int card, int cell);

    const GameView* game_;
    int card_ = 1, cell_ = 0;
    int typed_ = 0, digits_ = 0;  // the number being typed
    int toldCard_ = 0, toldSubCard_ = -1;
    bool playing_ = false;  // as last followed
};

}  // namespace ui
