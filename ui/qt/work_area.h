#pragma once
// The part of a screen that windows may take: the screen less the panels along its edges.
// With one screen it is the window manager's work area, as Qt reads it; with several,
// where one work area cannot tell each screen's panels apart, each panel's reservation on
// the screen it lies on (_NET_WM_STRUT_PARTIAL), on X11.

#include <QRect>
#include <functional>

class QObject;
class QScreen;

namespace ui::qt {

QRect workArea(const QScreen& screen);

// Calls `changed` whenever a panel is added, removed or resized, for as long as `context`
// lives: the window manager tells the work area anew.
void watchWorkAreas(QObject& context, std::function<void()> changed);

}  // namespace ui::qt
