#pragma once
// What assistive technology is told about the labels the window paints itself: which
// labels, in reading order, and the state of a cell in words, read from its colour.

#include <string_view>
#include <vector>

#include "ui/layout.h"

namespace ui {

struct AccessibleLabel {
    const Label* label;
    bool cell;  // one of the 300 cells, whose state is told as its description
};

// Every label with a caption: the title, then card by card its banner, headers and
// cells (sub-card by sub-card, row by row), then the row of calls and the status rows.
std::vector<AccessibleLabel> readingOrder(const FrmbingoControls& controls);

// "not marked", "marked", "on a completed line", "wrong" or "called but missed";
// empty for a colour no cell takes.
std::string_view cellState(Color back);

}  // namespace ui
