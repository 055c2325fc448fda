// The game's own window on the real clock, watched from inside: the ticks delivered to
// Tmr1 while waiting and to Tmr3 while playing against the 2 ms grid of elapsed time, the
// paint events while waiting and during the glides, the moments of the first twenty calls,
// the heap allocations of the main thread, and how soon a click is answered after the
// process was stopped for a day, while playing and while waiting. Runs on any Qt platform; `make bench` uses
// the offscreen one so that it can run beside the window measurements without touching
// their X server.
//
//   bench-real-clock [--wait SECONDS] [--calls N]
//
// Prints name=value pairs, one per line.

#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/frmbingo.h"
#include "support/counting_new.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/timings.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using ui::Scheduler;

struct Paint {
    Clock::time_point at;  // when the paint began
    QRect bounds;
    double micros;
    int calls;  // numbers called when it was painted
};

// The game's window with every paint timed and recorded.
class MeasuredWindow : public ui::qt::BingoWindow {
public:
    explicit MeasuredWindow(bingo::Frmbingo& form) : BingoWindow(form), form_(form) { paints.reserve(4096); }

    std::vector<Paint> paints;

protected:
    void paintEvent(QPaintEvent* event) override {
        const auto start = Clock::now();
        BingoWindow::paintEvent(event);
        const auto end = Clock::now();
        paints.push_back({start, event->region().boundingRect(),
                          std::chrono::duration<double, std::micro>(end - start).count(), form_.numbersgone});
    }

private:
    bingo::Frmbingo& form_;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the event loop for a while or until `done`, which is asked every 100 ms and
// touches nothing of the game.
template <class Done>
void runFor(Clock::duration d, Done done) {
    QEventLoop loop;
    QTimer sampler, end;
    sampler.setInterval(100);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(d).count()));
    sampler.start();
    loop.exec();
}

// How a 2 ms timer kept pace with the clock over one phase.
struct Pace {
    long long delivered = 0;   // ticks between the two catch-ups that bound the phase
    double elapsedMs = 0;      // scheduler time between them, which is the real clock's
    long long maxBacklog = 0;  // most ticks seen due but not yet delivered
    long long allocations = 0;  // on this thread, between the first and the last sample
    double sampledMs = 0;
};

Pace measurePace(MeasuredWindow& window, const bingo::Frmbingo& form, const ui::Timer& timer,
                 Clock::duration length) {
    window.catchUp();
    const Scheduler::Duration from = form.scheduler.now();
    const long long before = timer.ticks();
    long long maxBacklog = 0;
    std::optional<support::AllocationCount> allocations;
    long long allocated = 0;
    Clock::time_point firstSample{}, lastSample{};
    runFor(length, [&] {
        const Clock::time_point real = Clock::now();
        const auto now = std::chrono::duration_cast<Scheduler::Duration>(real - window.epoch());
        if (timer.enabled() && timer.nextTick() <= now)
            maxBacklog = std::max<long long>(maxBacklog, (now - timer.nextTick()) / timer.interval() + 1);
        if (!allocations) {
            allocations.emplace();
            firstSample = real;
        }
        allocated = allocations->made();
        lastSample = real;
        return false;
    });
    window.catchUp();
    return {timer.ticks() - before, 1e-3 * static_cast<double>((form.scheduler.now() - from).count()), maxBacklog,
            allocated, ms(lastSample - firstSample)};
}

void print(const std::string& name, double value) { std::printf("%s=%.3f\n", name.c_str(), value); }
void print(const std::string& name, long long value) { std::printf("%s=%lld\n", name.c_str(), value); }

void printPace(const std::string& prefix, const Pace& p) {
    print(prefix + "_ticks", p.delivered);
    print(prefix + "_elapsed_ms", p.elapsedMs);
    print(prefix + "_per_s", 1e3 * static_cast<double>(p.delivered) / p.elapsedMs);
    print(prefix + "_off_grid", static_cast<double>(p.delivered) - p.elapsedMs / 2.0);
    print(prefix + "_max_backlog", p.maxBacklog);
    print(prefix + "_allocs_per_s", 1e3 * static_cast<double>(p.allocations) / p.sampledMs);
}

// A day stopped, then a click that waited behind it: from the resumption (the wake-up
// that finds the day due, as skipAhead delivers it) to the click's handler having run.
struct Resume {
    double ms;
    long long delivered, dropped;  // ticks of the catch-up
};

Resume resumeAfter(MeasuredWindow& window, const bingo::Frmbingo& form, Scheduler::Duration stop,
                   const ui::Button& button) {
    const long long delivered = form.scheduler.ticksDelivered(), dropped = form.scheduler.ticksDropped();
    const Clock::time_point resumed = Clock::now();
    window.skipAhead(stop);
    window.qtButton(button)->click();
    const Clock::time_point answered = Clock::now();
    return {ms(answered - resumed), form.scheduler.ticksDelivered() - delivered, form.scheduler.ticksDropped() - dropped};
}

void printResume(const std::string& prefix, const Resume& r) {
    print(prefix + "_ms", r.ms);
    print(prefix + "_delivered", r.delivered);
    print(prefix + "_dropped", r.dropped);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    double waitSeconds = 10;
    int calls = 20;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string a = argv[k];
        if (a == "--wait") waitSeconds = std::atof(argv[k + 1]);
        else if (a == "--calls") calls = std::atoi(argv[k + 1]);
    }
    const auto phase = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));

    QApplication app(argc, argv);
    ui::qt::installAccessibility();
    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    MeasuredWindow window(form);
    window.show();
    runFor(500ms, [] { return false; });

    // Waiting: only the shuffler runs, and nothing may be painted.
    const std::size_t paintsBefore = window.paints.size();
    const Pace waiting = measurePace(window, form, form.Tmr1, phase);
    const auto waitPaints = static_cast<long long>(window.paints.size() - paintsBefore);

    // Playing: Start through the binding, as a click would; then on until the calls are made.
    window.qtButton(form.Cmdstart)->click();
    const Clock::time_point started = window.epoch() + (form.Tmr2.nextTick() - form.Tmr2.interval());
    const Pace playing = measurePace(window, form, form.Tmr3, phase);
    runFor(ui::timings::callInterval * calls + 2s, [&] { return form.numbersgone >= calls; });
    runFor(1s, [] { return false; });  // the last glide

    // Each call is seen at the first paint that shows it.
    std::vector<Clock::time_point> seen;
    std::vector<std::size_t> seenAt;
    for (std::size_t k = 1; k < window.paints.size(); ++k)
        if (window.paints[k].calls > window.paints[k - 1].calls) {
            seen.push_back(window.paints[k].at);
            seenAt.push_back(k);
        }
    double firstOffset = 0, worstLate = 0, worstSpacing = 0;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const auto due = started + ui::timings::callInterval * static_cast<int>(k + 1);
        worstLate = std::max(worstLate, std::abs(ms(seen[k] - due)));
        if (k == 0) firstOffset = ms(seen[k] - started);
        else worstSpacing = std::max(worstSpacing, std::abs(ms(seen[k] - seen[k - 1]) - ms(ui::timings::callInterval)));
    }

    // The glides, from the first call past a full row on: the paints between a call and
    // the next second.
    QRect row;
    for (int k = 0; k < bingo::Frmbingo::callLabels; ++k) {
        ui::Rect home = form.Lblarv[k].rect();
        home.left = ui::FrmbingoControls::tickerHome(k);
        row |= ui::qt::toPixels(home);
    }
    long long glides = 0, glidePaintsMin = -1, glidePaintsMax = 0, outsideRow = 0;
    std::vector<double> stepMicros;
    for (std::size_t c = bingo::Frmbingo::firstGlidingCall - 1; c < seenAt.size(); ++c) {
        long long n = 0;
        for (std::size_t k = seenAt[c] + 1; k < window.paints.size() && window.paints[k].at < seen[c] + 900ms; ++k) {
            ++n;
            if (!row.contains(window.paints[k].bounds)) ++outsideRow;
            stepMicros.push_back(window.paints[k].micros);
        }
        ++glides;
        glidePaintsMax = std::max(glidePaintsMax, n);
        glidePaintsMin = glidePaintsMin < 0 ? n : std::min(glidePaintsMin, n);
    }

    // A full repaint of the warmed-up window, for comparison with the first one.
    std::vector<double> fullMicros;
    for (int k = 0; k < 21; ++k) {
        window.repaint();
        fullMicros.push_back(window.paints.back().micros);
    }

    // A day stopped in the middle of the game, answered by Quit; then one while waiting,
    // answered by Start, against a Start after no stop at all.
    const Resume playingDay = resumeAfter(window, form, 24h, form.Cmdquit);
    window.qtButton(form.Cmdnew)->click();
    runFor(1500ms, [] { return false; });
    const Resume waitingDay = resumeAfter(window, form, 24h, form.Cmdstart);
    window.qtButton(form.Cmdquit)->click();
    window.qtButton(form.Cmdnew)->click();
    runFor(1500ms, [] { return false; });
    const Resume noStop = resumeAfter(window, form, Scheduler::Duration::zero(), form.Cmdstart);

    print("first_paint_us", window.paints.empty() ? 0.0 : window.paints.front().micros);
    print("full_paint_us", median(fullMicros));
    printPace("wait_tmr1", waiting);
    print("wait_paints", waitPaints);
    printPace("play_tmr3", playing);
    print("calls", static_cast<long long>(seen.size()));
    print("first_call_ms", firstOffset);
    print("call_worst_late_ms", worstLate);
    print("call_worst_spacing_ms", worstSpacing);
    print("glides", glides);
    print("glide_paints_min", glidePaintsMin);
    print("glide_paints_max", glidePaintsMax);
    print("glide_paints_outside_row", outsideRow);
    print("glide_step_paint_us", median(stepMicros));
    printResume("resume_playing_day", playingDay);
    printResume("resume_waiting_day", waitingDay);
    printResume("resume_no_stop", noStop);
    return 0;
}
