#include "app/display_name.h"

#include <QByteArray>
#include <QtGlobal>

namespace app {
namespace {

QString quoted(const QByteArray& s) { return QLatin1Char('"') + QString::fromLocal8Bit(s) + QLatin1Char('"'); }

}  // namespace

QString displayNamed(const QString& platform) {
    if (platform.startsWith(QLatin1String("wayland"))) {
        // Taken by Qt in place of any socket, and cleared as it is: read once, first thing.
        static const bool handedDown = qEnvironmentVariableIsSet("WAYLAND_SOCKET");
        if (handedDown) return QStringLiteral("the Wayland display handed down in WAYLAND_SOCKET");
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        return QStringLiteral("the Wayland display ") + quoted(display.isEmpty() ? "wayland-0" : display);
    }
    if (platform.startsWith(QLatin1String("xcb"))) return QStringLiteral("the display ") + quoted(qgetenv("DISPLAY"));
    return QStringLiteral("the Qt platform ") + quoted(platform.toLocal8Bit());
}

}  // namespace app
