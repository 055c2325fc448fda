// Linked into a test build of the program, beside its own main: on SIGUSR1 the game's
// clock runs ahead to just before the next call that glides (the first call past a full
// row, or a later one), so that a test reaches the late moments of a game within seconds. The
// program itself stays as shipped: no command line, no variable of the environment.

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"
#include "ui/timings.h"

namespace {

using namespace std::chrono_literals;

int wakeFds[2] = {-1, -1};  // the signal handler's self-pipe

void onSignal(int) { [[maybe_unused]] const auto n = write(wakeFds[1], "", 1); }

void skipToNextGlide(ui::qt::BingoWindow& window) {
    window.catchUp();
    const auto& form = static_cast<const bingo::Frmbingo&>(window.controls());
    if (!form.Tmr2.enabled() || form.numbersgone >= ui::card::numbers) return;  // no call is coming
    const int callsToWait = std::max(0, bingo::Frmbingo::firstGlidingCall - 1 - form.numbersgone);
    const auto call = form.Tmr2.nextTick() + std::chrono::seconds(ui::timings::secondsPerCall - 1 - form.drawtick) +
                      ui::timings::callInterval * callsToWait;
    const auto wait = call - form.scheduler.now() - 100ms;
    if (wait > 0us) window.skipAhead(wait);
}

void listen() {
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char drained[64];
        while (read(wakeFds[0], drained, sizeof drained) > 0) {
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<ui::qt::BingoWindow*>(w)) skipToNextGlide(*window);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

// The notifier once the event loop runs, when every part of Qt it needs is there; until
// then the signal is ignored rather than ending the program.
void installWhenRunning() {
    signal(SIGUSR1, SIG_IGN);
    QTimer::singleShot(0, qApp, listen);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installWhenRunning)
