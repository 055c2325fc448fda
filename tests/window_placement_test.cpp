// Where the built program opens its window, in X servers of several sizes, each its own:
// the frame openbox puts around it centred on the work area, also where Qt doubles every
// pixel (QT_SCALE_FACTOR=2), or the client area centred when no window manager runs;
// scaled down uniformly where it would not fit, and played by mouse there; the icon it
// hands the window manager; and the window when its screen changes size while it is
// open, as xrandr changes it.
//
// BINGO_PROGRAM names the program to start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "desktop/window_checks.h"
#include "desktop/x_session.h"
#include "support/pixel_measures.h"
#include "game/frmbingo.h"
#include "ui/number_text.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/qt/fit.h"
#include "ui/timings.h"

// The artwork, as the program carries it.
#include "ui/qt/icon16.xpm"
#include "ui/qt/icon32.xpm"

// Sizes and rectangles in failure messages as one reads them.
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
void PrintTo(const QRect& r, std::ostream* os) { *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); }

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop::XSession;
using pixels::meanColour;
using pixels::near;

using desktop::fullSize;
using desktop::offscreenPicture;
constexpr int buttonTint = 100;

// The program on a screen of its own, once its window is up.
struct Opened {
    std::unique_ptr<XSession> session;
    std::unique_ptr<desktop::ChildProcess> game;
    desktop::WindowId window = 0;

    explicit Opened(QSize screen, bool windowManager = true, const std::vector<std::string>& env = {}) {
        const char* program = std::getenv("BINGO_PROGRAM");
        if (!program) throw std::runtime_error("BINGO_PROGRAM names the program under test");
        session = std::make_unique<XSession>(screen, windowManager);
        game = session->launch(program, env);
        window = session->waitForWindow("Orvel Bingo", 30s);
        if (!window) throw std::runtime_error("no window titled \"Orvel Bingo\"");
    }
};

QPointF centre(const QRect& r) { return QRectF(r).center(); }

// Measured on the screen: the frame as its window and the client area's share of it, and
// the work area.
struct Seen : desktop::Seen {
    QRect work;
};

// Once the window is where `placed` wants it, as desktop::look measures it.
Seen look(Opened& o, const std::function<bool(const Seen&)>& placed = [](const Seen&) { return true; }) {
    const QRect work = o.session->workArea();
    const desktop::Seen s = desktop::look(*o.session, o.window, [&](const desktop::Seen& s) { return placed({s, work}); });
    return {s, work};
}

bool centredOn(const Seen& s) { return desktop::centredOn(s.frame, s.work); }

struct Screen {
    const char* name;
    QSize size;
    bool windowManager;
    bool fits;     // the window at full size with its frame fits the work area
    bool tooSmall; // smaller than 640 x 480: only the title bar is sure to be on it
    int scaleFactor = 1;  // QT_SCALE_FACTOR: the screen's pixels to one of the window's
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

class WindowPlacement : public ::testing::TestWithParam<Screen> {};

TEST_P(WindowPlacement, OpensCentredAndScaledToFit) {
    const Screen& c = GetParam();
    Opened o(c.size, c.windowManager, {"QT_SCALE_FACTOR=" + std::to_string(c.scaleFactor)});
    const QRect first = o.session->clientArea(o.window);
    const Seen s = look(o, [&](const Seen& s) {
        return !c.windowManager || (s.margins().top() > 0 && (c.tooSmall ? s.frame.topLeft() == s.work.topLeft() : centredOn(s)));
    });
    // All measured in the screen's pixels, the layout's too.
    const QSize full = fullSize * c.scaleFactor;
    // Shown before openbox told its frame, the window opens where it would without one.
    if (first != s.client) {
        EXPECT_EQ(first, ui::qt::place(full, QMargins(), s.work).client)
            << "the window moved after it first showed, from elsewhere than where it opens unframed";
    }
    const qreal scale = qreal(s.client.width()) / full.width();
    std::printf("[ %s ] work area %d,%d %dx%d; frame %d,%d %dx%d; client %d,%d %dx%d; scale %.4f\n", c.name,
                s.work.x(), s.work.y(), s.work.width(), s.work.height(), s.frame.x(), s.frame.y(), s.frame.width(),
                s.frame.height(), s.client.x(), s.client.y(), s.client.width(), s.client.height(), scale);

    if (c.windowManager) {
        ASSERT_GT(s.margins().top(), 0) << "openbox put no title bar on the window";
    } else {
        ASSERT_EQ(s.frame, s.client) << "a frame without a window manager";
    }
    // Uniform: both sides scaled alike, to the pixel.
    EXPECT_NEAR(s.client.height(), full.height() * scale, c.scaleFactor);
    if (c.fits) {
        EXPECT_EQ(s.client.size(), full);
    } else {
        EXPECT_LT(s.client.width(), full.width());
    }

    if (c.tooSmall) {
        // As small as fits 640 x 480, and the title bar at the top-left corner of the screen.
        const QSize inside = QSize(640, 480).shrunkBy(s.margins());
        EXPECT_NEAR(scale, std::min(qreal(inside.width()) / fullSize.width(), qreal(inside.height()) / fullSize.height()),
                    1.5 / fullSize.width());
        EXPECT_EQ(s.frame.topLeft(), s.work.topLeft());
        return;
    }
    EXPECT_TRUE(s.work.contains(s.frame)) << "the window with its frame does not fit the work area";
    if (!c.fits) {
        // No smaller than it must be: it fills the work area one way.
        EXPECT_TRUE(s.frame.width() >= s.work.width() - 1 || s.frame.height() >= s.work.height() - 1);
    }
    const QPointF off = centre(s.frame) - centre(s.work);
    std::printf("[ %s ] frame centre off the work area's by %.1f, %.1f px\n", c.name, off.x(), off.y());
    EXPECT_LE(std::abs(off.x()), 2.0);
    EXPECT_LE(std::abs(off.y()), 2.0);
    if (!c.windowManager && c.fits) {  // where the window has always opened
        EXPECT_EQ(s.client.topLeft(), s.work.center() - QRect(QPoint(), full).center());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacement,
                         ::testing::Values(Screen{"1280x1024", {1280, 1024}, true, true, false},
                                           Screen{"800x600", {800, 600}, true, false, false},
                                           Screen{"1024x600", {1024, 600}, true, false, false},
                                           Screen{"600x400", {600, 400}, true, false, true},
                                           Screen{"1280x1024-bare", {1280, 1024}, false, true, false},
                                           Screen{"800x600-bare", {800, 600}, false, false, false},
                                           Screen{"2560x1600-scaled-x2", {2560, 1600}, true, true, false, 2}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The icon's two images hold the artwork itself: its black and grey where it is opaque,
// and see-through elsewhere.
TEST(WindowIcon, HoldsTheArtworkAtThirtyTwoAndSixteenPixels) {
    Opened o({1024, 768});
    const std::vector<QImage> icons = o.session->icons(o.window);
    ASSERT_EQ(icons.size(), 2u) << "_NET_WM_ICON holds " << icons.size() << " images";
    struct Want {
        const char* const* xpm;
        int size;
    };
    for (const Want& want : {Want{icon32_xpm, 32}, Want{icon16_xpm, 16}}) {
        SCOPED_TRACE(want.size);
        const QImage artwork = QImage(want.xpm).convertToFormat(QImage::Format_ARGB32);
        const auto found = std::find_if(icons.begin(), icons.end(), [&](const QImage& i) { return i.width() == want.size; });
        ASSERT_NE(found, icons.end());
        ASSERT_EQ(found->size(), QSize(want.size, want.size));
        int opaque = 0, clear = 0, wrong = 0;
        for (int y = 0; y < want.size; ++y)
            for (int x = 0; x < want.size; ++x) {
                const QRgb seen = found->pixel(x, y), art = artwork.pixel(x, y);
                if (qAlpha(art) == 0) {
                    clear += qAlpha(seen) == 0;
                    wrong += qAlpha(seen) != 0;
                } else {
                    opaque += qAlpha(seen) == 255;
                    wrong += seen != art;
                }
            }
        EXPECT_EQ(wrong, 0) << "pixels unlike the artwork";
        EXPECT_GT(opaque, want.size) << "too little of the cross";
        EXPECT_GT(clear, want.size * want.size / 2) << "too little transparency";
    }
}

void atLoad(bingo::Frmbingo&) {}

// ---- A whole game by mouse on a screen smaller than the window ----

// The text of a call, as the row of calls shows it.
std::string callText(int n) {
    static const char* const prefixes[] = {"B -", "I -", "N -", "G -", "O -"};
    return prefixes[(n - 1) / 15] + ui::numberText(n);
}

class SmallScreen : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        o = std::make_unique<Opened>(GetParam());
        seen = look(*o, [](const Seen& s) { return s.client == ui::qt::place(fullSize, s.margins(), s.work).client; });
        const ui::qt::Placement p = ui::qt::place(fullSize, seen.margins(), seen.work);
        ASSERT_EQ(p.client, seen.client) << "not where the window should open";
        scale = p.scale;
        std::printf("[ %dx%d ] scale %.4f\n", GetParam().width(), GetParam().height(), scale);
    }

    // A full-size rectangle in proportion on the screen, from nothing of the binding's.
    QRectF onScreen(const ui::Rect& twips) const {
        const QRectF r = ui::qt::toPixels(twips);
        return {seen.client.topLeft() + r.topLeft() * scale, r.size() * scale};
    }
    QRect inClient(const ui::Rect& twips, int margin = 0) const {
        return onScreen(twips).translated(-seen.client.topLeft()).toAlignedRect().adjusted(margin, margin, -margin, -margin);
    }
    void clickOn(const ui::Rect& twips) { o->session->click(onScreen(twips).center().toPoint()); }

    QImage waitFor(const std::function<bool(const QImage&)>& done, std::chrono::milliseconds timeout = 10s) {
        return o->session->grabUntil(o->window, done, timeout);
    }

    bool buttonShows(const QImage& shot, const ui::Button& b) const {
        return near(meanColour(shot, inClient(b.rect(), 4)), ui::qt::toQColor(b.face(), {}).rgb(), buttonTint);
    }

    // The one visible button lies on the screen, inside the window, and shows its face.
    QImage waitForButton(const ui::Button& b) {
        const QImage shot = waitFor([&](const QImage& s) { return buttonShows(s, b); });
        EXPECT_TRUE(buttonShows(shot, b)) << b.caption() << " does not show";
        EXPECT_TRUE(QRectF(QPoint(), QSizeF(GetParam())).contains(onScreen(b.rect()))) << b.caption() << " is off the screen";
        EXPECT_TRUE(QRectF(seen.client).contains(onScreen(b.rect()))) << b.caption() << " is outside the window";
        return shot;
    }

    // The offscreen window at the same scale after `play`, as the screen should show it.
    QImage offscreen(void (*play)(bingo::Frmbingo&)) { return offscreenPicture(scale, play); }

    void expectPicture(const QImage& shot, const QImage& expected, const char* name) {
        const bool same = shot == expected;
        if (!same) {
            shot.save(QStringLiteral("placement-%1-actual.png").arg(QLatin1String(name)));
            expected.save(QStringLiteral("placement-%1-expected.png").arg(QLatin1String(name)));
        }
        EXPECT_TRUE(same) << "the window differs from the offscreen picture; see placement-" << name << "-*.png";
    }

    // The numbers the cells of card k show, and the first call, read from `shot` by
    // comparing each with the same scaled window showing every number in turn.
    struct Reading {
        std::array<int, 75> cells{};
        int call = 0;
    };
    // Its clock stands still after Start: the pictures are grabbed without its event loop.
    Reading read(const QImage& shot, int k) {
        bingo::DefaultRandom r;
        bingo::Frmbingo f(r);
        ui::qt::BingoWindow w(f);
        w.setScale(scale);
        f.Cmdstart.click();
        w.catchUp();  // the Start bar gone
        Reading found;
        for (int n = 1; n <= 75; ++n) {
            for (ui::Label& cell : f.cells(k)) cell.setCaption(ui::numberText(n));
            f.Lblarv[0].setCaption(callText(n));
            f.Lblarv[0].setVisible(true);
            const QImage candidate = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
            auto same = [&](const ui::Label& l) { return shot.copy(w.pixelRect(l)) == candidate.copy(w.pixelRect(l)); };
            for (int i = 0; i < 75; ++i)
                if (same(f.cells(k)[i])) found.cells[static_cast<std::size_t>(i)] = n;
            if (same(f.Lblarv[0])) found.call = n;
        }
        return found;
    }

    std::unique_ptr<Opened> o;
    Seen seen;
    qreal scale = 1;
    const ui::FrmbingoControls controls;  // where everything lies
};

TEST_P(SmallScreen, AWholeGameByMouseWithEveryButtonOnTheScreen) {
    const ui::Button &start = controls.Cmdstart, &quit = controls.Cmdquit, &newGame = controls.Cmdnew;
    const QImage loaded = offscreen(atLoad);
    expectPicture(waitFor([&](const QImage& s) { return s == loaded; }), loaded, "load");
    waitForButton(start);

    clickOn(start.rect());
    waitForButton(quit);

    // The first call, then a mark on the cell of card 1 that shows it.
    const QPoint callGround = inClient(controls.Lblarv[0].rect()).topLeft() + QPoint(2, 2);
    const QRgb callColour = ui::qt::toQColor(ui::palette::callGround, QPalette()).rgb();
    const QImage called = waitFor([&](const QImage& s) { return s.pixel(callGround) == callColour; }, ui::timings::callInterval + 9s);
    ASSERT_EQ(called.pixel(callGround), callColour) << "no call in the row";
    const Reading board = read(called, 1);
    ASSERT_NE(board.call, 0) << "the call is unlike any number's";
    const auto at = std::find(board.cells.begin(), board.cells.end(), board.call);
    ASSERT_NE(at, board.cells.end()) << "card 1 does not show " << board.call;
    const ui::Label& cell = controls.cells(1)[static_cast<int>(at - board.cells.begin())];
    clickOn(cell.rect());
    const QRect inside = inClient(cell.rect(), 2);
    auto orange = [&](const QImage& s) {
        for (QPoint p : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
            if (s.pixel(p) != ui::qt::toQColor(ui::palette::markedCell, QPalette()).rgb()) return false;
        return true;
    };
    EXPECT_TRUE(orange(waitFor(orange))) << "the marked cell is not in its colour";

    clickOn(quit.rect());
    waitForButton(newGame);

    clickOn(newGame.rect());
    const QImage plain = offscreen([](bingo::Frmbingo& f) {
        f.Cmdstart.click();
        f.Cmdquit.click();
        f.Cmdnew.click();
    });
    expectPicture(waitFor([&](const QImage& s) { return s == plain; }), plain, "new-game");
    waitForButton(start);

    clickOn(start.rect());
    waitForButton(quit);

    // The Alt keys as at full size.
    o->session->activate(o->window);
    o->session->pressKeys({"Alt_L", "q"});
    waitForButton(newGame);
    o->session->pressKeys({"Alt_L", "n"});
    expectPicture(waitFor([&](const QImage& s) { return s == plain; }), plain, "alt-n");

    // Maximised, the window keeps the scale it opened at; the table green fills the rest.
    o->session->maximise(o->window);
    auto layoutPart = [&](const QImage& s) { return s.copy(plain.rect()); };
    const QImage big = waitFor([&](const QImage& s) { return s.height() > plain.height() && layoutPart(s) == plain; });
    ASSERT_GT(big.height(), plain.height()) << "the window did not grow";
    expectPicture(layoutPart(big), plain, "maximised");
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreen, ::testing::Values(QSize(800, 600), QSize(1024, 600)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// ---- The screen changing under the open window ----

constexpr QSize largest{1280, 1024};

// The window on a screen that xrandr resizes while it is open, waiting for a game.
class ScreenChange : public ::testing::Test {
protected:
    ScreenChange() : o(largest) {}

    void SetUp() override {
        opened = look(o, [](const Seen& s) { return s.margins().top() > 0 && centredOn(s); });
        ASSERT_GT(opened.margins().top(), 0) << "openbox put no title bar on the window";
        ASSERT_EQ(opened.client.size(), fullSize);
    }

    struct After {
        Seen seen;
        QImage shot;
    };
    // Once the work area is the whole new screen and the window shows itself where
    // `placed` wants it and as `expected`, or after 10 s: what the screen shows.
    After changeTo(QSize screen, const std::function<bool(const Seen&)>& placed, const QImage& expected) {
        o.session->changeScreen(screen);
        // The window's limit changes in the same turn as its scale and place: once it shows,
        // the program has taken the change in.
        const QSize limit = screen.expandedTo(fullSize);
        After a;
        QSize told;
        const auto deadline = Clock::now() + 10s;
        do {
            told = o.session->maximumSize(o.window);
            a.seen = Seen{{o.session->frame(o.window), o.session->clientArea(o.window)}, o.session->workArea()};
            a.shot = o.session->grab(o.window);
            if (told == limit && a.seen.work == QRect(QPoint(), screen) && placed(a.seen) && a.shot == expected) break;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        EXPECT_EQ(told, limit) << "the size limit told the window manager did not follow the screen";
        std::printf("[ %dx%d ] frame %d,%d %dx%d; client %d,%d %dx%d\n", screen.width(), screen.height(),
                    a.seen.frame.x(), a.seen.frame.y(), a.seen.frame.width(), a.seen.frame.height(), a.seen.client.x(),
                    a.seen.client.y(), a.seen.client.width(), a.seen.client.height());
        EXPECT_EQ(a.seen.work, QRect(QPoint(), screen)) << "openbox's work area did not follow the screen";
        if (a.shot != expected) {
            a.shot.save(QStringLiteral("screen-change-%1x%2-actual.png").arg(screen.width()).arg(screen.height()));
            expected.save(QStringLiteral("screen-change-%1x%2-expected.png").arg(screen.width()).arg(screen.height()));
        }
        EXPECT_TRUE(a.shot == expected) << "the window on the " << screen.width() << "x" << screen.height()
                                    << " screen differs from the offscreen picture at its scale; see screen-change-*.png";
        return a;
    }

    // Once the window fills the screen and shows `picture` in its top-left corner and table
    // green beyond: the program, having painted all of it, has seen itself maximised.
    bool showsMaximised(QSize screen, const QImage& picture) {
        auto fillsScreen = [&] { return o.session->frame(o.window) == QRect(QPoint(), screen); };
        auto painted = [&](const QImage& s) { return desktop::paintedLarger(s, picture); };
        const QImage shot = o.session->grabUntil(o.window, [&](const QImage& s) { return fillsScreen() && painted(s); }, 10s);
        return fillsScreen() && painted(shot);
    }

    Opened o;
    Seen opened;
};

TEST_F(ScreenChange, ShrinkingScalesTheWindowOntoTheScreenAndGrowingBackRestoresFullSizeAndMaximisesToIt) {
    // As a laptop undocked: everything stays on the smaller screen, scaled as at opening.
    const QSize small{800, 600};
    const qreal scale = ui::qt::place(fullSize, opened.margins(), QRect(QPoint(), small)).scale;
    ASSERT_LT(scale, 1);
    const auto onSmall = [&](const Seen& s) { return s.client.width() < fullSize.width() && centredOn(s); };
    const Seen shrunk = changeTo(small, onSmall, offscreenPicture(scale, atLoad)).seen;
    EXPECT_TRUE(shrunk.work.contains(shrunk.frame)) << "the window with its frame is not wholly on the screen";
    EXPECT_TRUE(centredOn(shrunk)) << "not centred on the smaller screen";
    EXPECT_NEAR(shrunk.client.height(), fullSize.height() * qreal(shrunk.client.width()) / fullSize.width(), 1.0)
        << "not scaled uniformly";
    EXPECT_TRUE(shrunk.frame.width() >= small.width() - 1 || shrunk.frame.height() >= small.height() - 1)
        << "smaller than it must be";
    {
        bingo::DefaultRandom r;
        bingo::Frmbingo f(r);
        ui::qt::BingoWindow w(f);
        w.setScale(scale);
        const QRect screen(QPoint(), small);
        auto onScreen = [&](const ui::Rect& twips) { return w.pixelRect(twips).translated(shrunk.client.topLeft()); };
        auto united = [&](std::initializer_list<const ui::Label*> labels) {
            QRect all;
            for (const ui::Label* l : labels) all |= onScreen(l->rect());
            return all;
        };
        EXPECT_TRUE(screen.contains(onScreen(f.Cmdstart.rect()))) << "the Start bar is off the screen";
        for (int k = 1; k <= 4; ++k) {
            QRect card;
            for (const ui::Label& cell : f.cells(k)) card |= onScreen(cell.rect());
            EXPECT_TRUE(screen.contains(card)) << "card " << k << " is off the screen";
        }
        EXPECT_TRUE(screen.contains(united({&f.Lbltime1, &f.Lbltime2, &f.Lbltime3, &f.Lblnumbers1, &f.Lblnumbers2,
                                            &f.Lblbest1, &f.Lblbest2, &f.Lblbest3})))
            << "the status rows are off the screen";
    }

    // Docked again: full size, centred, the same pixels as ever.
    const QImage full = offscreenPicture(1, atLoad);
    const Seen grown =
        changeTo(largest, [&](const Seen& s) { return s.client.size() == fullSize && centredOn(s); }, full).seen;
    EXPECT_EQ(grown.client.size(), fullSize) << "not at full size on the larger screen";
    EXPECT_TRUE(centredOn(grown)) << "not centred on the larger screen";

    // And the window maximises to the whole of the larger screen.
    o.session->maximise(o.window);
    const QImage big = o.session->grabUntil(
        o.window, [&](const QImage&) { return o.session->frame(o.window) == QRect(QPoint(), largest); }, 10s);
    EXPECT_EQ(o.session->frame(o.window), QRect(QPoint(), largest)) << "maximised, the window does not fill the screen";
    EXPECT_EQ(big.copy(full.rect()), full) << "maximised, the layout is not at full size";
}

TEST_F(ScreenChange, AWindowThatStillFitsWhereItIsStaysThere) {
    // Moved well away from where it would be centred on the next screen.
    o.session->move(o.window, QPoint(120, 200));
    const Seen moved = look(o);
    ASSERT_NE(moved.frame.topLeft(), opened.frame.topLeft()) << "the window did not move";
    const QSize smaller{1100, 900};
    ASSERT_TRUE(QRect(QPoint(), smaller).contains(moved.frame));

    const QImage full = offscreenPicture(1, atLoad);
    changeTo(smaller, [](const Seen&) { return true; }, full);
    const Seen kept = look(o);
    EXPECT_EQ(kept.frame, moved.frame) << "the window moved although it fits where it is";

    // Where it no longer fits, it is placed anew: scaled and centred.
    const QSize small{800, 600};
    const qreal scale = ui::qt::place(fullSize, opened.margins(), QRect(QPoint(), small)).scale;
    const Seen refitted = changeTo(small, centredOn, offscreenPicture(scale, atLoad)).seen;
    EXPECT_TRUE(centredOn(refitted)) << "not centred on the screen it no longer fitted";
}

// Maximised, the window is the window manager's to size: it fills each screen, and the
// layout takes the scale the window would open at on that screen.
TEST_F(ScreenChange, AMaximisedWindowStaysMaximisedWithItsLayoutAtTheScaleThatFits) {
    o.session->maximise(o.window);
    ASSERT_TRUE(showsMaximised(largest, offscreenPicture(1, atLoad))) << "the window did not maximise";

    for (QSize screen : {QSize(800, 600), largest}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        const qreal scale = ui::qt::place(fullSize, opened.margins(), QRect(QPoint(), screen)).scale;
        o.session->changeScreen(screen);
        EXPECT_TRUE(showsMaximised(screen, offscreenPicture(scale, atLoad)))
            << "not maximised to the screen with the layout at the scale it opens at there";
    }
}

// Restored on the smaller screen it was maximised on, the window is its own again: at the
// scale that fits with its frame, wholly on the screen.
TEST_F(ScreenChange, RestoredAfterTheScreenShrankUnderItMaximisedTheWindowFitsTheScreen) {
    o.session->maximise(o.window);
    ASSERT_TRUE(showsMaximised(largest, offscreenPicture(1, atLoad))) << "the window did not maximise";
    const QSize small{800, 600};
    const qreal scale = ui::qt::place(fullSize, opened.margins(), QRect(QPoint(), small)).scale;
    const QImage picture = offscreenPicture(scale, atLoad);
    o.session->changeScreen(small);
    ASSERT_TRUE(showsMaximised(small, picture)) << "not maximised to the smaller screen";

    o.session->restore(o.window);
    const QImage shot = o.session->grabUntil(
        o.window, [&](const QImage& s) { return s == picture && centredOn(look(o)); }, 10s);
    const Seen restored = look(o);
    std::printf("[ restored ] frame %d,%d %dx%d; client %d,%d %dx%d\n", restored.frame.x(), restored.frame.y(),
                restored.frame.width(), restored.frame.height(), restored.client.x(), restored.client.y(),
                restored.client.width(), restored.client.height());
    EXPECT_TRUE(restored.work.contains(restored.frame)) << "the restored window is not wholly on the screen";
    EXPECT_TRUE(centredOn(restored)) << "the restored window is not centred on the screen";
    EXPECT_TRUE(shot == picture) << "the restored window is not at the scale that fits the screen";
}

}  // namespace
