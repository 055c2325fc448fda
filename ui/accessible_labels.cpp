#include "ui/accessible_labels.h"

#include "ui/number_text.h"

namespace ui {
namespace {

using namespace palette;

struct CellState {
    Color colour;
    std::string_view words;
    bool byThePlayer;
};

// Every colour the game gives a cell, and what it says about the cell.
constexpr CellState cellStates[] = {
    {white, "not marked", false},
    {windowBackground, "not marked", false},
    {lightOrange, "marked", true},
    {green, "on a completed line", true},
    {red, "wrong", true},
    {cyan, "called but missed", false},
};

const CellState* stateOf(Color back) {
    for (const CellState& s : cellStates)
        if (s.colour == back) return &s;
    return nullptr;
}

constexpr std::string_view columnLetters = "BINGO";

}  // namespace

std::string_view heard(std::string_view caption) {
    const std::size_t first = caption.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

int calledNumber(std::string_view caption) {
    const std::size_t dash = caption.find('-');
    return dash == std::string_view::npos ? 0 : numericValue(caption.substr(dash + 1));
}

std::string callWords(int number) {
    if (number < 1 || number > 75) return {};
    std::string words(1, columnLetters[static_cast<std::size_t>((number - 1) / 15)]);
    words += numberText(number);
    return words;
}

std::string_view cellState(Color back) {
    const CellState* s = stateOf(back);
    return s ? s->words : std::string_view();
}

bool markedByThePlayer(Color back) {
    const CellState* s = stateOf(back);
    return s && s->byThePlayer;
}

}  // namespace ui
