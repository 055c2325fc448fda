// The row of recent calls and the count: the call texts, the first nine calls filling
// the row, the eleven-step glide from the tenth call on, and a glide cut off by New game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/table.h"

namespace bingo::test {
namespace {

// One step of Tmr4 is 50 ms, so a whole glide lasts 11 * 50 = 550 ms: ten plain steps and the one
// that also sends the labels home.
constexpr auto gliding = 50ms;
constexpr auto wholeGlide = 11 * gliding;

// Works the expected text out apart from the form. The prefix ends at its hyphen because
// numberText puts a space before the digits: 7 gives "B -" + " 7" = "B - 7".
std::string callText(int n) {
    const char* prefix = n <= 15 ? "B -" : n <= 30 ? "I -" : n <= 45 ? "N -" : n <= 60 ? "G -" : "O -";
    return prefix + ui::numberText(n);
}

// The numbers 1..75 in an order that visits every column early.
int nthCall(int m) { return (7 * m) % 75 + 1; }

// Calls count from 1 here but nthCall from 0, hence m - 1. texts(2, 10) is the nine texts from
// nthCall(1) = 8 to nthCall(9) = 64, oldest first.
std::vector<std::string> texts(int fromCall, int toCall) {
    std::vector<std::string> v;
    for (int m = fromCall; m <= toCall; ++m) v.push_back(callText(nthCall(m - 1)));
    return v;
}

// Left and caption of each visible label of the row.
std::vector<std::pair<ui::Twips, std::string>> picture(const Frmbingo& f) {
    // Leaves out the label's index on purpose: a row shown by labels 1 to 9 and the same row shown
    // by labels 0 to 8 compare equal when places and captions agree.
    std::vector<std::pair<ui::Twips, std::string>> p;
    for (const ui::Label& l : f.Lblarv)
        if (l.visible()) p.emplace_back(l.left(), l.caption());
    return p;
}

// Hidden labels are checked too, since a later call may show them where they stand. The first one
// out of place is reported with its position.
testing::AssertionResult allHome(const Frmbingo& f) {
    for (int k = 0; k < Frmbingo::callLabels; ++k)
        if (f.Lblarv[k].left() != Frmbingo::tickerHome(k))
            return testing::AssertionFailure() << "Lblarv(" << k << ") at " << f.Lblarv[k].left();
    return testing::AssertionSuccess();
}

struct Prefix {
    int number;
    const char* text;
};
// GoogleTest finds this through the argument's namespace; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const Prefix& p, std::ostream* out) { *out << p.number; }

class CallText : public TableTest, public testing::WithParamInterface<Prefix> {};

TEST_P(CallText, NamesTheColumn) {
    press(form.Cmdstart);
    // The number is forced, so each case tests its own column instead of whatever the shuffle
    // would give.
    callNext(GetParam().number);
    EXPECT_EQ(form.Lblarv[0].caption(), GetParam().text);
    EXPECT_EQ(form.calltext, GetParam().text);
}

// Both sides of each column's edge: 15 and 16, 30 and 31, 45 and 46, 60 and 61, with the outermost
// numbers 1 and 75. The number serves as the test's name, so no value may appear twice.
INSTANTIATE_TEST_SUITE_P(Boundaries, CallText,
                         testing::Values(Prefix{1, "B - 1"}, Prefix{7, "B - 7"}, Prefix{15, "B - 15"},
                                         Prefix{16, "I - 16"}, Prefix{30, "I - 30"}, Prefix{31, "N - 31"},
                                         Prefix{45, "N - 45"}, Prefix{46, "G - 46"}, Prefix{60, "G - 60"},
                                         Prefix{61, "O - 61"}, Prefix{75, "O - 75"}),
                         [](const auto& info) { return std::to_string(info.param.number); });

using CallCount = TableTest;

TEST_F(CallCount, IsHiddenUntilTheFirstCallOfEachGame) {
    // The second round starts from what the first left behind, so it fails if New game does not
    // hide the count again.
    for (int game = 1; game <= 2; ++game) {
        press(form.Cmdstart);
        // One second short of the first call, the last moment at which the count must still be
        // hidden.
        runClockTo(secondsPerCall - 1);
        EXPECT_FALSE(form.Lblnumbers1.visible()) << "game " << game;
        EXPECT_FALSE(form.Lblnumbers2.visible()) << "game " << game;
        callNext();
        EXPECT_TRUE(form.Lblnumbers1.visible()) << "game " << game;
        EXPECT_TRUE(form.Lblnumbers2.visible()) << "game " << game;
        EXPECT_EQ(form.Lblnumbers2.caption(), " 1");
        EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(secondsPerCall));
        callNext();
        EXPECT_EQ(form.Lblnumbers2.caption(), " 2");
        press(form.Cmdquit);
        press(form.Cmdnew);
        EXPECT_FALSE(form.Lblnumbers1.visible()) << "game " << game;
        EXPECT_FALSE(form.Lblnumbers2.visible()) << "game " << game;
    }
}

// The row these tests index: nine calls on show at rest and one label entering.
struct CallRow : TableTest {
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the fixed indexes
    // up to 9 are never used on a shorter row.
    void SetUp() override { ASSERT_EQ(form.Lblarv.size(), 10) << "the row of calls: nine on show, one entering"; }
};

TEST_F(CallRow, FirstNineCallsFillItFromTheLeft) {
    press(form.Cmdstart);
    for (int m = 1; m <= 9; ++m) {
        callNext(nthCall(m - 1));
        EXPECT_EQ(rowShown(), texts(1, m));
        // After call 3, for instance, labels 0, 1 and 2 show and the rest stay hidden.
        for (int k = 0; k < Frmbingo::callLabels; ++k) EXPECT_EQ(form.Lblarv[k].visible(), k < m) << "call " << m << ", Lblarv(" << k << ")";
        EXPECT_FALSE(form.Tmr4.enabled()) << "call " << m;
        advance(1s);
        EXPECT_TRUE(allHome(form)) << "call " << m;
    }
}

TEST_F(CallRow, TenthCallGlidesTheRowInElevenSteps) {
    press(form.Cmdstart);
    // The first nine calls only fill the row; the tenth finds it full and starts Tmr4.
    for (int m = 1; m <= 10; ++m) callNext(nthCall(m - 1));
    EXPECT_TRUE(form.Tmr4.enabled());
    // The oldest call disappears at once, before any step, so nine calls show while the row moves.
    EXPECT_FALSE(form.Lblarv[0].visible());
    EXPECT_EQ(rowShown(), texts(2, 10));  // Lblarv(1)..(9)
    EXPECT_EQ(form.Lblarv[9].caption(), callText(nthCall(9)));

    std::vector<std::pair<ui::Twips, std::string>> before;
    for (int tick = 1; tick <= 10; ++tick) {
        advance(gliding);
        // Homes lie 1320 twips apart from 840 on, and a step is 120, so 1320 / 120 = 11 steps make
        // one place. Label 1 starts at 2160 and stands at 960 after tick 10, one step short of
        // 840.
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(form.Lblarv[k].left(), 840 + 1320 * k - 120 * tick) << "tick " << tick << ", Lblarv(" << k << ")";
        // The hidden label does not move with the others: it waits at the place where label 1 will
        // arrive.
        EXPECT_EQ(form.Lblarv[0].left(), 840);
        EXPECT_TRUE(form.Tmr4.enabled()) << "tick " << tick;
        EXPECT_EQ(rowShown(), texts(2, 10)) << "tick " << tick;
        // Overwritten on each tick, so after the loop it holds the picture of tick 10, the last
        // one before the captions change labels.
        before = picture(form);
    }

    advance(gliding);  // tick 11: the last step, then every label home
    EXPECT_FALSE(form.Tmr4.enabled());
    EXPECT_TRUE(allHome(form));
    // The same nine texts as before, each now on the label one index lower, which leaves label 9
    // free for the next call to enter.
    EXPECT_EQ(rowShown(), texts(2, 10));  // now Lblarv(0)..(8)
    EXPECT_EQ(form.Lblarv[0].caption(), callText(nthCall(1)));
    EXPECT_EQ(form.Lblarv[8].caption(), callText(nthCall(9)));
    EXPECT_FALSE(form.Lblarv[9].visible());

    // Label 1 stood at 960 and 960 - 120 = 840, which is where label 0 now shows the same caption.
    // Equal pictures mean that the hand-over from label to label cannot be seen.
    for (auto& [left, caption] : before) left -= 120;  // the last step, and nothing jumps
    EXPECT_EQ(picture(form), before);

    // With Tmr4 off, more time must not move the row again.
    advance(1s);
    EXPECT_TRUE(allHome(form));
}

TEST_F(CallRow, EveryCallLeavesTheLastNineOnShow) {
    press(form.Cmdstart);
    for (int m = 1; m <= 75; ++m) {
        callNext(nthCall(m - 1));
        // Waiting a whole glide after the early calls as well lets one set of checks serve all 75.
        advance(wholeGlide);
        // The window starts at call 1 until the row is full: call 3 shows 1 to 3, call 20 shows 12
        // to 20. The assertions stop the test at the first wrong call, since a row once out of
        // step would fail on every later one.
        ASSERT_EQ(rowShown(), texts(std::max(1, m - 8), m)) << "call " << m;
        ASSERT_TRUE(allHome(form)) << "call " << m;
        ASSERT_FALSE(form.Tmr4.enabled()) << "call " << m;
        EXPECT_EQ(form.Lblnumbers2.caption(), ui::numberText(m));
    }
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(form.Lblarv[k].visible()) << k;
    EXPECT_FALSE(form.Lblarv[9].visible());
    EXPECT_EQ(form.Lblnumbers2.caption(), " 75");
}

TEST_F(CallRow, GlideRunsOnWhenTheGameEnds) {
    press(form.Cmdstart);
    for (int m = 1; m <= 10; ++m) callNext(nthCall(m - 1));
    // Three of the eleven steps are done when the game ends; the full glide waited for below
    // covers the eight that remain.
    advance(3 * gliding);
    press(form.Cmdquit);
    EXPECT_TRUE(form.Tmr4.enabled());
    advance(wholeGlide);
    EXPECT_FALSE(form.Tmr4.enabled());
    EXPECT_TRUE(allHome(form));
    EXPECT_EQ(rowShown(), texts(2, 10));
}

// New game during a glide ends it: the waiting table shows no call, and the next game's
// first call finds the row at home.
class GlideCutOff : public CallRow, public testing::WithParamInterface<int> {};

// Quit and New game follow each other with no time between, so New game meets the glide exactly
// where ticksDone left it.
TEST_P(GlideCutOff, ByNewGameLeavesTheRowHomeAndHidden) {
    const int ticksDone = GetParam();
    press(form.Cmdstart);
    for (int m = 1; m <= 10; ++m) callNext(nthCall(m - 1));
    advance(ticksDone * gliding);
    press(form.Cmdquit);
    press(form.Cmdnew);

    EXPECT_FALSE(form.Tmr4.enabled());
    EXPECT_TRUE(allHome(form));
    EXPECT_TRUE(rowShown().empty());
    // Time for eleven more steps, in which a tick left over from the old glide would show or move
    // a label.
    advance(wholeGlide);
    EXPECT_TRUE(rowShown().empty());

    // The first call of the new game must use label 0 at 840, as if no glide had been cut off.
    press(form.Cmdstart);
    callNext(75);
    EXPECT_EQ(rowShown(), std::vector<std::string>{"O - 75"});
    EXPECT_TRUE(form.Lblarv[0].visible());
    EXPECT_EQ(form.Lblarv[0].left(), 840);
    EXPECT_TRUE(allHome(form));

    // Starts at 2 because 75 was the first call. These nine numbers run from 8 to 64 in steps of
    // 7, so none repeats it, and the tenth call starts a fresh glide that must end as usual.
    for (int m = 2; m <= 10; ++m) callNext(nthCall(m - 1));
    advance(wholeGlide);
    EXPECT_EQ(rowShown(), texts(2, 10));
    EXPECT_TRUE(allHome(form));
}

// From a glide with no step done to one with ten, where only the step that sends the labels home
// is still to come.
INSTANTIATE_TEST_SUITE_P(AfterTicks, GlideCutOff, testing::Values(0, 1, 5, 10));

}  // namespace
}  // namespace bingo::test
