#pragma once
// Orca, the screen reader, in a test's own desktop session: speech-dispatcher configured
// from the test's home with one output module, which writes down each text it is given
// and says it at a listener's pace, sound going to ALSA's null device; and Orca with its
// settings in that home and a debug log. Both are started here and stopped by their pids.
//
// Each text takes as long as espeak-ng needs to say it at 170 words a minute, and a cancel
// cuts it short, as a real voice is cut; what reached the ear is written down with its times.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/child_process.h"

namespace desktop {

// A text as it reached the ear: from its first sound to its last, whole or cut short;
// still being said while it has no end.
struct Heard {
    std::string text;
    std::chrono::system_clock::time_point start;
    std::optional<std::chrono::system_clock::time_point> end;
    bool whole = false;
};

class OrcaSession {
public:
    // Reads the windows of the X display `display`. The accessibility bus takes its
    // display from the session bus as it starts, so it must not have started yet.
    explicit OrcaSession(const std::string& display);
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;
    ~OrcaSession();

    // What reached speech so far, a text a line, in order, whether said whole or not.
    std::vector<std::string> spoken() const;
    // What the voice has said so far, in order, the last perhaps still being said.
    std::vector<Heard> heard() const;

    // Ends Orca and returns what its debug log says it gave to speech, in order.
    std::vector<std::string> stop();
    std::string debugLog() const;  // the whole log, once stopped

private:
    bool waitForSpeech(const std::string& text, std::chrono::milliseconds timeout) const;

    std::string home_, recording_, ear_, log_;
    std::unique_ptr<ChildProcess> speech_, orca_;
};

// The texts Orca gave to speech, as its debug log records them.
std::vector<std::string> speechOutput(const std::string& debugLog);

// The listener-pace voice, a script that says its one argument for as long as espeak-ng's
// sound of it at 170 words a minute (16-bit samples at 22050 Hz after a 44-byte header),
// is cut short by a SIGKILL to its process group, as speech-dispatcher cancels, and
// writes down in the file `ear` what parseHeard reads.
std::string paceVoice(const std::string& ear);

// The listener-pace voice's record of its texts: "said", "done" and "gone" lines.
std::vector<Heard> parseHeard(const std::string& record);

}  // namespace desktop
