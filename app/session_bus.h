#pragma once
// Without a session bus address, libdbus falls back to autolaunching one, which runs
// `dbus-launch` from PATH. The program runs nothing, so where the desktop offers no session
// bus it is told there is none, and the accessibility bridge, which finds the screen
// reader's bus through the session bus, stays off.

namespace app {

void refuseSessionBusAutolaunch();  // before the QApplication

}  // namespace app
