#pragma once
// The round trip to a Wayland compositor, over a connection of its own to the socket Qt
// connects to, since Qt offers no way to its own: wl_display.sync, twelve bytes of the
// wire protocol written by hand, answered by its callback's done. The compositor serves
// its clients in one loop: while it answers this one, it is not stopped.

#include <cstdint>
#include <vector>

#include "app/round_trip.h"

namespace app {

class WaylandRoundTrip final : public RoundTrip {
public:
    WaylandRoundTrip();
    ~WaylandRoundTrip() override;
    WaylandRoundTrip(const WaylandRoundTrip&) = delete;
    WaylandRoundTrip& operator=(const WaylandRoundTrip&) = delete;

    bool ask() override;

private:
    int socket_;
    std::uint32_t nextCallback_;
    std::vector<char> unread_;  // the start of an event not yet read whole
};

}  // namespace app
