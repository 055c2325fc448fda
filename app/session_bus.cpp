#include "app/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

namespace app {
namespace {

// The one place libdbus looks for a session bus when no address is set: the user bus
// socket of a systemd session.
bool userBusSocketExists() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    struct stat st {};
    return stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

}  // namespace

void refuseSessionBusAutolaunch() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || userBusSocketExists()) return;
    // An address of no kind libdbus knows: it refuses it at once, with no attempt to
    // connect, let alone to launch anything.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace app
