// Alt+S, Alt+Q and Alt+N on a real X server whose one keyboard layout has no Latin
// letters: each presses its button, by the key that bears the letter on a Latin
// keyboard, as in other desktop programs; the hidden buttons still take none.
//
// BINGO_PROGRAM names the program to start.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <string>
#include <thread>

#include "desktop/child_process.h"
#include "desktop/troubled_display.h"
#include "desktop/x_keys.h"
#include "desktop/x_session.h"
#include "ui/layout.h"
#include "ui/qt/label_painter.h"

namespace {

using namespace std::chrono_literals;
using namespace desktop;

constexpr QRgb tableGreen = qRgb(0, 192, 0);

// The keys' X keycodes: where S, Q and N are on a Latin keyboard.
constexpr unsigned keyS = 39, keyQ = 24, keyN = 57;

TEST(LayoutKeys, AltKeysPressTheirButtonsOnLayoutsWithoutLatinLetters) {
    if (!installed("setxkbmap")) GTEST_SKIP() << "needs setxkbmap (Debian package x11-xkb-utils)";
    const ui::FrmbingoControls controls;
    const QPoint onStartBar = ui::qt::toPixels(controls.Cmdstart.rect()).topLeft() + QPoint(4, 4);
    const QPoint onNewGame = ui::qt::toPixels(controls.Cmdnew.rect()).center();
    for (const char* layout : {"us", "ru", "gr", "il"}) {
        SCOPED_TRACE(std::string("layout ") + layout);
        XSession session(QSize(1280, 1024));
        setLayout(session.display(), layout);
        auto game = session.launch(required("BINGO_PROGRAM"));
        const WindowId w = session.waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
        session.activate(w);
        auto showsStart = [&](const QImage& s) { return s.pixel(onStartBar) != tableGreen; };
        ASSERT_TRUE(showsStart(session.grabUntil(w, showsStart, 10s))) << "the Start bar does not show";

        pressWithAlt(session.display(), keyQ);  // Quit and New game are hidden: nothing happens
        pressWithAlt(session.display(), keyN);
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(showsStart(session.grab(w))) << "a hidden button took its access key";

        pressWithAlt(session.display(), keyS);
        EXPECT_FALSE(showsStart(session.grabUntil(w, [&](const QImage& s) { return !showsStart(s); }, 10s)))
            << "Alt+S did not start the game";
        const QRgb playing = session.grab(w).pixel(onNewGame);
        pressWithAlt(session.display(), keyQ);
        EXPECT_NE(session.grabUntil(w, [&](const QImage& s) { return s.pixel(onNewGame) != playing; }, 10s)
                      .pixel(onNewGame),
                  playing)
            << "Alt+Q did not end the game";
        pressWithAlt(session.display(), keyN);
        EXPECT_TRUE(showsStart(session.grabUntil(w, showsStart, 10s))) << "Alt+N did not prepare a new game";
    }
}

}  // namespace
