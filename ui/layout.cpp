// The window's controls as data: the repeated ones by formula on their index, the rest
// one by one, then the stacking order as the list of ranges it is.

#include "ui/layout.h"

#include <algorithm>
#include <string>

#include "ui/number_text.h"
#include "ui/timings.h"
#include "ui/version.h"

namespace ui {
namespace {

using namespace palette;

constexpr Font titleFont{FontFace::ArialBlack, 3600, 900, true};
constexpr Font noticeFont{FontFace::ArialBlack, 1425, 900, true};
constexpr Font versionFont{FontFace::ArialRoundedMTBold, 1200, 400, true};

using namespace card;
using C = FrmbingoControls;

// Status label on the table: table green, no border, standard font.
LabelSpec status(const char* caption, Rect rect, Align align, bool visible = false) {
    return {.caption = caption, .rect = rect, .align = align, .visible = visible};
}

// Cells are 495 by 375 twips but stand 480 by 360 apart, so neighbours overlap by one pixel and
// share a border. Cell 22 of card 2 is column 1, sub-card 1, row 2: left 840 + 3480 + 480 = 4800,
// top 1680 + 2160 + 720 = 4560.
LabelSpec cell(int k, int i) {
    const int c = columnOf(i), s = subCardOf(i), rr = rowOf(i);
    const bool firstWhite = i == 0 && k <= 3;
    return {.caption = k == 2 && i == 1 ? "  2" : numberText(i + 1),
            .rect = {840 + FrmbingoControls::cardOffset(k) + 480 * c, 1680 + 2160 * s + 360 * rr, 495, 375},
            .back = firstWhite ? layoutWhite : windowBackground,
            .fore = cellText,
            .border = Border::FixedSingle,
            .align = Align::Center};
}

LabelSpec columnHeader(int index) {
    const int k = index / columns + 1, c = index % columns;
    // The braces make a string of two characters; parentheses would read the space as a repeat
    // count.
    std::string caption{' ', columnLetters[static_cast<std::size_t>(c)]};
    if (index == 6 || index == 11) caption = "  I";
    if (index == 8) caption = "G";
    return {.caption = caption,
            .rect = {840 + FrmbingoControls::cardOffset(k) + 480 * c, 1320, 495, 375},
            .back = plainHeader,
            .fore = index == 4 ? layoutBlack : buttonText,
            .align = Align::Center};
}

LabelSpec frameLabel(int index) {
    const int k = index / C::frameLabelsPerCard + 1, role = index % C::frameLabelsPerCard;
    const Twips x0 = FrmbingoControls::cardOffset(k);
    static constexpr Rect roles[C::frameLabelsPerCard] = {
        {840, 3480, 2415, 375}, {840, 5640, 2415, 375}, {840, 7800, 2415, 375},  // bars under sub-cards
        {480, 1320, 375, 6855}, {3240, 1320, 375, 6855},                        // left and right sides
        {480, 960, 3135, 375},                                                  // banner on top
    };
    // The table holds card 1's places; the other cards differ only by their offset to the right.
    Rect r = roles[role];
    r.left += x0;
    if (role == C::frameLabelsPerCard - 1)
        return {.caption = "D I S Q U A L I F I E D",
                .rect = r,
                .back = k <= 2 ? layoutWhite : windowBackground,
                .fore = disqualifiedBanner,
                .align = Align::Center};
    // These are the bottom bar and left side of card 1 and the bottom bar of card 2: index 8 is 8
    // / 6 + 1 = 2 with role 2.
    const bool whiteBar = index == 2 || index == 3 || index == 8;
    return {.caption = {}, .rect = r, .back = whiteBar ? layoutWhite : windowBackground, .font = std::nullopt};
}

LabelSpec ticker(int j) {
    return {.caption = " B-11",
            .rect = {FrmbingoControls::tickerHome(j), 8280, 975, 375},
            .back = callGround,
            .fore = callText,
            .border = Border::FixedSingle,
            .align = Align::Center,
            .visible = false};
}

// The outline of card k: verticals of the three sub-cards, then the horizontal edges;
// cards 2-4 have no top edge, their cells' own borders draw it.
void addOutline(ControlArray<Line>& lines, int k) {
    const Twips x0 = FrmbingoControls::cardOffset(k);
    for (int s = 0; s < subCards; ++s) {
        const Twips top = 1680 + 2160 * s, bottom = 3480 + 2160 * s;
        lines.add(Line{840 + x0, top, 840 + x0, bottom});
        lines.add(Line{3240 + x0, top, 3240 + x0, bottom});
    }
    for (Twips y : {1680, 3480, 3840, 5640, 6000, 7800})
        if (k == 1 || y != 1680) lines.add(Line{840 + x0, y, 3240 + x0, y});
}

}  // namespace

// Members are built in the order the class declares them, so surface and scheduler must stay
// declared ahead of the controls that take them.
FrmbingoControls::FrmbingoControls()
    : Lblots(surface, {.caption = "ORVEL BINGO", .rect = {4080, -120, 6375, 975}, .align = Align::Center,
                       .font = titleFont}),
      Lblver(surface, {.caption = std::string("Ver ") + version, .rect = {9720, 480, 1815, 255}, .font = versionFont}),
      Lbltime1(surface, status("Time:", {5760, 8760, 855, 375}, Align::Right)),
      Lbltime2(surface, status(" 0", {6720, 8760, 735, 375}, Align::Right)),
      Lbltime3(surface, status("seconds", {7560, 8760, 1215, 375}, Align::Left)),
      Lblbest1(surface, status("Best:", {5760, 9240, 855, 375}, Align::Right)),
      Lblbest2(surface, [] {
          // status has no parameter for the text colour, so the spec is adjusted here before the
          // label is built.
          LabelSpec s = status(" 9999", {6720, 9240, 735, 375}, Align::Right);
          s.fore = bestTimeText;
          return s;
      }()),
      Lblbest3(surface, status("seconds", {7560, 9240, 1215, 375}, Align::Left)),
      Lblnumbers2(surface, status(" 0", {11280, 8760, 615, 375}, Align::Right)),
      Lblnumbers1(surface, status("numbers gone", {12000, 8760, 2055, 375}, Align::Left)),
      Lblcopy(surface, {.caption = "Freeware", .rect = {120, 9240, 2175, 495}, .font = noticeFont}),
      Lblwritten(surface, {.caption = "Written by Orvel", .rect = {10680, 9240, 3855, 495}, .font = noticeFont}),
      Cmdstart(surface, {"&Start", {480, 8400, 13575, 495}, startFace, 1, true}),
      Cmdnew(surface, {"&New game", {2400, 9240, 1575, 495}, newGameFace, 2, false}),
      Cmdquit(surface, {"&Quit", {13200, 120, 855, 375}, quitFace, 3, false}),
      Tmr1(scheduler, timings::Tmr1, true, TickEffect::Invisible),
      Tmr2(scheduler, timings::Tmr2, false, TickEffect::Visible),
      Tmr3(scheduler, timings::Tmr3, false, TickEffect::Invisible),
      Tmr4(scheduler, timings::Tmr4, false, TickEffect::Visible) {
    for (int k = 1; k <= cards; ++k) {
        // The qualified card::cells is the count; plain cells would name the member function here.
        cells(k).reserve(card::cells);
        for (int i = 0; i < card::cells; ++i) cells(k).add(surface, cell(k, i));
    }
    Lblbingo.reserve(headerLabels);
    for (int i = 0; i < headerLabels; ++i) Lblbingo.add(surface, columnHeader(i));
    Lblkehys.reserve(frameLabels);
    for (int i = 0; i < frameLabels; ++i) Lblkehys.add(surface, frameLabel(i));
    Line1.reserve(lineCount);
    for (int k = 1; k <= cards; ++k) addOutline(Line1, k);
    Lblarv.reserve(callLabels);
    for (int j = 0; j < callLabels; ++j) Lblarv.add(surface, ticker(j));

    // Stacking from the frontmost down, each range from its high index to its low one.
    std::vector<Drawable>& order = paintOrder_;
    // The order stores addresses of controls, so every array must be full before this point and
    // must not grow later, as growth could move its items.
    auto labels = [&order](std::initializer_list<const Label*> ls) { order.insert(order.end(), ls.begin(), ls.end()); };
    auto down = [&order](auto& array, int from, int to) {
        for (int i = from; i >= to; --i) order.push_back(&array[i]);
    };
    // Each label and line must be listed exactly once: one left out would be neither painted nor,
    // for a label, found by labelAt.
    labels({&Lblver, &Lblnumbers2, &Lblnumbers1, &Lblbest3, &Lblbest2, &Lblbest1, &Lbltime3, &Lbltime2, &Lbltime1});
    down(Lblarv, callLabels - 1, 0);
    // The outlines of cards 2 to 4 go in front of all cells, so the borders of the cells do not
    // cover them.
    down(Line1, 44, 12);
    down(Lblkehys, 23, 18);
    down(Lblnum3, lastCell, 2);
    down(Lblkehys, 17, 12);
    // Lblnum2 is card 3 and Lblnum3 card 4. Their first cells are split off because other ranges
    // lie between them: card 1's outline sits between cells 1 and 0 of card 3.
    down(Lblnum2, lastCell, 2);
    down(Lblnum3, 1, 0);
    down(Lblnum2, 1, 1);
    down(Line1, 11, 0);
    down(Lblnum2, 0, 0);
    down(Lblbingo, 19, 10);
    labels({&Lblwritten, &Lblcopy, &Lblots});
    down(Lblkehys, 11, 6);
    down(Lblnum1, lastCell, 0);
    down(Lblbingo, 9, 5);
    down(Lblkehys, 5, 0);
    down(Lblbingo, 4, 0);
    down(Lblnum, lastCell, 0);
    // Listed front first but kept back first, so that painting in sequence lets later items cover
    // earlier ones.
    std::reverse(order.begin(), order.end());
}

ControlArray<Label>& FrmbingoControls::cells(int k) {
    ControlArray<Label>* const arrays[] = {&Lblnum, &Lblnum1, &Lblnum2, &Lblnum3};
    // A card number outside 1 to 4 is brought to the nearest end: 0 gives card 1 and 7 gives card
    // 4.
    return *arrays[std::clamp(k, 1, cards) - 1];
}

const ControlArray<Label>& FrmbingoControls::cells(int k) const {
    // Casting const away is sound here because the other overload changes nothing, and the result
    // is const again on return.
    return const_cast<FrmbingoControls*>(this)->cells(k);
}

Label* FrmbingoControls::labelAt(Twips x, Twips y) {
    // Walking from the front settles shared edges: on card 1's top row, x = 1325 lies in both
    // column 0 and column 1, and column 1 is returned, as higher indices lie in front.
    for (auto it = paintOrder_.rbegin(); it != paintOrder_.rend(); ++it) {
        auto* const* label = std::get_if<const Label*>(&*it);
        // Only visibility and position count. A disabled label, or one without a handler, is still
        // returned and hides those behind it; Label::click decides whether anything happens.
        if (label && (*label)->visible() && (*label)->rect().contains(x, y)) return const_cast<Label*>(*label);
    }
    return nullptr;
}

}  // namespace ui
