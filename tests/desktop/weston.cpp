/*
 * Starts weston under a socket name built from the test's pid and a counter, then holds the
 * constructor until that socket exists in XDG_RUNTIME_DIR. A client can therefore connect as soon
 * as the object is built. The wait ends in an exception if weston exits first or 20 s pass.
 */
#include "desktop/weston.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace desktop {

namespace {

std::string newSocketName() {
    static int made = 0;  // a test may run more than one
    return "bingo-weston-" + std::to_string(getpid()) + "-" + std::to_string(made++);
}

}  // namespace

Weston::Weston(const std::string& logFile) : socket_(newSocketName()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) throw std::runtime_error("weston needs XDG_RUNTIME_DIR");
    weston_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "weston", "--backend=headless-backend.so", "--socket=" + socket_, "--no-config", "--idle-time=0",
        "--width=1280", "--height=1024", "--log=" + logFile});
    const std::filesystem::path path = std::filesystem::path(runtime) / socket_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(path)) {
        // Looked at in each round, so a weston that fails at start is reported at once, with the
        // log to read, not as a timeout.
        if (!weston_->running()) throw std::runtime_error("weston ended at start; see " + logFile);
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("weston made no socket " + path.string() + " within 20 s");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace desktop
