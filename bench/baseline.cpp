// The baseline: an empty window with one 2 ms precise timer that takes as many random
// values per tick as the shuffler does, and shows nothing of it. SIGUSR1 makes it write
// "ticks <count> <CLOCK_MONOTONIC in us>" to stderr, so its achieved rate can be read.
//
//   bench-baseline [--caption]
//
// --caption adds one line of text in the interface font: the least a window with any
// text pays at start-up for the font system, which the empty window never loads.

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "bench/baseline_window.h"
#include "game/random.h"

namespace {

// Twenty exchanges of two values each, both drawn again when they coincide (1 in 15).
constexpr int drawsPerTick = 43;

std::atomic<long long> ticks{0};
volatile double sink = 0;

// Only async-signal-safe calls in here.
char* putNumber(char* at, long long n) {
    char digits[24];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) *at++ = digits[--len];
    return at;
}

void report(int) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[80] = "ticks ";
    char* at = putNumber(line + 6, ticks.load(std::memory_order_relaxed));
    *at++ = ' ';
    at = putNumber(at, static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    *at++ = '\n';
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(at - line));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::signal(SIGUSR1, report);

    bench::BaselineWindow window(argc > 1 && std::strcmp(argv[1], "--caption") == 0);
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();

    bingo::DefaultRandom generator;
    bingo::RandomSource& random = generator;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&random] {
        double sum = 0;
        for (int n = 0; n < drawsPerTick; ++n) sum += random.next();
        sink = sum;
        ticks.fetch_add(1, std::memory_order_relaxed);
    });
    timer.start();
    return QApplication::exec();
}
