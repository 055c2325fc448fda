#pragma once
// What the window reads of its X display: properties of the root window and of its own
// window, through which the window manager tells the frame and the panels; the monitors
// as RandR tells them; and word of their changes. Nothing off X11, nor on a platform that
// offers Qt's X11 interface without a connection, as the offscreen one does.

#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ui::qt::x11 {

using Window = std::uint32_t;  // an X window id; 0 for none

bool available();
Window root();
// The 32-bit items of the property `name` of `window`, as many as it holds up to `most`;
// nothing where it is missing or of another format.
std::optional<std::vector<std::uint32_t>> cardinals(Window window, const char* name, std::uint32_t most);
std::uint32_t atom(const char* name);
QRect rootGeometry();

// Asks the window manager, as a client message to the root window about `window`.
void askWindowManager(Window window, const char* message);

// Calls `changed` whenever the property `name` of `window` changes, for as long as
// `context` lives.
void watchProperty(QObject& context, Window window, const char* name, std::function<void()> changed);

// The monitors, in the X server's pixels: RandR's monitors, or where it names none, the
// outputs that are on.
struct Monitor {
    QRect geometry;
    bool primary = false;
};
std::vector<Monitor> monitors();
// Calls `changed` after every change RandR tells of, for as long as `context` lives.
void watchMonitors(QObject& context, std::function<void()> changed);

}  // namespace ui::qt::x11
