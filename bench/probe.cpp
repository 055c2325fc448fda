// Runs one window program on the X display and measures it from outside, as the machine
// sees it: start-up to the window mapped and to its first frame, resident memory, and
// CPU, X server CPU and wake-ups over a wait and over a game started with Alt+S (from a
// second after the key; the second of the key press is measured on its own).
//
//   bench-probe [--startup] [--ticks] [--xserver PID] [--wait SECONDS] -- program [args...]
//
// Prints one line of name=value pairs. --startup stops at the first frame; --ticks reads
// the baseline's tick reports (it writes them to stderr on SIGUSR1).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned long tableGreen = 0x00c000;  // what both windows paint first
constexpr int probeX = 5, probeY = 5;           // a pixel of plain table in both

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "bench-probe: %s\n", why.c_str());
    std::exit(1);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// utime + stime in clock ticks, fields 14 and 15 after the command in parentheses.
long long statTicks(pid_t pid) {
    const std::string s = slurp("/proc/" + std::to_string(pid) + "/stat");
    const auto close = s.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int k = 3; in >> field; ++k) {
        if (k == 14) utime = std::stoll(field);
        if (k == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

// Summed over all threads: nanoseconds on a CPU, and voluntary context switches (each one
// a sleep the thread woke from).
struct Threads {
    long long runNs = 0;
    long long voluntarySwitches = 0;
};

Threads threads(pid_t pid) {
    Threads sum;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::istringstream sched(slurp(task.path() / "schedstat"));
        long long ns = 0;
        if (sched >> ns) sum.runNs += ns;
        std::istringstream status(slurp(task.path() / "status"));
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sum.voluntarySwitches += std::atoll(line.c_str() + 24);
    }
    return sum;
}

long long rssKb(pid_t pid) {
    std::istringstream status(slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return 0;
}

struct Snapshot {
    Clock::time_point at;
    long long ticks = 0;
    Threads own;
    long long xTicks = 0;
    long long xNs = 0;
};

Snapshot snapshot(pid_t pid, pid_t xserver) {
    Snapshot s;
    s.at = Clock::now();
    s.ticks = statTicks(pid);
    s.own = threads(pid);
    if (xserver > 0) {
        s.xTicks = statTicks(xserver);
        s.xNs = threads(xserver).runNs;
    }
    return s;
}

// Percent of one core and wake-ups per second between two snapshots.
struct Interval {
    double cpu, cpuPrecise, xCpu, xCpuPrecise, wakes;
};

Interval between(const Snapshot& a, const Snapshot& b) {
    static const double tck = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double s = seconds(b.at - a.at);
    return {100.0 * static_cast<double>(b.ticks - a.ticks) / tck / s,
            100.0 * static_cast<double>(b.own.runNs - a.own.runNs) * 1e-9 / s,
            100.0 * static_cast<double>(b.xTicks - a.xTicks) / tck / s,
            100.0 * static_cast<double>(b.xNs - a.xNs) * 1e-9 / s,
            static_cast<double>(b.own.voluntarySwitches - a.own.voluntarySwitches) / s};
}

// The baseline's report after a SIGUSR1: its tick count and its clock in microseconds.
struct TickReport {
    long long ticks = 0;
    long long atUs = 0;
};

class TickReader {
public:
    explicit TickReader(int fd) : fd_(fd) {}

    std::optional<TickReport> ask(pid_t pid) {
        kill(pid, SIGUSR1);
        const auto until = Clock::now() + 1s;
        while (Clock::now() < until) {
            if (auto r = takeLine()) return r;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[512];
                const ssize_t n = read(fd_, buf, sizeof buf);
                if (n <= 0) break;
                pending_.append(buf, static_cast<std::size_t>(n));
            }
        }
        return std::nullopt;
    }

private:
    std::optional<TickReport> takeLine() {
        for (auto nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
            const std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            TickReport r;
            if (std::sscanf(line.c_str(), "ticks %lld %lld", &r.ticks, &r.atUs) == 2) return r;
        }
        return std::nullopt;
    }

    int fd_;
    std::string pending_;
};

void run(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

bool pixelIs(Display* dpy, Window w, unsigned long rgb) {
    XImage* image = XGetImage(dpy, w, probeX, probeY, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const bool same = (XGetPixel(image, 0, 0) & 0xffffff) == rgb;
    XDestroyImage(image);
    return same;
}

// A whole-window grab, to tell afterwards whether the key press changed what is shown.
std::vector<unsigned long> grab(Display* dpy, Window w, int width, int height) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char* argv[]) {
    bool readTicks = false, startupOnly = false;
    pid_t xserver = 0;
    double waitSeconds = 10;
    std::vector<std::string> program;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--ticks") readTicks = true;
        else if (a == "--startup") startupOnly = true;
        else if (a == "--xserver" && k + 1 < argc) xserver = std::atoi(argv[++k]);
        else if (a == "--wait" && k + 1 < argc) waitSeconds = std::atof(argv[++k]);
        else if (a == "--") {
            program.assign(argv + k + 1, argv + argc);
            break;
        } else fail("unknown argument " + a);
    }
    if (program.empty()) fail("usage: bench-probe [--startup] [--ticks] [--xserver PID] [--wait S] -- program [args...]");
    const auto window = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) fail("cannot open the display");
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    int errPipe[2] = {-1, -1};
    if (readTicks && pipe(errPipe) != 0) fail("pipe failed");

    const Clock::time_point exec = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        if (readTicks) {
            dup2(errPipe[1], STDERR_FILENO);
            close(errPipe[0]);
            close(errPipe[1]);
        }
        std::vector<char*> args;
        for (const auto& a : program) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (readTicks) {
        close(errPipe[1]);
        fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    }
    auto stop = [pid] {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    };

    // Mapped: the first MapNotify of a top-level window of the program's size or larger.
    Window shown = 0;
    int width = 0, height = 0;
    Clock::time_point mapped{};
    const int xfd = ConnectionNumber(dpy);
    while (!shown) {
        if (!XPending(dpy)) {
            pollfd p{xfd, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) {
                stop();
                fail("no window was mapped");
            }
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != MapNotify) continue;
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(dpy, ev.xmap.window, &attrs) || attrs.width < 100) continue;
        mapped = Clock::now();
        shown = ev.xmap.window;
        width = attrs.width;
        height = attrs.height;
    }
    // Painted: the table green has reached the screen. Polled every half millisecond;
    // one pixel read is a round trip of a few tens of microseconds to the X server.
    while (!pixelIs(dpy, shown, tableGreen)) {
        if (Clock::now() - exec > 20s) {
            stop();
            fail("the window was never painted");
        }
        std::this_thread::sleep_for(500us);
    }
    const Clock::time_point painted = Clock::now();
    if (startupOnly) {
        stop();
        std::printf("mapped_ms=%.2f painted_ms=%.2f\n", 1e3 * seconds(mapped - exec), 1e3 * seconds(painted - exec));
        return 0;
    }
    // No window manager: give the window the keyboard focus the way one would, so that
    // Alt+S reaches it. Done before the settling second, like any first activation.
    XSetInputFocus(dpy, shown, RevertToParent, CurrentTime);
    XSync(dpy, False);

    std::this_thread::sleep_until(painted + 1s);
    const long long rss = rssKb(pid);

    TickReader ticks(errPipe[0]);
    auto tickRate = [&](auto measure) {
        std::optional<TickReport> a, b;
        if (readTicks) a = ticks.ask(pid);
        measure();
        if (readTicks) b = ticks.ask(pid);
        if (!a || !b || b->atUs <= a->atUs) return std::nan("");
        return static_cast<double>(b->ticks - a->ticks) * 1e6 / static_cast<double>(b->atUs - a->atUs);
    };

    Interval waiting{}, playing{};
    const double waitTicks = tickRate([&] {
        const Snapshot a = snapshot(pid, xserver);
        std::this_thread::sleep_for(window);
        waiting = between(a, snapshot(pid, xserver));
    });

    // Alt+S, then a second for what the key press itself costs (the key goes through
    // XTest and a keymap change, some seventy wake-ups even of the empty window), then the
    // running game.
    const std::vector<unsigned long> before = grab(dpy, shown, width, height);
    const Snapshot pressed = snapshot(pid, xserver);
    run({"xdotool", "key", "alt+s"});
    std::this_thread::sleep_until(pressed.at + 1s);
    Snapshot settled{};
    const double playTicks = tickRate([&] {
        settled = snapshot(pid, xserver);
        std::this_thread::sleep_for(window);
        playing = between(settled, snapshot(pid, xserver));
    });
    const bool changed = grab(dpy, shown, width, height) != before;
    const double pressCpuMs = 1e-6 * static_cast<double>(settled.own.runNs - pressed.own.runNs);
    const long long pressWakes = settled.own.voluntarySwitches - pressed.own.voluntarySwitches;
    stop();
    XCloseDisplay(dpy);

    std::printf(
        "mapped_ms=%.2f painted_ms=%.2f rss_kb=%lld "
        "wait_cpu=%.3f wait_cpu_ns=%.3f wait_x_cpu=%.3f wait_x_cpu_ns=%.3f wait_wakes=%.2f "
        "play_cpu=%.3f play_cpu_ns=%.3f play_x_cpu=%.3f play_x_cpu_ns=%.3f play_wakes=%.2f "
        "wait_ticks=%.2f play_ticks=%.2f press_cpu_ms=%.2f press_wakes=%lld started=%d\n",
        1e3 * seconds(mapped - exec), 1e3 * seconds(painted - exec), rss, waiting.cpu, waiting.cpuPrecise,
        waiting.xCpu, waiting.xCpuPrecise, waiting.wakes, playing.cpu, playing.cpuPrecise, playing.xCpu,
        playing.xCpuPrecise, playing.wakes, waitTicks, playTicks, pressCpuMs, pressWakes, changed ? 1 : 0);
    return 0;
}
