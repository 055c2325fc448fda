#pragma once
// The frame the window manager will put around a window, asked before the window is first
// shown, so that it can open centred with its frame. On X11 only, of a running window
// manager that answers _NET_REQUEST_FRAME_EXTENTS; nothing otherwise, and without waiting.

#include <QMargins>
#include <optional>

class QWindow;

namespace ui::qt {
std::optional<QMargins> frameExtents(QWindow& window);  // in the window's own pixels
}
