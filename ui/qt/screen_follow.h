#pragma once
// The window on a screen that changes under it (a resolution changed, a laptop docked or
// undocked, the window moved to another screen): it takes the scale that fits, as at
// opening, and stays wholly on the screen; where it still fits where it is, it stays.
// Maximised, it is its window manager's to fit, its layout at the scale it would have
// unmaximised; restored after its screen changed, it is placed anew.

#include <QMargins>

namespace ui::qt {

class BingoWindow;

// From now on, for as long as the window lives, framed by its window manager as `frame`
// tells. Its native window must exist.
void followScreen(BingoWindow& window, QMargins frame);

}  // namespace ui::qt
