#include "app/display_presence.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <array>
#include <cstring>

namespace app {
namespace {

// At most the two addresses an X server listens on locally: abstract, then a path.
struct Sockets {
    std::array<sockaddr_un, 2> address{};
    std::array<socklen_t, 2> length{};
    int count = 0;

    void add(const QByteArray& path, bool abstract) {
        sockaddr_un& a = address[static_cast<std::size_t>(count)];
        const qsizetype offset = abstract ? 1 : 0;
        if (path.size() + offset >= qsizetype(sizeof a.sun_path)) return;
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path + offset, path.constData(), static_cast<std::size_t>(path.size()));
        length[static_cast<std::size_t>(count)] =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<std::size_t>(offset + path.size()) +
                                   (abstract ? 0 : 1));
        ++count;
    }
};

Sockets xSockets, waylandSockets;

// Long past the moment an ending server's kernel closes its sockets; no server that runs
// drops a connection that has not yet said a word so soon.
constexpr int patience = 50;  // ms

// The `k`th address connected to without waiting: a server that listens with its
// backlog full, as a wedged one does once enough clients have knocked, leaves connect
// failing with EAGAIN at once where it would block. -1 and `error` where none is made.
int connectNow(const Sockets& s, int k, int& error) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&s.address[static_cast<std::size_t>(k)]),
                           s.length[static_cast<std::size_t>(k)]) == 0)
        return fd;
    error = errno;
    if (fd >= 0) close(fd);
    return -1;
}

// Only socket, connect, poll, getsockopt and close: async-signal-safe.
Presence knock(const Sockets& s, Knock how, int server) {
    if (s.count == 0) return Presence::unknown;
    for (int k = 0; k < s.count; ++k) {
        int error = 0;
        const int fd = connectNow(s, k, error);
        if (fd < 0) {
            if (error == EAGAIN) return Presence::there;  // listening, and taking no one
            if (error != ECONNREFUSED && error != ENOENT) return Presence::unknown;
            continue;
        }
        pollfd dropped{fd, POLLRDHUP, 0};
        const bool kept = (how == Knock::quick || poll(&dropped, 1, patience) == 0) &&
                          (server == 0 || serverProcess(fd) == server);
        close(fd);
        if (kept) return Presence::there;
    }
    return Presence::gone;
}

// A connection to the first of the addresses that takes one at once; -1 where none does.
int connectTo(const Sockets& s) {
    for (int k = 0; k < s.count; ++k) {
        int error = 0;
        if (const int fd = connectNow(s, k, error); fd >= 0) return fd;
    }
    return -1;
}

// ":5", ":5.0", "unix:5": a local display; one with a host name is reached over TCP.
QByteArray localDisplayNumber(const QByteArray& display) {
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0 || (colon > 0 && display.left(colon) != "unix")) return {};
    const QByteArray number = display.mid(colon + 1).split('.').value(0);
    bool ok = false;
    number.toUInt(&ok);
    return ok ? number : QByteArray();
}

}  // namespace

void learnDisplaySockets() {
    xSockets = {};
    if (const QByteArray number = localDisplayNumber(qgetenv("DISPLAY")); !number.isEmpty()) {
        const QByteArray path = "/tmp/.X11-unix/X" + number;
        xSockets.add(path, true);
        xSockets.add(path, false);
    }
    waylandSockets = {};
    // A connection handed down, which Qt takes in place of any socket.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return;
    QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (wayland.isEmpty()) wayland = "wayland-0";
    if (!wayland.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        wayland = runtime.isEmpty() ? QByteArray() : runtime + '/' + wayland;
    }
    if (!wayland.isEmpty()) waylandSockets.add(wayland, false);
}

Presence xDisplayPresence(Knock how, int server) { return knock(xSockets, how, server); }
Presence waylandDisplayPresence(Knock how) { return knock(waylandSockets, how, 0); }

int connectToCompositor() {
    const int fd = connectTo(waylandSockets);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // its questions wait for their answers
    return fd;
}

int xServerProcess() {
    const int fd = connectTo(xSockets);
    if (fd < 0) return 0;
    const int server = serverProcess(fd);
    close(fd);
    return server;
}

int serverProcess(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 ? peer.pid : 0;
}

}  // namespace app
