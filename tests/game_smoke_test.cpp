// A first whole game through the driver: Start, a call, a mark, Quit, New game.

#include <gtest/gtest.h>

#include "support/table.h"

namespace bingo::test {

TEST(GameSmoke, StartCallMarkQuitNew) {
    Table t;
    t.press(t.form.Cmdstart);
    EXPECT_EQ(t.form.Lbltime2.caption(), " 0");
    t.callNext(7);
    EXPECT_EQ(t.form.Lbltime2.caption(), ui::numberText(secondsPerCall));
    EXPECT_EQ(t.form.Lblarv[0].caption(), "B - 7");
    const int cell = t.cellShowing(1, 7);
    ASSERT_GE(cell, 0);
    t.click(1, cell);
    EXPECT_EQ(t.form.Lblnum[cell].backColor(), ui::palette::markedCell);
    t.press(t.form.Cmdquit);
    EXPECT_EQ(t.visibleButtons(), std::vector<int>{2});
    t.press(t.form.Cmdnew);
    EXPECT_EQ(t.visibleButtons(), std::vector<int>{1});
}

}  // namespace bingo::test
