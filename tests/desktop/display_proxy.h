#pragma once
// A display of the test's own in front of a real server's socket, for displays that
// answer late or stop answering: every byte passes through, late by a set delay each
// way, until the proxy stalls (once a client has sent a set number of bytes, or when
// told), after which nothing passes either way and the connections stay open, as at a
// server that has stopped. Runs on a thread of its own until it ends.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

namespace desktop {

class DisplayProxy {
public:
    static constexpr std::size_t never = std::numeric_limits<std::size_t>::max();

    // Listens on `listenOn`, and connects each client to `server`, a unix socket.
    DisplayProxy(std::filesystem::path listenOn, std::filesystem::path server, std::chrono::milliseconds oneWay,
                 std::size_t stallAfter = never);
    ~DisplayProxy();
    DisplayProxy(const DisplayProxy&) = delete;
    DisplayProxy& operator=(const DisplayProxy&) = delete;

    void stall();
    std::size_t fromClients() const { return fromClients_; }  // bytes the clients sent so far
    // When it stalled; the time point's epoch while it has not.
    std::chrono::steady_clock::time_point stalledAt() const { return stalledAt_; }

private:
    void run();

    std::filesystem::path listenOn_, server_;
    std::chrono::milliseconds oneWay_;
    std::size_t stallAfter_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stalled_{false}, ending_{false};
    std::atomic<std::size_t> fromClients_{0};
    std::atomic<std::chrono::steady_clock::time_point> stalledAt_{};
    std::thread thread_;
};

}  // namespace desktop
