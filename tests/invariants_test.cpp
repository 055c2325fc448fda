// The invariant checker bites: each case plays the window into a state the checker
// accepts, breaks one thing the way a fault would, and expects the broken rule named.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/invariants.h"
#include "support/table.h"

namespace bingo::test {
namespace {

using namespace ui::palette;

// A table whose every step is looked at, as the fuzzer does.
struct Watched {
    Table t;
    // The checker remembers what it saw: rules such as "seconds went back from" and "the best time
    // rose" compare the form with an earlier look. It must therefore live as long as its table and
    // watch that table alone.
    InvariantChecker checker;

    // Not a plain query: a look also becomes part of what later looks are compared with, so adding
    // or dropping a call can change what the history rules see.
    std::vector<std::string> check() { return checker.check(t.form); }
    // The failure is not fatal, so play goes on, and only the first broken rule is printed.
    void expectClean(const char* when) {
        const auto broken = check();
        EXPECT_TRUE(broken.empty()) << when << ": " << (broken.empty() ? "" : broken.front());
    }
    void press(ui::Button& b) {
        t.press(b);
        expectClean("after a press");
    }
    // Cards count from 1 and cells from 0 to 74, as in Table.
    void click(int card, int cell) {
        t.click(card, cell);
        expectClean("after a click");
    }
    // Time passes in steps of at most 50 ms with a look after each, so a state that is wrong only
    // for a moment between two calls can still be caught. 120 ms runs as 50, 50 and 20; zero or
    // less takes no step.
    void advance(std::chrono::milliseconds d) {
        for (auto left = d; left > 0ms; left -= std::min(left, std::chrono::milliseconds(50))) {
            t.advance(std::min(left, std::chrono::milliseconds(50)));
            expectClean("after a tick");
        }
    }
    void start() { press(t.form.Cmdstart); }
    // The extra 500 ms puts the state between two calls, clear of the instant when one is made.
    // With 3 the clock runs three intervals and a half second, and the cases below that expect
    // "after 3 calls" rest on that count.
    void startWithCalls(int calls) {
        start();
        advance(callInterval * calls + 500ms);
    }
    // Card 1 wins by the B column of its top sub-card.
    void win() {
        start();
        // These calls and marks go to the table directly, so the checker looks once after the win
        // and not between the marks.
        t.callAndMark(1, {0, 1, 2, 3, 4});
        expectClean("after the win");
    }
    void quitAfterCalls(int calls) {
        startWithCalls(calls);
        press(t.form.Cmdquit);
    }
    // A cell of card k showing a called number, or an uncalled one.
    int cellOf(int k, bool called) const {
        // Goes from cell to number to flag: the card gives the number in cell i, and drawn,
        // indexed by that number, holds 1 once it is called. The lowest matching cell is returned,
        // so asking again gives the same cell until another number is called or the cards change.
        for (int i = 0; i < 75; ++i)
            if ((t.form.drawn[static_cast<std::size_t>(t.form.card(k)[static_cast<std::size_t>(i)])] == 1) == called)
                return i;
        // No cell matches, as when a called number is asked for before the first call. Cases that
        // use the result as an index must make a call first.
        return -1;
    }
};

// One fault and the rule it must trip. The state is reached through Watched, so that the way there
// is checked, while the break writes to the form's own fields and labels behind the game's back.
struct Breakage {
    // Also the source of the test's name, so two cases must still differ once caseName has
    // replaced their punctuation and spaces.
    const char* name;
    std::function<void(Watched&)> reach;
    // Watched comes along for cellOf, since which cell shows a called number depends on the
    // shuffle.
    std::function<void(Frmbingo&, Watched&)> breakIt;
    std::string expected;  // the start of the broken rule's sentence
};

// For breaks made on the table just as it loads, waiting and in plain order.
void nothing(Watched&) {}

// Labels lag the card number: Lblnum belongs to card 1 and Lblnum3 to card 4, while cellStates[0]
// is card 1 and outcomes[2] card 3. Where the shuffle decides the cell, the expected text stops at
// the bracket, as in "cells: Lblnum3(". The values broken are chosen to hit one rule: cells 0 and
// 20 lie in different columns, so swapping them puts 21 into 1-15, whereas cells 61 and 62 share a
// column, so copying one gives a duplicate that is still in range.
const Breakage breakages[] = {
    {"two visible buttons", nothing, [](Frmbingo& f, Watched&) { f.Cmdquit.setVisible(true); },
     "buttons: 2 buttons are visible"},
    {"no visible button", [](Watched& w) { w.start(); }, [](Frmbingo& f, Watched&) { f.Cmdquit.setVisible(false); },
     "buttons: 0 buttons are visible"},
    {"a number in the wrong column", nothing, [](Frmbingo& f, Watched&) { std::swap(f.card1[0], f.card1[20]); },
     "cards: card1(0) holds 21, outside its column 1-15"},
    {"a number twice in a column", [](Watched& w) { w.advance(100ms); },
     [](Frmbingo& f, Watched&) { f.card3[61] = f.card3[62]; }, "cards: card3 holds"},
    {"a ticker label out of step", [](Watched& w) { w.startWithCalls(3); },
     [](Frmbingo& f, Watched&) { f.Lblarv[1].setCaption(f.Lblarv[0].caption()); }, "ticker: Lblarv(1) shows"},
    {"a ticker label ahead of the count", [](Watched& w) { w.startWithCalls(3); },
     [](Frmbingo& f, Watched&) { f.Lblarv[3].setVisible(true); }, "ticker: Lblarv(3) is shown after 3 calls"},
    {"a glide off its steps", [](Watched& w) { w.startWithCalls(ui::FrmbingoControls::firstGlidingCall); },
     [](Frmbingo& f, Watched&) { f.Lblarv[5].setLeft(f.Lblarv[5].left() - 120); },  // 500 ms into the glide
     "ticker: Lblarv(5) stands at"},
    {"both 2 ms timers", nothing, [](Frmbingo& f, Watched&) { f.Tmr3.setEnabled(true); },
     "timers: exactly one of Tmr1 and Tmr3 must run, but both run"},
    {"the clock after the end", [](Watched& w) { w.quitAfterCalls(1); },
     [](Frmbingo& f, Watched&) { f.Tmr2.setEnabled(true); }, "timers: Tmr2 runs while ended"},
    {"a glide while waiting", nothing, [](Frmbingo& f, Watched&) { f.Tmr4.setEnabled(true); },
     "timers: Tmr4 glides the row while waiting"},
    {"a cell enabled while waiting", nothing, [](Frmbingo& f, Watched&) { f.Lblnum2[10].setEnabled(true); },
     "cells: 1 cells, first Lblnum2(10)"},
    {"a cell still enabled after the end", [](Watched& w) { w.quitAfterCalls(1); },
     [](Frmbingo& f, Watched&) { f.Lblnum3[74].setEnabled(true); }, "cells: 1 cells, first Lblnum3(74)"},
    {"the count label behind", [](Watched& w) { w.startWithCalls(3); },
     [](Frmbingo& f, Watched&) { f.Lblnumbers2.setCaption(" 2"); }, "count: Lblnumbers2 shows \" 2\" after 3 calls"},
    {"a called flag without a call", [](Watched& w) { w.startWithCalls(3); },
     [](Frmbingo& f, Watched& w) { f.drawn[static_cast<std::size_t>(f.card1[static_cast<std::size_t>(w.cellOf(1, false))])] = 1; },
     "count: numbersgone is 3 but 4 numbers are called"},
    {"a missed number shown before the end", [](Watched& w) { w.startWithCalls(1); },
     [](Frmbingo& f, Watched& w) { f.Lblnum3[w.cellOf(4, true)].setBackColor(missedCell); }, "cells: Lblnum3("},
    {"a mark without a click", [](Watched& w) { w.startWithCalls(2); },
     [](Frmbingo& f, Watched& w) { f.Lblnum1[w.cellOf(2, true)].setBackColor(markedCell); }, "cells: Lblnum1("},
    {"a missed number not revealed", [](Watched& w) { w.quitAfterCalls(2); },
     [](Frmbingo& f, Watched& w) { f.Lblnum[w.cellOf(1, true)].setBackColor(plainCell); }, "cells: Lblnum("},
    {"a green cell without a line", [](Watched& w) { w.quitAfterCalls(2); },
     [](Frmbingo& f, Watched&) { f.Lblnum2[40].setBackColor(lineCell); }, "cells: Lblnum2(40)"},
    {"a red cell without a wrong mark", [](Watched& w) { w.startWithCalls(2); },
     [](Frmbingo& f, Watched&) { f.Lblnum[12].setBackColor(wrongCell); }, "cells: Lblnum(12)"},
    {"a header green without a win", [](Watched& w) { w.quitAfterCalls(1); },
     [](Frmbingo& f, Watched&) { f.Lblbingo[7].setBackColor(winningHeader); }, "headers: Lblbingo(7) is winningHeader"},
    {"a banner red without a wrong mark", [](Watched& w) { w.quitAfterCalls(1); },
     [](Frmbingo& f, Watched&) { f.Lblkehys[11].setForeColor(disqualifiedBanner); },
     "banners: the banner of card 2 has disqualifiedBanner text"},
    {"a cell held marked, painted plain", [](Watched& w) { w.startWithCalls(2); },
     [](Frmbingo& f, Watched&) { f.cellStates[0][3] = ui::CellState::Marked; },
     "view: Lblnum(3) is held marked, not not marked"},
    {"a missed number held but not painted", [](Watched& w) { w.quitAfterCalls(2); },
     [](Frmbingo& f, Watched& w) { f.cellStates[1][static_cast<std::size_t>(w.cellOf(2, true))] = ui::CellState::NotMarked; },
     "view: Lblnum1("},
    {"a win held without its headers", [](Watched& w) { w.quitAfterCalls(1); },
     [](Frmbingo& f, Watched&) { f.outcomes[2] = ui::CardOutcome::Won; }, "view: card 3 is held won, not open"},
    {"a completed line held on the wrong card", [](Watched& w) { w.win(); },
     [](Frmbingo& f, Watched&) { std::swap(f.completedLines[0], f.completedLines[1]); },
     "view: card 1 holds the completed lines"},
    {"a call held out of order", [](Watched& w) { w.startWithCalls(3); },
     [](Frmbingo& f, Watched&) { std::swap(f.calls[0], f.calls[1]); }, "view: call 1 is held as"},
    {"a number shown on another cell", [](Watched& w) { w.start(); },
     [](Frmbingo& f, Watched&) { std::swap(f.card4[0], f.card4[1]); }, "view: card 4 cell 0 holds"},
    {"a new best time not held", [](Watched& w) { w.win(); },
     [](Frmbingo& f, Watched&) { f.bestTimeLowered = false; }, "view: the best time is held as not lowered"},
    {"a mark gone within a game", [](Watched& w) {
         w.startWithCalls(2);
         w.click(1, w.cellOf(1, true));
     },
     [](Frmbingo& f, Watched& w) {
         // No call is made since the click, so this finds the cell that was clicked. Mark, held
         // state and colour are all taken back together; otherwise they would contradict one
         // another, and the case would not show that the checker remembers the earlier mark.
         const int cell = w.cellOf(1, true);
         f.marks1[static_cast<std::size_t>(cell)] = 0;
         f.cellStates[0][static_cast<std::size_t>(cell)] = ui::CellState::NotMarked;
         f.Lblnum[cell].setBackColor(f.Lblnum[cell].backColor() == markedCell ? layoutWhite : windowBackground);
     },
     "marks: Lblnum("},
    {"a label more in the row than its size", nothing,
     [](Frmbingo& f, Watched&) { f.Lblarv.add(f.surface, ui::LabelSpec{}); },
     "sizes: Lblarv has " + std::to_string(ui::FrmbingoControls::callLabels + 1) + " labels, not the " +
         std::to_string(ui::FrmbingoControls::callLabels) + " of FrmbingoControls::callLabels"},
    {"the best time rising", [](Watched& w) { w.win(); },
     [](Frmbingo& f, Watched&) {
         // The label follows the raised time, so the two agree and the rise shows only against the
         // time seen at the win.
         f.besttime = static_cast<std::int16_t>(f.besttime + 5);
         f.Lblbest2.setCaption(ui::numberText(f.besttime));
     },
     "best: the best time rose"},
    {"a best time without its labels", [](Watched& w) { w.win(); },
     [](Frmbingo& f, Watched&) { f.Lblbest2.setVisible(false); }, "best: the three best-time labels differ"},
    {"seconds wrapping", [](Watched& w) { w.startWithCalls(1); },
     [](Frmbingo& f, Watched&) { f.seconds = -32768; }, "clock: seconds wrapped to -32768"},
    {"the clock running back", [](Watched& w) { w.startWithCalls(2); },
     [](Frmbingo& f, Watched&) {
         // Two calls have brought the clock to 2 * secondsPerCall, so this is a step back only
         // while secondsPerCall is above 1. drawtick stays below seconds and the label is set to
         // match, which leaves the backward step to be noticed.
         f.seconds = static_cast<std::int16_t>(secondsPerCall + 1);
         f.drawtick = 1;
         f.Lbltime2.setCaption(ui::numberText(f.seconds));
     },
     "clock: seconds went back from " + std::to_string(2 * secondsPerCall) + " to " + std::to_string(secondsPerCall + 1)},
    {"drawtick past seconds", [](Watched& w) { w.startWithCalls(1); },
     [](Frmbingo& f, Watched&) { f.drawtick = static_cast<std::int16_t>(f.seconds + 1); }, "clock: drawtick"},
    {"the time label behind", [](Watched& w) { w.startWithCalls(1); },
     [](Frmbingo& f, Watched&) { f.Lbltime2.setCaption(ui::numberText(secondsPerCall - 1)); },
     "time: Lbltime2 shows \"" + ui::numberText(secondsPerCall - 1) + "\" after " + std::to_string(secondsPerCall) + " seconds"},
    {"a waiting cell not in plain order", [](Watched& w) {
         // New game is offered only after an end, hence the Quit first. The case thus tests the
         // plain order restored after a game, not the one at load; cell 7 should show 8, and 99 is
         // on no card.
         w.quitAfterCalls(1);
         w.press(w.t.form.Cmdnew);
     },
     [](Frmbingo& f, Watched&) { f.Lblnum3[7].setCaption(" 99"); }, "cells: Lblnum3(7) shows \" 99\" while waiting"},
    {"a playing cell not showing its card", [](Watched& w) { w.start(); },
     [](Frmbingo& f, Watched&) { f.Lblnum[0].setCaption(" 99"); }, "cells: Lblnum(0) shows \" 99\", not its card's number"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Breakage's namespace.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }

class CheckerBites : public ::testing::TestWithParam<Breakage> {};

TEST_P(CheckerBites, NamesTheBrokenRule) {
    const Breakage& b = GetParam();
    // A new table and checker for each case, so no history carries over from another break.
    Watched w;
    w.expectClean("at load");
    b.reach(w);
    // Fatal, because a rule already broken here could be mistaken for the one the break should
    // trip. It is also the last look before the break, the one the history rules compare with.
    ASSERT_TRUE(w.check().empty()) << "the state before the break is already broken";
    // No time passes and no event is sent between the break and the next look, so the game gets no
    // chance to repaint or correct the fault.
    b.breakIt(w.t.form, w);
    const auto broken = w.check();
    std::string all;
    for (const auto& v : broken) all += "\n  " + v;
    // One fault may break several rules, so the expected sentence may stand anywhere in the list,
    // but it must match from its first character: "view: Lblnum1(" does not accept a sentence
    // starting "cells: Lblnum1(". An empty list fails.
    EXPECT_TRUE(std::any_of(broken.begin(), broken.end(), [&](const std::string& v) { return v.rfind(b.expected, 0) == 0; }))
        << "expected \"" << b.expected << "\", got:" << all;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and no name twice.
// "both 2 ms timers" becomes both_2_ms_timers.
std::string caseName(const ::testing::TestParamInfo<Breakage>& info) {
    std::string name;
    // The cast matters because isalnum is undefined for a negative char other than EOF.
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Breakages, CheckerBites, ::testing::ValuesIn(breakages), caseName);

// A whole game through every phase, a win and a disqualification, with nothing broken.
TEST(CheckerAccepts, GamesFromLoadToNewGame) {
    Watched w;
    w.win();
    w.press(w.t.form.Cmdnew);
    w.startWithCalls(ui::FrmbingoControls::firstGlidingCall + 1);  // past the first glide
    // Marking an uncalled number disqualifies card 2 and ends the game for the whole table, as the
    // next line expects.
    w.click(2, w.cellOf(2, false));
    EXPECT_EQ(phaseOf(w.t.form), Phase::Ended);
    // Forty looks after the end, enough to notice a clock or timer that keeps running when it
    // should have stopped.
    w.advance(2000ms);
    w.press(w.t.form.Cmdnew);
    EXPECT_EQ(phaseOf(w.t.form), Phase::Waiting);
}

}  // namespace
}  // namespace bingo::test
