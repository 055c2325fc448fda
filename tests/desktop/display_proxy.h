#pragma once
// A display of the test's own in front of a real server's socket, for displays that
// answer late or let the client down: every byte passes through, with the file
// descriptors sent beside it (as Wayland sends its buffers), late by a set delay each
// way, until the proxy fails the clients (once one of them has sent a set number of bytes,
// or when told). Stalled, nothing passes either way and the connections stay open, as at a
// server that has stopped. Hung up, it reads no more from the clients connected then,
// whose next write fails while they read on, as when a server shuts its side of the
// connection; closed, their connections end, as when a server drops a client: told, all
// of them at once; by bytes, each client as it has sent that many, so that one client's
// bytes cannot spare another. Clients that connect later pass as before. Runs on a thread
// of its own until it ends.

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
    enum class Failure { stall, hangUp, close };

    // Listens on `listenOn`, and connects each client to `server`, a unix socket; one whose
    // name begins with '@' is abstract, as ss(8) shows them.
    DisplayProxy(std::filesystem::path listenOn, std::filesystem::path server, std::chrono::milliseconds oneWay,
                 std::size_t failAfter = never, Failure how = Failure::stall);
    ~DisplayProxy();
    DisplayProxy(const DisplayProxy&) = delete;
    DisplayProxy& operator=(const DisplayProxy&) = delete;

    void fail(Failure how);  // once: a proxy fails its clients one way
    // When it failed the clients; the time point's epoch while it has not.
    std::chrono::steady_clock::time_point failedAt() const { return failedAt_; }

private:
    void run();

    std::filesystem::path listenOn_, server_;
    std::chrono::milliseconds oneWay_;
    std::size_t failAfter_;
    Failure how_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> failed_{false}, stalled_{false}, hangUpNow_{false}, closeNow_{false}, ending_{false};
    std::atomic<std::chrono::steady_clock::time_point> failedAt_{};
    std::thread thread_;
};

}  // namespace desktop
