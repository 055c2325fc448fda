#pragma once
// An X display number of the test's own, claimed by its lock file as an X server claims
// one, so that no server started meanwhile takes it; above the numbers servers pick. The
// test puts a socket of its own there: one that never answers, or a proxy.

#include <filesystem>
#include <string>

namespace desktop {

class ClaimedDisplay {
public:
    ClaimedDisplay();
    ~ClaimedDisplay();
    ClaimedDisplay(const ClaimedDisplay&) = delete;
    ClaimedDisplay& operator=(const ClaimedDisplay&) = delete;

    std::string name() const { return ":" + std::to_string(number_); }
    std::filesystem::path socket() const;  // where clients look for the display's server

private:
    std::filesystem::path lockFile() const;
    bool heldByTheDead() const;
    int number_ = 0;
};

// The socket an X server on `display` (":N") listens on.
std::filesystem::path xSocket(const std::string& display);

}  // namespace desktop
