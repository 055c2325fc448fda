#pragma once
// The round trip to an X server: GetInputFocus, a request of four bytes with an answer of
// 32, over Qt's own connection once there is one, so that it is the program's own
// requests that go unanswered; over a connection of its own before.

#include <xcb/xcb.h>

#include "app/round_trip.h"

namespace app {

class XRoundTrip final : public RoundTrip {
public:
    explicit XRoundTrip(xcb_connection_t* qtConnection);  // null: one of its own, to DISPLAY
    ~XRoundTrip() override;
    XRoundTrip(const XRoundTrip&) = delete;
    XRoundTrip& operator=(const XRoundTrip&) = delete;

    bool ask() override;

private:
    xcb_connection_t* connection_;
    bool own_;
};

}  // namespace app
