// Whole games in one window, as a player plays them: a win, a disqualification and a
// quit, each followed by New game and a second game played to a win.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/table.h"

namespace bingo::test {
namespace {

using namespace ui::palette;

using Deal = std::array<std::vector<int>, 4>;

// Reads the numbers cell by cell in index order, so two deals compare unequal as soon as one cell
// differs.
Deal dealt(const Table& t) {
    Deal d;
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < 75; ++i) d[static_cast<std::size_t>(k - 1)].push_back(t.numberAt(k, i));
    return d;
}

// The player marks every call on one card as it comes, until the game ends.
void markEveryCall(Table& t, int card) {
    // The phase check normally ends the loop; the bound of 75 stops it if no mark ever ends the
    // game.
    for (int call = 0; call < 75 && t.phase() == Phase::Playing; ++call) {
        t.callNext();
        // Has to follow callNext, because callnumber then holds the call just made.
        t.click(card, t.cellShowing(card, t.form.callnumber));
    }
}

void expectWonOn(const Table& t, int card) {
    // A failed ASSERT returns from this helper only, so the calling test still runs on.
    ASSERT_EQ(t.phase(), Phase::Ended);
    EXPECT_EQ(t.form.winner, card);
    const int calls = t.form.numbersgone;
    const auto onLine = t.cellsColored(ui::palette::lineCell);
    // At least five rather than exactly five, since one mark can complete two lines at once.
    EXPECT_GE(onLine.size(), 5u);
    for (const auto& [k, cell] : onLine) EXPECT_EQ(k, card) << cell;
    // Every call was marked on the winning card, so each is coloured either as line or as marked:
    // 30 calls with 5 on the line leave 25 marked.
    EXPECT_EQ(onLine.size() + t.cellsColored(markedCell).size(), static_cast<std::size_t>(calls));
    EXPECT_EQ(t.cellsColored(missedCell).size(), 3u * static_cast<std::size_t>(calls));  // the other three cards
    EXPECT_EQ(t.form.seconds, secondsPerCall * calls);
    // Five headers belong to each card, in card order: h = 7 gives 7 / 5 + 1 = 2, card 2.
    for (int h = 0; h < 20; ++h) EXPECT_EQ(t.form.Lblbingo[h].backColor(), h / 5 + 1 == card ? ui::palette::winningHeader : plainHeader);
    EXPECT_EQ(t.enabledCells(), 0);
    EXPECT_TRUE(t.form.Lblbest2.visible());
}

// New game, a wait, and a second game won on `card`; returns its winning time.
int newGameAndWin(Table& t, int card) {
    // Taken before New game, which puts 1 to 75 back in order on every card and so wipes the old
    // deal.
    const Deal before = dealt(t);
    t.press(t.form.Cmdnew);
    EXPECT_EQ(t.phase(), Phase::Waiting);
    EXPECT_EQ(t.cellsColored(plainCell).size(), 300u);
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < 75; ++i) EXPECT_EQ(t.numberAt(k, i), i + 1);
    EXPECT_EQ(t.enabledCells(), 0);
    EXPECT_TRUE(t.rowShown().empty());
    EXPECT_FALSE(t.form.Lbltime2.visible());
    EXPECT_FALSE(t.form.Lblnumbers2.visible());
    // In the quit test no time passes between Quit and New game, so a glide still running has to
    // be stopped by New game itself.
    EXPECT_FALSE(t.form.Tmr4.enabled());
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(t.form.banner(k).foreColor(), hiddenBanner);
    for (int h = 0; h < 20; ++h) EXPECT_EQ(t.form.Lblbingo[h].backColor(), plainHeader);

    t.advance(4s);
    t.press(t.form.Cmdstart);
    // The four seconds waited before Start must not count towards the game.
    EXPECT_EQ(t.form.Lbltime2.caption(), " 0");
    EXPECT_EQ(t.enabledCells(), 300);
    EXPECT_EQ(t.cellsColored(plainCell).size(), 300u);
    EXPECT_NE(dealt(t), before);
    // One second short of the first call, so the row must still be empty.
    t.runClockTo(secondsPerCall - 1);
    EXPECT_TRUE(t.rowShown().empty());

    markEveryCall(t, card);
    expectWonOn(t, card);
    return t.form.seconds;
}

using WholeGame = TableTest;

TEST_F(WholeGame, WonThenAnother) {
    advance(2s);
    press(form.Cmdstart);
    markEveryCall(*this, 1);
    expectWonOn(*this, 1);
    // Kept now because the second game overwrites form.seconds.
    const int firstTime = form.seconds;
    EXPECT_EQ(form.besttime, firstTime);
    EXPECT_EQ(form.Lblbest2.caption(), ui::numberText(firstTime));

    const int secondTime = newGameAndWin(*this, 3);
    EXPECT_EQ(form.besttime, std::min(firstTime, secondTime));
    EXPECT_EQ(form.Lblbest2.caption(), ui::numberText(std::min(firstTime, secondTime)));
}

TEST_F(WholeGame, DisqualifiedThenAnother) {
    press(form.Cmdstart);
    for (int call = 0; call < 3; ++call) {
        callNext();
        click(4, cellShowing(4, form.callnumber));
    }
    const int wrong = uncalledCell(4);
    click(4, wrong);
    ASSERT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(colorAt(4, wrong), wrongCell);
    EXPECT_EQ(form.banner(4).foreColor(), disqualifiedBanner);
    EXPECT_EQ(cellsColored(markedCell).size(), 3u);
    // Three calls missed on each of the three other cards; the wrong cell has a colour of its own.
    EXPECT_EQ(cellsColored(missedCell).size(), 9u);
    EXPECT_FALSE(form.Lblbest2.visible());
    EXPECT_EQ(form.besttime, Frmbingo::noBestTime);

    const int time = newGameAndWin(*this, 4);
    EXPECT_EQ(form.besttime, time);
}

TEST_F(WholeGame, QuitDuringAGlideThenAnother) {
    press(form.Cmdstart);
    for (int call = 0; call < 20; ++call) {
        callNext();
        if (call % 2 == 0) click(2, cellShowing(2, form.callnumber));
    }
    // Long enough to be inside the glide, yet under a second, so the time shown stays at 20 calls'
    // worth.
    advance(200ms);
    press(form.Cmdquit);
    ASSERT_EQ(phase(), Phase::Ended);
    EXPECT_EQ(cellsColored(markedCell).size(), 10u);
    // Twenty calls show on four cards, 80 cells, of which the 10 from even-numbered passes were
    // marked, leaving 70.
    EXPECT_EQ(cellsColored(missedCell).size(), 4u * 20u - 10u);
    EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(20 * secondsPerCall));

    const int time = newGameAndWin(*this, 1);
    EXPECT_EQ(form.besttime, time);
}

}  // namespace
}  // namespace bingo::test
