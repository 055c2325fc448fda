#pragma once
// A game of bingo on a virtual clock: the window's own scheduler advanced by hand, a
// scripted random source, clicks and presses delivered as the window delivers them.
//
//   Table t;
//   t.press(t.form.Cmdstart);
//   t.advance(callInterval); // the first call
//   t.click(2, 37);          // card 2, cell 37
//
// A fixture derived from TableTest is the table itself: press(form.Cmdstart), advance(callInterval).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/frmbingo.h"
#include "support/phase.h"
#include "ui/number_text.h"
#include "ui/timings.h"

namespace bingo::test {

using namespace std::chrono_literals;
using ui::timings::callInterval;
using ui::timings::secondsPerCall;

struct Table {
    ScriptedRandom random;
    Frmbingo form{random};

    // --- time and input ----------------------------------------------------------------
    void advance(std::chrono::microseconds d) { form.scheduler.advanceBy(d); }
    void advanceTo(std::chrono::microseconds t) { form.scheduler.advanceTo(t); }
    void press(ui::Button& button) { button.click(); }
    void click(int card, int cell) { form.cells(card)[cell].click(); }

    std::optional<Phase> phase() const { return phaseOf(form); }

    // --- the clock and the calls --------------------------------------------------------
    // Runs the clock of a game until Lbltime2 shows `second`.
    void runClockTo(int second) {
        const int ticks = second - form.seconds;
        if (ticks > 0) advanceTo(form.Tmr2.nextTick() + std::chrono::seconds(ticks - 1));
    }

    // When the next call falls due; meaningful while the game's clock runs and calls remain.
    std::chrono::microseconds nextCallAt() const {
        return form.Tmr2.nextTick() + std::chrono::seconds(secondsPerCall - 1 - form.drawtick);
    }

    // Runs the clock to the next call, whatever number the source gives.
    void callNext() { advanceTo(nextCallAt()); }


    // A click at a point of the window: a visible button there takes it, as buttons lie
    // in front of everything; otherwise the topmost label there, if it has a handler.
    void clickAt(ui::Twips x, ui::Twips y) {
        for (ui::Button* b : form.buttons())
            if (b->visible() && b->rect().contains(x, y)) return b->click();
        if (ui::Label* label = form.labelAt(x, y)) label->click();
    }

    // Runs the clock to the next call and makes it call `number`: the value is scripted
    // just before the tick of Tmr2 that calls, after every earlier tick of Tmr3.
    void callNext(int number) {
        EXPECT_NE(form.drawn[static_cast<std::size_t>(number)], 1) << number << " is called already";
        const auto at = nextCallAt();
        advanceTo(at - 1ms);
        random.pushIndex(number - 1, ui::card::numbers);
        advanceTo(at);
        EXPECT_EQ(form.callnumber, number);
    }

    // Runs the clock until `count` numbers are called in this game.
    void callUntil(int count) {
        while (form.numbersgone < count) callNext();
    }

    // --- the cards ------------------------------------------------------------------------
    int numberAt(int card, int cell) const { return ui::numericValue(form.cells(card)[cell].caption()); }
    ui::Color colorAt(int card, int cell) const { return form.cells(card)[cell].backColor(); }
    bool called(int number) const { return form.drawn[static_cast<std::size_t>(number)] == 1; }

    // The cell of a card that shows a number, or -1.
    int cellShowing(int card, int number) const {
        for (int i = 0; i < ui::card::cells; ++i)
            if (numberAt(card, i) == number) return i;
        return -1;
    }

    // A cell of a card whose number has not been called yet.
    int uncalledCell(int card) const {
        for (int i = 0; i < ui::card::cells; ++i)
            if (!called(numberAt(card, i))) return i;
        return -1;
    }

    // Calls the number on each of these cells of a card (unless called already) and marks it.
    void callAndMark(int card, const std::vector<int>& cellIndexes) {
        for (int cell : cellIndexes) {
            const int number = numberAt(card, cell);
            if (!called(number)) callNext(number);
            click(card, cell);
        }
    }

    // The cells of every card with this background, as (card, cell) pairs.
    std::vector<std::pair<int, int>> cellsColored(ui::Color color) const {
        std::vector<std::pair<int, int>> found;
        for (int k = 1; k <= ui::card::cards; ++k)
            for (int i = 0; i < ui::card::cells; ++i)
                if (colorAt(k, i) == color) found.emplace_back(k, i);
        return found;
    }

    // The cells of every card the game holds in this state.
    int cellsInState(ui::CellState state) const {
        int n = 0;
        for (int k = 1; k <= ui::card::cards; ++k)
            for (int i = 0; i < ui::card::cells; ++i) n += form.view().cellState(k, i) == state;
        return n;
    }

    int enabledCells() const {
        int n = 0;
        for (int k = 1; k <= ui::card::cards; ++k)
            for (const ui::Label& cell : form.cells(k)) n += cell.enabled();
        return n;
    }

    // The cells of a card that the surface was told to repaint since it was last cleared,
    // in the order it was told.
    std::vector<int> repaintedCells(int card) const {
        std::vector<int> cells;
        for (const ui::Rect& r : form.surface.damaged())
            for (int i = 0; i < ui::card::cells; ++i)
                if (form.cells(card)[i].rect() == r) cells.push_back(i);
        return cells;
    }

    // --- the row of calls -------------------------------------------------------------------
    // Captions of the visible labels of the row, left to right by label index.
    std::vector<std::string> rowShown() const {
        std::vector<std::string> shown;
        for (const ui::Label& l : form.Lblarv)
            if (l.visible()) shown.push_back(l.caption());
        return shown;
    }

    std::vector<int> visibleButtons() const {
        std::vector<int> shown;
        for (const ui::Button* b : form.buttons())
            if (b->visible()) shown.push_back(b->tabIndex());
        return shown;
    }
};

struct TableTest : Table, ::testing::Test {};

}  // namespace bingo::test
