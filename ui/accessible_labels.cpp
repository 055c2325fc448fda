/*
 * Turns captions, call numbers and cell colours into words by trimming, parsing and table lookup;
 * input that cannot be read gives an empty text or 0, and heard returns a view into the caller's
 * caption.
 */
#include "ui/accessible_labels.h"

#include <utility>

#include "ui/number_text.h"

namespace ui {
namespace {

using namespace palette;

// Every colour the game gives a cell, and what it says about the cell.
constexpr std::pair<Color, std::string_view> cellStates[] = {
    {white, "not marked"},
    {windowBackground, "not marked"},
    {lightOrange, "marked"},
    {green, "on a completed line"},
    {red, "wrong"},
    {cyan, "called but missed"},
};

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
    // Fifteen numbers to a letter: 15 gives index 0, B; 16 gives 1, I; 75 gives 4, O.
    std::string words(1, columnLetters[static_cast<std::size_t>((number - 1) / 15)]);
    words += numberText(number);
    return words;
}

std::string_view cellState(Color back) {
    // A system colour differs from an RGB one of the same shade, so white and the window
    // background need separate rows.
    for (const auto& [colour, words] : cellStates)
        if (colour == back) return words;
    return {};
}

}  // namespace ui
