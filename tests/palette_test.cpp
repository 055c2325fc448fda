// The window's colours by role, each the colour the game is made with. This is where the
// tests name a colour by its value; everywhere else they ask for its role.

#include <gtest/gtest.h>

#include <tuple>

#include "ui/palette.h"

namespace ui {
namespace {

using namespace palette;

// Fixed colours are compared component by component from a table; the roles that follow the system
// are checked by kind, with no numbers.
TEST(Palette, EachRoleIsTheGamesColour) {
    // The two strings serve only the failure message, so a wrong name there fails nothing.
    struct Case { const char* role; Color colour; const char* name; int r, g, b; };
    const Case cases[] = {
        {"table", table, "table green", 0, 192, 0},
        {"plainCell", plainCell, "white", 255, 255, 255},
        {"markedCell", markedCell, "light orange", 255, 192, 128},
        {"lineCell", lineCell, "green", 0, 255, 0},
        {"wrongCell", wrongCell, "red", 255, 0, 0},
        {"missedCell", missedCell, "cyan", 0, 255, 255},
        {"plainHeader", plainHeader, "white", 255, 255, 255},
        {"winningHeader", winningHeader, "green", 0, 255, 0},
        {"hiddenBanner", hiddenBanner, "white", 255, 255, 255},
        {"disqualifiedBanner", disqualifiedBanner, "red", 255, 0, 0},
        {"layoutWhite", layoutWhite, "white", 255, 255, 255},
        {"layoutBlack", layoutBlack, "black", 0, 0, 0},
        {"callGround", callGround, "pale yellow", 255, 255, 192},
        {"callText", callText, "black", 0, 0, 0},
        {"bestTimeText", bestTimeText, "black", 0, 0, 0},
        {"startFace", startFace, "yellow", 255, 255, 0},
        {"newGameFace", newGameFace, "silver", 192, 192, 192},
        {"quitFace", quitFace, "magenta", 255, 0, 255},
    };
    for (const Case& c : cases) {
        // A role switched to a system colour fails here, even if its components happened to match.
        EXPECT_EQ(c.colour.kind(), Color::Kind::Rgb) << c.role;
        // Comparing whole tuples makes a failure show all three components at once, such as (255,
        // 192, 128) expected for markedCell; the int casts make them print as numbers whatever
        // type the accessors return.
        EXPECT_EQ(std::tuple(int(c.colour.red()), int(c.colour.green()), int(c.colour.blue())), std::tuple(c.r, c.g, c.b))
            << c.role << " is not " << c.name;
    }
    // Equality alone would pass if both changed together; the WindowText check below pins the pair
    // to the system's colour.
    EXPECT_EQ(cellText, windowText) << "the cells' text is the system's";
    EXPECT_EQ(windowBackground.kind(), Color::Kind::WindowBackground);
    EXPECT_EQ(windowText.kind(), Color::Kind::WindowText);
    EXPECT_EQ(buttonText.kind(), Color::Kind::ButtonText);
}

}  // namespace
}  // namespace ui
