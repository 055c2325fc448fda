#pragma once
// The window grows no larger than the largest screen, or than its layout where every
// screen is smaller: a window of 32767 pixels square would need a back buffer of
// gigabytes, and nothing lies beyond the layout but table green. The limit follows every
// monitor as it changes. It is a hint to the window manager, and a resize that disregards
// it, such as another program's without a window manager, is undone. A maximised or
// full-screen window is its window manager's to size and keeps its state through a lower
// limit, which only the window manager is told until the window is restored.

class QSize;
class QWidget;

namespace ui::qt {

void limitToLargestScreen(QWidget& window, QSize layout);

// Maximised or full screen: sized by the window manager.
bool sizedByWindowManager(const QWidget& window);

}  // namespace ui::qt
