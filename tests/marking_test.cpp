// Clicks on the cards: a mark of a called number, a wrong mark and its disqualification,
// and the line check with its 36 lines, several lines in one click and cards apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/table.h"

namespace bingo::test {
namespace {

using namespace ui::palette;

// Line n (1-36) as the line table orders it, cells in painting order.
std::vector<int> line(int n) {
    std::vector<int> cells;
    if (n <= 15) {
        const int c = (n - 1) / 3, s = (n - 1) % 3;
        for (int rr = 0; rr < 5; ++rr) cells.push_back(15 * c + 5 * s + rr);
    } else if (n <= 30) {
        for (int c = 0; c < 5; ++c) cells.push_back(15 * c + n - 16);
    } else {
        const int s = (n - 31) / 2, o = 5 * s;
        cells = (n - 31) % 2 == 0 ? std::vector<int>{o, o + 16, o + 32, o + 48, o + 64}
                                  : std::vector<int>{o + 60, o + 46, o + 32, o + 18, o + 4};
    }
    return cells;
}

// Keeps order and repeats, because the painting checks depend on both.
std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every cell in index order, as the lock repaints them.
std::vector<int> allCells() {
    std::vector<int> v;
    for (int i = 0; i < 75; ++i) v.push_back(i);
    return v;
}

// Brings cells into the form cellsColored is compared in: sorted by cell, each once, even where
// lines share one. The vector is taken by value, so the caller's painting order is not disturbed.
std::vector<std::pair<int, int>> onCard(int card, std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    std::vector<std::pair<int, int>> v;
    for (int c : cells) v.emplace_back(card, c);
    return v;
}

using Marking = TableTest;

TEST_F(Marking, ACalledNumberTurnsLightOrangeAndTheGameGoesOn) {
    press(form.Cmdstart);
    callNext(40);
    callUntil(12);  // marked long after it left the row
    const int cell = cellShowing(3, 40);
    for (int time = 1; time <= 2; ++time) {  // a second click repeats the first
        click(3, cell);
        EXPECT_EQ(colorAt(3, cell), markedCell);
        EXPECT_EQ(form.marks3[static_cast<std::size_t>(cell)], 1);
        EXPECT_EQ(form.winner, 0);
        EXPECT_EQ(phase(), Phase::Playing);
        // A correct mark locks nothing: all 4 * 75 cells still take clicks.
        EXPECT_EQ(enabledCells(), 300);
        EXPECT_TRUE(cellsColored(missedCell).empty());
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(form.banner(k).foreColor(), hiddenBanner);
    }
    // The same number on the other cards stays unmarked; each card needs its own click.
    for (int k : {1, 2, 4}) EXPECT_NE(colorAt(k, cellShowing(k, 40)), markedCell);
}

// The parameter is the card on which the wrong click is made.
class WrongMark : public TableTest, public testing::WithParamInterface<int> {};

TEST_P(WrongMark, DisqualifiesOnThatCardAndEndsTheGameOnAll) {
    const int card = GetParam();
    press(form.Cmdstart);
    for (int n : {12, 40, 66}) callNext(n);
    // One correct mark comes first, to show that it keeps its colour when the game ends and is not
    // counted as missed.
    const int marked = cellShowing(card, 40);
    click(card, marked);
    // 13 is not among the three numbers called, which makes the click wrong.
    const int wrong = cellShowing(card, 13);
    click(card, wrong);

    EXPECT_EQ(colorAt(card, wrong), wrongCell);
    // The wrong cell is recorded as marked too, not just coloured.
    EXPECT_EQ(form.marks(card)[static_cast<std::size_t>(wrong)], 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(form.banner(k).foreColor(), k == card ? disqualifiedBanner : hiddenBanner) << "card " << k;
    EXPECT_EQ(colorAt(card, marked), markedCell);
    std::vector<std::pair<int, int>> missed;
    // Called numbers left unmarked count as missed on all four cards, not just the disqualified
    // one: 4 * 3 - 1 = 11 cells.
    for (int k = 1; k <= 4; ++k)
        for (int n : {12, 40, 66})
            if (!(k == card && n == 40)) missed.emplace_back(k, cellShowing(k, n));
    // Gathered in order of called number, so sorted by card and cell to match cellsColored.
    std::sort(missed.begin(), missed.end());
    EXPECT_EQ(cellsColored(missedCell), missed);
    EXPECT_EQ(phase(), Phase::Ended);
    EXPECT_FALSE(form.Tmr2.enabled());
    EXPECT_EQ(enabledCells(), 0);
    // Without a winner, no card's header is highlighted.
    for (int h = 0; h < 20; ++h) EXPECT_EQ(form.Lblbingo[h].backColor(), plainHeader);

    click(card, cellShowing(card, 66));  // locked: nothing happens
    EXPECT_EQ(colorAt(card, cellShowing(card, 66)), missedCell);
    EXPECT_EQ(form.marks(card)[static_cast<std::size_t>(cellShowing(card, 66))], 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, WrongMark, testing::Values(1, 2, 3, 4));

class Line : public TableTest, public testing::WithParamInterface<int> {};

TEST_P(Line, CompletedWinsAndTurnsGreenInItsOrder) {
    const int n = GetParam(), card = n % 4 + 1;
    const std::vector<int> cells = line(n);
    press(form.Cmdstart);
    // Stops one cell short; the assertion after it shows that four cells do not end the game.
    callAndMark(card, std::vector<int>(cells.begin(), cells.end() - 1));
    ASSERT_EQ(phase(), Phase::Playing);
    callNext(numberAt(card, cells.back()));
    // Forgets the repaints so far, so that the list read below holds just those of the winning
    // click.
    form.surface.clear();
    click(card, cells.back());

    EXPECT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(form.winner, card);
    EXPECT_EQ(cellsColored(lineCell), onCard(card, cells));
    const std::vector<int> painted = repaintedCells(card);
    ASSERT_GE(painted.size(), 6u);
    // The clicked cell is repainted first for its mark, then the five cells of the line in table
    // order. The last cell therefore appears twice, giving six entries; what follows is left to
    // the tests of several lines.
    EXPECT_EQ(std::vector<int>(painted.begin(), painted.begin() + 6), concat({{cells.back()}, cells}));
    for (int h = 0; h < 20; ++h) EXPECT_EQ(form.Lblbingo[h].backColor(), h / 5 + 1 == card ? winningHeader : plainHeader) << h;
    // Five numbers were called, and the time counts calls, not clicks.
    EXPECT_EQ(form.besttime, 5 * secondsPerCall);
}

INSTANTIATE_TEST_SUITE_P(All36, Line, testing::Range(1, 37));

// Five neighbouring indexes in one column are not enough: a line must stay within one sub-card,
// and these cells merely stay marked.
TEST_F(Marking, AColumnAcrossTwoSubCardsIsNoLine) {
    press(form.Cmdstart);
    callAndMark(1, {3, 4, 5, 6, 7});  // rows 3-4 of the top sub-card, 0-2 of the middle one
    EXPECT_EQ(phase(), Phase::Playing);
    EXPECT_TRUE(cellsColored(lineCell).empty());
    EXPECT_EQ(cellsColored(markedCell), onCard(1, {3, 4, 5, 6, 7}));
}

TEST_F(Marking, CardsAreMarkedApart) {
    press(form.Cmdstart);
    callAndMark(1, {0, 1, 2, 3});
    // Were the marks shared, cells 0 to 4 would now be complete and the game would end.
    callAndMark(2, {4});
    EXPECT_EQ(phase(), Phase::Playing);  // cell 4 of card 2 does not finish card 1's column

    callAndMark(2, {0, 1, 2, 3});
    EXPECT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(form.winner, 2);
    EXPECT_EQ(cellsColored(lineCell), onCard(2, {0, 1, 2, 3, 4}));
    // Four marked cells on the losing card keep the mark colour; they are neither turned green nor
    // shown as missed.
    for (int cell : {0, 1, 2, 3}) EXPECT_EQ(colorAt(1, cell), markedCell);
    for (int h = 0; h < 20; ++h) EXPECT_EQ(form.Lblbingo[h].backColor(), h / 5 == 1 ? winningHeader : plainHeader) << h;
}

// The damage list shows the order of painting: each line turns green as the check finds
// it, the first before bingo locks the cells, the later ones after it returns.
TEST_F(Marking, TwoLinesInOneClickTurnGreenInTableOrder) {
    press(form.Cmdstart);
    // Everything but cell 0 of two lines, so that one click completes both.
    callAndMark(1, {1, 2, 3, 4, 15, 30, 45, 60});
    callNext(numberAt(1, 0));
    form.surface.clear();
    click(1, 0);  // the last cell of line 1 (column B) and line 16 (the top row)

    EXPECT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(cellsColored(lineCell), onCard(1, concat({line(1), line(16)})));
    EXPECT_EQ(repaintedCells(1), concat({{0}, line(1), allCells(), {15, 30, 45, 60}}));
    // Eight calls before the click's own number and one for it. The second line does not change
    // the time.
    EXPECT_EQ(form.besttime, 9 * secondsPerCall);
    EXPECT_EQ(form.Lblbest2.caption(), ui::numberText(9 * secondsPerCall));
}

TEST_F(Marking, TheCentreCellCompletesFourLinesAndTheGameEndsAsForOne) {
    press(form.Cmdstart);
    const std::vector<int> lines[] = {line(8), line(23), line(33), line(34)};
    std::vector<int> others;
    // Gathers the cells of the four lines without the centre. The lines meet only in cell 37, so 4
    // * 4 = 16 remain, as asserted.
    for (const auto& l : lines)
        for (int cell : l)
            if (cell != 37 && std::find(others.begin(), others.end(), cell) == others.end()) others.push_back(cell);
    ASSERT_EQ(others.size(), 16u);
    callAndMark(2, others);
    callNext(numberAt(2, 37));
    // Calling the centre's number does not win by itself; the cell has to be clicked.
    ASSERT_EQ(phase(), Phase::Playing);
    form.surface.clear();
    click(2, 37);

    EXPECT_EQ(cellsColored(lineCell), onCard(2, concat({lines[0], lines[1], lines[2], lines[3]})));
    // The first line found is painted in full before the lock, the other three after it without
    // the centre, which is green by then.
    EXPECT_EQ(repaintedCells(2),
              concat({{37}, line(8), allCells(), {7, 22, 52, 67}, {5, 21, 53, 69}, {65, 51, 23, 9}}));
    EXPECT_EQ(form.winner, 2);
    EXPECT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(enabledCells(), 0);
    EXPECT_EQ(form.besttime, 17 * secondsPerCall);
    EXPECT_EQ(form.Lblbest2.caption(), ui::numberText(17 * secondsPerCall));
    EXPECT_TRUE(form.Lblbest2.visible());
    EXPECT_FALSE(form.Tmr2.enabled());
    for (int h = 0; h < 20; ++h) EXPECT_EQ(form.Lblbingo[h].backColor(), h / 5 == 1 ? winningHeader : plainHeader) << h;
    // Card 2 has marked all 17 called numbers, so the missed ones are those 17 on each of the
    // other three cards.
    EXPECT_EQ(cellsColored(missedCell).size(), 3u * 17u);
}

}  // namespace
}  // namespace bingo::test
