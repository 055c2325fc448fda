#pragma once
// The window as assistive technology presents it, as data: the title, a group per card
// holding its three sub-cards as 5 x 5 tables under B I N G O, the list of calls on show,
// the status lines and the notices. The buttons are the toolkit's own. What the labels
// show of the play, the states and outcomes, is read from the game's view.

#include <array>
#include <string>
#include <vector>

#include "ui/game_view.h"
#include "ui/layout.h"

namespace ui {

// Labels read as one object: one caption, or a status row read as one line.
struct AccessibleText {
    std::vector<const Label*> labels;

    std::string name() const;
    bool visible() const;  // all of them are shown together
    Rect rect() const;     // around all of them
};

struct SubCardView {
    std::string name;                                       // "Card 1 top"
    int place;                                              // 0-2, top to bottom
    std::array<const Label*, card::columns> headers;        // the card's painted headers, B to O
    std::array<const Label*, card::rows * card::columns> cells;  // row by row, each from B to O
    Rect rect;  // the 5 x 5 block, and the headers above the top one
};

struct CardView {
    int number;        // 1-4, left to right
    std::string name;  // "Card 1"
    const Label* banner;
    std::array<SubCardView, card::subCards> subCards;  // top, middle, bottom
    Rect rect;                                         // the frame
};

// A call of the row that is on show: the number it calls and the label showing it.
struct CallOnShow {
    int number;
    const Label* label;
};

struct WindowView {
    const GameView* game;
    std::vector<AccessibleText> heading;  // title and version
    std::array<CardView, card::cards> cards;
    const ControlArray<Label>* calls;     // the row of calls
    Rect callRow;                         // where the row shows its calls, as it stands still
    std::vector<AccessibleText> status;   // "Time: 12 seconds", "10 numbers gone", "Best: 178 seconds"
    std::vector<AccessibleText> notices;

    // Left to right, the oldest first.
    std::vector<CallOnShow> callsOnShow() const;
    const AccessibleText& bestTime() const { return status.back(); }
};

inline constexpr const char* callListName = "Calls";

WindowView windowView(const FrmbingoControls& controls, const GameView& game);

}  // namespace ui
