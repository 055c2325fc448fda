/*
 * Builds a tree of pointers to the form's labels, grouped by card, sub-card and line of text.
 * Captions and visibility are read through those pointers at each query, so they stay current,
 * while the rectangles stored in the views are computed once by windowView. The controls and the
 * game must outlive the view.
 */
#include "ui/accessible_tree.h"

#include <algorithm>

#include "ui/accessible_labels.h"

namespace ui {
namespace {


// The last two members are sizes, not far edges: spans 10 to 30 and 25 to 40 give left 10 and
// width 30.
Rect around(const Rect& a, const Rect& b) {
    const Twips left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// Cards count from 1, sub-cards, rows and columns from 0. Row 1, column 2 lands in cell slot 5 * 1
// + 2 = 7.
CardView cardView(const FrmbingoControls& c, int k) {
    using namespace card;
    CardView view{k, "Card " + std::to_string(k), &c.banner(k), {}, {}};
    for (int s = 0; s < subCards; ++s) {
        SubCardView& sub = view.subCards[static_cast<std::size_t>(s)];
        sub.name = view.name + " " + subCardWords[s];
        sub.place = s;
        for (int col = 0; col < columns; ++col) sub.headers[static_cast<std::size_t>(col)] = &c.header(k, col);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col)
                sub.cells[static_cast<std::size_t>(columns * row + col)] = &c.cells(k)[cellAt(col, s, row)];
        // The headers are painted above the top sub-card only.
        sub.rect = around(s == 0 ? sub.headers.front()->rect() : sub.cells.front()->rect(), sub.cells.back()->rect());
    }
    // Each card steps six places through the frame labels: card 1 uses 3 and 4, card 4 uses 21 and
    // 22.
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

// Needs at least one label, because front() on an empty vector is undefined.
Rect AccessibleText::rect() const {
    Rect r = labels.front()->rect();
    for (const Label* l : labels) r = around(r, l->rect());
    return r;
}

std::vector<CallOnShow> WindowView::callsOnShow() const {
    std::vector<CallOnShow> shown;
    for (const Label& l : *calls) {
        const int number = calledNumber(l.caption());
        if (l.visible() && number >= 1 && number <= card::numbers) shown.push_back({number, &l});  // a call, nothing else
    }
    return shown;
}

// Call this while the row of calls stands still, as callRow keeps the positions its end labels
// have now.
WindowView windowView(const FrmbingoControls& c, const GameView& game) {
    WindowView view{
        .game = &game,
        .heading = {{{&c.Lblots}}, {{&c.Lblver}}},
        .cards = {},
        .calls = &c.Lblarv,
        .callRow = around(c.Lblarv[0].rect(), c.Lblarv[c.Lblarv.size() - 1].rect()),
        .status = {{{&c.Lbltime1, &c.Lbltime2, &c.Lbltime3}},
                   {{&c.Lblnumbers2, &c.Lblnumbers1}},
                   {{&c.Lblbest1, &c.Lblbest2, &c.Lblbest3}}},
        .notices = {{{&c.Lblcopy}}, {{&c.Lblwritten}}},
    };
    for (int k = 1; k <= card::cards; ++k) view.cards[static_cast<std::size_t>(k - 1)] = cardView(c, k);
    return view;
}

}  // namespace ui
