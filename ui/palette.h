#pragma once
// The window's colours, named by what they paint. Roles that look alike are still named
// apart, so that each can change on its own line. What the game paints as it plays comes
// from its values (ui/game_view.h) through the tables at the end.

#include <cstdint>

#include "ui/game_view.h"

namespace ui {

// Either a fixed RGB colour or one of the system colours, which follow the platform's scheme.
class Color {
public:
    enum class Kind : std::uint8_t { Rgb, WindowBackground, WindowText, ButtonText };

    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Kind::Rgb, r, g, b}; }
    static constexpr Color system(Kind k) { return {k, 0, 0, 0}; }

    constexpr Kind kind() const { return kind_; }
    constexpr std::uint8_t red() const { return r_; }
    constexpr std::uint8_t green() const { return g_; }
    constexpr std::uint8_t blue() const { return b_; }
    constexpr bool operator==(const Color&) const = default;

private:
    constexpr Color(Kind k, std::uint8_t r, std::uint8_t g, std::uint8_t b) : kind_(k), r_(r), g_(g), b_(b) {}
    Kind kind_;
    std::uint8_t r_, g_, b_;
};

namespace palette {
// The system's, which follow the desktop's scheme.
constexpr Color windowBackground = Color::system(Color::Kind::WindowBackground);
constexpr Color windowText = Color::system(Color::Kind::WindowText);
constexpr Color buttonText = Color::system(Color::Kind::ButtonText);

constexpr Color table = Color::rgb(0, 192, 0);  // the window and the labels on it

// The cells, as the game paints them.
constexpr Color plainCell = Color::rgb(255, 255, 255);   // not marked, as New game leaves it
constexpr Color markedCell = Color::rgb(255, 192, 128);  // a called number, marked
constexpr Color lineCell = Color::rgb(0, 255, 0);        // on the completed line
constexpr Color wrongCell = Color::rgb(255, 0, 0);       // marked, though not called
constexpr Color missedCell = Color::rgb(0, 255, 255);    // called, not marked, at the end
constexpr Color cellText = windowText;
constexpr Color dimmedText = Color::rgb(114, 114, 114);  // the caption of a cell that takes no click

// The cards' headers and banners.
constexpr Color plainHeader = Color::rgb(255, 255, 255);
constexpr Color winningHeader = Color::rgb(0, 255, 0);
constexpr Color hiddenBanner = Color::rgb(255, 255, 255);  // its text, lost on its ground
constexpr Color disqualifiedBanner = Color::rgb(255, 0, 0);

// The layout's own whites and black, where the window opens with them: cell 0 of cards
// 1-3, two banners' ground, three frame bars; the O over card 1.
constexpr Color layoutWhite = Color::rgb(255, 255, 255);
constexpr Color layoutBlack = Color::rgb(0, 0, 0);

// The row of calls and the best time.
constexpr Color callGround = Color::rgb(255, 255, 192);
constexpr Color callText = Color::rgb(0, 0, 0);
constexpr Color bestTimeText = Color::rgb(0, 0, 0);

// The buttons' faces.
constexpr Color startFace = Color::rgb(255, 255, 0);
constexpr Color newGameFace = Color::rgb(192, 192, 192);
constexpr Color quitFace = Color::rgb(255, 0, 255);
}  // namespace palette

// A cell's colour in each state; the window opens in the layout's, which New game leaves
// for plainCell.
constexpr Color cellColour(CellState s) {
    switch (s) {
        case CellState::NotMarked: return palette::plainCell;
        case CellState::Marked: return palette::markedCell;
        case CellState::OnCompletedLine: return palette::lineCell;
        case CellState::Wrong: return palette::wrongCell;
        case CellState::CalledButMissed: return palette::missedCell;
    }
    return palette::plainCell;
}

// The ground of a card's headers and the text of its banner, by how its game ended.
constexpr Color headerColour(CardOutcome o) { return o == CardOutcome::Won ? palette::winningHeader : palette::plainHeader; }
constexpr Color bannerText(CardOutcome o) {
    return o == CardOutcome::Disqualified ? palette::disqualifiedBanner : palette::hiddenBanner;
}

}  // namespace ui
