// The built program on a real X server under openbox, stormed through XTEST: thousands of
// input events a second, presses on one control released on another, keys and Alt keys,
// resizes to the extremes, maximise and restore, jumps of the game's clock. Afterwards
// the program must answer within a second and read back sound, by its pixels and through
// AT-SPI; then it is closed in one phase of a game, or mid-glide, and must end with 0.
//
// BINGO_PROGRAM names a build of the program with the clock skip of desktop/clock_skip.cpp;
// READ_SCREEN the AT-SPI client; OPENBOX_CONFIG openbox's settings, without bindings of
// its own on the window. The session bus comes from the test's isolation.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "desktop/screen_reading.h"
#include "desktop/x_session.h"
#include "support/phase.h"
#include "ui/accessible_tree.h"
#include "ui/qt/label_painter.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bingo::test::Phase;
using desktop::XSession;

const QSize layout{968, 658};
const ui::FrmbingoControls controls;  // where everything lies

QRect pixels(const ui::Label& label) { return ui::qt::toPixels(label.rect()); }
QRect pixels(const ui::Button& button) { return ui::qt::toPixels(button.rect()); }

// The one button of each phase, the face it shows, the name it reads by and the phase
// its press leads to.
struct PhaseButton {
    Phase phase;
    const ui::Button& button;
    QRgb face;
    const char* name;
    Phase next;
};
const PhaseButton phaseButtons[] = {
    {Phase::Waiting, controls.Cmdstart, qRgb(255, 255, 0), "Start", Phase::Playing},
    {Phase::Playing, controls.Cmdquit, qRgb(255, 0, 255), "Quit", Phase::Ended},
    {Phase::Ended, controls.Cmdnew, qRgb(192, 192, 192), "New game", Phase::Waiting},
};
const PhaseButton& buttonOf(Phase p) { return phaseButtons[static_cast<int>(p)]; }

// The style lightens a face and draws a gradient, so only its tint is compared.
bool showsFace(const QImage& shot, const PhaseButton& b) {
    const QRect r = pixels(b.button).adjusted(4, 4, -4, -4);
    if (!shot.rect().contains(r)) return false;
    long long red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) {
            const QRgb p = shot.pixel(x, y);
            red += qRed(p), green += qGreen(p), blue += qBlue(p);
        }
    constexpr int tint = 100;
    return std::abs(red / n - qRed(b.face)) <= tint && std::abs(green / n - qGreen(b.face)) <= tint &&
           std::abs(blue / n - qBlue(b.face)) <= tint;
}

// The phase the screen shows: the one button whose face is there, or nothing.
std::optional<Phase> phaseOnScreen(const QImage& shot) {
    std::optional<Phase> shown;
    for (const PhaseButton& b : phaseButtons)
        if (showsFace(shot, b)) {
            if (shown) return std::nullopt;
            shown = b.phase;
        }
    return shown;
}

std::string describe(std::optional<Phase> p) { return p ? bingo::test::phaseName(*p) : "no one phase"; }

// A glide is under way while the first place of the row shows no call.
bool gliding(const QImage& shot) {
    const QPoint first = pixels(controls.Lblarv[0]).topLeft() + QPoint(2, 2);
    return shot.rect().contains(first) && shot.pixel(first) != qRgb(255, 255, 192);
}

struct StormFigures {
    long long events = 0, windowChanges = 0, skips = 0, phaseChanges = 0;
    double seconds = 0;
};

// Random input at a steady rate, in batches the server has taken before the next.
class Storm {
public:
    Storm(XSession& session, desktop::WindowId window, pid_t program, std::uint64_t seed)
        : session_(session), window_(window), program_(program), random_(seed) {}

    StormFigures run(std::chrono::milliseconds length) {
        StormFigures f;
        area_ = session_.clientArea(window_);
        std::optional<Phase> lastPhase;
        const auto began = Clock::now();
        auto nextChange = began;
        while (Clock::now() - began < length) {
            for (int k = 0; k < batch; ++k) f.events += act();
            session_.sync();
            if (Clock::now() >= nextChange) {
                f.events += releaseAll();
                session_.sync();
                if (const auto p = sampledPhase(); p && p != lastPhase) {
                    f.phaseChanges += lastPhase.has_value();
                    lastPhase = p;
                }
                changeWindow(f);
                nextChange = Clock::now() + 150ms;
            }
            std::this_thread::sleep_for(pause);
        }
        f.events += releaseAll();
        session_.sync();
        f.seconds = std::chrono::duration<double>(Clock::now() - began).count();
        return f;
    }

    // A few events more while the window closes.
    void burst() {
        area_ = session_.clientArea(window_);
        for (int k = 0; k < batch; ++k) act();
        releaseAll();
        session_.sync();
    }

private:
    static constexpr int batch = 40;
    static constexpr auto pause = 5ms;

    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // A point of the client area on the screen: at or near an edge of a control, hidden or
    // not, or anywhere.
    QPoint point() {
        QRect r(QPoint(0, 0), area_.size());
        const std::vector<ui::Drawable>& order = controls.paintOrder();
        const auto buttons = controls.buttons();
        if (const int which = below(static_cast<int>(order.size() + buttons.size()) + 4);
            which < static_cast<int>(buttons.size()))
            r = pixels(*buttons[static_cast<std::size_t>(which)]);
        else if (which < static_cast<int>(order.size() + buttons.size()))
            if (const auto* label = std::get_if<const ui::Label*>(&order[static_cast<std::size_t>(which) - buttons.size()]))
                r = pixels(**label);
        auto near = [this](int lo, int hi) {
            switch (below(4)) {
                case 0: return lo - 1 + below(3);
                case 1: return hi - 1 + below(3);
                default: return lo + below(std::max(1, hi - lo + 1));
            }
        };
        const QRect onScreen = area_ & QRect(QPoint(0, 0), session_.screenSize());
        if (onScreen.isEmpty()) return area_.topLeft();
        const QPoint p = area_.topLeft() + QPoint(near(r.left(), r.right()), near(r.top(), r.bottom()));
        return {std::clamp(p.x(), onScreen.left(), onScreen.right()), std::clamp(p.y(), onScreen.top(), onScreen.bottom())};
    }

    // The middle and right buttons only well inside the window: on the frame they open
    // the window manager's menus.
    bool wellInside(QPoint at) const { return area_.adjusted(8, 8, -8, -8).contains(at); }
    int button(QPoint at) {
        static constexpr int buttons[] = {1, 1, 1, 1, 2, 3};
        const int b = buttons[below(6)];
        return wellInside(at) ? b : 1;
    }

    // One random input; the count of events it sent. No Alt key is held while the
    // pointer acts, and no key the window manager binds is pressed, so every event goes
    // to the window.
    int act() {
        static constexpr const char* keys[] = {"Tab", "space", "Return", "Escape", "s", "n", "q", "x", "Left"};
        static constexpr const char* accessKeys[] = {"s", "n", "q"};
        switch (below(20)) {
            case 0: case 1: case 2: case 3: case 4: case 5:
                session_.movePointer(point());
                return 1;
            case 6: case 7: case 8: case 9: {  // pressed here, released there, or later
                const QPoint at = point();
                const int b = button(at);
                session_.movePointer(at);
                session_.setButton(b, !held_.contains(b));
                if (held_.contains(b)) held_.erase(b);
                else held_.insert(b);
                return 2;
            }
            case 10: case 11: case 12: {
                const QPoint at = point();
                const int b = held_.contains(1) ? 3 : 1;
                if (b == 3 && !wellInside(at)) return 0;
                session_.movePointer(at);
                session_.setButton(b, true);
                session_.setButton(b, false);
                return 3;
            }
            case 13: case 14: case 15: {
                const char* key = keys[below(9)];
                session_.setKey(key, true);
                session_.setKey(key, false);
                return 2;
            }
            case 16: case 17: {
                if (!held_.empty()) return releaseAll();
                const char* key = accessKeys[below(3)];
                session_.setKey("Alt_L", true);
                session_.setKey(key, true);
                session_.setKey(key, false);
                session_.setKey("Alt_L", false);
                return 4;
            }
            default:
                return 0;
        }
    }

    int releaseAll() {
        const int n = static_cast<int>(held_.size());
        for (int b : held_) session_.setButton(b, false);
        held_.clear();
        return n;
    }

    // Resizes to the extremes and between, maximise and restore, and jumps of the clock to
    // the next glide. Each change has been made by the window manager once its request
    // returns, so the events that follow land where the window is: on its frame a press
    // could start a move that holds the pointer until the next click, or on the root
    // window open the window manager's menus.
    void changeWindow(StormFigures& f) {
        ++f.windowChanges;
        switch (below(8)) {
            case 0: session_.resize(window_, QSize(1, 1)); break;
            case 1: session_.resize(window_, layout * 3); break;
            case 2: session_.resize(window_, QSize(1 + below(layout.width() * 2), 1 + below(layout.height() * 2))); break;
            case 3: session_.maximise(window_); break;
            case 4: session_.restore(window_); break;
            case 5: session_.resize(window_, layout); break;
            default: kill(program_, SIGUSR1); ++f.skips; return;
        }
        area_ = session_.clientArea(window_);
    }

    std::optional<Phase> sampledPhase() {
        if (!QRect(QPoint(0, 0), session_.screenSize()).contains(session_.clientArea(window_))) return std::nullopt;
        return phaseOnScreen(session_.grab(window_));
    }

    XSession& session_;
    desktop::WindowId window_;
    pid_t program_;
    std::mt19937_64 random_;
    QRect area_;
    std::set<int> held_;
};

enum class CloseAt { Waiting, Playing, Ended, MidGlide };

struct Case {
    const char* name;
    CloseAt closeAt;
    std::uint64_t seed;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RealWindowStress : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(std::getenv("BINGO_PROGRAM"), nullptr) << "BINGO_PROGRAM names the program under test";
        ASSERT_NE(std::getenv("READ_SCREEN"), nullptr) << "READ_SCREEN names the AT-SPI client";
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "the test needs a session bus of its own";
        ASSERT_NE(std::getenv("OPENBOX_CONFIG"), nullptr) << "OPENBOX_CONFIG names openbox's settings for the storm";
        session = std::make_unique<XSession>(QSize(1280, 1024), true, std::getenv("OPENBOX_CONFIG"));
        ASSERT_TRUE(desktop::enableScreenReader())
            << "the session bus did not start the accessibility bus (org.a11y.Bus) within 20 s";
    }

    // The screen is looked at only now and then, so a single storm may show no change of
    // phase; all of them together must.
    static void TearDownTestSuite() {
        if (session) {
            EXPECT_GT(phaseChangesSeen, 0) << "the storms never changed the phase of the game";
        }
        session.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(session) << "no X session";
        game = session->launch(std::getenv("BINGO_PROGRAM"));
        window = session->waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(window, 0u) << "no window titled \"Orvel Bingo\" on " << session->display() << " within 30 s";
        session->activate(window);
    }

    void TearDown() override { game.reset(); }

    // Screenshots until `done` holds or `timeout` runs out; the last one.
    QImage waitFor(const std::function<bool(const QImage&)>& done, std::chrono::milliseconds timeout) {
        return session->grabUntil(window, done, timeout);
    }

    // Back to the layout's size, unmaximised, with the focus, and the buttons on the
    // screen unchanged for a while: the program has painted what the storm left.
    void settle() {
        session->restore(window);
        session->resize(window, layout);
        ASSERT_EQ(session->clientArea(window).size(), layout) << "the window manager did not give the window its size again";
        session->activate(window);
        const auto deadline = Clock::now() + 10s;
        auto buttons = [this] {
            const QImage shot = session->grab(window);
            return shot.isNull() ? shot : shot.copy(0, 0, layout.width(), layout.height());
        };
        QImage last = buttons();
        for (auto since = Clock::now(); Clock::now() - since < 300ms;) {
            std::this_thread::sleep_for(20ms);
            const QImage now = buttons();
            if (phaseOnScreen(now) != phaseOnScreen(last) || now.isNull()) since = Clock::now();
            ASSERT_LT(Clock::now(), deadline) << "the buttons on the screen did not come to rest within 10 s";
            last = now;
        }
    }

    // Presses the visible button with the mouse; the next phase must show within a second.
    Phase press(Phase from) {
        const PhaseButton& b = buttonOf(from);
        const auto pressed = Clock::now();
        session->click(session->clientArea(window).topLeft() + pixels(b.button).center());
        const QImage shot = waitFor([&](const QImage& s) { return phaseOnScreen(s) == b.next; }, 1s);
        const auto answer = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
        EXPECT_EQ(describe(phaseOnScreen(shot)), describe(b.next))
            << b.name << " pressed while " << describe(from) << ": no answer on the screen within a second";
        slowestAnswer = std::max(slowestAnswer, answer);
        return phaseOnScreen(shot).value_or(from);
    }

    // The window as a screen reader reads it follows the rules, and the screen shows the
    // same phase; the phase.
    std::optional<Phase> readSoundPhase() {
        std::optional<Phase> phase;
        expectSoundReading(phase);
        if (!phase) return phase;
        const QImage shot = waitFor([&](const QImage& s) { return phaseOnScreen(s) == phase; }, 1s);
        EXPECT_EQ(describe(phaseOnScreen(shot)), describe(phase)) << "the screen and the screen reader disagree";
        return phase;
    }

    void expectSoundReading(std::optional<Phase>& phase) {
        const desktop::ScreenReading reading = desktop::readScreen();
        ASSERT_EQ(reading.failure, "");

        std::vector<std::string> showingButtons;
        for (const desktop::AccessibleNode* n : desktop::below(reading, "", "push button"))
            if (n->has("showing")) showingButtons.push_back(n->name);
        ASSERT_EQ(showingButtons.size(), 1u) << "the reader finds " << showingButtons.size() << " buttons on show";
        for (const PhaseButton& b : phaseButtons)
            if (showingButtons[0] == b.name) phase = b.phase;
        ASSERT_TRUE(phase) << "the reader finds a button \"" << showingButtons[0] << "\"";
        const Phase shown = *phase;

        // Cell i of a card lies in sub-card (i % 15) / 5, at row i % 5 and column i / 15.
        static constexpr const char* subCards[] = {"top", "middle", "bottom"};
        for (int k = 1; k <= 4; ++k) {
            const std::string card = "Card " + std::to_string(k);
            std::vector<std::vector<const desktop::AccessibleNode*>> tables;
            for (const char* place : subCards) {
                tables.push_back(desktop::below(reading, card + " / " + card + " " + place, "table cell"));
                ASSERT_EQ(tables.back().size(), 25u) << card << " " << place << ": not 25 cells";
            }
            std::multiset<std::string> numbers, expected;
            for (int i = 0; i < 75; ++i) {
                const desktop::AccessibleNode& cell =
                    *tables[static_cast<std::size_t>((i % 15) / 5)][static_cast<std::size_t>(5 * (i % 5) + i / 15)];
                numbers.insert(cell.name);
                expected.insert(std::to_string(i + 1));
                EXPECT_EQ(cell.has("sensitive"), shown == Phase::Playing) << card << " cell " << i;
                EXPECT_NE(cell.description, "") << card << " cell " << i << " has a colour no cell takes";
                if (shown == Phase::Waiting) {
                    EXPECT_EQ(cell.name, std::to_string(i + 1)) << card << " cell " << i << ": not plain order";
                }
            }
            EXPECT_EQ(numbers, expected) << card << " does not show 1 to 75 once each";
        }

        static const std::regex callWords(R"(([BINGO]) (\d+))");
        for (const desktop::AccessibleNode& call : reading.nodes) {
            if (call.path != ui::callListName) continue;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(call.name, m, callWords)) << "a call reads \"" << call.name << "\"";
            const int n = std::stoi(m[2]);
            EXPECT_TRUE(n >= 1 && n <= 75) << call.name;
            EXPECT_EQ(m[1].str()[0], "BINGO"[(n - 1) / 15]) << call.name;
        }
    }

    static inline std::unique_ptr<XSession> session;
    static inline std::chrono::milliseconds slowestAnswer{0};
    static inline long long phaseChangesSeen = 0;
    std::unique_ptr<desktop::ChildProcess> game;
    desktop::WindowId window = 0;
};

TEST_P(RealWindowStress, StaysSoundAndClosesWithZero) {
    const Case& c = GetParam();
    Storm storm(*session, window, game->pid(), c.seed);
    const StormFigures f = storm.run(3s);
    ASSERT_TRUE(game->running()) << "the program ended during the storm";
    phaseChangesSeen += f.phaseChanges;

    ASSERT_NO_FATAL_FAILURE(settle());
    const std::optional<Phase> shown = readSoundPhase();
    ASSERT_TRUE(shown);

    // Every phase answers; then on to the one to close in.
    Phase phase = press(*shown);
    phase = press(phase);
    const Phase target = c.closeAt == CloseAt::Waiting ? Phase::Waiting
                         : c.closeAt == CloseAt::Ended ? Phase::Ended
                                                       : Phase::Playing;
    for (int n = 0; phase != target && n < 3; ++n) phase = press(phase);
    ASSERT_EQ(describe(phase), describe(target));
    if (c.closeAt == CloseAt::MidGlide) {
        kill(game->pid(), SIGUSR1);
        const QImage glide = waitFor(gliding, 10s);
        ASSERT_TRUE(gliding(glide)) << "no glide within 10 s of the jump to the first call that glides";
    }

    const auto asked = Clock::now();
    session->requestClose(window);
    storm.burst();
    const auto status = game->waitFor(5s);
    if (!status) {
        const std::string trouble = session->windowManagerTrouble();
        FAIL() << "the program still runs 5 s after the close request; the window manager "
               << (trouble.empty() ? "answers requests" : trouble);
    }
    EXPECT_TRUE(WIFEXITED(*status)) << "the program was killed by signal " << WTERMSIG(*status);
    if (WIFEXITED(*status)) {
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
    std::printf("%s: %lld events in %.2f s (%.0f a second), %lld changes of the window, %lld jumps of the clock, "
                "%lld changes of phase seen; slowest answer to a press so far %lld ms; ended %lld ms after the close request\n",
                c.name, f.events, f.seconds, static_cast<double>(f.events) / f.seconds, f.windowChanges, f.skips,
                f.phaseChanges, static_cast<long long>(slowestAnswer.count()),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()));
}

INSTANTIATE_TEST_SUITE_P(ClosedIn, RealWindowStress,
                         ::testing::Values(Case{"waiting", CloseAt::Waiting, 1}, Case{"playing", CloseAt::Playing, 2},
                                           Case{"ended", CloseAt::Ended, 3}, Case{"mid_glide", CloseAt::MidGlide, 4}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
