// The built program on desks of several monitors and under several window managers: Xorg
// with Debian's dummy video driver, whose outputs xrandr switches on and off, moves and
// resizes as it does real monitors, with openbox, fluxbox, icewm, xfwm4 or metacity, or
// none. After every change the window must settle within a handful of moves, lie wholly
// on one monitor clear of its panels, and paint what the offscreen window paints at the
// scale that fits there.
//
// BINGO_PROGRAM names the program to start.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "desktop/desk_watch.h"
#include "desktop/window_checks.h"
#include "desktop/x_session.h"
#include "desktop/xorg_dummy.h"
#include "ui/qt/fit.h"
#include "ui/qt/pixel_grid.h"

void PrintTo(const QRect& r, std::ostream* os) { *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); }
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop::fullSize;
using desktop::Seen;
using desktop::WindowManager;
using Outputs = std::vector<std::optional<QRect>>;

// A window that has settled has not moved for this long.
constexpr auto quiet = 1500ms;
constexpr auto settleTimeout = 20s;
// A handful: the program's move and the window manager's own, a few times over while a
// change arrives in parts.
constexpr int handful = 8;

bool installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    for (std::string dirs = path ? path : ""; !dirs.empty();) {
        const std::size_t colon = dirs.find(':');
        const std::string dir = dirs.substr(0, colon);
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        dirs = colon == std::string::npos ? "" : dirs.substr(colon + 1);
    }
    return false;
}

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The program on a desk of its own: Xorg with these outputs on, under `wm`.
class Desk : public ::testing::Test {
protected:
    // Skips where Xorg with the dummy driver cannot run or the window manager is not
    // installed; check IsSkipped() after it.
    void open(const Outputs& outputs, int primary, WindowManager wm) {
        if (wm != WindowManager::none && !installed(desktop::nameOf(wm)))
            GTEST_SKIP() << desktop::nameOf(wm) << " is not installed (Debian: " << desktop::nameOf(wm) << ")";
        try {
            xorg = std::make_unique<desktop::XorgDummy>(outputs, primary);
        } catch (const desktop::XorgUnavailable& e) {
            GTEST_SKIP() << e.what();
        }
        monitors = outputs;
        session = std::make_unique<desktop::XSession>(xorg->display(), wm);
    }

    void layout(const Outputs& outputs, std::optional<int> primary = {}) {
        Outputs all = outputs;
        all.resize(16);
        xorg->setOutputs(all, primary);
        monitors = outputs;
    }

    void launch(const std::vector<std::string>& env = {}) {
        const char* program = std::getenv("BINGO_PROGRAM");
        ASSERT_NE(program, nullptr) << "BINGO_PROGRAM names the program under test";
        std::vector<std::string> all{"DISPLAY=" + xorg->display(), "QT_QPA_PLATFORM=xcb"};
        all.insert(all.end(), env.begin(), env.end());
        game = std::make_unique<desktop::ChildProcess>(std::vector<std::string>{program}, all, -1, stderrPath());
        window = session->waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(window, 0u) << "no window titled \"Orvel Bingo\" within 30 s";
        configures = std::make_unique<desktop::ConfigureCount>(xorg->display(), window);
    }

    // Ends the program and the desk, the test's own connections to it first.
    void close() {
        configures.reset();
        game.reset();
        session.reset();
        xorg.reset();
    }

    // What the program said, for a case that failed.
    void TearDown() override {
        if (HasFailure()) std::printf("%s", desktop::fileText(stderrPath()).c_str());
    }

    std::string stderrPath() const {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/orvel-bingo.stderr." + std::to_string(getpid());
    }

    Seen seen() { return desktop::look(*session, window); }

    // Waits until the window has not moved for `quiet`; prints and checks how it got there.
    desktop::ConfigureCount::Settled settle(const char* after) {
        const auto s = configures->settle(quiet, settleTimeout);
        std::printf("[ %s ] %d moves, the last %lld ms after the change\n", after, s.configures,
                    static_cast<long long>(s.last.count()));
        EXPECT_TRUE(s.still) << after << ": still moving " << settleTimeout.count() << " s on, after "
                             << s.configures << " moves";
        EXPECT_LE(s.configures, handful) << after << ": the window took more than a handful of moves to settle";
        return s;
    }

    // The monitor that holds most of the window.
    std::optional<QRect> monitorUnder(const QRect& frame) const {
        std::optional<QRect> best;
        long long most = 0;
        for (const auto& m : monitors)
            if (m) {
                const QRect common = *m & frame;
                const long long area = common.isEmpty() ? 0 : (long long)common.width() * common.height();
                if (area > most) most = area, best = m;
            }
        return best;
    }

    // Wholly on one monitor's work area, at the scale that fits there with its frame, and
    // painting what a fresh start at that scale paints. Where `centred`, in its middle.
    void expectFitted(const char* what, bool centred, std::optional<QRect> area = {}) {
        const Seen s = seen();
        const std::optional<QRect> monitor = monitorUnder(s.frame);
        ASSERT_TRUE(monitor) << what << ": the window " << text(s.frame) << " lies on no monitor";
        const QRect work = area.value_or(*monitor);
        std::printf("[ %s ] frame %s, client %s, on the work area %s\n", what, text(s.frame).c_str(),
                    text(s.client).c_str(), text(work).c_str());
        EXPECT_TRUE(work.contains(s.frame)) << what << ": the window " << text(s.frame) << " is not wholly on "
                                            << text(work);
        const ui::qt::Placement p = ui::qt::place(fullSize, s.margins(), work);
        EXPECT_EQ(s.client.size(), p.client.size()) << what << ": not at the scale that fits " << text(work);
        if (centred) {
            EXPECT_TRUE(desktop::centredOn(s.frame, work)) << what << ": " << text(s.frame) << " is not centred on "
                                                           << text(work);
        }
        const QImage expected = desktop::offscreenPicture(p.scale);
        const QImage shot = session->grabUntil(window, [&](const QImage& i) { return i == expected; }, 5s);
        if (shot != expected) {
            const std::string name = std::string("desk-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::string file = name;
            std::replace(file.begin(), file.end(), '/', '-');
            shot.save(QString::fromStdString(file + "-actual.png"));
            expected.save(QString::fromStdString(file + "-expected.png"));
        }
        EXPECT_TRUE(shot == expected) << what << ": the window differs from a fresh start at its scale";
    }

    // Puts the window's frame in the middle of `monitor`, as a player drags it there.
    void moveOnto(const QRect& monitor) {
        const Seen s = seen();
        const QPoint frameAt = monitor.center() - QRect(QPoint(), s.frame.size()).center();
        session->move(window, frameAt + QPoint(s.margins().left(), s.margins().top()));
        configures->settle(quiet, settleTimeout);
        ASSERT_EQ(monitorUnder(seen().frame), monitor) << "the window did not move onto " << text(monitor);
        configures->restart();
    }

    Outputs monitors;
    std::unique_ptr<desktop::XorgDummy> xorg;
    std::unique_ptr<desktop::XSession> session;
    std::unique_ptr<desktop::ChildProcess> game;
    desktop::WindowId window = 0;
    std::unique_ptr<desktop::ConfigureCount> configures;
};

const QRect large{0, 0, 1280, 1024}, middle{1280, 0, 1024, 768}, small{2304, 0, 800, 600};

// ---- Monitors switched off, moved, resized ----

struct SwitchOff {
    const char* name;
    WindowManager wm;
    Outputs before;
    int off;        // the output the window is on, then switched off
    Outputs after;  // the outputs left, side by side from the left edge, as xrandr lays them out
    friend void PrintTo(const SwitchOff& c, std::ostream* os) { *os << c.name; }
};

class SwitchedOff : public Desk, public ::testing::WithParamInterface<SwitchOff> {};

// Three monitors side by side, the window on one of them, which is then switched off, as
// when a laptop's lid is closed with two screens docked.
TEST_P(SwitchedOff, TheWindowSettlesWhollyOnAnotherMonitorAtItsScale) {
    const SwitchOff& c = GetParam();
    open(c.before, c.off, c.wm);
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(moveOnto(*c.before[std::size_t(c.off)]));
    layout(c.after);
    settle("switched off");
    expectFitted("switched off", false);
}

// The window on the large left monitor, or on the large middle one between two smaller.
const Outputs leftLarge{large, middle, small}, middleLarge{QRect(0, 0, 800, 600), QRect(800, 0, 1280, 1024),
                                                           QRect(2080, 0, 1024, 600)};
const Outputs leftOff{std::nullopt, middle.translated(-1280, 0), small.translated(-1280, 0)},
    middleOff{middleLarge[0], std::nullopt, middleLarge[2]->translated(-1280, 0)};

INSTANTIATE_TEST_SUITE_P(Desks, SwitchedOff,
                         ::testing::Values(SwitchOff{"left_openbox", WindowManager::openbox, leftLarge, 0, leftOff},
                                           SwitchOff{"middle_openbox", WindowManager::openbox, middleLarge, 1, middleOff},
                                           SwitchOff{"left_metacity", WindowManager::metacity, leftLarge, 0, leftOff},
                                           SwitchOff{"middle_metacity", WindowManager::metacity, middleLarge, 1,
                                                     middleOff}),
                         [](const auto& info) { return std::string(info.param.name); });

class OnTheSecondMonitor : public Desk, public ::testing::WithParamInterface<WindowManager> {};

// The window follows the monitor it is on, the second one, as it shrinks, grows back and
// turns to portrait, centred on it each time.
TEST_P(OnTheSecondMonitor, TheWindowFollowsItsMonitorShrinkingGrowingAndTurning) {
    open({large, middle}, 0, GetParam());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(moveOnto(middle));
    for (const QRect& second : {QRect(1280, 0, 800, 600), middle, QRect(1280, 0, 768, 1024)}) {
        const std::string what = "the second monitor " + text(second);
        configures->restart();
        layout({large, second});
        settle(what.c_str());
        expectFitted(what.c_str(), true, second);
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, OnTheSecondMonitor,
                         ::testing::Values(WindowManager::openbox, WindowManager::metacity, WindowManager::none),
                         [](const auto& info) {
                             std::string name = desktop::nameOf(info.param);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class OnVirtualMonitors : public Desk, public ::testing::WithParamInterface<WindowManager> {};

// One wide output split into two virtual monitors, as RandR sets them: the window follows
// the right one as it changes size, and comes onto the left one when the right one goes.
TEST_P(OnVirtualMonitors, TheWindowFollowsAMonitorThatChangesAndGoes) {
    const QRect wide{0, 0, 2048, 768}, left{0, 0, 1024, 768}, right{1024, 0, 1024, 768}, smaller{1024, 0, 800, 600};
    open({wide}, 0, GetParam());
    if (IsSkipped()) return;
    xorg->setMonitor("left", left, 0, true);
    xorg->setMonitor("right", right, std::nullopt);
    monitors = {left, right};
    ASSERT_NO_FATAL_FAILURE(launch());
    settle("opened");
    expectFitted("opened on the primary virtual monitor", true, left);
    ASSERT_NO_FATAL_FAILURE(moveOnto(right));

    xorg->deleteMonitor("right");
    xorg->setMonitor("right", smaller, std::nullopt);
    monitors = {left, smaller};
    settle("the right monitor made smaller");
    expectFitted("the right monitor made smaller", true, smaller);

    configures->restart();
    xorg->deleteMonitor("right");
    monitors = {left};
    settle("the right monitor gone");
    expectFitted("the right monitor gone", true, left);
}

INSTANTIATE_TEST_SUITE_P(Desks, OnVirtualMonitors, ::testing::Values(WindowManager::openbox, WindowManager::metacity),
                         [](const auto& info) { return std::string(desktop::nameOf(info.param)); });

// ---- Where the window opens ----

TEST_F(Desk, TheWindowOpensCentredOnThePrimaryMonitor) {
    for (int primary : {1, 2}) {
        SCOPED_TRACE("primary monitor " + std::to_string(primary));
        open({large, middle, small}, primary, WindowManager::openbox);
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(launch());
        settle("opened");
        expectFitted("opened", true, primary == 1 ? middle : small);
        close();
    }
}

// A panel along the bottom of a netbook beside a taller monitor. With the netbook primary
// the window opens above the panel. With the tall monitor primary the panel takes nothing
// from it, and keeps the window clear once the player drags it onto the netbook.
TEST_F(Desk, APanelIsHeededOnItsMonitorAlone) {
    const QRect wide{0, 0, 1280, 1024}, netbook{1280, 0, 1024, 576};
    const QRect clear = netbook.adjusted(0, 0, 0, -40);
    for (int primary : {1, 0}) {
        SCOPED_TRACE(primary == 1 ? "the netbook primary" : "the tall monitor primary");
        open({wide, netbook}, primary, WindowManager::openbox);
        if (IsSkipped()) return;
        auto panel = std::make_unique<desktop::Panel>(xorg->display(),
                                                      QRect(netbook.left(), netbook.bottom() - 39, netbook.width(), 40));
        ASSERT_NO_FATAL_FAILURE(launch());
        settle("opened");
        if (primary == 1) {
            expectFitted("opened beside a panel", true, clear);
        } else {
            expectFitted("opened on the primary monitor", true, wide);
            ASSERT_NO_FATAL_FAILURE(moveOnto(netbook));
            settle("moved onto the monitor with the panel");
            expectFitted("moved onto the monitor with the panel", true, clear);
        }
        panel.reset();
        close();
    }
}

// ---- Maximised and full screen ----

struct Sized {
    const char* name;
    WindowManager wm;
    bool fullScreen;
    friend void PrintTo(const Sized& c, std::ostream* os) { *os << c.name; }
};

class SizedByTheWindowManager : public Desk, public ::testing::WithParamInterface<Sized> {
protected:
    void setState(bool on) {
        if (GetParam().fullScreen)
            session->setFullScreen(window, on);
        else
            on ? session->maximise(window) : session->restore(window);
    }

    // Filling the monitor, its layout at the scale the window opens at there, table green
    // beyond.
    void expectFilling(const QRect& monitor, const char* what) {
        const qreal scale = ui::qt::place(fullSize, opened.margins(), monitor).scale;
        const QImage picture = desktop::offscreenPicture(scale);
        auto fills = [&] {
            const QRect client = session->clientArea(window);
            return GetParam().fullScreen ? client == monitor : client.marginsAdded(session->toldFrame(window)) == monitor;
        };
        const QImage shot = session->grabUntil(
            window, [&](const QImage& s) { return fills() && desktop::paintedLarger(s, picture); }, 10s);
        EXPECT_TRUE(fills()) << what << ": the window " << text(session->clientArea(window)) << " with its frame does not fill "
                             << text(monitor);
        if (!desktop::paintedLarger(shot, picture)) {
            shot.save(QStringLiteral("desk-filling-actual.png"));
            picture.save(QStringLiteral("desk-filling-expected.png"));
        }
        EXPECT_TRUE(desktop::paintedLarger(shot, picture))
            << what << ": not painted as a maximised window at the scale " << scale << "; see desk-filling-*.png";
    }

    Seen opened;
};

// Maximised (or full screen) on a small monitor that then grows, and back: the window
// keeps its state, restored it fits the monitor anew, and it maximises again to the whole
// of the larger monitor.
TEST_P(SizedByTheWindowManager, KeepsItsStateThroughGrowthAndShrinkAndMaximisesAgain) {
    const QRect smaller{0, 0, 800, 600}, larger{0, 0, 1280, 1024};
    open({smaller}, 0, GetParam().wm);
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(launch());
    opened = seen();
    setState(true);
    expectFilling(smaller, "on the small monitor");

    layout({larger});
    expectFilling(larger, "after the monitor grew");
    setState(false);
    configures->restart();
    settle("restored");
    expectFitted("restored on the larger monitor", true);
    // Its own again, it may be made as large as the larger monitor.
    const QSize asked{1200, 900};
    session->resize(window, asked);
    configures->settle(quiet, settleTimeout);
    EXPECT_EQ(session->clientArea(window).size(), asked) << "restored, the window keeps the smaller monitor's limit";

    setState(true);
    expectFilling(larger, "again");
    layout({smaller});
    expectFilling(smaller, "after the monitor shrank");
    setState(false);
    configures->restart();
    settle("restored");
    expectFitted("restored on the smaller monitor", true);

    // Placed anew once, the window is the player's again: moved and maximised on a monitor
    // that stays, it comes back where the player left it.
    const Seen placed = seen();
    session->move(window, placed.client.topLeft() - QPoint(0, placed.frame.top()));
    const Seen moved = seen();
    ASSERT_NE(moved.frame, placed.frame) << "the window did not move";
    setState(true);
    expectFilling(smaller, "maximised where it was moved");
    setState(false);
    configures->restart();
    settle("restored where it was moved");
    EXPECT_EQ(seen().frame, moved.frame) << "the window did not come back where it was moved";
    // Nor does a monitor plugged in beside it move it.
    configures->restart();
    layout({smaller, QRect(800, 0, 800, 600)});
    settle("a monitor plugged in beside");
    EXPECT_EQ(seen().frame, moved.frame) << "the window moved when a monitor was plugged in beside it";
}

INSTANTIATE_TEST_SUITE_P(Desks, SizedByTheWindowManager,
                         ::testing::Values(Sized{"maximised_openbox", WindowManager::openbox, false},
                                           Sized{"full_screen_openbox", WindowManager::openbox, true},
                                           Sized{"maximised_metacity", WindowManager::metacity, false},
                                           Sized{"full_screen_metacity", WindowManager::metacity, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Window managers ----

class UnderEveryWindowManager : public Desk, public ::testing::WithParamInterface<WindowManager> {};

// Each opens the window centred with its frame, those that tell the frame only once the
// window shows too, and the program asks for the frame a few times at most.
TEST_P(UnderEveryWindowManager, TheWindowOpensCentredWithItsFrame) {
    const QRect screen{0, 0, 1280, 1024};
    open({screen}, 0, GetParam());
    if (IsSkipped()) return;
    desktop::FrameRequestCount requests(xorg->display());
    ASSERT_NO_FATAL_FAILURE(launch());
    settle("opened");
    const Seen s = seen();
    std::printf("[ %s ] frame %s, client %s; %d frame requests\n", desktop::nameOf(GetParam()), text(s.frame).c_str(),
                text(s.client).c_str(), requests.requests());
    ASSERT_GT(s.margins().top(), 0) << "no title bar on the window";
    EXPECT_EQ(s.client.size(), fullSize);
    EXPECT_TRUE(desktop::centredOn(s.frame, session->workArea())) << text(s.frame) << " is not centred on the work area "
                                                                   << text(session->workArea());
    EXPECT_LE(requests.requests(), 6) << "the program waited on the window manager's answer";
}

INSTANTIATE_TEST_SUITE_P(Desks, UnderEveryWindowManager,
                         ::testing::Values(WindowManager::openbox, WindowManager::fluxbox, WindowManager::icewm,
                                           WindowManager::xfwm4, WindowManager::metacity),
                         [](const auto& info) { return std::string(desktop::nameOf(info.param)); });

// A window manager that lost the first request, as one does that is still starting, is
// asked again, and the window opens centred with the frame it tells.
TEST_F(Desk, AFrameRequestLostIsAskedAgain) {
    const QRect screen{0, 0, 1280, 1024};
    open({screen}, 0, WindowManager::none);
    if (IsSkipped()) return;
    const desktop::FrameTeller teller(xorg->display(), {3, 3, 25, 3}, 1);
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_GE(teller.requests(), 2);
    EXPECT_EQ(seen().client, ui::qt::place(fullSize, QMargins(3, 25, 3, 3), screen).client)
        << "not where the told frame would be centred";
}

// Frames larger than the screen cannot be true: the window opens as without a frame,
// scaled as without one, and nothing warns.
TEST_F(Desk, FramesLargerThanTheScreenCountAsNone) {
    const QRect screen{0, 0, 1280, 1024};
    for (unsigned long side : {5000ul, 1ul << 31, 0xFFFFFFFFul}) {
        SCOPED_TRACE("every side " + std::to_string(side));
        open({screen}, 0, WindowManager::none);
        if (IsSkipped()) return;
        {
            const desktop::FrameTeller teller(xorg->display(), {side, side, side, side}, 0);
            ASSERT_NO_FATAL_FAILURE(launch());
            settle("opened");
            EXPECT_EQ(seen().client, ui::qt::place(fullSize, QMargins(), screen).client)
                << "not centred as without a frame";
        }
        close();
        EXPECT_EQ(desktop::fileText(stderrPath()), "") << "the program wrote to standard error";
    }
}

// No window manager, or one that has gone away and left its name on the root window: the
// program asks nothing and does not wait, and the window takes the keyboard itself, so
// the access keys work at once.
TEST_F(Desk, WithoutAWindowManagerTheWindowIsNotFramedAndTakesTheKeyboard) {
    const QRect screen{0, 0, 1280, 1024};
    for (bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "a window manager's leftovers" : "none ever");
        open({screen}, 0, WindowManager::none);
        if (IsSkipped()) return;
        if (leftover) desktop::FrameTeller(xorg->display(), {0, 0, 0, 0}, 0);
        {
            desktop::FrameRequestCount requests(xorg->display());
            ASSERT_NO_FATAL_FAILURE(launch());
            EXPECT_EQ(requests.requests(), 0) << "the program asked a window manager that does not run";
        }
        EXPECT_EQ(seen().client, ui::qt::place(fullSize, QMargins(), screen).client);
        EXPECT_TRUE(session->waitForFocus(window, 5s)) << "the window did not take the keyboard";
        // Away from the window, where keys would reach it without the focus.
        session->movePointer({0, 0});
        session->sync();
        const QImage waiting = session->grab(window);
        session->pressKeys({"Alt_L", "s"});
        const QImage started =
            session->grabUntil(window, [&](const QImage& s) { return !s.isNull() && s != waiting; }, 5s);
        EXPECT_NE(started, waiting) << "Alt+S did nothing";
        close();
    }
}

}  // namespace
