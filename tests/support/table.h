#pragma once
// A game of bingo on a virtual clock: the window's own scheduler advanced by hand, a
// scripted random source, clicks and presses delivered as the window delivers them.
//
//   Table t;
//   t.press(t.form.Cmdstart);
//   t.advance(6s);           // the first call
//   t.click(2, 37);          // card 2, cell 37

#include <chrono>
#include <string>
#include <vector>

#include "game/frmbingo.h"
#include "ui/number_text.h"

namespace bingo::test {

using namespace std::chrono_literals;

struct Table {
    ScriptedRandom random;
    Frmbingo form{random};

    void advance(std::chrono::microseconds d) { form.scheduler.advanceBy(d); }
    void advanceTo(std::chrono::microseconds t) { form.scheduler.advanceTo(t); }
    void press(ui::Button& button) { button.click(); }
    void click(int card, int cell) { form.cells(card)[cell].click(); }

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
        const auto at = form.Tmr2.nextTick() + std::chrono::seconds(5 - form.drawtick);
        advanceTo(at - 1ms);
        random.pushIndex(number - 1, 75);
        advanceTo(at);
    }

    // The cell of a card that shows a number, or -1.
    int cellShowing(int card, int number) const {
        for (int i = 0; i < 75; ++i)
            if (ui::numericValue(form.cells(card)[i].caption()) == number) return i;
        return -1;
    }

    // Calls the number on each of these cells of a card and marks it.
    void callAndMark(int card, const std::vector<int>& cellIndexes) {
        for (int cell : cellIndexes) {
            const int number = ui::numericValue(form.cells(card)[cell].caption());
            if (form.drawn[static_cast<std::size_t>(number)] != 1) callNext(number);
            click(card, cell);
        }
    }

    std::vector<int> visibleButtons() const {
        std::vector<int> shown;
        for (const ui::Button* b : form.buttons())
            if (b->visible()) shown.push_back(b->tabIndex());
        return shown;
    }
};

}  // namespace bingo::test
