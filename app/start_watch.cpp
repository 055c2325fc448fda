#include "app/start_watch.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/display_name.h"
#include "app/startup_failure.h"

namespace app {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Often enough that a late answer is seen soon, seldom enough to cost nothing.
constexpr auto askEvery = 100ms;
constexpr auto lookEvery = 50ms;

}  // namespace

struct StartWatch::State {
    std::mutex lock;
    std::condition_variable changed;
    Clock::time_point lastAnswer = Clock::now();  // or when Qt began with the platform it tries now
    QString platform;
    xcb_connection_t* qtConnection = nullptr;
    bool askingStarted = false, asking = true;
    Clock::time_point frameShown = Clock::time_point::max();
    bool over = false;  // the first frame is on the screen, or the program ends
    std::thread timekeeper, asker;

    void keepTime();
    void startAsking();
    void ask();
    void answered(Clock::time_point asked);
    void stopAsking();
};

void StartWatch::State::keepTime() {
    std::unique_lock held(lock);
    while (!over) {
        changed.wait_for(held, lookEvery);
        if (over) break;
        takeStartupOutput();
        const QString tried = platformTried();
        if (tried != platform) {
            // Each platform Qt tries has the bound to itself.
            platform = tried;
            lastAnswer = Clock::now();
        }
        if (platform.startsWith(QLatin1String("xcb"))) startAsking();
        if (Clock::now() - lastAnswer > displayAnswerBound)
            sayAndExit(ownLine(displayNamed(platform) + QStringLiteral(" does not answer")).constData());
    }
}

void StartWatch::State::startAsking() {
    if (askingStarted || !asking) return;
    askingStarted = true;
    asker = std::thread([this] { ask(); });
}

void StartWatch::State::answered(Clock::time_point asked) {
    const std::lock_guard held(lock);
    lastAnswer = std::max(lastAnswer, asked);
    // Answered in turn after the frame's own requests: the server has drawn it.
    if (asked > frameShown) over = true;
    changed.notify_all();
}

// GetInputFocus: a request of four bytes with an answer of 32, that changes nothing.
void StartWatch::State::ask() {
    xcb_connection_t* own = nullptr;
    for (;;) {
        xcb_connection_t* c = nullptr;
        {
            std::unique_lock held(lock);
            changed.wait_for(held, askEvery, [this] { return !asking; });
            if (!asking || over) break;
            c = qtConnection;
        }
        if (!c) {
            if (!own) own = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(own)) break;  // Qt finds it refused, and says so
            c = own;
        } else if (own) {
            xcb_disconnect(own);
            own = nullptr;
        }
        const Clock::time_point asked = Clock::now();
        void* answer = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (!answer) break;  // the connection broke: the program's watch of a lost display tells it
        std::free(answer);
        answered(asked);
    }
    if (own) xcb_disconnect(own);
    const std::lock_guard held(lock);
    asking = false;
    if (frameShown != Clock::time_point::max()) over = true;
    changed.notify_all();
}

void StartWatch::State::stopAsking() {
    {
        const std::lock_guard held(lock);
        asking = false;
        changed.notify_all();
    }
    if (asker.joinable()) asker.join();
}

StartWatch::StartWatch() : state_(std::make_shared<State>()) {
    state_->timekeeper = std::thread([s = state_.get()] { s->keepTime(); });
}

StartWatch::~StartWatch() {
    state_->stopAsking();
    {
        const std::lock_guard held(state_->lock);
        state_->over = true;
        state_->changed.notify_all();
    }
    state_->timekeeper.join();
}

void StartWatch::untilShown(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;  // none on Qt's offscreen platform
    if (c) {
        const std::lock_guard held(state_->lock);
        state_->qtConnection = c;
        state_->startAsking();
    } else {
        state_->stopAsking();
    }

    // Painted and flushed once the event that painted it is done with.
    struct FirstFrame : QObject {
        State* state;
        explicit FirstFrame(State* s, QObject* parent) : QObject(parent), state(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            QTimer::singleShot(0, parent(), [s = state] {
                const std::lock_guard held(s->lock);
                s->frameShown = Clock::now();
                if (!s->askingStarted || !s->asking) s->over = true;
                s->changed.notify_all();
            });
            parent()->removeEventFilter(this);
            deleteLater();
            return false;
        }
    };
    window.installEventFilter(new FirstFrame(state_.get(), &window));
    QObject::connect(&window, &QObject::destroyed, [s = state_] { s->stopAsking(); });
}

}  // namespace app
