#pragma once
// A headless weston of the test's own, its socket in the test's runtime directory, for
// the program as a Wayland client; stopped by its pid.

#include <sys/types.h>

#include <memory>
#include <string>

#include "desktop/child_process.h"

namespace desktop {

class Weston {
public:
    explicit Weston(const std::string& logFile);  // once its socket is there
    const std::string& socket() const { return socket_; }  // for WAYLAND_DISPLAY
    pid_t pid() const { return weston_->pid(); }

private:
    std::string socket_;
    std::unique_ptr<ChildProcess> weston_;
};

}  // namespace desktop
