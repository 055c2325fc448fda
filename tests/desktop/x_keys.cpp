/*
 * Acts on the keyboard of a named X display from outside the program under test. Key events go
 * through a connection opened for the one call and closed on return or throw; the layout is
 * changed by running setxkbmap and waiting for it to succeed.
 */
#include "desktop/x_keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "desktop/child_process.h"

namespace desktop {

void pressWithAlt(const std::string& display, unsigned keycode) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> d(XOpenDisplay(display.c_str()), &XCloseDisplay);
    if (!d) throw std::runtime_error("cannot open the display " + display);
    const unsigned alt = XKeysymToKeycode(d.get(), XK_Alt_L);
    XTestFakeKeyEvent(d.get(), alt, True, CurrentTime);
    XTestFakeKeyEvent(d.get(), keycode, True, CurrentTime);
    XTestFakeKeyEvent(d.get(), keycode, False, CurrentTime);
    XTestFakeKeyEvent(d.get(), alt, False, CurrentTime);
    // Xlib buffers the four events; this sends them and waits until the server has processed them,
    // before the connection closes.
    XSync(d.get(), False);
}

void setLayout(const std::string& display, const std::string& layout) {
    ChildProcess setxkbmap({"setxkbmap", "-layout", layout}, {"DISPLAY=" + display});
    const auto status = setxkbmap.waitFor(std::chrono::seconds(20));
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        throw std::runtime_error("setxkbmap -layout " + layout + " failed on " + display);
}

}  // namespace desktop
