#pragma once
// Every control of the bingo window in its initial state, and the stacking order in which
// labels and lines overlap. The game's behaviour lives in Frmbingo, which derives from this.

#include <variant>
#include <vector>

#include "ui/card_model.h"
#include "ui/controls.h"
#include "ui/scheduler.h"
#include "ui/timings.h"

namespace ui {

// Something the window paints itself; buttons are native and always lie in front.
using Drawable = std::variant<const Label*, const Line*>;

class FrmbingoControls {
public:
    FrmbingoControls();
    FrmbingoControls(const FrmbingoControls&) = delete;
    FrmbingoControls& operator=(const FrmbingoControls&) = delete;

    static constexpr const char* caption = "Orvel Bingo";
    static constexpr Twips clientWidth = 14520;  // 968 x 658 pixels
    static constexpr Twips clientHeight = 9870;
    static constexpr Color background = palette::table;

    // The row of calls shows the last callsShown calls at rest. From the call after it is
    // full on, each call enters at the right on one label more while the row glides left.
    static constexpr int callsShown = 9;
    static constexpr int callLabels = callsShown + 1;  // Lblarv(0) to Lblarv(callsShown)
    static constexpr int firstGlidingCall = callsShown + 1;

    // How many controls of each kind the window has.
    static constexpr int cellLabels = card::cards * card::cells;
    static constexpr int headerLabels = card::cards * card::columns;
    static constexpr int frameLabelsPerCard = 6;  // the bars under the sub-cards, the two sides, the banner
    static constexpr int frameLabels = card::cards * frameLabelsPerCard;
    static constexpr int singleLabels = 12;  // title, version, the three status rows, the two notices
    static constexpr int labelCount = cellLabels + headerLabels + frameLabels + callLabels + singleLabels;
    // Each sub-card's two sides, top and bottom; the cells of cards 2-4 draw their top edge.
    static constexpr int lineCount = card::cards * 4 * card::subCards - (card::cards - 1);
    static constexpr int buttonCount = 3;
    static constexpr int timerCount = 4;
    static constexpr int controlCount = labelCount + lineCount + buttonCount + timerCount;

    // Horizontal offset of card k (1-4), the ticker labels' spacing and the home Left of
    // ticker label j.
    static constexpr Twips cardOffset(int k) { return 3480 * (k - 1); }
    static constexpr Twips tickerPitch = 1320;
    static constexpr Twips tickerHome(int j) { return 840 + tickerPitch * j; }
    // A glide moves the row one pitch in whole steps, so that it ends exactly at home.
    static constexpr Twips glideStep = tickerPitch / timings::glideSteps;
    static_assert(glideStep * timings::glideSteps == tickerPitch);

    Surface surface;      // what changed since the binding last looked
    Scheduler scheduler;  // drives the four timers

    // Cards: cells, column headers, frame bars with banners, sub-card outlines.
    ControlArray<Label> Lblnum, Lblnum1, Lblnum2, Lblnum3;
    ControlArray<Label> Lblbingo;
    ControlArray<Label> Lblkehys;
    ControlArray<Line> Line1;

    // The row of recent calls.
    ControlArray<Label> Lblarv;

    // Title, notices and status rows.
    Label Lblots, Lblver;
    Label Lbltime1, Lbltime2, Lbltime3;
    Label Lblbest1, Lblbest2, Lblbest3;
    Label Lblnumbers2, Lblnumbers1;
    Label Lblcopy, Lblwritten;

    Button Cmdstart, Cmdnew, Cmdquit;

    Timer Tmr1, Tmr2, Tmr3, Tmr4;

    // Per-card controls, card k = 1..4 from left to right.
    ControlArray<Label>& cells(int k);
    const ControlArray<Label>& cells(int k) const;
    // Frame label n of card k: 0-2 the bars under its sub-cards, 3 and 4 its sides, 5 its banner.
    const Label& frame(int k, int n) const { return Lblkehys[frameLabelsPerCard * (k - 1) + n]; }
    Label& banner(int k) { return Lblkehys[frameLabelsPerCard * k - 1]; }
    const Label& banner(int k) const { return frame(k, frameLabelsPerCard - 1); }
    Label& header(int k, int column) { return Lblbingo[card::columns * (k - 1) + column]; }
    const Label& header(int k, int column) const { return Lblbingo[card::columns * (k - 1) + column]; }

    // Labels and lines from the backmost to the frontmost.
    const std::vector<Drawable>& paintOrder() const { return paintOrder_; }
    // The buttons in tab order.
    std::vector<Button*> buttons() { return {&Cmdstart, &Cmdnew, &Cmdquit}; }
    std::vector<const Button*> buttons() const { return {&Cmdstart, &Cmdnew, &Cmdquit}; }

    // The topmost visible label at a point, or nothing. Lines take no clicks.
    Label* labelAt(Twips x, Twips y);

private:
    std::vector<Drawable> paintOrder_;
};

}  // namespace ui
