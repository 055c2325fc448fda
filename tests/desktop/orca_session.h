#pragma once
// Orca, the screen reader, in a test's own desktop session: speech-dispatcher configured
// from the test's home with one output module, which writes down each text it is given
// instead of saying it, sound going to ALSA's null device; and Orca with its settings in
// that home and a debug log. Both are started here and stopped by their pids.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "desktop/child_process.h"

namespace desktop {

class OrcaSession {
public:
    // Reads the windows of the X display `display`. The accessibility bus takes its
    // display from the session bus as it starts, so it must not have started yet.
    explicit OrcaSession(const std::string& display);
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;
    ~OrcaSession();

    // What reached speech so far, a text a line, in order.
    std::vector<std::string> spoken() const;

    // Ends Orca and returns what its debug log says it gave to speech, in order.
    std::vector<std::string> stop();
    std::string debugLog() const;  // the whole log, once stopped

private:
    bool waitForSpeech(const std::string& text, std::chrono::milliseconds timeout) const;

    std::string home_, recording_, log_;
    std::unique_ptr<ChildProcess> speech_, orca_;
};

// The texts Orca gave to speech, as its debug log records them.
std::vector<std::string> speechOutput(const std::string& debugLog);

}  // namespace desktop
