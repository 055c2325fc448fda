#pragma once
// A bingo card as the game, its layout and what assistive technology is told all know it:
// its sizes, named once, and where a cell index lies. Cell indices run down each column:
// a column is the three sub-cards' five rows, top to bottom, and holds fifteen numbers.

#include <array>
#include <cstdint>
#include <string_view>

namespace ui::card {

inline constexpr int cards = 4;     // side by side, numbered 1 to 4 from the left
inline constexpr int columns = 5;   // B I N G O
inline constexpr int subCards = 3;  // top, middle, bottom
inline constexpr int rows = 5;      // of a sub-card
static_assert(rows == columns, "a sub-card is square, so that it has diagonals");

inline constexpr int cellsPerColumn = subCards * rows;
inline constexpr int cells = columns * cellsPerColumn;  // indices 0 to cells - 1
inline constexpr int lastCell = cells - 1;
inline constexpr int numbers = cells;  // every card holds each number from 1 once

// A line of five wins: a column, a row or a diagonal of one sub-card.
inline constexpr int lineLength = rows;
inline constexpr int lines = columns * subCards + rows * subCards + 2 * subCards;
using CardLine = std::array<std::int16_t, lineLength>;

inline constexpr std::string_view columnLetters = "BINGO";
static_assert(columnLetters.size() == columns);

constexpr int columnOf(int cell) { return cell / cellsPerColumn; }
constexpr int subCardOf(int cell) { return cell % cellsPerColumn / rows; }
constexpr int rowOf(int cell) { return cell % rows; }
constexpr int cellAt(int column, int subCard, int row) { return cellsPerColumn * column + rows * subCard + row; }

// The column that holds a number: 1-15 are B's, 16-30 I's and so on.
constexpr int columnOfNumber(int number) { return (number - 1) / cellsPerColumn; }

// Where a line lies, to be told in words: its sub-card, and which of its columns, rows or
// diagonals it is.
struct LinePlace {
    enum class Kind : std::uint8_t { Column, Row, Diagonal };
    Kind kind;
    int subCard;
    int index;  // the column or the row from 0; the diagonal 0 from the top left, 1 from the top right
    constexpr bool operator==(const LinePlace&) const = default;
};

constexpr LinePlace linePlace(const CardLine& line) {
    const int first = line.front(), last = line.back();
    const int sub = subCardOf(first);
    if (columnOf(first) == columnOf(last)) return {LinePlace::Kind::Column, sub, columnOf(first)};
    if (rowOf(first) == rowOf(last)) return {LinePlace::Kind::Row, sub, rowOf(first)};
    // A diagonal from the top left holds its corners on row 0 and in column 0 alike.
    const bool fromTopLeft = (rowOf(first) == 0) == (columnOf(first) == 0);
    return {LinePlace::Kind::Diagonal, sub, fromTopLeft ? 0 : 1};
}

}  // namespace ui::card
