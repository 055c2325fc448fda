#pragma once
// The window on a desk that changes under it: monitors switched on or off, moved, resized
// or turned, a panel added, the frame told late, the window moved to another monitor. Once
// the change has settled it lies wholly on one monitor, clear of that monitor's panels,
// at the scale that fits there: where it still fits where the player put it, it stays; a
// window the program centred is centred again. Every move is one request, and none is
// asked twice for the same desk, so a window manager that puts the window elsewhere is
// not fought. Maximised or full screen, it is its window manager's to fit, its layout at
// the scale it would have unmaximised; restored after the desk changed, it is placed anew.

#include <QMargins>
#include <optional>
#include <vector>

#include "ui/qt/fit.h"
#include "ui/qt/monitors.h"

namespace ui::qt {

class BingoWindow;

// From now on, for as long as the window lives, framed as `frame` tells where its window
// manager told one before it showed, and placed as `placed` on `monitors`. Its native
// window must exist.
void followScreen(BingoWindow& window, std::optional<QMargins> frame, const Placement& placed,
                  const std::vector<Monitor>& monitors);

}  // namespace ui::qt
