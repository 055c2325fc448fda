// The program's icon for the icon theme as one vector description, on a 32-unit square:
// the window icon's black diagonal cross with its dark grey shadow, on a rounded light tile
// at every size, so that it reads on dark panels as well as light ones. Below 48 px the
// cross is drawn with hard pixel edges, crisp as the window icon's images, and the tile's
// sides on whole pixels; from 48 px up everything is drawn with smooth edges.
#pragma once

#include <array>

namespace icon_artwork {

constexpr double kGrid = 32;       // the side of the design square, in units
constexpr int kLargeFrom = 48;     // the smallest size, in pixels, drawn smooth throughout

struct Point {
    double x, y;
};

struct Stroke {
    Point from, to;
};

// The cross's two bars, the shadow drawn under them a little right and down.
constexpr std::array<Stroke, 2> kBars{{{{5.5, 4.5}, {24.5, 25.5}}, {{24.5, 4.5}, {5.5, 25.5}}}};
constexpr double kBarWidth = 3.6;
constexpr Point kShadowOffset{2, 2};

struct Tile {
    double inset, radius, outlineWidth;
    constexpr double side() const { return kGrid - 2 * inset; }
};
constexpr Tile kTile{1.5, 6, 1};

constexpr const char* kBarColour = "#000000";
constexpr const char* kShadowColour = "#808080";
constexpr const char* kTileColour = "#f4f4f4";
constexpr const char* kOutlineColour = "#9a9a9a";

}  // namespace icon_artwork
