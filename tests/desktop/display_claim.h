#pragma once
// An X display number held by a test, so that no X server started meanwhile takes it: its
// abstract socket, the one X servers on Linux listen on and clients try first, bound by
// the test. Nothing is written to the file system.

#include <string>

namespace desktop {

class ClaimedDisplay {
public:
    // Unanswered connections are taken into the backlog and never read, as a wedged
    // server takes them; refused ones meet what they meet where no server runs.
    enum class Connections { Refused, Unanswered };
    explicit ClaimedDisplay(Connections connections);
    ClaimedDisplay(const ClaimedDisplay&) = delete;
    ClaimedDisplay& operator=(const ClaimedDisplay&) = delete;
    ~ClaimedDisplay();

    std::string name() const { return ":" + std::to_string(number_); }  // ":N"

private:
    int number_ = 0;
    int fd_ = -1;
};

}  // namespace desktop
