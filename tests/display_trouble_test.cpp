// The built program when its display lets it down: an X server killed under a running
// game or at any moment of the start, a connection closed by xkill, a compositor killed,
// a display that refuses the program; and what Qt itself says while the program starts,
// which must reach standard error as Qt prints it.
//
// BINGO_PROGRAM names the program to start, QT_START the reference: a program that makes a
// QApplication and nothing else; WAYLAND_PROGRAM the program with a hook that tells when
// the compositor has shown its window.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "desktop/display_claim.h"
#include "desktop/display_proxy.h"
#include "desktop/troubled_display.h"
#include "desktop/weston.h"
#include "desktop/x_session.h"
#include "ui/layout.h"
#include "ui/qt/label_painter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop::ChildProcess;
using desktop::DisplayProxy;
using desktop::fileText;
using desktop::launch;
using desktop::required;
using desktop::Scratch;
using desktop::waitStatusText;
using desktop::XSession;

constexpr QRgb tableGreen = qRgb(0, 192, 0);

// Presses Start once the program's window shows its Start bar (a click before it would go
// nowhere), and waits until the game runs.
void startGame(XSession& session) {
    const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
    ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
    const ui::FrmbingoControls controls;
    const QRect startBar = ui::qt::toPixels(controls.Cmdstart.rect());
    const QPoint onStartBar = startBar.topLeft() + QPoint(4, 4);
    ASSERT_NE(session.grabUntil(w, [&](const QImage& s) { return s.pixel(onStartBar) != tableGreen; }, 10s)
                  .pixel(onStartBar),
              tableGreen)
        << "the Start bar does not show";
    session.click(session.clientArea(w).topLeft() + startBar.center());
    ASSERT_EQ(session.grabUntil(w, [&](const QImage& s) { return s.pixel(onStartBar) == tableGreen; }, 10s)
                  .pixel(onStartBar),
              tableGreen)
        << "the game did not start";
}

// Whether the window has painted its table, within 10 s.
bool showsTheTable(XSession& session, desktop::WindowId w) {
    const auto green = [](const QImage& s) {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) == tableGreen) return true;
        return false;
    };
    return green(session.grabUntil(w, green, 10s));
}

// Whether the compositor showed the window of WAYLAND_PROGRAM started with
// WAYLAND_PICTURE=`picture`, within 30 s.
bool shownOnWayland(const fs::path& picture, ChildProcess& game) {
    const fs::path shown = picture.string() + ".txt";
    const auto deadline = Clock::now() + 30s;
    while (!fs::exists(shown) && game.running() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    return fs::exists(shown);
}

TEST(DisplayTrouble, AnXServerKilledUnderARunningGameEndsItInOneLine) {
    const Scratch scratch;
    XSession session(QSize(1280, 1024), false);
    auto game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + session.display()}, scratch / "stderr");
    startGame(session);
    if (HasFatalFailure()) return;

    session.endServer(SIGKILL);
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status) << "the program still runs without its display";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
    EXPECT_EQ(fileText(scratch / "stderr"), "orvel-bingo: the display \"" + session.display() + "\" went away\n");
}

// Killed while Qt connects, makes its screens or the window: whatever the moment, the
// program says in its one line that the display went away, or, killed before the
// connection, that it cannot open it; never a crash, never another library's line. The
// program reaches the server through a display number the test holds, whose listener
// ends with the server, so that no server started meanwhile takes the number.
TEST(DisplayTrouble, AnXServerKilledAtAnyMomentOfTheStartEndsItInOneLine) {
    const Scratch scratch;
    for (int ms = 0; ms < 32; ms += 2) {
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms after the start");
        XSession session(QSize(1280, 1024), false);
        const desktop::ClaimedDisplay held(desktop::ClaimedDisplay::Connections::Refused);
        auto listener = std::make_unique<DisplayProxy>(desktop::xSocket(held.name()),
                                                       desktop::xAbstractSocket(session.display()), 0ms);
        auto game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + held.name()}, scratch / "stderr");
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        session.endServer(SIGKILL);
        listener.reset();
        const auto status = game->waitFor(20s);
        ASSERT_TRUE(status) << "the program still runs without its display";
        const std::string said = fileText(scratch / "stderr");
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status) << ": " << said;
        const std::string display = "the display \"" + held.name() + "\"";
        EXPECT_TRUE(said == "orvel-bingo: " + display + " went away\n" || said == "orvel-bingo: cannot open " + display + "\n")
            << said;
    }
}

// The server stays and closes the program's connection: the line says so, not that it
// went away.
TEST(DisplayTrouble, AConnectionClosedByXkillEndsTheGameInOneLine) {
    if (!desktop::installed("xkill")) GTEST_SKIP() << "needs xkill (Debian package x11-utils)";
    const Scratch scratch;
    XSession session(QSize(1280, 1024), false);
    auto game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + session.display()}, scratch / "stderr");
    const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
    ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
    ChildProcess xkill({"xkill", "-id", std::to_string(w)}, {"DISPLAY=" + session.display()});
    ASSERT_TRUE(xkill.waitFor(20s)) << "xkill did not end";
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status) << "the program still runs without its connection";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
    EXPECT_EQ(fileText(scratch / "stderr"),
              "orvel-bingo: the display \"" + session.display() + "\" closed the connection\n");
}

// The display shuts its side of the program's connection while the program starts or
// under a running game, or drops it: the program's next request fails, or its next read,
// and it says in its one line that the display closed the connection, never ending
// silently by SIGPIPE or in another library's words.
TEST(DisplayTrouble, AConnectionTheDisplayShutsEndsTheProgramInOneLine) {
    const bool weston = desktop::installed("weston");
    const Scratch scratch;
    const fs::path runtime = required("XDG_RUNTIME_DIR");
    XSession session(QSize(1280, 1024), false);
    const auto compositor = weston ? std::make_unique<desktop::Weston>((scratch / "weston.log").string()) : nullptr;
    using Failure = DisplayProxy::Failure;
    constexpr std::size_t underTheGame = DisplayProxy::never;
    struct Case {
        const char* what;
        bool wayland;
        std::size_t after;  // the bytes the program sends first over one connection
        Failure how;
    };
    const Case cases[] = {
        {"X, shut while Qt makes its application", false, 3000, Failure::hangUp},
        {"X, shut under a running game", false, underTheGame, Failure::hangUp},
        // Qt's first request and round trip: Qt waits for its answer in making the application.
        {"Wayland, dropped while Qt makes its application", true, 24, Failure::close},
        {"Wayland, dropped under the shown window", true, underTheGame, Failure::close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The X cases first: their outcome stands where weston is missing.
        if (c.wayland && !weston) GTEST_SKIP() << "needs weston (Debian package weston)";
        std::unique_ptr<desktop::ClaimedDisplay> claimed;
        const std::string waylandName = "shuts-" + std::to_string(&c - cases);
        if (!c.wayland) claimed = std::make_unique<desktop::ClaimedDisplay>(desktop::ClaimedDisplay::Connections::Refused);
        DisplayProxy proxy(c.wayland ? runtime / waylandName : desktop::xSocket(claimed->name()),
                           c.wayland ? runtime / compositor->socket() : desktop::xAbstractSocket(session.display()), 0ms,
                           c.after, c.how);
        const fs::path picture = scratch / "shown.png";
        fs::remove(picture.string() + ".txt");
        auto game = c.wayland ? launch(required("WAYLAND_PROGRAM"),
                                       {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + waylandName, "DISPLAY=",
                                        "WAYLAND_PICTURE=" + picture.string()},
                                       scratch / "stderr")
                              : launch(required("BINGO_PROGRAM"), {"DISPLAY=" + claimed->name()}, scratch / "stderr");
        if (c.after == underTheGame) {
            if (c.wayland)
                ASSERT_TRUE(shownOnWayland(picture, *game)) << "not shown: " << fileText(scratch / "stderr");
            else
                startGame(session);
            if (HasFatalFailure()) return;
            proxy.fail(c.how);
        }
        const auto status = game->waitFor(20s);
        ASSERT_TRUE(status) << "the program still runs without its connection";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
        const std::string display = c.wayland ? "the Wayland display \"" + waylandName + "\""
                                              : "the display \"" + claimed->name() + "\"";
        EXPECT_EQ(fileText(scratch / "stderr"), "orvel-bingo: " + display + " closed the connection\n");
    }
}

TEST(DisplayTrouble, AWaylandCompositorKilledUnderARunningGameEndsItInOneLine) {
    if (!desktop::installed("weston")) GTEST_SKIP() << "needs weston (Debian package weston)";
    const Scratch scratch;
    auto weston = std::make_unique<desktop::Weston>((scratch / "weston.log").string());
    const std::string socket = weston->socket();
    auto game = launch(required("WAYLAND_PROGRAM"),
                       {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + socket, "DISPLAY=",
                        "WAYLAND_PICTURE=" + (scratch / "shown.png").string()},
                       scratch / "stderr");
    ASSERT_TRUE(shownOnWayland(scratch / "shown.png", *game)) << "weston did not show the window: "
                                                               << fileText(scratch / "stderr");
    kill(weston->pid(), SIGKILL);
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status) << "the program still runs without its compositor";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
    EXPECT_EQ(fileText(scratch / "stderr"), "orvel-bingo: the Wayland display \"" + socket + "\" went away\n");
}

// A server that lets in only clients with its cookie: one with another cookie, or with an
// XAUTHORITY file that is not there, is told why in the program's one line.
TEST(DisplayTrouble, AServerThatRefusesTheProgramIsNamedWithTheReasonInOneLine) {
    const Scratch scratch;
    desktop::CookieServer server(scratch / "cookie");
    desktop::writeCookie(scratch / "other-cookie");
    const std::string refused = "orvel-bingo: cannot open the display \"" + server.display() + "\": ";
    struct Case {
        const char* what;
        std::string authority, line;
    };
    const Case cases[] = {
        {"a cookie the server does not know", (scratch / "other-cookie").string(),
         refused + "Invalid MIT-MAGIC-COOKIE-1 key\n"},
        {"no XAUTHORITY file", (scratch / "no-such-file").string(),
         refused + "the XAUTHORITY file \"" + (scratch / "no-such-file").string() + "\" does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + server.display(), "XAUTHORITY=" + c.authority},
                           scratch / "stderr");
        const auto status = game->waitFor(20s);
        ASSERT_TRUE(status) << "the program still runs";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
        EXPECT_EQ(fileText(scratch / "stderr"), c.line);
    }
    // With the server's own cookie the window opens: the refusals were the cookies'.
    auto game = launch(required("BINGO_PROGRAM"),
                       {"DISPLAY=" + server.display(), "XAUTHORITY=" + (scratch / "cookie").string()}, scratch / "stderr");
    EXPECT_FALSE(game->waitFor(3s)) << "the program ended with its cookie: " << fileText(scratch / "stderr");
}

// What the program prints while it starts, against what Qt prints for a QApplication and
// nothing else in the same environment: the same lines, first, in the same order.
TEST(DisplayTrouble, QtsStartUpDiagnosticsReachStandardErrorAsQtPrintsThem) {
    const Scratch scratch;
    XSession session(QSize(1280, 1024), false);
    std::ofstream(scratch / "not-a-directory") << "";
    const std::string noRuntime = "XDG_RUNTIME_DIR=" + (scratch / "not-a-directory" / "runtime").string();
    const std::string fallback = "QT_QPA_PLATFORM=nosuchplatform;xcb";
    struct Case {
        const char* what;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"a logging rule that turns on the plugin loader's debug lines", {"QT_LOGGING_RULES=qt.qpa.plugin=true"}},
        {"a platform plugin that is missing, and the fallback to xcb", {fallback}},
        {"a runtime directory that cannot be made, told without a category", {noRuntime}},
        {"all of them through a message pattern with every field of the context",
         {fallback, noRuntime, "QT_LOGGING_RULES=qt.qpa.plugin=true",
          "QT_MESSAGE_PATTERN=%{type} [%{category}] %{file}:%{line} %{function}: %{message}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = c.env;
        env.push_back("DISPLAY=" + session.display());
        auto reference = launch(required("QT_START"), env, scratch / "qt.txt");
        const auto referenceStatus = reference->waitFor(30s);
        ASSERT_TRUE(referenceStatus && WIFEXITED(*referenceStatus) && WEXITSTATUS(*referenceStatus) == 0)
            << "the reference did not start Qt";
        const std::string qt = fileText(scratch / "qt.txt");
        ASSERT_FALSE(qt.empty()) << "Qt said nothing here, so the case shows nothing";

        auto game = launch(required("BINGO_PROGRAM"), env, scratch / "game.txt");
        const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
        // The program holds what it is told until its display has served the whole start.
        ASSERT_TRUE(showsTheTable(session, w)) << "the window does not paint";
        game->terminate();
        const std::string said = fileText(scratch / "game.txt");
        EXPECT_EQ(said.substr(0, qt.size()), qt) << "the program said:\n" << said;
    }
}

}  // namespace
