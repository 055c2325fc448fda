#include "app/start_watch.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/display_name.h"
#include "app/startup_failure.h"
#include "app/wayland_round_trip.h"
#include "app/x_round_trip.h"

namespace app {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Often enough that a late answer is seen soon, seldom enough to cost nothing.
constexpr auto askEvery = 100ms;
constexpr auto lookEvery = 50ms;

bool isX(const QString& platform) { return platform.startsWith(QLatin1String("xcb")); }
bool isWayland(const QString& platform) { return platform.startsWith(QLatin1String("wayland")); }

// None for a platform whose display the program cannot reach: the start as a whole has
// the bound there.
std::unique_ptr<RoundTrip> roundTripTo(const QString& platform, xcb_connection_t* qtConnection) {
    if (isX(platform)) return std::make_unique<XRoundTrip>(qtConnection);
    if (isWayland(platform)) return std::make_unique<WaylandRoundTrip>();
    return nullptr;
}

}  // namespace

struct StartWatch::State {
    std::mutex lock;
    std::condition_variable changed;
    Clock::time_point lastAnswer = Clock::now();  // its arrival, or when Qt began with the platform it tries now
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
        if (isX(platform) || isWayland(platform)) startAsking();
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
    // However long it took: the display is silent only from its last answer on.
    lastAnswer = Clock::now();
    // Answered after the frame was flushed: the display has it.
    if (asked > frameShown) over = true;
    changed.notify_all();
}

// Of the platform Qt tries now, over the connection there is now; one that broke is made
// anew for the next question.
void StartWatch::State::ask() {
    std::unique_ptr<RoundTrip> trip;
    QString tripPlatform;
    xcb_connection_t* tripConnection = nullptr;
    for (;;) {
        QString now;
        xcb_connection_t* connection = nullptr;
        {
            std::unique_lock held(lock);
            changed.wait_for(held, askEvery, [this] { return !asking; });
            if (!asking || over) break;
            now = platform;
            connection = qtConnection;
        }
        if (!trip || now != tripPlatform || connection != tripConnection) {
            trip.reset();  // an own connection closed before the next is made
            trip = roundTripTo(now, connection);
            tripPlatform = now;
            tripConnection = connection;
        }
        const Clock::time_point asked = Clock::now();
        if (trip && trip->ask()) {
            answered(asked);
            continue;
        }
        trip.reset();
        // The display lost after its first frame is the watch of a lost display's to tell.
        const std::lock_guard held(lock);
        if (frameShown != Clock::time_point::max()) over = true;
        changed.notify_all();
    }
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
    releaseStartupMessages();
}

void StartWatch::untilShown(QWidget& window) {
    {
        const std::lock_guard held(state_->lock);
        if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            state_->qtConnection = x11->connection();  // none on Qt's offscreen platform
        // Asked from now on at the latest, however fast the first frame comes.
        state_->platform = QGuiApplication::platformName();
        if (isX(state_->platform) || isWayland(state_->platform)) state_->startAsking();
    }

    // Painted and flushed once the event that painted it is done with.
    struct FirstFrame : QObject {
        State* state;
        explicit FirstFrame(State* s, QObject* parent) : QObject(parent), state(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            // The display has served all the window asked for before it could paint.
            releaseStartupMessages();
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
