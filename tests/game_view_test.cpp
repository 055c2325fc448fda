// The game as ui/ reads it: finding a number on a card, the calls in order, the line a
// win completed and where it lies, the time and whether the best time fell. That the view
// agrees with the window after every event is the invariant checker's to watch.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <tuple>

#include "support/table.h"
#include "ui/game_view.h"

namespace bingo::test {
namespace {

using ui::CardOutcome;
using ui::CellState;
using ui::card::LinePlace;

using GameView = TableTest;

TEST_F(GameView, FindsANumberOnEachCardAsItsCellShowsIt) {
    const ui::GameView& view = form.view();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(view.cellShowing(k, 2), 1) << "plain order while waiting";
    advance(500ms);  // the shuffler has mixed the cards it will deal
    press(form.Cmdstart);
    for (int k = 1; k <= 4; ++k)
        for (int n : {1, 15, 16, 40, 75}) {
            const int cell = view.cellShowing(k, n);
            ASSERT_GE(cell, 0) << "card " << k << ", " << n;
            EXPECT_EQ(numberAt(k, cell), n);
            EXPECT_EQ(view.number(k, cell), n);
        }
    for (int n : {0, 76, -1}) EXPECT_EQ(view.cellShowing(1, n), -1) << n;
    press(form.Cmdquit);
    press(form.Cmdnew);
    EXPECT_EQ(view.cellShowing(3, 40), 39) << "plain order again";
}

TEST_F(GameView, OutOfRangeIsRefusedNotRead) {
    const ui::GameView& view = form.view();
    EXPECT_THROW(view.cellState(0, 0), std::out_of_range);
    EXPECT_THROW(view.cellState(5, 0), std::out_of_range);
    EXPECT_THROW(view.number(1, 75), std::out_of_range);
    EXPECT_THROW(view.marked(1, -1), std::out_of_range);
    EXPECT_THROW(view.outcome(0), std::out_of_range);
}

TEST_F(GameView, TheCallsInOrderUntilTheNextStart) {
    const ui::GameView& view = form.view();
    press(form.Cmdstart);
    const std::vector<int> made = {7, 75, 31, 1, 60, 22, 44, 13, 66, 9, 50};  // past the first glide
    for (int n : made) callNext(n);
    EXPECT_EQ(std::vector<int>(view.calls().begin(), view.calls().end()), made);
    press(form.Cmdquit);
    press(form.Cmdnew);
    EXPECT_EQ(view.calls().size(), made.size()) << "kept until Start";
    press(form.Cmdstart);
    EXPECT_TRUE(view.calls().empty());
}

// Each line once, by kind: every column and every row of each sub-card, and its two
// diagonals.
TEST(LinePlaces, EveryLineOnceInItsPlace) {
    Table t;
    std::set<std::tuple<int, int, int>> seen;
    for (const ui::card::CardLine& line : t.form.view().lines()) {
        const LinePlace p = ui::card::linePlace(line);
        EXPECT_TRUE(seen.insert({static_cast<int>(p.kind), p.subCard, p.index}).second)
            << "twice: kind " << static_cast<int>(p.kind) << ", sub-card " << p.subCard << ", " << p.index;
        for (std::int16_t cell : line) EXPECT_EQ(cell % 15 / 5, p.subCard) << "cell " << cell;
        if (p.kind != LinePlace::Kind::Diagonal) {
            EXPECT_EQ(p.kind == LinePlace::Kind::Column ? line[2] / 15 : line[2] % 5, p.index);
        }
    }
    EXPECT_EQ(seen.size(), 36u);
    EXPECT_EQ(ui::card::linePlace({0, 16, 32, 48, 64}), (LinePlace{LinePlace::Kind::Diagonal, 0, 0}));
    EXPECT_EQ(ui::card::linePlace({64, 48, 32, 16, 0}), (LinePlace{LinePlace::Kind::Diagonal, 0, 0}));
    EXPECT_EQ(ui::card::linePlace({70, 56, 42, 28, 14}), (LinePlace{LinePlace::Kind::Diagonal, 2, 1}));
}

// "Card 2, middle, row 3": the win's card, its line and where the line lies.
TEST_F(GameView, AWinTellsItsCardAndItsLine) {
    const ui::GameView& view = form.view();
    press(form.Cmdstart);
    const std::vector<int> middleRow3 = {7, 22, 37, 52, 67};
    callAndMark(2, middleRow3);
    ASSERT_EQ(view.phase(), ui::Phase::Ended);
    EXPECT_EQ(view.outcome(2), CardOutcome::Won);
    for (int k : {1, 3, 4}) EXPECT_EQ(view.outcome(k), CardOutcome::Open) << k;
    const ui::CompletedLines lines = view.completedLines(2);
    ASSERT_EQ(lines.count(), 1u);
    std::size_t won = 0;
    while (!lines.test(won)) ++won;
    EXPECT_EQ(ui::card::linePlace(view.lines()[won]), (LinePlace{LinePlace::Kind::Row, 1, 2}));
    for (int cell : middleRow3) EXPECT_EQ(view.cellState(2, cell), CellState::OnCompletedLine) << cell;
    EXPECT_EQ(view.seconds(), 5 * secondsPerCall);
    press(form.Cmdnew);
    EXPECT_EQ(view.outcome(2), CardOutcome::Open);
    EXPECT_TRUE(view.completedLines(2).none());
}

// Whether this game's win set the best time: the first does, a slower one does not, a
// faster one does again; a new game starts without.
TEST_F(GameView, TheBestTimeFallsOnlyWithAFasterWin) {
    const ui::GameView& view = form.view();
    EXPECT_EQ(view.bestTime(), std::nullopt);
    std::optional<int> best;
    struct Game { int callsFirst; bool lowers; };
    for (const Game g : {Game{2, true}, Game{4, false}, Game{2, false}, Game{0, true}}) {
        press(form.Cmdstart);
        EXPECT_FALSE(view.newBestTime());
        for (int n = 70; n < 70 + g.callsFirst; ++n) callNext(n);
        callAndMark(1, {0, 1, 2, 3, 4});
        const int time = (g.callsFirst + 5) * secondsPerCall;
        EXPECT_EQ(view.seconds(), time);
        EXPECT_EQ(view.newBestTime(), g.lowers) << "a win in " << time << " seconds";
        best = std::min(best.value_or(time), time);
        EXPECT_EQ(view.bestTime(), best);
        press(form.Cmdnew);
    }
}

TEST_F(GameView, AWrongMarkDisqualifiesItsCardAlone) {
    const ui::GameView& view = form.view();
    press(form.Cmdstart);
    callNext(40);
    const int right = cellShowing(1, 40), wrong = uncalledCell(4);
    click(1, right);
    EXPECT_EQ(view.cellState(1, right), CellState::Marked);
    EXPECT_TRUE(view.marked(1, right));
    click(4, wrong);
    EXPECT_EQ(view.cellState(4, wrong), CellState::Wrong);
    EXPECT_EQ(view.outcome(4), CardOutcome::Disqualified);
    EXPECT_EQ(view.cellState(2, cellShowing(2, 40)), CellState::CalledButMissed);
    EXPECT_FALSE(view.newBestTime());
    EXPECT_EQ(view.bestTime(), std::nullopt);
}

}  // namespace
}  // namespace bingo::test
