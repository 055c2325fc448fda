#include "app/wayland_round_trip.h"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "app/display_presence.h"

namespace app {
namespace {

// Each message: the object, then its size in bytes (header included) above its opcode.
constexpr std::size_t header = 8;
constexpr std::uint32_t display = 1;  // wl_display, the one object a new connection has
constexpr std::uint32_t syncRequest = 0, doneEvent = 0;
constexpr std::uint32_t firstObjectOfTheClient = 2;
constexpr std::uint32_t syncSize = 12;  // the header and the callback's new id

}  // namespace

WaylandRoundTrip::WaylandRoundTrip() : socket_(connectToCompositor()), nextCallback_(firstObjectOfTheClient) {}

WaylandRoundTrip::~WaylandRoundTrip() {
    if (socket_ >= 0) close(socket_);
}

bool WaylandRoundTrip::ask() {
    if (socket_ < 0) return false;
    // Each callback a new object: the compositor destroys it once it is done.
    const std::uint32_t callback = nextCallback_++;
    const std::uint32_t sync[] = {display, syncSize << 16 | syncRequest, callback};
    if (send(socket_, sync, sizeof sync, MSG_NOSIGNAL) != ssize_t{sizeof sync}) return false;
    for (;;) {
        while (unread_.size() >= header) {
            std::uint32_t head[2];
            std::memcpy(head, unread_.data(), header);
            const std::size_t size = head[1] >> 16;
            if (size < header) return false;  // no compositor speaks so
            if (unread_.size() < size) break;
            const bool done = head[0] == callback && (head[1] & 0xffff) == doneEvent;
            unread_.erase(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(size));
            if (done) return true;
        }
        char buffer[256];
        const ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        unread_.insert(unread_.end(), buffer, buffer + n);
    }
}

}  // namespace app
