// The built program on a desktop that does not play along, in a real X server with a
// window manager: with and without a session bus and a runtime directory, where libdbus
// would autolaunch a bus; another program destroying the window outright; a resize to
// the largest size X allows.
//
// BINGO_PROGRAM names the program to start.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/x_session.h"
#include "ui/layout.h"
#include "ui/qt/label_painter.h"

// Xlib last: its macros clash with Qt's and GoogleTest's names.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop::ChildProcess;
using desktop::XSession;

constexpr QRgb tableGreen = qRgb(0, 192, 0);

long long rssKb(pid_t pid) {
    std::istringstream status(desktop::fileText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return -1;
}

class HostileDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = fs::temp_directory_path() / ("hostile-desktop-" + std::to_string(getpid()));
        fs::create_directories(scratch);
        // The environment every program of the test starts from: private, and no bus.
        setenv("HOME", scratch.c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("AT_SPI_BUS_ADDRESS");
        session = std::make_unique<XSession>();
    }

    static void TearDownTestSuite() {
        session.reset();
        fs::remove_all(scratch);
    }

    // The program after `argv`, with `extraEnv`.
    static std::unique_ptr<ChildProcess> launch(std::vector<std::string> argv, std::vector<std::string> extraEnv = {}) {
        const char* program = std::getenv("BINGO_PROGRAM");
        if (!program) throw std::runtime_error("BINGO_PROGRAM names the program under test");
        argv.push_back(program);
        extraEnv.push_back("DISPLAY=" + session->display());
        extraEnv.push_back("QT_QPA_PLATFORM=xcb");
        return std::make_unique<ChildProcess>(argv, extraEnv);
    }

    static desktop::WindowId waitForGame() { return session->waitForWindow("Orvel Bingo", 30s); }

    // Screenshots until `done` holds or 10 s have passed; the last one.
    static QImage waitForPicture(desktop::WindowId w, const std::function<bool(const QImage&)>& done) {
        return session->grabUntil(w, done, 10s);
    }

    // Alt+S, answered once the Start bar has left the table green.
    static bool startsTheGame(desktop::WindowId w) {
        session->activate(w);
        session->pressKeys({"Alt_L", "s"});
        const QPoint onStartBar = ui::qt::toPixels(controls.Cmdstart.rect()).topLeft() + QPoint(4, 4);
        return waitForPicture(w, [&](const QImage& s) { return s.pixel(onStartBar) == tableGreen; }).pixel(onStartBar) ==
               tableGreen;
    }

    static void expectExitStatus0(ChildProcess& game, const char* after) {
        const auto status = game.waitFor(10s);
        ASSERT_TRUE(status) << "the program still runs " << after;
        EXPECT_TRUE(WIFEXITED(*status)) << "the program was killed by signal " << WTERMSIG(*status) << " " << after;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << after;
    }

    static inline fs::path scratch;
    static inline std::unique_ptr<XSession> session;
    static inline ui::FrmbingoControls controls;
};

// Whatever the program does, traced: every process it makes is a thread, and the one
// program executed is itself. Without a bus address libdbus looks for the user bus in the
// runtime directory and, finding none, runs /usr/bin/dbus-launch by its full path, so
// nothing in PATH can stand in for it.
TEST_F(HostileDesktop, RunsNoOtherProgramWithOrWithoutASessionBusOrARuntimeDirectory) {
    ASSERT_TRUE(fs::exists("/usr/bin/dbus-launch")) << "without dbus-x11, an autolaunch has nothing to run";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr) << "the session bus's socket goes into the runtime directory";
    const fs::path busSocket = fs::path(runtime) / "session-bus";
    auto bus = std::make_unique<ChildProcess>(std::vector<std::string>{
        "dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + busSocket.string()});
    for (auto deadline = Clock::now() + 20s; !fs::exists(busSocket) && Clock::now() < deadline;)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(busSocket)) << "the session bus did not start";

    const std::string busAddress = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + busSocket.string();
    const std::vector<std::string> noRuntime = {"env", "-u", "XDG_RUNTIME_DIR"};
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::vector<std::string> before = {};
    };
    const Case cases[] = {
        {"without a session bus", {}},
        {"with a session bus", {busAddress}},
        {"without a session bus or a runtime directory", {}, noRuntime},
        {"with a session bus and without a runtime directory", {busAddress}, noRuntime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path trace = scratch / "trace.txt";
        // LeakSanitizer's check at exit stops the threads with a tracer process of its own,
        // which the trace would both see and block.
        std::vector<std::string> env = c.env;
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0");
        std::vector<std::string> argv = c.before;
        for (const char* a : {"strace", "-f", "-qq", "-o", trace.c_str(), "-e", "trace=execve,fork,vfork,clone,clone3"})
            argv.emplace_back(a);
        auto game = launch(argv, env);
        const desktop::WindowId w = waitForGame();
        ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
        EXPECT_TRUE(startsTheGame(w)) << "Alt+S was not answered";
        session->click(session->clientArea(w).topLeft() + ui::qt::toPixels(controls.Lblnum[12].rect()).center());
        std::this_thread::sleep_for(500ms);
        session->requestClose(w);
        expectExitStatus0(*game, "after the close request");

        std::istringstream lines(desktop::fileText(trace));
        int programs = 0, calls = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("execve(") != std::string::npos) {
                ++programs;
                EXPECT_NE(line.find(std::getenv("BINGO_PROGRAM")), std::string::npos) << "executed: " << line;
            }
            const bool makesAProcess = line.find("fork(") != std::string::npos ||
                                       ((line.find("clone(") != std::string::npos || line.find("clone3(") != std::string::npos) &&
                                        line.find("CLONE_THREAD") == std::string::npos);
            EXPECT_FALSE(makesAProcess) << "made a process: " << line;
            ++calls;
        }
        EXPECT_EQ(programs, 1) << "the trace holds " << calls << " lines";
        fs::remove(trace);
    }
}

TEST_F(HostileDesktop, DestroyingTheWindowFromOutsideEndsTheProgramWithStatus0) {
    auto game = launch({});
    const desktop::WindowId w = waitForGame();
    ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
    Display* other = XOpenDisplay(session->display().c_str());  // another program's connection
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, w);
    XCloseDisplay(other);
    expectExitStatus0(*game, "after its window was destroyed");
}

TEST_F(HostileDesktop, TheLargestSizeXAllowsKeepsMemorySmallAndTheGameAnswering) {
    auto game = launch({});
    const desktop::WindowId w = waitForGame();
    ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
    waitForPicture(w, [](const QImage& s) { return s.pixel(5, 5) == tableGreen; });

    session->resize(w, QSize(32767, 32767));
    const QSize screen = session->screenSize();
    // Settled: the size holds still for half a second.
    QSize seen, last = session->clientArea(w).size();
    for (auto still = Clock::now(), deadline = Clock::now() + 10s; Clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);
        seen = session->clientArea(w).size();
        if (seen != last) still = Clock::now();
        else if (Clock::now() - still > 500ms) break;
        last = seen;
    }
    EXPECT_LE(seen.width(), screen.width());
    EXPECT_LE(seen.height(), screen.height());
    const long long rss = rssKb(game->pid());
    EXPECT_GT(rss, 0);
    EXPECT_LT(rss, 100 * 1024) << "resident memory in kB at " << seen.width() << " x " << seen.height();
    std::printf("resident memory after asking for 32767 x 32767: %lld kB at %d x %d\n", rss, seen.width(), seen.height());

    // Maximised, so that the whole window lies on the screen to be read back.
    session->maximise(w);
    const QImage shot = waitForPicture(w, [](const QImage& s) {
        return s.width() > 968 && s.pixel(s.width() - 1, s.height() - 1) == tableGreen;
    });
    ASSERT_FALSE(shot.isNull()) << "the maximised window could not be read back";
    EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), tableGreen) << "the far corner is not table green";
    EXPECT_TRUE(startsTheGame(w)) << "Alt+S was not answered after the resize";
}

}  // namespace
