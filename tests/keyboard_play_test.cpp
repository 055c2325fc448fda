// Keyboard play on the cards as a player who hears them uses it: where each key takes the
// current cell, what a mark asks for, and the few words that say the cell.

#include <gtest/gtest.h>

#include "support/table.h"
#include "ui/card_model.h"
#include "ui/keyboard_play.h"

namespace bingo::test {
namespace {

using ui::KeyboardPlay;
using ui::PlayKey;
using Effect = KeyboardPlay::Effect;
using ui::card::cellAt;

struct KeyboardPlayTest : ::testing::Test {
    Table t;
    KeyboardPlay play{t.form.view()};

    void type(int number) {
        for (char c : std::to_string(number)) play.press(PlayKey::Digit, c - '0');
    }
    int shown() const { return t.numberAt(play.card(), play.cell()); }
    static std::string subCard(int cell) {
        const char* names[] = {"top", "middle", "bottom"};
        return names[ui::card::subCardOf(cell)];
    }
};

TEST_F(KeyboardPlayTest, NothingWhileWaiting) {
    EXPECT_EQ(play.press(PlayKey::Digit, 7), Effect::None);
    EXPECT_EQ(play.press(PlayKey::Mark), Effect::None);
    EXPECT_EQ(play.press(PlayKey::NextCard), Effect::None);
}

// Digits find a number on the current card as they are typed; two make the largest.
TEST_F(KeyboardPlayTest, DigitsGoToTheirNumberOnTheCurrentCard) {
    t.press(t.form.Cmdstart);
    const struct {
        std::vector<int> digits;
        int number;
    } cases[] = {
        {{7}, 7},           {{1}, 1},       {{1, 5}, 15},    {{7, 5}, 75},
        {{7, 6}, 6},        // 76 is no number: 6 begins anew
        {{1, 2, 3}, 3},     // a third digit begins anew
        {{0, 9}, 9},        {{0}, -1},      // 0 alone finds nothing
    };
    for (const auto& c : cases) {
        play.press(PlayKey::Mark);  // any other key ends a number being typed
        const int before = play.cell();
        Effect last = Effect::None;
        for (int d : c.digits) last = play.press(PlayKey::Digit, d);
        if (c.number < 0) {
            EXPECT_EQ(last, Effect::None);
            EXPECT_EQ(play.cell(), before);
            continue;
        }
        EXPECT_EQ(last, Effect::Moved);
        EXPECT_EQ(play.card(), 1);
        EXPECT_EQ(shown(), c.number) << "digits typed: " << c.digits.size();
    }
}

// Page Down and Page Up keep the number; the arrows walk a card, wrapping at its edges.
TEST_F(KeyboardPlayTest, PagesKeepTheNumberAndArrowsWalkTheCard) {
    t.press(t.form.Cmdstart);
    type(44);
    for (int card : {2, 3, 4, 1}) {
        EXPECT_EQ(play.press(PlayKey::NextCard), Effect::Moved);
        EXPECT_EQ(play.card(), card);
        EXPECT_EQ(shown(), 44);
    }
    play.press(PlayKey::PreviousCard);
    EXPECT_EQ(play.card(), 4);
    EXPECT_EQ(shown(), 44);

    type(1);  // somewhere in column B
    const int column = ui::card::columnOf(play.cell());
    const struct {
        PlayKey key;
        int cell;
    } walk[] = {
        // from the top of column B, through the sub-cards and round
        {PlayKey::Up, cellAt(0, 2, 4)},   {PlayKey::Down, cellAt(0, 0, 0)}, {PlayKey::Down, cellAt(0, 0, 1)},
        {PlayKey::Left, cellAt(4, 0, 1)}, {PlayKey::Right, cellAt(0, 0, 1)}, {PlayKey::Right, cellAt(1, 0, 1)},
    };
    ASSERT_EQ(column, 0);
    // Start the walk at the top of column B.
    while (play.cell() != cellAt(0, 0, 0)) play.press(PlayKey::Down);
    for (const auto& step : walk) {
        play.press(step.key);
        EXPECT_EQ(play.cell(), step.cell);
        EXPECT_EQ(play.card(), 4) << "the arrows stay on the card";
    }
    for (int k = 0; k < ui::card::cellsPerColumn; ++k) play.press(PlayKey::Down);
    EXPECT_EQ(play.cell(), cellAt(1, 0, 1)) << "fifteen rows down come round";
}

// The number first, then the state; the card and sub-card when they change; the place
// whole when asked for.
TEST_F(KeyboardPlayTest, ACellIsSaidBrieflyItsPlaceWhenItChanges) {
    t.press(t.form.Cmdstart);
    t.callNext(15);
    type(15);
    EXPECT_EQ(play.words(), "15, not marked, card 1, " + subCard(play.cell()));
    EXPECT_EQ(play.words(), "15, not marked") << "the place said once";
    t.click(1, play.cell());
    EXPECT_EQ(play.words(), "15, marked");
    play.press(PlayKey::NextCard);
    const int cell2 = play.cell();
    EXPECT_EQ(play.words(), "15, not marked, card 2, " + subCard(cell2));
    EXPECT_EQ(play.place(), "card 2, " + subCard(cell2) + ", column B, row " + std::to_string(ui::card::rowOf(cell2) + 1));
    EXPECT_EQ(play.press(PlayKey::Place), Effect::Place);
}

// Return asks for a mark where the current cell is; the window marks it as a click does.
TEST_F(KeyboardPlayTest, ReturnMarksTheCurrentCell) {
    t.press(t.form.Cmdstart);
    type(30);
    EXPECT_EQ(play.press(PlayKey::Mark), Effect::Mark);
    EXPECT_EQ(play.card(), 1);
    EXPECT_EQ(shown(), 30);
}

// A game that ends on its last key: no key comes between it and the next Start, which the
// window's changes tell.
TEST_F(KeyboardPlayTest, PlayStartsOnCardOneAlsoWithNoKeyBetweenTheGames) {
    t.press(t.form.Cmdstart);
    type(20);
    play.press(PlayKey::NextCard);
    ASSERT_EQ(play.card(), 2);
    t.press(t.form.Cmdquit);
    play.follow();
    t.press(t.form.Cmdnew);
    play.follow();
    t.press(t.form.Cmdstart);
    play.follow();
    play.press(PlayKey::Down);
    EXPECT_EQ(play.card(), 1);
}

// Play starts on card 1 at every Start; after the end every key asks for the news again.
TEST_F(KeyboardPlayTest, EachStartOnCardOneAndAfterTheEndTheNews) {
    t.press(t.form.Cmdstart);
    type(20);
    play.press(PlayKey::NextCard);
    play.press(PlayKey::NextCard);
    ASSERT_EQ(play.card(), 3);
    t.press(t.form.Cmdquit);
    for (PlayKey k : {PlayKey::Digit, PlayKey::Mark, PlayKey::NextCard, PlayKey::Up, PlayKey::Place})
        EXPECT_EQ(play.press(k, 4), Effect::News);
    t.press(t.form.Cmdnew);
    EXPECT_EQ(play.press(PlayKey::NextCard), Effect::None);
    t.press(t.form.Cmdstart);
    play.press(PlayKey::Down);
    EXPECT_EQ(play.card(), 1);
    EXPECT_EQ(play.cell(), cellAt(0, 0, 1)) << "from the first cell of card 1";
    EXPECT_TRUE(play.words().ends_with(", card 1, top")) << "the place told again in a new game";
}

}  // namespace
}  // namespace bingo::test
