/*
 * Claims a display number by creating its lock file, trying upwards from 5400 until one is free. A
 * lock whose process is gone is removed and claimed anew, and a number whose socket exists without
 * a lock is given back. The object holds the lock until it is destroyed.
 */
#include "desktop/claimed_display.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "desktop/child_process.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

const fs::path socketDir = "/tmp/.X11-unix";

}  // namespace

// Drops the leading colon: ":5400" becomes "X5400" in the socket directory.
fs::path xSocket(const std::string& display) { return socketDir / ("X" + display.substr(1)); }

ClaimedDisplay::ClaimedDisplay() {
    // Made as an X server makes it, where none has run yet.
    if (fs::create_directories(socketDir)) fs::permissions(socketDir, fs::perms::all | fs::perms::sticky_bit);
    for (number_ = 5400;; ++number_) {
        // O_EXCL makes creating the file the claim itself: of two processes trying at once, only
        // one succeeds.
        int fd = open(lockFile().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        if (fd < 0 && errno == EEXIST && heldByTheDead()) {
            // Left by a test that was killed: taken over, as X servers do, unless it is
            // another user's to remove.
            std::error_code ignored;
            fs::remove(socket(), ignored);
            fs::remove(lockFile(), ignored);
            fd = open(lockFile().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        }
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throw std::runtime_error("cannot make " + lockFile().string());
        // Ten columns for the pid and a newline make the 11 bytes written; the twelfth holds the
        // terminating null.
        char pid[12];
        std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
        [[maybe_unused]] const ssize_t written = write(fd, pid, 11);
        close(fd);
        if (!fs::exists(socket())) return;
        fs::remove(lockFile());
    }
}

ClaimedDisplay::~ClaimedDisplay() { fs::remove(lockFile()); }

fs::path ClaimedDisplay::socket() const { return xSocket(name()); }

fs::path ClaimedDisplay::lockFile() const { return "/tmp/.X" + std::to_string(number_) + "-lock"; }

// Signal 0 only tests whether the process exists. A living process of another user gives EPERM,
// not ESRCH, and a lock still empty reads as pid 0, so both count as held.
bool ClaimedDisplay::heldByTheDead() const {
    const int pid = std::atoi(fileText(lockFile()).c_str());
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace desktop
