#pragma once
// A desk of several monitors for tests of the real window: Xorg with Debian's dummy video
// driver, on a display number of its own choosing, its configuration and log in the
// test's scratch directory, stopped by its pid. Its outputs DUMMY0 ... DUMMY15 are
// switched on and off, moved, resized and made primary through xrandr, as on real
// monitors, and RandR's virtual monitors are set on them as xrandr sets them.

#include <QRect>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/child_process.h"

namespace desktop {

// Thrown where Xorg cannot run here at all, as for a user it does not let start a server;
// the test then reports itself skipped with the reason.
struct XorgUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class XorgDummy {
public:
    // Output k on at its geometry where it has one, `primary` the primary output, the rest off.
    XorgDummy(const std::vector<std::optional<QRect>>& outputs, int primary);
    XorgDummy(const XorgDummy&) = delete;
    XorgDummy& operator=(const XorgDummy&) = delete;
    ~XorgDummy();

    const std::string& display() const { return display_; }  // ":N"

    // Output k (DUMMYk) on at its geometry, or off, all in one change, as a desktop's
    // display settings apply a layout; `primary` is made the primary output.
    void setOutputs(const std::vector<std::optional<QRect>>& outputs, std::optional<int> primary = {});
    // A RandR virtual monitor over part of output k, or over none, as xrandr --setmonitor
    // makes one, primary where asked; or its removal.
    void setMonitor(const std::string& name, const QRect& geometry, std::optional<int> output, bool primary = false);
    void deleteMonitor(const std::string& name);

private:
    void xrandr(std::vector<std::string> args);
    std::string mode(QSize size, const std::string& output);

    std::string scratch_;
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
    std::set<std::string> modes_, added_;  // modes made, and "output mode" pairs given
};

}  // namespace desktop
