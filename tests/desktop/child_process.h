#pragma once
// A program started by a test and ended by its pid: the X server, the window manager,
// the game itself.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class ChildProcess {
public:
    // Starts argv[0] (searched in PATH) with the test's environment plus `extraEnv`
    // ("NAME=value"); `keepFd` is left open in the child; its standard error goes to
    // `stderrFile` where one is named.
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                          int keepFd = -1, const std::string& stderrFile = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // terminates the child if it still runs

    pid_t pid() const { return pid_; }
    bool running();

    // The wait status once the child has ended within `timeout`, or nothing.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    void terminate();  // SIGTERM, then SIGKILL if it lingers

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Whether a program is found in PATH, for tests that need one Debian may leave out.
bool installed(const std::string& program);

// The whole of a file a program wrote, such as its standard error; empty where there is none.
std::string fileText(const std::string& path);

}  // namespace desktop
