// Every change on the screen is repainted, and repainted right: after each event of a
// scripted whole game and of random event streams, every pixel that a full repaint shows
// changed lies inside the region the window and its buttons painted, and the screen, as
// those partial repaints left it, equals a full repaint of the same state.

#include <gtest/gtest.h>

#include <QPainter>
#include <cstring>
#include <iostream>

#include "support/event_generator.h"
#include "support/played_window.h"

namespace bingo::test {
namespace {

// The sanitizers make each repaint many times slower: fewer random events there.
constexpr bool sanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif
constexpr int randomEvents = sanitized ? 900 : 3000;

struct Damage : ::testing::Test, PlayedWindow {
    QImage shown;  // a full repaint of the state before the next event
    long long events = 0, repaintedEvents = 0;

    void SetUp() override {
        shown = fullRepaint();
        ASSERT_TRUE(screen() == shown) << "the first frame differs from a full repaint";
        paints.reset();
    }

    // Delivers the event and compares; false at the first fault, with what it was.
    bool check(const Event& e) {
        paints.reset();
        deliver(e);
        const QRegion painted = paints.painted();
        const QImage onScreen = screen();
        const QImage full = fullRepaint();
        paints.reset();
        ++events;
        repaintedEvents += !painted.isEmpty();

        QImage inside(full.size(), QImage::Format_Grayscale8);
        inside.fill(0);
        {
            QPainter p(&inside);
            for (const QRect& r : painted) p.fillRect(r, Qt::white);
        }
        int unpainted = 0, wrong = 0;
        std::string first;
        const auto rowBytes = static_cast<std::size_t>(full.bytesPerLine());
        for (int y = 0; y < full.height(); ++y) {
            const bool changed = std::memcmp(shown.constScanLine(y), full.constScanLine(y), rowBytes) != 0;
            const bool differs = std::memcmp(onScreen.constScanLine(y), full.constScanLine(y), rowBytes) != 0;
            if (!changed && !differs) continue;
            for (int x = 0; x < full.width(); ++x) {
                const QRgb want = full.pixel(x, y);
                if (shown.pixel(x, y) != want && qGray(inside.pixel(x, y)) == 0 && unpainted++ == 0)
                    first += " changed but not repainted at (" + std::to_string(x) + "," + std::to_string(y) + ");";
                if (onScreen.pixel(x, y) != want && wrong++ == 0)
                    first += " on screen " + hex(onScreen.pixel(x, y)) + " where a full repaint has " + hex(want) +
                             " at (" + std::to_string(x) + "," + std::to_string(y) + ");";
            }
        }
        shown = full;
        if (unpainted == 0 && wrong == 0) return true;
        ADD_FAILURE() << "after event " << events << ", " << reproduction(e) << ": " << unpainted
                      << " changed pixels outside the repainted region, " << wrong
                      << " pixels on screen unlike a full repaint;" << first
                      << " repainted: " << painted.boundingRect().x() << "," << painted.boundingRect().y() << " "
                      << painted.boundingRect().width() << "x" << painted.boundingRect().height();
        return false;
    }

    bool checkAll(const std::vector<Event>& es) {
        for (const Event& e : es)
            if (!check(e)) return false;
        return true;
    }

    // The clock of a game up to and including the next call, one second an event, and
    // a glide that call starts in steps of its timer.
    bool throughNextCall() {
        while (phase() == Phase::Playing && form.drawtick < secondsPerCall - 1)
            if (!check(Advance{1s})) return false;
        if (!check(Advance{1s})) return false;
        for (int step = 0; step < 12 && form.Tmr4.enabled(); ++step)
            if (!check(Advance{50ms})) return false;
        return true;
    }

    // Marks the latest call on a card, by a click on its cell.
    bool markLatest(int card) { return check(ClickCell{card, cellShowing(card, form.callnumber)}); }
};

TEST_F(Damage, AScriptedWholeGame) {
    ASSERT_TRUE(checkAll({Advance{3ms}, Advance{300ms}, ClickAt{1000, 2000}, Press{0}}));
    // Won on card 1, marking every call as it comes.
    while (phase() == Phase::Playing) {
        ASSERT_TRUE(throughNextCall());
        ASSERT_TRUE(markLatest(1));
    }
    ASSERT_EQ(form.winner, 1);
    ASSERT_GE(form.numbersgone, ui::FrmbingoControls::firstGlidingCall) << "no glide";
    ASSERT_TRUE(checkAll({Advance{2s}, ClickCell{1, 0}, Press{1}, Advance{1s}, Press{0}}));

    // Disqualified on card 3 after a few calls.
    for (int call = 0; call < 3; ++call) {
        ASSERT_TRUE(throughNextCall());
        ASSERT_TRUE(markLatest(2));
    }
    ASSERT_TRUE(check(ClickCell{3, uncalledCell(3)}));
    ASSERT_EQ(phase(), Phase::Ended);
    ASSERT_TRUE(checkAll({Press{1}, Advance{500ms}, Press{0}}));

    // Quit in the middle of a glide, New game before it ends, and a new game after it.
    while (form.numbersgone < ui::FrmbingoControls::firstGlidingCall - 1) ASSERT_TRUE(throughNextCall());
    while (form.drawtick < secondsPerCall - 1) ASSERT_TRUE(check(Advance{1s}));
    ASSERT_TRUE(checkAll({Advance{1s}, Advance{50ms}, Advance{50ms}, Press{2}, Advance{50ms}}));
    ASSERT_TRUE(form.Tmr4.enabled()) << "the glide is over already";
    ASSERT_TRUE(checkAll({Press{1}, Advance{50ms}, Advance{500ms}, Press{0}}));
    ASSERT_TRUE(throughNextCall());
    std::cout << events << " events, " << repaintedEvents << " of them repainted something\n";
}

TEST_F(Damage, RandomEventStreams) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededChooser choose(seed);
        for (int n = 0; n < randomEvents / 3; ++n) ASSERT_TRUE(check(nextEvent(choose, form)));
    }
    std::cout << events << " events, " << repaintedEvents << " of them repainted something\n";
}

}  // namespace
}  // namespace bingo::test
