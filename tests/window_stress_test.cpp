// The real window under stress on the offscreen platform: the Qt binding with its real
// timers on the real event loop, random presses and releases delivered through Qt at
// random points (edges, overlaps, the places of hidden buttons, labels without handlers)
// and random Alt keys, with the invariant checker after every event. Then the window is
// closed in the middle of a glide, and the event loop must end with 0, with no warning.

#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>

#include "game/frmbingo.h"
#include "support/invariants.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/timings.h"

namespace bingo::test {
namespace {

using namespace std::chrono_literals;

// Every message Qt writes at warning level or above, for the test to fail on.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& seen() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) seen().push_back(text.toStdString());
    }
    QtMessageHandler previous_;
};

class Stress : public QObject {
public:
    Stress(Frmbingo& form, ui::qt::BingoWindow& window, std::uint64_t seed, std::chrono::milliseconds length)
        : form_(form), window_(window), random_(seed), length_(length) {
        qApp->installEventFilter(this);
        began_ = std::chrono::steady_clock::now();
        QTimer::singleShot(0, this, [this] { step(); });
    }
    ~Stress() override { qApp->removeEventFilter(this); }

    std::vector<std::string> broken;
    bool closedMidGlide = false;
    long long events = 0, actions = 0, skips = 0, glidesSeen = 0, phaseChanges = 0;

protected:
    // Before each event that reaches the window, its buttons or its wake-up timer: so the
    // checker sees the state every earlier event left.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!closing_ && (receiver == &window_ || receiver->parent() == &window_)) {
            ++events;
            look("before a Qt event of type " + std::to_string(event->type()));
        }
        return false;
    }

private:
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

    void look(const std::string& when) {
        if (broken.size() > 20) return;
        for (const std::string& rule : checker_.check(form_)) broken.push_back(when + ": " + rule);
        if (form_.Tmr4.enabled()) ++glidesSeen;
        if (phaseOf(form_) != lastPhase_) ++phaseChanges;
        lastPhase_ = phaseOf(form_);
    }

    // What Qt shows agrees with the controls: the same one button, and the focus on it.
    void lookAtQt(const std::string& when) {
        look(when);
        QPushButton* shown = nullptr;
        for (const ui::Button* b : form_.buttons()) {
            QPushButton* q = window_.qtButton(*b);
            if (q->isVisible() != b->visible())
                broken.push_back(when + ": Qt shows " + q->text().toStdString() + (q->isVisible() ? "" : " not"));
            if (b->visible()) shown = q;
        }
        if (QWidget* focus = QApplication::focusWidget(); focus && focus != shown)
            broken.push_back(when + ": the focus is on a hidden or other widget");
    }

    QWindow* handle() const { return window_.windowHandle(); }

    // A pixel of the window near an edge of some control, hidden or not, or anywhere.
    QPoint point() {
        const QSize size = window_.size();
        if (below(4) == 0) return {1 + static_cast<int>(below(static_cast<std::uint32_t>(size.width() - 1))),
                                   1 + static_cast<int>(below(static_cast<std::uint32_t>(size.height() - 1)))};
        const auto& order = form_.paintOrder();
        const auto buttons = form_.buttons();
        const std::uint32_t which = below(static_cast<std::uint32_t>(order.size() + buttons.size()));
        QRect r;
        if (which < buttons.size())
            r = ui::qt::toPixels(buttons[which]->rect());
        else if (const auto* const* label = std::get_if<const ui::Label*>(&order[which - buttons.size()]))
            r = ui::qt::toPixels((*label)->rect());
        else
            r = QRect(0, 0, size.width(), size.height());
        auto near = [this](int lo, int hi) {
            switch (below(4)) {
                case 0: return lo - 1 + static_cast<int>(below(3));
                case 1: return hi - 1 + static_cast<int>(below(3));
                default: return lo + static_cast<int>(below(static_cast<std::uint32_t>(std::max(1, hi - lo + 1))));
            }
        };
        return {std::clamp(near(r.left(), r.right()), 1, size.width() - 1),
                std::clamp(near(r.top(), r.bottom()), 1, size.height() - 1)};
    }

    // The centre of a cell that shows a called number, so that games go on and are won.
    std::optional<QPoint> calledCell() {
        const int k = 1 + static_cast<int>(below(4));
        std::vector<int> cells;
        for (int i = 0; i < 75; ++i)
            if (form_.drawn[static_cast<std::size_t>(form_.card(k)[static_cast<std::size_t>(i)])] == 1) cells.push_back(i);
        if (cells.empty() || !form_.cells(k)[0].enabled()) return std::nullopt;
        return window_.pixelCentre(form_.cells(k)[cells[below(static_cast<std::uint32_t>(cells.size()))]]);
    }

    Qt::MouseButton mouseButton() {
        static constexpr Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                                      Qt::MiddleButton};
        return buttons[below(5)];
    }

    void act() {
        ++actions;
        if (held_) {  // a press from an earlier step, released here or elsewhere
            QTest::mouseRelease(handle(), held_->second, {}, below(2) ? held_->first : point());
            held_.reset();
            return;
        }
        switch (below(20)) {
            case 0: case 1: case 2: case 3: case 4: case 5:
                QTest::mouseClick(handle(), mouseButton(), {}, point());
                break;
            case 6: case 7: case 8: case 9:
                if (auto at = calledCell()) QTest::mouseClick(handle(), Qt::LeftButton, {}, *at);
                break;
            case 10: {
                const QPoint from = point(), to = point();
                const Qt::MouseButton b = mouseButton();
                QTest::mousePress(handle(), b, {}, from);
                QTest::mouseRelease(handle(), b, {}, to);
                break;
            }
            case 11:
                QTest::mouseDClick(handle(), Qt::LeftButton, {}, point());
                break;
            case 12:
                held_ = {point(), mouseButton()};
                QTest::mousePress(handle(), held_->second, {}, held_->first);
                break;
            case 13: case 14: case 15: {
                static constexpr Qt::Key keys[] = {Qt::Key_S,     Qt::Key_N,      Qt::Key_Q,   Qt::Key_S,
                                                   Qt::Key_N,     Qt::Key_Q,      Qt::Key_X,   Qt::Key_Space,
                                                   Qt::Key_Tab,   Qt::Key_Return, Qt::Key_Escape};
                QTest::keyClick(handle(), keys[below(11)], below(5) ? Qt::AltModifier : Qt::NoModifier);
                break;
            }
            case 16:
                ++skips;
                window_.skipAhead(std::chrono::milliseconds(below(70000)));
                break;
            default:
                break;  // the loop runs on by itself for a while
        }
    }

    void step() {
        if (std::chrono::steady_clock::now() - began_ < length_) {
            act();
            lookAtQt("after action " + std::to_string(actions));
            QTimer::singleShot(static_cast<int>(below(12)), this, [this] { step(); });
            return;
        }
        if (held_) QTest::mouseRelease(handle(), held_->second, {}, held_->first);
        held_.reset();
        closeMidGlide();
    }

    // Brings a game to the moment just before a call that glides, then closes the
    // window as soon as the glide has made a step.
    void closeMidGlide() {
        const std::optional<Phase> phase = phaseOf(form_);
        if (phase != Phase::Playing) {
            const ui::Button& next = phase == Phase::Ended ? form_.Cmdnew : form_.Cmdstart;
            QTest::mouseClick(handle(), Qt::LeftButton, {}, ui::qt::toPixels(next.rect()).center());
            lookAtQt("on the way to the last glide");
            QTimer::singleShot(1, this, [this] { closeMidGlide(); });
            return;
        }
        if (form_.Tmr4.enabled() && form_.Lblarv[1].left() < ui::FrmbingoControls::tickerHome(1)) {
            look("just before closing");
            closing_ = true;
            closedMidGlide = true;
            window_.close();
            // Closing ends the program at once; an event loop still going by then is a fault.
            QTimer::singleShot(10000, qApp, [] {
                ADD_FAILURE() << "the event loop went on after the window closed";
                QApplication::exit(1);
            });
            return;
        }
        if (!form_.Tmr4.enabled()) {
            window_.catchUp();
            const int callsToWait = std::max(0, Frmbingo::firstGlidingCall - 1 - form_.numbersgone);
            const auto call = form_.Tmr2.nextTick() + std::chrono::seconds(ui::timings::secondsPerCall - 1 - form_.drawtick) +
                              ui::timings::callInterval * callsToWait;
            const auto wait = call - form_.scheduler.now() - 100ms;
            if (wait > 0us) window_.skipAhead(wait);
        }
        QTimer::singleShot(2, this, [this] { closeMidGlide(); });
    }

    Frmbingo& form_;
    ui::qt::BingoWindow& window_;
    InvariantChecker checker_;
    std::mt19937_64 random_;
    std::chrono::milliseconds length_;
    std::chrono::steady_clock::time_point began_;
    std::optional<std::pair<QPoint, Qt::MouseButton>> held_;
    bool closing_ = false;
    std::optional<Phase> lastPhase_ = Phase::Waiting;
};

TEST(WindowStress, RandomClicksAndKeysThenCloseMidGlide) {
    QtWarnings warnings;
    DefaultRandom random;
    Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    Stress stress(form, window, 20240501, 3s);
    const int status = QApplication::exec();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(stress.closedMidGlide);
    EXPECT_FALSE(window.isVisible());
    for (const std::string& b : stress.broken) ADD_FAILURE() << b;
    for (const std::string& w : QtWarnings::seen()) ADD_FAILURE() << "Qt warned: " << w;
    EXPECT_GT(stress.actions, 100);
    EXPECT_GT(stress.glidesSeen, 0);
    EXPECT_GT(stress.phaseChanges, 6);
    std::cout << stress.actions << " actions, " << stress.phaseChanges << " changes of phase, " << stress.events << " Qt events checked, " << stress.skips
              << " skips ahead, " << form.scheduler.ticksDelivered() << " ticks\n";
}

// Qt warned at start-up that the tests' runtime directory was not private to the user.
TEST(QtSetup, RuntimeDirectoryDrawsNoWarning) {
    QtWarnings warnings;
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    for (const std::string& w : QtWarnings::seen()) ADD_FAILURE() << "Qt warned: " << w;
}

}  // namespace
}  // namespace bingo::test
