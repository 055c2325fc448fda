#pragma once
// The bingo window as a screen reader reads it from outside the program: the lines the
// AT-SPI client READ_SCREEN writes, one for every object below the window, depth first.

#include <QRect>
#include <QStringList>
#include <string>
#include <vector>

namespace desktop {

struct AccessibleNode {
    std::string path;  // the names of the objects above it in the window, joined by " / "
    std::string role, name, description;
    QStringList states;
    QRect extents;  // on the screen
    bool has(const char* state) const { return states.contains(QLatin1String(state)); }
};

struct ScreenReading {
    std::vector<AccessibleNode> nodes;
    std::string failure;  // empty when the reader ended well
};

ScreenReading readScreen();

// Asks the session's accessibility bus for screen reading, on or off, as a screen reader
// does; Qt turns its bridge on when either of the two properties is true. False when the
// bus did not answer within 20 s.
bool enableScreenReader(bool on = true);

// The objects right below the object at `path` with this role, in order.
std::vector<const AccessibleNode*> below(const ScreenReading& reading, const std::string& path, const char* role);

}  // namespace desktop
