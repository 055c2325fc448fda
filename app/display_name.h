#pragma once
// The display a platform of Qt's connects to, named as the player set it, for the
// program's own lines about it: `the display ":5"`, `the Wayland display "wayland-1"`
// (or the one handed down in WAYLAND_SOCKET); a platform of another kind by its own name,
// `the Qt platform "linuxfb"`. First called before the QApplication.

#include <QString>

namespace app {

QString displayNamed(const QString& platform);  // a Qt platform name such as "xcb" or "wayland-egl"

}  // namespace app
