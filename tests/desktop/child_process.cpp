/*
 * Starts a program with posix_spawnp and follows it by its pid until it is reaped. The constructor
 * builds the arguments, the environment and the list of descriptors to close, then spawns.
 * Everything afterwards goes through waitFor, which stores the wait status once the child has
 * ended: running asks it with no timeout, and terminate and the destructor use it to see whether a
 * signal worked.
 */
#include "desktop/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace desktop {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                           int keepFd, const std::string& stderrFile) {
    // The pointers borrow the strings of argv and extraEnv, which outlive the spawn call; both
    // arrays must end in a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The extra variables replace those of the same name.
    auto overridden = [&extraEnv](std::string_view e) {
        // Only the part before '=' is compared, so an extra "DISPLAY=:5400" displaces an inherited
        // "DISPLAY=:0".
        const std::string_view name = e.substr(0, e.find('='));
        for (const std::string& x : extraEnv)
            if (std::string_view(x).substr(0, x.find('=')) == name) return true;
        return false;
    };
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) env.push_back(*e);
    for (const std::string& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Everything but the standard streams and the kept descriptor is closed in the child,
    // so no pipe of the test reaches the programs it starts.
    const int maxFd = static_cast<int>(sysconf(_SC_OPEN_MAX));
    // fcntl fails on a number that is not open, so close actions are added only for descriptors
    // that exist.
    for (int fd = 3; fd < std::min(maxFd, 1024); ++fd)
        if (fd != keepFd && fcntl(fd, F_GETFD) != -1) posix_spawn_file_actions_addclose(&actions, fd);
    if (!stderrFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    // The error comes back as the return value and not in errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
}

ChildProcess::~ChildProcess() { terminate(); }

bool ChildProcess::running() { return !waitFor(std::chrono::milliseconds(0)); }

// Polls every 10 ms without blocking; a timeout of zero still asks once. A child can be reaped
// only once, so the status is kept and later calls answer from it.
std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = status;
            break;
        }
        if (r < 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

void ChildProcess::terminate() {
    // Once the child is reaped its pid may belong to another process, and kill with -1 would
    // signal every process it may reach, so neither case gets a signal.
    if (status_ || pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!waitFor(std::chrono::seconds(5))) {
        kill(pid_, SIGKILL);
        waitFor(std::chrono::seconds(5));
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Empty entries of PATH are skipped, and an unset PATH finds nothing.
bool installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace desktop
