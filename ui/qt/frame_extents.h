#pragma once
// The frame the window manager puts around the window, on X11: asked before the window is
// first shown, so that it opens centred with its frame, and read from the window whenever
// the window manager tells it, for one that answers only once the window is shown. A
// frame as large as the screen or larger cannot be true and counts as none.

#include <QMargins>
#include <functional>
#include <optional>

class QObject;
class QSize;
class QWindow;

namespace ui::qt {

// Whether a window manager runs on the X display: one has named itself on the root window
// and its check window still exists. Nothing off X11.
std::optional<bool> windowManagerRuns();

// Asks the running window manager for the frame the window will have, and waits a little
// for its answer. The native window must exist.
std::optional<QMargins> askFrameExtents(QWindow& window);

// The frame the window manager has told the window, at the moment.
std::optional<QMargins> toldFrameExtents(QWindow& window);

// Calls `changed` whenever the window manager tells the window a frame, for as long as
// `context` lives.
void watchFrameExtents(QWindow& window, QObject& context, std::function<void()> changed);

// `frame` where it can be true around a window on a screen of `screen`'s size.
std::optional<QMargins> plausibleFrame(const std::optional<QMargins>& frame, QSize screen);

}  // namespace ui::qt
