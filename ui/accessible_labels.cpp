#include "ui/accessible_labels.h"

#include <utility>

namespace ui {
namespace {

using namespace palette;

// Every colour the game gives a cell, and what it says about the cell.
constexpr std::pair<Color, std::string_view> cellStates[] = {
    {white, "not marked"},
    {windowBackground, "not marked"},
    {lightOrange, "marked"},
    {green, "on a completed line"},
    {red, "wrong"},
    {cyan, "called but missed"},
};

}  // namespace

std::string_view cellState(Color back) {
    for (const auto& [colour, words] : cellStates)
        if (colour == back) return words;
    return {};
}

std::vector<AccessibleLabel> readingOrder(const FrmbingoControls& c) {
    std::vector<AccessibleLabel> order;
    auto add = [&order](const Label& label, bool cell = false) {
        if (!label.caption().empty()) order.push_back({&label, cell});
    };
    add(c.Lblots);
    add(c.Lblver);
    for (int k = 1; k <= 4; ++k) {
        add(c.Lblkehys[6 * k - 1]);
        for (int col = 0; col < 5; ++col) add(c.Lblbingo[5 * (k - 1) + col]);
        for (int s = 0; s < 3; ++s)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 5; ++col) add(c.cells(k)[15 * col + 5 * s + row], true);
    }
    for (const Label& call : c.Lblarv) add(call);
    for (const Label* l : {&c.Lbltime1, &c.Lbltime2, &c.Lbltime3, &c.Lblnumbers2, &c.Lblnumbers1, &c.Lblbest1,
                           &c.Lblbest2, &c.Lblbest3, &c.Lblcopy, &c.Lblwritten})
        add(*l);
    return order;
}

}  // namespace ui
