// The bound on the program's start, up to its first frame on the screen: a display that
// stops answering at any moment of it, from before the connection to the last request
// before the frame, is given up in one line naming it, with status 1, after the bound
// and not before; whatever platform Qt tries first, and whatever signals the program's
// parent blocked.
//
// BINGO_PROGRAM names the program to start.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/display_claim.h"
#include "desktop/display_proxy.h"
#include "desktop/troubled_display.h"
#include "desktop/weston.h"
#include "desktop/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace desktop;

// The bound stated here, not read from the program, so that a bound changed there shows.
constexpr auto bound = 10s;
constexpr auto slack = 10s;  // for a start-up on a busy machine
// The program asks ten times a second: its last answer may come a little before the
// display falls silent by the test's clock.
constexpr auto lastAnswerEarlier = 500ms;

std::chrono::milliseconds since(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t);
}

// The program started with SIGALRM blocked, as a parent that blocks it leaves it.
std::unique_ptr<ChildProcess> launchWithAlarmBlocked(const std::vector<std::string>& env, const fs::path& stderrFile) {
    sigset_t alarm, before;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &before);
    auto program = launch(required("BINGO_PROGRAM"), env, stderrFile);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return program;
}

// A connection to a unix socket, for a child to inherit.
int connectedTo(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to " + path.string());
    return fd;
}

// Connections into a silent display's backlog until it takes no more, held while this
// lasts: what clients meet at a wedged server that enough of them have knocked at.
class FullBacklog {
public:
    explicit FullBacklog(const std::string& display) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = xAbstractSocket(display).string().substr(1);
        name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        for (;;) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
                fds_.push_back(fd);
                continue;
            }
            const int error = errno;
            if (fd >= 0) close(fd);
            if (error == EAGAIN) return;
            throw std::runtime_error("cannot fill the backlog of " + display);
        }
    }
    ~FullBacklog() {
        for (const int fd : fds_) close(fd);
    }
    FullBacklog(const FullBacklog&) = delete;
    FullBacklog& operator=(const FullBacklog&) = delete;

private:
    std::vector<int> fds_;
};

// A program started, the line it must end with, and from when the display was silent.
struct Case {
    const char* what;
    std::string line;
    std::unique_ptr<ChildProcess> program;
    std::function<Clock::time_point()> silentSince;
};

void expectGivenUp(std::vector<Case>& cases, const Scratch& scratch) {
    const auto started = Clock::now();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const auto status = c.program->waitFor(
            std::chrono::duration_cast<std::chrono::milliseconds>(bound + 2 * slack - (Clock::now() - started)));
        const Clock::time_point silent = c.silentSince();
        if (!status) {
            ADD_FAILURE() << "the program still waits, " << since(silent).count() << " ms after its display fell silent";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
        EXPECT_EQ(fileText(scratch / std::to_string(k)), c.line);
        ASSERT_NE(silent, Clock::time_point()) << "the display never fell silent";
        EXPECT_GE(since(silent), bound - lastAnswerEarlier) << "given up before the display had its time";
    }
}

TEST(StartBound, ADisplaySilentAtAnyMomentOfTheStartIsGivenUpInOneLineAfterTheBound) {
    const Scratch scratch;
    const fs::path runtime = required("XDG_RUNTIME_DIR");
    const ClaimedDisplay silentX(ClaimedDisplay::Connections::Unanswered);
    const ClaimedDisplay wedged(ClaimedDisplay::Connections::Unanswered);
    const FullBacklog full(wedged.name());
    const SilentListener waylandListener(runtime / "silent-compositor");
    const SilentListener defaultCompositor(runtime / "wayland-0");
    XSession live(QSize(1280, 1024), false);
    XSession stopped(QSize(640, 480), false);
    const StoppedServer stop(stopped.serverPid());
    XSession stoppedLater(QSize(640, 480), false);
    // Qt makes the application with about 6 kB of requests, the window and its first
    // frame with about 10 kB more: stalled in either.
    const ClaimedDisplay early(ClaimedDisplay::Connections::Refused), late(ClaimedDisplay::Connections::Refused);
    DisplayProxy stallsEarly(xSocket(early.name()), xAbstractSocket(live.display()), 0ms, 3000);
    DisplayProxy stallsLate(xSocket(late.name()), xAbstractSocket(live.display()), 0ms, 10000);

    const std::string x = "DISPLAY=", noPlatform = "QT_QPA_PLATFORM=", noSession = "XDG_SESSION_TYPE=";
    auto said = [](const std::string& display) { return "orvel-bingo: " + display + " does not answer\n"; };
    auto xSaid = [&](const std::string& display) { return said("the display \"" + display + "\""); };
    auto waylandSaid = [&](const std::string& socket) { return said("the Wayland display \"" + socket + "\""); };
    const Clock::time_point launched = Clock::now();
    auto fromLaunch = [&] { return launched; };
    auto fromStall = [](const DisplayProxy& p) { return [&p] { return p.failedAt(); }; };
    std::vector<Case> cases;
    auto add = [&](const char* what, std::vector<std::string> env, std::string line, auto silentSince) {
        env.push_back(noSession);
        cases.push_back({what, std::move(line), launch(required("BINGO_PROGRAM"), env, scratch / std::to_string(cases.size())),
                         silentSince});
    };
    add("a socket that accepts and never answers", {x + silentX.name()}, xSaid(silentX.name()), fromLaunch);
    add("a socket that takes no more connections", {x + wedged.name()}, xSaid(wedged.name()), fromLaunch);
    add("an X server stopped before the start", {x + stopped.display()}, xSaid(stopped.display()), fromLaunch);
    add("a proxy that stalls while Qt makes its application", {x + early.name()}, xSaid(early.name()),
        fromStall(stallsEarly));
    add("a proxy that stalls while the window is made and shown", {x + late.name()}, xSaid(late.name()),
        fromStall(stallsLate));
    add("a Wayland socket that accepts and never answers",
        {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=silent-compositor", x}, waylandSaid("silent-compositor"),
        fromLaunch);
    // The test runs with WAYLAND_DISPLAY unset.
    add("X by default, where no compositor is named", {noPlatform, x + silentX.name()},
        xSaid(silentX.name()), fromLaunch);
    add("Wayland first by default where a compositor is named, though X answers",
        {noPlatform, "WAYLAND_DISPLAY=silent-compositor", x + live.display()}, waylandSaid("silent-compositor"),
        fromLaunch);
    cases.push_back({"Wayland first in a Wayland session, though X answers", waylandSaid("wayland-0"),
                     launch(required("BINGO_PROGRAM"),
                            {noPlatform, "XDG_SESSION_TYPE=wayland", x + live.display()},
                            scratch / std::to_string(cases.size())),
                     fromLaunch});
    add("the first of a list of platforms, though the second answers",
        {"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=silent-compositor", x + live.display()},
        waylandSaid("silent-compositor"), fromLaunch);
    add("the next of a list once the first has failed",
        {"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=no-compositor", x + silentX.name()}, xSaid(silentX.name()),
        fromLaunch);
    cases.push_back({"started with SIGALRM blocked", xSaid(silentX.name()),
                     launchWithAlarmBlocked({x + silentX.name(), noSession}, scratch / std::to_string(cases.size())),
                     fromLaunch});
    // Stopped once the program has begun, wherever in its start that falls.
    Clock::time_point stoppedAt;
    add("an X server stopped 20 ms after the start", {x + stoppedLater.display()}, xSaid(stoppedLater.display()),
        [&] { return stoppedAt; });
    std::this_thread::sleep_for(20ms);
    const StoppedServer stopLater(stoppedLater.serverPid());
    stoppedAt = Clock::now();

    expectGivenUp(cases, scratch);
}

// The program asks the compositor over a connection of its own, as Qt's cannot be
// reached: stalled at any moment, Qt's connection and the program's own stall alike.
TEST(StartBound, AWaylandCompositorSilentAtAnyMomentOfTheStartIsGivenUpInOneLineAfterTheBound) {
    if (!installed("weston")) GTEST_SKIP() << "needs weston (Debian package weston)";
    const Scratch scratch;
    const fs::path runtime = required("XDG_RUNTIME_DIR");
    const Weston live((scratch / "live.log").string()), stopped((scratch / "stopped.log").string());
    const StoppedServer stop(stopped.pid());
    // Qt sends 24 bytes before its first round trip, about 1000 by its first frame.
    DisplayProxy stallsEarly(runtime / "stalls-early", runtime / live.socket(), 0ms, 30);
    DisplayProxy stallsLate(runtime / "stalls-late", runtime / live.socket(), 0ms, 900);

    const Clock::time_point launched = Clock::now();
    auto fromLaunch = [&] { return launched; };
    auto fromStall = [](const DisplayProxy& p) { return [&p] { return p.failedAt(); }; };
    std::vector<Case> cases;
    auto add = [&](const char* what, const std::string& socket, std::function<Clock::time_point()> silentSince) {
        cases.push_back({what, "orvel-bingo: the Wayland display \"" + socket + "\" does not answer\n",
                         launch(required("BINGO_PROGRAM"),
                                {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + socket, "DISPLAY="},
                                scratch / std::to_string(cases.size())),
                         std::move(silentSince)});
    };
    add("weston stopped before the start", stopped.socket(), fromLaunch);
    add("a proxy that stalls while Qt makes its application", "stalls-early", fromStall(stallsEarly));
    add("a proxy that stalls while the window is made and shown", "stalls-late", fromStall(stallsLate));
    // Qt takes a connection handed down in place of any socket: the program cannot ask
    // that compositor, nor may it ask the one WAYLAND_DISPLAY names in its stead.
    const int handedDown = connectedTo(runtime / stopped.socket());
    cases.push_back({"a connection to a stopped weston handed down, though another answers",
                     "orvel-bingo: the Wayland display handed down in WAYLAND_SOCKET does not answer\n",
                     std::make_unique<ChildProcess>(
                         std::vector<std::string>{required("BINGO_PROGRAM")},
                         std::vector<std::string>{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=" + std::to_string(handedDown),
                                                  "WAYLAND_DISPLAY=" + live.socket(), "DISPLAY="},
                         handedDown, (scratch / std::to_string(cases.size())).string()),
                     fromLaunch});
    close(handedDown);
    // Stopped once the program has begun, wherever in its start that falls.
    const Weston stoppedLater((scratch / "stopped-later.log").string());
    Clock::time_point stoppedAt;
    add("weston stopped 50 ms after the start", stoppedLater.socket(), [&] { return stoppedAt; });
    std::this_thread::sleep_for(50ms);
    const StoppedServer stopLater(stoppedLater.pid());
    stoppedAt = Clock::now();
    expectGivenUp(cases, scratch);
}

}  // namespace
