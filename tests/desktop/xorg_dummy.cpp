/*
 * Runs an Xorg server with the dummy driver for the life of one object and lays out its outputs by
 * running the xrandr program. The constructor writes the configuration to a scratch directory,
 * starts the server, reads the display number it picks from a pipe, and only then applies the
 * first layout, since every xrandr run needs that number. Later changes go through the same
 * helper, which throws when a run fails. Modes already made are remembered across calls, which
 * holds because -noreset keeps the server's state between clients.
 */
#include "desktop/xorg_dummy.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// No input devices of its own (XTEST's serve the tests), no virtual terminal, a
// framebuffer for several large monitors.
constexpr const char* config = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  DefaultDepth 24
EndSection
)";

// mkdtemp replaces the X's in place, so dir holds the real name afterwards. An empty TMPDIR counts
// as unset.
std::string scratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/xorg-dummy-XXXXXX";
    if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a directory for Xorg's files under " + dir);
    return dir;
}

// Steps back over count + 1 newlines, because the first one found normally ends the last line:
// "a\nb\nc\n" with count 2 stops at the newline after a and gives "b\nc\n". Text with fewer
// newlines comes back whole.
std::string lastLines(const std::string& text, int count) {
    std::size_t at = text.size();
    for (int k = 0; k <= count && at != std::string::npos && at > 0; ++k) at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

std::string sizeName(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

}  // namespace

XorgDummy::XorgDummy(const std::vector<std::optional<QRect>>& monitors, int primary) : scratch_(scratchDirectory()) {
    std::ofstream(scratch_ + "/xorg.conf") << config;
    mkdir((scratch_ + "/conf.d").c_str(), 0700);  // none of the system's drop-ins
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const std::string log = scratch_ + "/Xorg.log";
    // Xorg itself, not the wrapper that asks for a console: it runs for any user with
    // the dummy driver, which opens no device.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/lib/xorg/Xorg", "-displayfd", std::to_string(fds[1]), "-config",
                                 scratch_ + "/xorg.conf", "-configdir", scratch_ + "/conf.d", "-logfile", log, "-nolisten", "tcp",
                                 "-nolisten", "unix", "-noreset", "-novtswitch", "-keeptty"},
        std::vector<std::string>{}, fds[1], scratch_ + "/Xorg.stderr");
    // With the parent's copy of the write end closed, a server that dies early gives end of file
    // on the read; otherwise the loop would wait out the whole deadline.
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + 30s;
    for (bool done = false; !done;) {
        pollfd p{fds[0], POLLIN, 0};
        if (Clock::now() >= deadline) break;
        // The short poll lets the deadline be checked again while nothing arrives.
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;
        if (c == '\n') done = true; else number += c;
    }
    close(fds[0]);
    if (number.empty() || !server_->running()) {
        const std::string why = lastLines(fileText(log) + fileText(scratch_ + "/Xorg.stderr"), 6);
        server_.reset();
        // Leaving off the first letter matches both "Permission" and "permission".
        const bool refused = why.find("ermission") != std::string::npos || why.find("only console") != std::string::npos;
        if (refused) throw XorgUnavailable("Xorg with the dummy driver does not run for this user:\n" + why);
        throw std::runtime_error("Xorg with the dummy driver named no display within 30 s:\n" + why);
    }
    display_ = ":" + number;
    std::vector<std::optional<QRect>> outputs = monitors;
    // The missing entries become empty, so outputs beyond the caller's list are switched off
    // explicitly rather than left as the server started them.
    outputs.resize(16);
    setOutputs(outputs, primary);
}

XorgDummy::~XorgDummy() {
    // The server goes first, as its log lies in the directory removed next.
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

void XorgDummy::xrandr(std::vector<std::string> args) {
    args.insert(args.begin(), "xrandr");
    ChildProcess run(args, {"DISPLAY=" + display_}, -1, scratch_ + "/xrandr.stderr");
    const std::optional<int> status = run.waitFor(20s);
    // A run ended by a signal has no exit status, so it counts as failed too.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        std::string line;
        for (const std::string& a : args) line += a + " ";
        throw std::runtime_error(line + "failed or took over 20 s: " + fileText(scratch_ + "/xrandr.stderr"));
    }
}

// A mode of that size on the output; the dummy driver takes any timings.
std::string XorgDummy::mode(QSize size, const std::string& output) {
    const std::string name = "desk-" + sizeName(size);
    // Two outputs of 1920x1080 share one "desk-1920x1080" mode but each need it added; xrandr
    // would fail on creating the same name twice.
    if (modes_.insert(name).second)
        xrandr({"--newmode", name, "0", std::to_string(size.width()), "0", "0", "0", std::to_string(size.height()), "0",
                "0", "0"});
    if (added_.insert(output + " " + name).second) xrandr({"--addmode", output, name});
    return name;
}

// Outputs past the end of the list keep their state. The mode calls run xrandr while the arguments
// are still being gathered, so each mode exists before the final run names it.
void XorgDummy::setOutputs(const std::vector<std::optional<QRect>>& outputs, std::optional<int> primary) {
    std::vector<std::string> args;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const std::string output = "DUMMY" + std::to_string(k);
        args.insert(args.end(), {"--output", output});
        if (const auto& g = outputs[k]) {
            args.insert(args.end(), {"--mode", mode(g->size(), output), "--pos",
                                     std::to_string(g->x()) + "x" + std::to_string(g->y())});
            // An output that is off is never made primary; without a match the run leaves the
            // primary output alone.
            if (primary && *primary == int(k)) args.emplace_back("--primary");
        } else {
            args.emplace_back("--off");
        }
    }
    xrandr(args);
}

// The geometry is width/mm x height/mm + x + y, with a fixed 100 mm each way: 960x1080 at 960,0
// gives "960/100x1080/100+960+0". A leading * on the name asks xrandr for a primary monitor.
void XorgDummy::setMonitor(const std::string& name, const QRect& g, std::optional<int> output, bool primary) {
    xrandr({"--setmonitor", (primary ? "*" : "") + name,
            std::to_string(g.width()) + "/100x" + std::to_string(g.height()) + "/100+" + std::to_string(g.x()) + "+" +
                std::to_string(g.y()),
            output ? "DUMMY" + std::to_string(*output) : "none"});
}

void XorgDummy::deleteMonitor(const std::string& name) { xrandr({"--delmonitor", name}); }

}  // namespace desktop
