/*
 * Builds a view of the controls for assistive technology. windowView collects pointers to the
 * labels, card by card; names, visibility, outcomes and the calls on show are read from those
 * labels at each request, so they follow the game without a rebuild. Rectangles stored in the view
 * are those of the moment it was built. The controls must outlive the view.
 */
#include "ui/accessible_tree.h"

#include <algorithm>

#include "ui/accessible_labels.h"

namespace ui {
namespace {

constexpr const char* subCardPlaces[] = {"top", "middle", "bottom"};

Rect around(const Rect& a, const Rect& b) {
    const Twips left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

CardView card(const FrmbingoControls& c, int k) {
    CardView view{k, "Card " + std::to_string(k), &c.Lblkehys[6 * k - 1], {}, {}};
    for (int s = 0; s < 3; ++s) {
        SubCardView& sub = view.subCards[static_cast<std::size_t>(s)];
        sub.name = view.name + " " + subCardPlaces[s];
        for (int col = 0; col < 5; ++col) sub.headers[static_cast<std::size_t>(col)] = &c.Lblbingo[5 * (k - 1) + col];
        // Cells are stored column by column, 15 to a column, but listed here row by row: in the
        // middle sub-card, row 2, column 2 is index 15 * 2 + 5 * 1 + 2 = 37, the number 38.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col)
                sub.cells[static_cast<std::size_t>(5 * row + col)] = &c.cells(k)[15 * col + 5 * s + row];
        // The headers are painted above the top sub-card only.
        sub.rect = around(s == 0 ? sub.headers.front()->rect() : sub.cells.front()->rect(), sub.cells.back()->rect());
    }
    view.rect = around(c.Lblkehys[6 * k - 3].rect(), around(c.Lblkehys[6 * k - 2].rect(), view.banner->rect()));
    return view;
}

}  // namespace

std::string AccessibleText::name() const {
    std::string words;
    for (const Label* l : labels) {
        if (!words.empty()) words += ' ';
        words += heard(l->caption());
    }
    return words;
}

bool AccessibleText::visible() const {
    return std::all_of(labels.begin(), labels.end(), [](const Label* l) { return l->visible(); });
}

Rect AccessibleText::rect() const {
    // Needs at least one label, since the union starts from the first.
    Rect r = labels.front()->rect();
    for (const Label* l : labels) r = around(r, l->rect());
    return r;
}

CardOutcome CardView::outcome() const {
    // Green headers are tested first, so they outweigh a red banner. The three sub-cards share the
    // same headers, so one look is enough.
    if (subCards[0].headers[0]->backColor() == palette::green) return CardOutcome::Won;
    if (banner->foreColor() == palette::red) return CardOutcome::Disqualified;
    return CardOutcome::Open;
}

std::string_view outcomeWords(CardOutcome outcome) {
    switch (outcome) {
        case CardOutcome::Won: return "bingo";
        case CardOutcome::Disqualified: return "disqualified";
        case CardOutcome::Open: break;
    }
    return {};
}

std::vector<CallOnShow> WindowView::callsOnShow() const {
    std::vector<CallOnShow> shown;
    for (const Label& l : *calls) {
        // A caption without a dash gives 0 and is left out; a hidden label can still hold a call,
        // so visibility is tested too.
        const int number = calledNumber(l.caption());
        if (l.visible() && number >= 1 && number <= 75) shown.push_back({number, &l});  // a call, nothing else
    }
    return shown;
}

WindowView windowView(const FrmbingoControls& c) {
    return {
        .heading = {{{&c.Lblots}}, {{&c.Lblver}}},
        .cards = {card(c, 1), card(c, 2), card(c, 3), card(c, 4)},
        .calls = &c.Lblarv,
        .callRow = around(c.Lblarv[0].rect(), c.Lblarv[c.Lblarv.size() - 1].rect()),
        .status = {{{&c.Lbltime1, &c.Lbltime2, &c.Lbltime3}},
                   {{&c.Lblnumbers2, &c.Lblnumbers1}},
                   {{&c.Lblbest1, &c.Lblbest2, &c.Lblbest3}}},
        .notices = {{{&c.Lblcopy}}, {{&c.Lblwritten}}},
    };
}

}  // namespace ui
