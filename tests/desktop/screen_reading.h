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

// The objects right below the object at `path` with this role, in order.
std::vector<const AccessibleNode*> below(const ScreenReading& reading, const std::string& path, const char* role);

}  // namespace desktop
