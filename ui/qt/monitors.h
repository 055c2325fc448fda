#pragma once
// The monitors of the desk and the part of each that windows may take, less the panels
// along its edges. On X11 as RandR tells them at the moment: Qt 6.4 keeps a monitor's old
// place when another beside it is switched off or a virtual monitor changes, and with
// several monitors Qt's work area cannot tell their panels apart, so each panel's
// reservation (_NET_WM_STRUT_PARTIAL) is taken from the monitor it lies on. Elsewhere
// Qt's screens, as Qt tells them.

#include <QRect>
#include <functional>
#include <vector>

class QObject;

namespace ui::qt {

struct Monitor {
    QRect geometry;
    QRect workArea;
    bool primary = false;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

std::vector<Monitor> monitors();

// The primary monitor, or the first; none where there is no monitor at all.
const Monitor* primaryOf(const std::vector<Monitor>& all);
// The monitor that holds most of `frame`; the primary one where none holds any of it.
const Monitor* monitorUnder(const std::vector<Monitor>& all, const QRect& frame);

// Calls `changed` whenever a monitor or a panel may have changed, for as long as `context`
// lives.
void watchMonitors(QObject& context, std::function<void()> changed);

}  // namespace ui::qt
