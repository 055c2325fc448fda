#pragma once
// The words assistive technology says for what the window shows: captions without the
// blanks that only place them, a call as it is spoken, a cell's state and a card's outcome.

#include <array>
#include <string>
#include <string_view>

#include "ui/game_view.h"

namespace ui {

// A caption as heard: without leading and trailing blanks ("  2" is "2").
std::string_view heard(std::string_view caption);

// A sub-card by its place on the card, top to bottom.
inline constexpr std::array<const char*, card::subCards> subCardWords{"top", "middle", "bottom"};

// The banner is painted letter by letter; it is said as one word.
inline constexpr std::string_view bannerWords = "Disqualified";

// The number a call's caption calls ("B - 11" calls 11), and how a call is said: "B 11".
int calledNumber(std::string_view caption);
std::string callWords(int number);

// "not marked", "marked", "on a completed line", "wrong" or "called but missed".
std::string_view cellStateWords(CellState state);

// Whether a cell takes this state from the player's own click (marked, wrong, on the line
// it completed), one or a few cells at a time, or from the game's sweep over every card at
// the end and at New game (called but missed, not marked again).
bool markedByThePlayer(CellState state);

// "", "bingo" or "disqualified".
std::string_view outcomeWords(CardOutcome outcome);

}  // namespace ui
