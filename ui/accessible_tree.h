#pragma once
// The window as assistive technology presents it, as data: the title, a group per card
// holding its three sub-cards as 5 x 5 tables under B I N G O, the list of calls on show,
// the status lines and the notices. The buttons are the toolkit's own.

#include <array>
#include <string>
#include <vector>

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
    std::string name;                    // "Card 1 top"
    std::array<const Label*, 5> headers; // the card's painted headers, B to O
    std::array<const Label*, 25> cells;  // row by row, each from B to O
    Rect rect;                           // the 5 x 5 block, and the headers above the top one
};

enum class CardOutcome : std::uint8_t { Open, Won, Disqualified };

struct CardView {
    int number;        // 1-4, left to right
    std::string name;  // "Card 1"
    const Label* banner;
    std::array<SubCardView, 3> subCards;  // top, middle, bottom
    Rect rect;                            // the frame

    // Won while the headers are green, disqualified while the banner text is red.
    CardOutcome outcome() const;
};

// "", "bingo" or "disqualified".
std::string_view outcomeWords(CardOutcome outcome);

// A call of the row that is on show: the number it calls and the label showing it.
struct CallOnShow {
    int number;
    const Label* label;
};

struct WindowView {
    std::vector<AccessibleText> heading;  // title and version
    std::array<CardView, 4> cards;
    const ControlArray<Label>* calls;     // the row of calls
    Rect callRow;                         // where the row shows its calls, as it stands still
    std::vector<AccessibleText> status;   // "Time: 12 seconds", "10 numbers gone", "Best: 178 seconds"
    std::vector<AccessibleText> notices;

    // Left to right, the oldest first.
    std::vector<CallOnShow> callsOnShow() const;
    const AccessibleText& bestTime() const { return status.back(); }
};

inline constexpr const char* callListName = "Calls";

WindowView windowView(const FrmbingoControls& controls);

}  // namespace ui
