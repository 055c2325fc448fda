// The built program in a real X server, driven only through the server: keys and clicks
// through XTEST, colours read back from the screen, the close request sent as a window
// manager's close button sends it. One session runs the steps in order, so the one long
// wait, the first call a call interval after Start, is paid once.
//
// BINGO_PROGRAM names the program to start (the build's own, or an installed one).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "desktop/x_session.h"
#include "support/pixel_measures.h"
#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/timings.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop::XSession;
using pixels::meanColour;
using pixels::near;

// qRgb() sets alpha to 255, and QImage::pixel() on an RGB32 image does too, so this can be
// compared with a pixel by == or !=.
constexpr QRgb tableGreen = qRgb(0, 192, 0);
constexpr int buttonTint = 100;  // far closer than the table green to any face

// The window as the offscreen platform renders it, after `play` has run on its controls.
QImage offscreenPicture(void (*play)(bingo::Frmbingo&)) {
    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    window.show();
    play(form);
    window.catchUp();
    QApplication::processEvents();
    // A fixed format, because QImage's == also compares formats; the grabbed pixmap's own format
    // may vary with the platform.
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// QRect's right() and bottom() are the last pixels inside, hence <=. An empty rectangle gives
// false, so an EXPECT_FALSE on one would pass without looking at anything. `r` must lie within the
// image.
bool anyPixel(const QImage& image, QRect r, bool (*test)(QRgb)) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y))) return true;
    return false;
}

// The limits let through nearly pure red only: a glyph edge blended half with white, about (255,
// 128, 128), does not count, so one hit means a solid stroke. isDark is as strict about black and
// also rejects red.
bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isDark(QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; }
bool notTableGreen(QRgb p) { return p != tableGreen; }

QRect pixels(const ui::Label& label) { return ui::qt::toPixels(label.rect()); }
QRect pixels(const ui::Button& button) { return ui::qt::toPixels(button.rect()); }
// Cuts `margin` pixels off all four sides, so that outlines and button edges stay out of a
// measurement: 100 by 40 with a margin of 4 leaves 92 by 32.
QRect inside(QRect r, int margin) { return r.adjusted(margin, margin, -margin, -margin); }

class RealWindow : public ::testing::Test {
protected:
    // Runs once, before the first step. A failed ASSERT only returns from this function and leaves
    // `window` at 0, which SetUp() looks for.
    static void SetUpTestSuite() {
        const char* program = std::getenv("BINGO_PROGRAM");
        ASSERT_NE(program, nullptr) << "BINGO_PROGRAM names the program under test";
        session = std::make_unique<XSession>();
        game = session->launch(program);
        window = session->waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(window, 0u) << "no window titled \"Orvel Bingo\" on " << session->display() << " within 30 s";
    }

    static void TearDownTestSuite() {
        // The child process goes before the session that launched it.
        game.reset();
        session.reset();
    }

    void SetUp() override {
        // `window` is tested first because `game` may still be null when the launch was never
        // reached. Once the program has ended, in whichever step, the steps after it are skipped
        // instead of failing one by one.
        if (!window || !game->running()) GTEST_SKIP() << "the program is not running";
    }

    // Screenshots until `done` holds or `timeout` runs out; the last one.
    static QImage waitFor(const std::function<bool(const QImage&)>& done, std::chrono::milliseconds timeout = 10s) {
        // Running out of time is not a failure here, so callers check their condition again on the
        // picture they get back, with a message for each part of it.
        return session->grabUntil(window, done, timeout);
    }

    // copy() fills whatever lies outside the image with 0, so a shot smaller than the layout still
    // gives a picture of layout size, one that differs where the window was missing.
    static QImage layoutPart(const QImage& shot) { return shot.copy(0, 0, layout.width(), layout.height()); }

    static void expectPicture(const QImage& shot, const QImage& expected, const char* name) {
        // Compared to a bool first, so that a failure leaves both pictures as files in the working
        // directory to look at side by side.
        const bool same = shot == expected;
        if (!same) {
            shot.save(QStringLiteral("e2e-%1-actual.png").arg(QLatin1String(name)));
            expected.save(QStringLiteral("e2e-%1-expected.png").arg(QLatin1String(name)));
        }
        EXPECT_TRUE(same) << "the window differs from the offscreen picture; see e2e-" << name << "-*.png";
    }

    // Window coordinates become screen coordinates: with the client area at (100, 50), local (10,
    // 20) is clicked at (110, 70). The origin is asked for at every click, since earlier steps may
    // have moved the window.
    void clickAt(QPoint local) { session->click(session->clientArea(window).topLeft() + local); }

    // GoogleTest makes a new fixture object for each test, so what the steps share has to be
    // static.
    static inline std::unique_ptr<XSession> session;
    static inline std::unique_ptr<desktop::ChildProcess> game;
    static inline desktop::WindowId window = 0;
    static inline const QSize layout{968, 658};
    static inline ui::FrmbingoControls controls;  // where everything lies
};

TEST_F(RealWindow, OpensWithTheLoadPicture) {
    const QImage expected = offscreenPicture([](bingo::Frmbingo&) {});
    // Waits for the whole picture, since the window can be found before it has finished painting.
    const QImage shot = waitFor([&](const QImage& s) { return s == expected; });
    EXPECT_EQ(shot.size(), layout);
    expectPicture(shot, expected, "load");
}

// A dock or taskbar finds the window's menu entry, and its icon, by the window's class.
TEST_F(RealWindow, HasTheClassItsDesktopEntryNames) {
    const char* entry = std::getenv("DESKTOP_ENTRY");
    ASSERT_NE(entry, nullptr) << "DESKTOP_ENTRY names the desktop entry";
    std::istringstream lines(desktop::fileText(entry));
    // Stays empty if the entry has no StartupWMClass line; with several, the last one counts.
    std::string named;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("StartupWMClass=", 0) == 0) named = line.substr(line.find('=') + 1);
    EXPECT_EQ(session->windowClass(window), named) << "the class the desktop entry " << entry << " names";
}

TEST_F(RealWindow, ResizingAndMaximisingMoveNothing) {
    const QImage atLoad = offscreenPicture([](bingo::Frmbingo&) {});
    const QSize small(700, 480);
    session->resize(window, small);
    const QImage cut = waitFor([&](const QImage& s) { return s.size() == small && s == atLoad.copy({{0, 0}, small}); });
    ASSERT_EQ(cut.size(), small);
    expectPicture(cut, atLoad.copy({{0, 0}, small}), "smaller");

    // No later step sets the size back, so the following ones find their places by the layout's
    // top left corner and compare only layoutPart().
    session->maximise(window);
    const QImage big = waitFor([&](const QImage& s) {
        return s.width() > layout.width() && s.height() > layout.height() && layoutPart(s) == atLoad;
    });
    ASSERT_GT(big.width(), layout.width());
    ASSERT_GT(big.height(), layout.height());
    expectPicture(layoutPart(big), atLoad, "maximised");
    // The two strips cover everything outside the layout without overlapping. In a window of 1280
    // by 1024, `right` is x 968 to 1279 at full height, and `below` is y 658 to 1023 under the
    // layout only.
    const QRect right(layout.width(), 0, big.width() - layout.width(), big.height());
    const QRect below(0, layout.height(), layout.width(), big.height() - layout.height());
    EXPECT_FALSE(anyPixel(big, right, notTableGreen)) << "the table green does not fill the right";
    EXPECT_FALSE(anyPixel(big, below, notTableGreen)) << "the table green does not fill the bottom";
}

TEST_F(RealWindow, AltSStartsTheGameAndTheClock) {
    // XTEST keys go to whichever window has the focus, so the program's window must have it before
    // Alt+S.
    session->activate(window);
    session->pressKeys({"Alt_L", "s"});
    const QRect quit = inside(pixels(controls.Cmdquit), 4);
    const QRect time = pixels(controls.Lbltime2);
    const QImage started = waitFor([&](const QImage& s) {
        return near(meanColour(s, quit), qRgb(255, 0, 255), buttonTint) && anyPixel(s, time, isDark);
    });
    EXPECT_TRUE(near(meanColour(started, quit), qRgb(255, 0, 255), buttonTint)) << "no Quit button";
    EXPECT_TRUE(anyPixel(started, pixels(controls.Lbltime1), isDark)) << "no \"Time:\"";
    EXPECT_TRUE(anyPixel(started, time, isDark)) << "no time";
    EXPECT_EQ(started.pixel(pixels(controls.Cmdstart).left() + 4, time.center().y()), tableGreen)
        << "the Start bar is still there";
    EXPECT_TRUE(anyPixel(started, inside(pixels(controls.Lblnum[0]), 2), isDark)) << "the cells are still dimmed";

    // Only the time's rectangle is compared, so a change elsewhere in the window cannot pass for a
    // tick.
    const QImage firstSecond = started.copy(time);
    const QImage later = waitFor([&](const QImage& s) { return s.copy(time) != firstSecond; }, 4s);
    EXPECT_NE(later.copy(time), firstSecond) << "the time does not count";
}

TEST_F(RealWindow, ClickOnANumberNotCalledDisqualifies) {
    // Within the first call interval nothing has been called yet.
    const ui::Label& cell = controls.Lblnum2[37];
    clickAt(pixels(cell).center());
    // Two pixels in from the corner lies past the outline and away from the number in the middle,
    // so this reads the cell's ground.
    const QPoint inner = pixels(cell).topLeft() + QPoint(2, 2);
    const QRect banner = pixels(controls.Lblkehys[17]);
    const QRect newGame = inside(pixels(controls.Cmdnew), 4);
    // All three signs are awaited in one shot, so a picture taken halfway through the repaint is
    // not the one judged.
    const QImage ended = waitFor([&](const QImage& s) {
        return s.pixel(inner) == qRgb(255, 0, 0) && anyPixel(s, banner, isRed) &&
               near(meanColour(s, newGame), qRgb(192, 192, 192), buttonTint);
    });
    EXPECT_EQ(ended.pixel(inner), qRgb(255, 0, 0)) << "the cell is not red";
    EXPECT_TRUE(anyPixel(ended, banner, isRed)) << "no red banner text";
    EXPECT_FALSE(anyPixel(ended, pixels(controls.Lblkehys[5]), isRed)) << "another card's banner is red";
    EXPECT_TRUE(near(meanColour(ended, newGame), qRgb(192, 192, 192), buttonTint)) << "no New game button";
    EXPECT_FALSE(anyPixel(ended, pixels(controls.Cmdquit), notTableGreen)) << "Quit is still there";
}

TEST_F(RealWindow, AltNBringsBackTheWhitePlainTable) {
    // Replays on the offscreen form what the two steps before did to the program: Start, the same
    // cell 37, then New game.
    const QImage expected = offscreenPicture([](bingo::Frmbingo& form) {
        form.Cmdstart.click();
        form.Lblnum2[37].click();
        form.Cmdnew.click();
    });
    session->pressKeys({"Alt_L", "n"});
    const QImage shot = waitFor([&](const QImage& s) { return layoutPart(s) == expected; });
    expectPicture(layoutPart(shot), expected, "new-game");
}

TEST_F(RealWindow, FirstCallComesAfterACallInterval) {
    session->pressKeys({"Alt_L", "s"});
    const auto pressed = Clock::now();
    const QPoint row = pixels(controls.Lblarv[0]).topLeft() + QPoint(2, 2);
    // The wait outlasts the 3 s allowed below, so a call 5 s late is seen and reported as late,
    // not as missing.
    const QImage called = waitFor([&](const QImage& s) { return s.pixel(row) == qRgb(255, 255, 192); }, ui::timings::callInterval + 9s);
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
    ASSERT_EQ(called.pixel(row), qRgb(255, 255, 192)) << "no call in the row";
    // `pressed` is read only after the keys have been sent, so the measured time can fall a little
    // short of the real one; the 100 ms allow for that.
    EXPECT_GE(after, ui::timings::callInterval - 100ms) << "the first call came early";
    EXPECT_LE(after, ui::timings::callInterval + 3s) << "the first call came late";
    EXPECT_TRUE(anyPixel(called, inside(pixels(controls.Lblarv[0]), 2), isDark)) << "the call has no text";
    EXPECT_TRUE(anyPixel(called, pixels(controls.Lblnumbers2), isDark)) << "no count";
    EXPECT_TRUE(anyPixel(called, pixels(controls.Lblnumbers1), isDark)) << "no \"numbers gone\"";
    std::printf("first call %lld ms after Alt+S\n", static_cast<long long>(after.count()));
}

// Minimised mid-game, the window leaves the screen and the game goes on; brought back, it
// shows the cards and the Quit button as they were, and a later time.
TEST_F(RealWindow, MinimisedWhilePlayingTheGameGoesOnAndComesBackWhole) {
    const QRect quit = pixels(controls.Cmdquit), time = pixels(controls.Lbltime2);
    const QRect cards = pixels(controls.Lblkehys[5]).united(pixels(controls.Lblkehys[20 + 2]));
    // Relies on the game the previous step started; the Quit button's colour shows that it still
    // runs.
    const QImage before = waitFor([&](const QImage& s) { return near(meanColour(s, inside(quit, 4)), qRgb(255, 0, 255), buttonTint); });
    ASSERT_TRUE(near(meanColour(before, inside(quit, 4)), qRgb(255, 0, 255), buttonTint)) << "no game runs";

    ASSERT_TRUE(session->minimise(window)) << "the window is still on the screen 5 s after asking to minimise it";
    // Does two jobs: it notices if the program ends, and it lets 1.5 s pass while minimised so
    // that the time has moved on.
    EXPECT_FALSE(game->waitFor(1500ms)) << "the program ended when its window was minimised";
    ASSERT_TRUE(game->running());
    session->activate(window);
    auto whole = [&](const QImage& s) {
        return s.copy(cards) == before.copy(cards) && s.copy(quit) == before.copy(quit) && s.copy(time) != before.copy(time);
    };
    const QImage after = waitFor(whole);
    EXPECT_TRUE(after.copy(cards) == before.copy(cards)) << "the cards came back otherwise";
    EXPECT_TRUE(after.copy(quit) == before.copy(quit)) << "the Quit button came back otherwise";
    EXPECT_TRUE(after.copy(time) != before.copy(time)) << "the time stood still";
    // Judged once more on the last shot, so the pictures are saved only when the wait ran out.
    if (!whole(after)) {
        before.save(QStringLiteral("e2e-minimised-before.png"));
        after.save(QStringLiteral("e2e-minimised-after.png"));
    }
}

// Has to stay the last step, because SetUp() skips whatever comes after the program has ended.
TEST_F(RealWindow, CloseRequestEndsTheProgramAtOnce) {
    const auto asked = Clock::now();
    session->requestClose(window);
    const auto status = game->waitFor(5s);
    ASSERT_TRUE(status) << "the program still runs after the close request";
    // A wait status holds either an exit code or a signal; the signal in the message is read only
    // when this check fails.
    EXPECT_TRUE(WIFEXITED(*status)) << "the program was killed by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    std::printf("ended %lld ms after the close request\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()));
}

}  // namespace
