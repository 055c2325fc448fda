#pragma once
// An X display number held by a test, so that no X server started meanwhile takes it: its
// abstract socket, the one X servers on Linux listen on and clients try first, bound by
// the test. Nothing is written to the file system.

#include <filesystem>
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

// Where an X server on `display` (":N") listens: its abstract socket, written with a
// leading '@' as ss(8) shows it, which clients try first; then the path, where a proxy of
// the test listens behind a claim whose connections are refused.
std::filesystem::path xAbstractSocket(const std::string& display);
std::filesystem::path xSocket(const std::string& display);

}  // namespace desktop
