/*
 * Reaches the session's accessibility services through other programs: dbus-send switches screen
 * reading on or off, and the client named by READ_SCREEN lists the objects. readScreen() turns
 * that list into nodes and reports trouble in the failure text instead of throwing. below() then
 * picks nodes out of such a reading.
 */
#include "desktop/screen_reading.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "desktop/child_process.h"

namespace desktop {

bool enableScreenReader(bool on) {
    for (const char* property : {"ScreenReaderEnabled", "IsEnabled"}) {
        ChildProcess set({"dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                          std::string("string:") + property, std::string("variant:boolean:") + (on ? "true" : "false")});
        const auto done = set.waitFor(std::chrono::seconds(20));
        // Stops at the first property that fails, so a false result can leave the earlier one
        // already changed.
        if (!done || !WIFEXITED(*done) || WEXITSTATUS(*done) != 0) return false;
    }
    return true;
}

ScreenReading readScreen() {
    ScreenReading reading;
    const char* reader = std::getenv("READ_SCREEN");
    if (!reader) return {{}, "READ_SCREEN names no AT-SPI client"};
    FILE* pipe = popen(reader, "r");
    if (!pipe) return {{}, std::string("cannot run ") + reader};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        reading.failure = std::string(reader) + " ended with status " + std::to_string(status) +
                          " (its message is on standard error)";
    // Runs after a failed exit too, so nodes can come together with a failure text. Only empty
    // lines are dropped here; an empty description between two tabs still counts as one of the six
    // fields a node needs.
    for (const QString& line : QString::fromStdString(out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.size() != 6) continue;
        const QStringList e = f[5].split(',');
        reading.nodes.push_back({f[0].toStdString(), f[1].toStdString(), f[2].toStdString(), f[3].toStdString(),
                                 f[4].split(','),
                                 QRect(e.value(0).toInt(), e.value(1).toInt(), e.value(2).toInt(), e.value(3).toInt())});
    }
    return reading;
}

// The pointers lead into reading.nodes, so the reading must outlive them and stay unchanged.
std::vector<const AccessibleNode*> below(const ScreenReading& reading, const std::string& path, const char* role) {
    std::vector<const AccessibleNode*> found;
    for (const AccessibleNode& n : reading.nodes)
        if (n.path == path && n.role == role) found.push_back(&n);
    return found;
}

}  // namespace desktop
