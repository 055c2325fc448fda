// The Load event: the cards read from the cells' captions, every cell disabled, no best
// time yet, the banners' text whitened, and nothing else touched.

#include <gtest/gtest.h>

#include <set>

#include "game/frmbingo.h"

namespace bingo {
namespace {

using ui::Label;

// Compares a form that has run Load with the same layout left alone, to pin down both what Load
// does and what it leaves as it was. The first two tests look at the game's variables, the third
// walks both paint orders side by side, and the last clicks disabled cells. No button is pressed,
// so what differs from the plain layout comes from loading.
struct LoadEvent : ::testing::Test {
    // Declared ahead of form because members are built in order and form is constructed with it.
    ScriptedRandom random;
    Frmbingo form{random};
    ui::FrmbingoControls before;  // the same layout without Load
};

// Numbers come out as index plus one on each card, whatever the spaces in front: both " 2" and "
// 2" give 2.
TEST_F(LoadEvent, CardsAreReadFromTheCaptionsQuirkIncluded) {
    ASSERT_EQ(form.Lblnum1[1].caption(), "  2");
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        for (int i = 0; i < 75; ++i) EXPECT_EQ(form.card(k)[static_cast<std::size_t>(i)], i + 1) << i;
        // The card array has an element after its 75 cells, and Load leaves it at zero.
        EXPECT_EQ(form.card(k)[75], 0);
    }
}

TEST_F(LoadEvent, SetsBestTimeAndLeavesTheOtherVariablesZero) {
    // The same number the hidden best time label shows in the layout.
    EXPECT_EQ(form.besttime, 9999);
    EXPECT_EQ(form.i, 75);  // past the end of its loop over the cells
    for (Frmbingo::Int16 v : {form.callnumber, form.seconds, form.drawtick, form.numbersgone, form.winner,
                              form.clicked, form.cellnumber, form.shownumber, form.swaptemp})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(form.calltext, "");
    for (int k = 1; k <= 4; ++k)
        for (Frmbingo::Int16 m : form.marks(k)) EXPECT_EQ(m, 0);
    for (Frmbingo::Int16 d : form.drawn) EXPECT_EQ(d, 0);
    // Loading takes nothing from the random source, so a scripted sequence is still whole when the
    // game starts.
    EXPECT_EQ(random.taken(), 0);
}

// Every label and line against the layout before Load: only the cells' enabled state and
// the banners' text colour differ.
TEST_F(LoadEvent, DisablesTheCellsWhitensTheBannersAndChangesNothingElse) {
    // Keyed by address in form, not in before, because the loop below looks up labels of the
    // loaded form.
    std::set<const Label*> cells, banners;
    for (int k = 1; k <= 4; ++k) {
        for (const Label& c : form.cells(k)) cells.insert(&c);
        banners.insert(&form.banner(k));
    }
    // Both orders come from the same layout, so position n is the same control in each, and the
    // two can be compared pairwise.
    const auto& after = form.paintOrder();
    const auto& initial = before.paintOrder();
    ASSERT_EQ(after.size(), initial.size());
    int disabled = 0;
    for (std::size_t n = 0; n < after.size(); ++n) {
        SCOPED_TRACE(n);
        if (auto* const* line = std::get_if<const ui::Line*>(&after[n])) {
            // std::get throws if the other order has a label at this place, so a mismatch of kinds
            // fails the test.
            const ui::Line* was = std::get<const ui::Line*>(initial[n]);
            EXPECT_EQ(std::vector<ui::Twips>({(*line)->x1, (*line)->y1, (*line)->x2, (*line)->y2}),
                      std::vector<ui::Twips>({was->x1, was->y1, was->x2, was->y2}));
            continue;
        }
        const Label& l = *std::get<const Label*>(after[n]);
        const Label& was = *std::get<const Label*>(initial[n]);
        EXPECT_EQ(l.caption(), was.caption());
        EXPECT_EQ(l.rect(), was.rect());
        EXPECT_EQ(l.backColor(), was.backColor());
        EXPECT_EQ(l.visible(), was.visible());
        EXPECT_EQ(l.border(), was.border());
        EXPECT_EQ(l.alignment(), was.alignment());
        EXPECT_EQ(l.font(), was.font());
        EXPECT_EQ(l.foreColor(), banners.count(&l) ? ui::palette::hiddenBanner : was.foreColor());
        // Checks both directions: each cell is disabled and every other label is still enabled.
        EXPECT_EQ(l.enabled(), !cells.count(&l));
        disabled += !l.enabled();
    }
    // Four cards of 75 cells.
    EXPECT_EQ(disabled, 300);
    // Load's banner colour must differ from the disqualified one, or a disqualification would
    // change nothing on screen.
    for (const Label* b : banners) EXPECT_NE(b->foreColor(), ui::palette::disqualifiedBanner);

    // Buttons and timers are missing from the paint order, so they are compared separately.
    auto buttons = form.buttons();
    auto initialButtons = before.buttons();
    for (std::size_t n = 0; n < buttons.size(); ++n) EXPECT_EQ(buttons[n]->visible(), initialButtons[n]->visible());
    const ui::Timer* timers[] = {&form.Tmr1, &form.Tmr2, &form.Tmr3, &form.Tmr4};
    const ui::Timer* initialTimers[] = {&before.Tmr1, &before.Tmr2, &before.Tmr3, &before.Tmr4};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(timers[n]->enabled(), initialTimers[n]->enabled());
        // Also shows that Load does not shift a timer's next tick.
        EXPECT_EQ(timers[n]->nextTick(), initialTimers[n]->nextTick());
    }
}

// Tries the first cell of card 1 and the last of card 4. The clicks must leave the marks at zero,
// and the first cell must keep its layout colour.
TEST_F(LoadEvent, DisabledCellsTakeNoClick) {
    ASSERT_FALSE(form.Lblnum[0].enabled());
    form.Lblnum[0].click();
    form.Lblnum3[74].click();
    EXPECT_EQ(form.marks1[0], 0);
    EXPECT_EQ(form.marks4[74], 0);
    EXPECT_EQ(form.Lblnum[0].backColor(), ui::palette::layoutWhite);
    EXPECT_TRUE(form.Cmdstart.visible());
}

}  // namespace
}  // namespace bingo
