#pragma once
// What the event loop can deliver to the window, as plain values: time passing, a click
// on a cell of a card, a press of a button (also a hidden one) and a click at a point.
// Each prints as the line of a test on the table driver that delivers it again.

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "ui/controls.h"

namespace bingo::test {

struct Advance {
    std::chrono::microseconds by;
};
struct ClickCell {
    int card, cell;  // 1-4, 0-74; enabled or not
};
struct Press {
    int button;  // 0 Cmdstart, 1 Cmdnew, 2 Cmdquit: the tab order
};
struct ClickAt {
    ui::Twips x, y;  // anywhere, also off the window
};
using Event = std::variant<Advance, ClickCell, Press, ClickAt>;

// "t.advance(1500000us);", "t.click(2, 37);", "t.press(t.form.Cmdquit);", "t.clickAt(840, 1680);"
std::string reproduction(const Event& event);
std::string reproduction(const std::vector<Event>& events);

}  // namespace bingo::test
