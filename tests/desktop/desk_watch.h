#pragma once
// What a test sees of the desk through an X client of its own, beside the window manager:
// how often the window is configured (moved or resized), the frame requests the program
// sends the window manager, answered as a window manager would where the test plays one,
// and panels along a monitor's edge.

#include <QMargins>
#include <QRect>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct _XDisplay;

namespace desktop {

using WindowId = unsigned long;

// Counts the moves and resizes of a window, the program's own and the window manager's
// alike, from its ConfigureNotify events: those that find it at another place or size
// than the one before, since some window managers tell the same place over and over.
class ConfigureCount {
public:
    ConfigureCount(const std::string& display, WindowId window);
    ConfigureCount(const ConfigureCount&) = delete;
    ConfigureCount& operator=(const ConfigureCount&) = delete;
    ~ConfigureCount();

    struct Settled {
        int configures;                    // moves and resizes since the count began
        std::chrono::milliseconds last;    // from then to the last of them
        bool still;                        // none came for the quiet time before the timeout
    };
    void restart();
    // Once none has come for `quiet`, or at `timeout` after the count began.
    Settled settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);

private:
    _XDisplay* dpy_;
    WindowId window_;
    int count_ = 0;
    QRect at_;  // where the window was last seen, in root coordinates
    std::chrono::steady_clock::time_point began_, last_;
};

// Plays the part of a window manager's frame requests, on a display without one: names
// itself on the root window as a window manager does, and answers each
// _NET_REQUEST_FRAME_EXTENTS after `ignoreFirst` of them with `extents` (left, right, top,
// bottom), on a thread of its own. It manages nothing: windows lie where they ask.
class FrameTeller {
public:
    FrameTeller(const std::string& display, std::array<unsigned long, 4> extents, int ignoreFirst);
    FrameTeller(const FrameTeller&) = delete;
    FrameTeller& operator=(const FrameTeller&) = delete;
    ~FrameTeller();

    int requests() const { return requests_; }  // received so far

private:
    void run();

    _XDisplay* dpy_;
    std::array<unsigned long, 4> extents_;
    int ignoreFirst_;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Counts the frame requests sent to the window manager, whoever answers them.
class FrameRequestCount {
public:
    explicit FrameRequestCount(const std::string& display);
    FrameRequestCount(const FrameRequestCount&) = delete;
    FrameRequestCount& operator=(const FrameRequestCount&) = delete;
    ~FrameRequestCount();
    int requests();  // received so far

private:
    _XDisplay* dpy_;
    int requests_ = 0;
};

// A panel of `area` (in root coordinates) along the bottom edge of a monitor, reserving
// its height there as a desktop's panel does (_NET_WM_STRUT_PARTIAL). Returns once the
// window manager lists it among its clients.
class Panel {
public:
    Panel(const std::string& display, QRect area);
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    ~Panel();

private:
    _XDisplay* dpy_;
};

}  // namespace desktop
