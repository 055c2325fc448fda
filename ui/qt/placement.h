#pragma once
// Where the window opens: on the primary monitor, clear of its panels, its frame centred
// there and scaled down where it does not fit (fit.h). The frame is asked of the window
// manager before the window first shows; from then on the window follows its desk.

namespace ui::qt {

class BingoWindow;

void showPlaced(BingoWindow& window);

}  // namespace ui::qt
