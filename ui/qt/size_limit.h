#pragma once
// The window grows no larger than the largest screen, or than its layout where every
// screen is smaller: a window of 32767 pixels square would need a back buffer of
// gigabytes, and nothing lies beyond the layout but table green. The limit is a hint to
// the window manager and is enforced on any resize that disregards it, such as another
// program's without a window manager. It follows every screen as it changes; a maximised
// or full-screen window, the window manager's to size, keeps its state through a lower
// limit, which the window takes for its own once restored.

class QSize;
class QWidget;

namespace ui::qt {

void limitToLargestScreen(QWidget& window, QSize layout);

}  // namespace ui::qt
