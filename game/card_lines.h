#pragma once
// The 36 lines of five cells that win on a card, in the order the line check tests them:
// the 15 columns of the three sub-cards, their 15 rows, then their 6 diagonals. Cells are
// listed in the order they are painted green. The same table serves all four cards.

#include <array>

#include "ui/card_model.h"

namespace bingo {

using ui::card::CardLine;

inline constexpr std::array<CardLine, ui::card::lines> cardLines = {{
    // columns: B, I, N, G, O, each in the top, middle and bottom sub-card
    {0, 1, 2, 3, 4},      {5, 6, 7, 8, 9},      {10, 11, 12, 13, 14},
    {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}, {25, 26, 27, 28, 29},
    {30, 31, 32, 33, 34}, {35, 36, 37, 38, 39}, {40, 41, 42, 43, 44},
    {45, 46, 47, 48, 49}, {50, 51, 52, 53, 54}, {55, 56, 57, 58, 59},
    {60, 61, 62, 63, 64}, {65, 66, 67, 68, 69}, {70, 71, 72, 73, 74},
    // rows, from the top of the top sub-card to the bottom of the bottom one
    {0, 15, 30, 45, 60},  {1, 16, 31, 46, 61},  {2, 17, 32, 47, 62},  {3, 18, 33, 48, 63},  {4, 19, 34, 49, 64},
    {5, 20, 35, 50, 65},  {6, 21, 36, 51, 66},  {7, 22, 37, 52, 67},  {8, 23, 38, 53, 68},  {9, 24, 39, 54, 69},
    {10, 25, 40, 55, 70}, {11, 26, 41, 56, 71}, {12, 27, 42, 57, 72}, {13, 28, 43, 58, 73}, {14, 29, 44, 59, 74},
    // diagonals of each sub-card: top B to bottom O, then top O to bottom B
    {0, 16, 32, 48, 64},  {60, 46, 32, 18, 4},
    {5, 21, 37, 53, 69},  {65, 51, 37, 23, 9},
    {10, 26, 42, 58, 74}, {70, 56, 42, 28, 14},
}};

// Every entry is a line: five cells of one sub-card, none twice, so that a line left out
// does not stand as cell 0 five times.
static_assert([] {
    for (const CardLine& line : cardLines)
        for (std::size_t a = 0; a < line.size(); ++a) {
            if (line[a] < 0 || line[a] > ui::card::lastCell) return false;
            if (ui::card::subCardOf(line[a]) != ui::card::subCardOf(line[0])) return false;
            for (std::size_t b = 0; b < a; ++b)
                if (line[a] == line[b]) return false;
        }
    return true;
}());

}  // namespace bingo
