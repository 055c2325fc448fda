// A display that answers late is no display that has stopped answering: the program waits
// for it, however long its start takes, and once the window is open the bound is over.
//
// BINGO_PROGRAM names the program to start, WAYLAND_PROGRAM the program with a hook that
// tells when the compositor has shown its window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/start_watch.h"
#include "desktop/display_claim.h"
#include "desktop/display_proxy.h"
#include "desktop/troubled_display.h"
#include "desktop/weston.h"
#include "desktop/x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace desktop;

TEST(SlowDisplay, AnXServerThatAnswersLateButWithinTheBoundKeepsTheGame) {
    const Scratch scratch;
    XSession session(QSize(640, 480), false);
    const auto started = Clock::now();
    std::unique_ptr<ChildProcess> game;
    const auto late = app::displayAnswerBound / 2;
    {
        const StoppedServer stop(session.serverPid());
        game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + session.display()}, scratch / "stderr");
        std::this_thread::sleep_for(late);
    }
    ASSERT_NE(session.waitForWindow("Orvel Bingo", 30s), 0u)
        << "no window after a display that answered after " << late.count() << " s; " << fileText(scratch / "stderr");
    std::this_thread::sleep_until(started + app::displayAnswerBound + 2s);
    EXPECT_TRUE(game->running()) << "the game ended with " << waitStatusText(*game->waitFor(0ms))
                                 << " once the bound had passed: " << fileText(scratch / "stderr");
}

// Every answer a quarter of a second late, as over a long network path: the start takes
// longer than the bound, and each request is answered all the same.
TEST(SlowDisplay, AnXServerWithAQuarterSecondRoundTripOpensTheWindow) {
    const Scratch scratch;
    XSession session(QSize(1280, 1024), false);
    const ClaimedDisplay claimed(ClaimedDisplay::Connections::Refused);
    const DisplayProxy slow(xSocket(claimed.name()), xAbstractSocket(session.display()), 125ms);
    const auto started = Clock::now();
    auto game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + claimed.name()}, scratch / "stderr");
    const WindowId w = session.waitForWindow("Orvel Bingo", 90s);
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started);
    ASSERT_NE(w, 0u) << "no window within 90 s; the program " << (game->running() ? "still runs" : "ended")
                     << ": " << fileText(scratch / "stderr");
    std::printf("the window opened after %lld s at a round trip of 250 ms\n", static_cast<long long>(took.count()));
    // Its first frame follows the window: the bound is over once it is on the screen.
    std::this_thread::sleep_for(app::displayAnswerBound / 2);
    EXPECT_TRUE(game->running()) << "the game ended with " << waitStatusText(*game->waitFor(0ms)) << ": "
                                 << fileText(scratch / "stderr");
}

// Every answer two seconds late: Qt's few round trips to a compositor take longer than
// the bound, and the program's own question is answered all the same.
TEST(SlowDisplay, AWaylandCompositorWithATwoSecondRoundTripOpensTheWindow) {
    if (!installed("weston")) GTEST_SKIP() << "needs weston (Debian package weston)";
    namespace fs = std::filesystem;
    const Scratch scratch;
    const fs::path runtime = required("XDG_RUNTIME_DIR");
    const Weston weston((scratch / "weston.log").string());
    const DisplayProxy slow(runtime / "slow-compositor", runtime / weston.socket(), 1000ms);
    const auto started = Clock::now();
    auto game = launch(required("WAYLAND_PROGRAM"),
                       {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=slow-compositor", "DISPLAY=",
                        "WAYLAND_PICTURE=" + (scratch / "shown.png").string()},
                       scratch / "stderr");
    while (!fs::exists(scratch / "shown.png.txt") && game->running() && Clock::now() < started + 60s)
        std::this_thread::sleep_for(50ms);
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started);
    ASSERT_TRUE(fs::exists(scratch / "shown.png.txt"))
        << "no window within " << took.count() << " s; the program " << (game->running() ? "still runs" : "ended")
        << ": " << fileText(scratch / "stderr");
    std::printf("the window opened after %lld s at a round trip of 2 s\n", static_cast<long long>(took.count()));
    ASSERT_GT(took, app::displayAnswerBound) << "the start took no longer than the bound, so the case shows nothing";
    std::this_thread::sleep_for(app::displayAnswerBound / 2);
    EXPECT_TRUE(game->running()) << "the game ended with " << waitStatusText(*game->waitFor(0ms)) << ": "
                                 << fileText(scratch / "stderr");
}

}  // namespace
