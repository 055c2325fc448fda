#pragma once
// A question to the display that changes nothing, asked over and over while the window
// opens: its answers tell a display that answers, however late, from one that has stopped.

namespace app {

class RoundTrip {
public:
    virtual ~RoundTrip() = default;
    // Asks and waits for the answer, however long it takes; false where the connection
    // broke or could not be made.
    virtual bool ask() = 0;
};

}  // namespace app
