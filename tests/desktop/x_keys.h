#pragma once
// Keys by their place on the keyboard rather than by the letter a layout gives them, for
// layouts without Latin letters, and the keyboard's layout itself, switched as a user
// switches it with setxkbmap.

#include <string>

namespace desktop {

// Holds Alt and presses the key with this X keycode, through XTEST, on `display`.
void pressWithAlt(const std::string& display, unsigned keycode);

// Switches the keyboard of `display` to `layout` ("ru", "gr"); throws where setxkbmap fails.
void setLayout(const std::string& display, const std::string& layout);

}  // namespace desktop
