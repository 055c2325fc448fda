#include "app/x_round_trip.h"

#include <cstdlib>

namespace app {

XRoundTrip::XRoundTrip(xcb_connection_t* qtConnection)
    : connection_(qtConnection ? qtConnection : xcb_connect(nullptr, nullptr)), own_(!qtConnection) {}

XRoundTrip::~XRoundTrip() {
    if (own_) xcb_disconnect(connection_);
}

bool XRoundTrip::ask() {
    // A server that refused the connection: Qt finds it refused too, and says why.
    if (xcb_connection_has_error(connection_)) return false;
    void* answer = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    std::free(answer);
    return answer != nullptr;
}

}  // namespace app
