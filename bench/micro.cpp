// Micro-benchmarks of the hot paths: the 2 ms handlers alone and as the scheduler
// delivers them in a burst, the mark with its line check, Quit with its reveal, what a key
// asks of the game's view, and the
// paints of the window (offscreen) against the baseline's. Each reports its heap
// allocations per iteration beside its time (every benchmark the same counters, which
// the CSV output requires).

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QImage>
#include <QRegion>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

#include "bench/baseline_window.h"
#include "game/frmbingo.h"
#include "support/counting_new.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/accessible_node.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/timings.h"

namespace {

using namespace std::chrono_literals;

// Allocations per iteration, counted over the timed loop.
class Allocations {
public:
    explicit Allocations(benchmark::State& state) : state_(state) {}
    ~Allocations() {
        state_.counters["allocs"] =
            benchmark::Counter(static_cast<double>(count_.made()), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    support::AllocationCount count_;
};

struct Game {
    bingo::DefaultRandom random;
    bingo::Frmbingo form{random};
};

// One tick of Tmr1: the scheduler advanced by one interval while only Tmr1 runs.
void BM_ShufflerTick(benchmark::State& state) {
    Game g;
    g.form.scheduler.advanceBy(1s);  // warmed up
    Allocations allocs(state);
    for (auto _ : state) g.form.scheduler.advanceBy(2ms);
}
BENCHMARK(BM_ShufflerTick);

// The burst a waiting window delivers when it wakes: 1 s of Tmr1, 500 ticks.
void BM_ShufflerBurst(benchmark::State& state) {
    Game g;
    g.form.scheduler.advanceBy(1s);
    Allocations allocs(state);
    for (auto _ : state) g.form.scheduler.advanceBy(ui::Scheduler::invisibleSlack);
}
BENCHMARK(BM_ShufflerBurst);

// One tick of Tmr3 alone: after Quit the clock has stopped and only Tmr3 runs.
void BM_StirringTick(benchmark::State& state) {
    Game g;
    g.form.Cmdstart.click();
    g.form.Cmdquit.click();
    g.form.scheduler.advanceBy(1s);
    Allocations allocs(state);
    for (auto _ : state) g.form.scheduler.advanceBy(2ms);
}
BENCHMARK(BM_StirringTick);

// A click on a called number: the mark and the line check of its card, none complete.
void BM_MarkAndLineCheck(benchmark::State& state) {
    Game g;
    g.form.Cmdstart.click();
    ui::Label& cell = g.form.Lblnum[37];
    g.form.drawn[static_cast<std::size_t>(g.form.card1[37])] = 1;
    cell.click();
    g.form.surface.clear();
    Allocations allocs(state);
    for (auto _ : state) cell.click();
}
BENCHMARK(BM_MarkAndLineCheck);

// Quit after twenty calls: every cell locked, the called but unmarked ones turned cyan.
void BM_QuitWithReveal(benchmark::State& state) {
    Game g;
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (g.form.Cmdnew.visible()) g.form.Cmdnew.click();
        g.form.Cmdstart.click();
        for (int n = 1; n <= ui::card::numbers; n += 4) g.form.drawn[static_cast<std::size_t>(n)] = 1;
        g.form.surface.clear();
        state.ResumeTiming();
        const support::AllocationCount quit;
        g.form.Cmdquit.click();
        allocs += quit.made();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuitWithReveal);

// What a key on the cards asks of the game's view: a number found on every card with its
// cell's state and the card's completed lines, then the time and whether the best fell.
void BM_ViewLookUps(benchmark::State& state) {
    Game g;
    g.form.Cmdstart.click();
    const ui::GameView& view = g.form.view();
    Allocations allocs(state);
    int n = 0;
    for (auto _ : state) {
        n = n % ui::card::numbers + 1;
        for (int k = 1; k <= ui::card::cards; ++k) {
            const int cell = view.cellShowing(k, n);
            benchmark::DoNotOptimize(view.cellState(k, cell));
            benchmark::DoNotOptimize(view.completedLines(k));
        }
        benchmark::DoNotOptimize(view.seconds());
        benchmark::DoNotOptimize(view.newBestTime());
    }
}
BENCHMARK(BM_ViewLookUps);

QImage canvas() {
    return QImage(ui::FrmbingoControls::clientWidth / ui::twipsPerPixel,
                  ui::FrmbingoControls::clientHeight / ui::twipsPerPixel, QImage::Format_RGB32);
}

// The whole window, buttons included, once its fonts are loaded.
void BM_FullPaint(benchmark::State& state) {
    Game g;
    ui::qt::BingoWindow window(g.form);
    QImage image = canvas();
    window.render(&image);
    Allocations allocs(state);
    for (auto _ : state) window.render(&image);
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

// What one step of a glide repaints: the first step after the first call that glides.
void BM_GlideStepPaint(benchmark::State& state) {
    Game g;
    ui::qt::BingoWindow window(g.form);
    g.form.Cmdstart.click();
    g.form.scheduler.advanceBy(bingo::Frmbingo::firstGlidingCall * ui::timings::callInterval);
    window.catchUp();  // the buttons as the game left them; the clock is ahead already
    g.form.scheduler.advanceBy(50ms);
    QRegion step;
    for (const ui::Rect& r : g.form.surface.damaged()) step += ui::qt::toPixels(r);
    g.form.surface.clear();
    QImage image = canvas();
    window.render(&image);
    Allocations allocs(state);
    for (auto _ : state) window.render(&image, step.boundingRect().topLeft(), step);
}
BENCHMARK(BM_GlideStepPaint)->Unit(benchmark::kMicrosecond);

// A key on the cards while assistive technology listens, from Qt's key event to the
// accessibility events it sends, counted: Page Down, which moves the current cell to the
// same number on the next card, and Return, which marks it as a click does.
int told = 0;
void countEvent(QAccessibleEvent*) { ++told; }

struct PlayedByKey {
    Game g;
    ui::qt::BingoWindow window{g.form};
    ui::qt::AccessibleEventSink previous;

    PlayedByKey() {
        QAccessible::queryAccessibleInterface(&window);
        previous = ui::qt::setAccessibleEventSink(countEvent);
        g.form.Cmdstart.click();
        window.catchUp();
        g.form.scheduler.advanceBy(ui::timings::callInterval);
        window.catchUp();
    }
    ~PlayedByKey() { ui::qt::setAccessibleEventSink(previous); }
    void key(int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(window.qtButton(g.form.Cmdquit), &press);
    }
};

void BM_PlayKeyPageDown(benchmark::State& state) {
    PlayedByKey p;
    p.key(Qt::Key_1);
    told = 0;
    Allocations allocs(state);
    for (auto _ : state) p.key(Qt::Key_PageDown);
    // the events in the label: every benchmark has the same counters, as the CSV needs
    state.SetLabel(std::to_string(told / std::max<long long>(1, state.iterations())) + " events");
}
BENCHMARK(BM_PlayKeyPageDown)->Unit(benchmark::kMicrosecond);

// Return on the number just called, in a game of its own each time.
void BM_PlayKeyReturn(benchmark::State& state) {
    int events = 0;
    long long allocs = 0;  // of the key alone, not of the game made for it
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<PlayedByKey>();
        for (char c : std::to_string(p->g.form.callnumber)) p->key(Qt::Key_0 + (c - '0'));
        const int before = told;
        state.ResumeTiming();
        const support::AllocationCount count;
        p->key(Qt::Key_Return);
        allocs += count.made();
        state.PauseTiming();
        events += told - before;
        p.reset();
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(events / std::max<long long>(1, state.iterations())) + " events");
}
BENCHMARK(BM_PlayKeyReturn)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_BaselineFullPaint(benchmark::State& state) {
    bench::BaselineWindow window;
    QImage image = canvas();
    window.render(&image);
    Allocations allocs(state);
    for (auto _ : state) window.render(&image);
}
BENCHMARK(BM_BaselineFullPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::qt::installAccessibility();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
