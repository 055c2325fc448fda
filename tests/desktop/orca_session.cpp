#include "desktop/orca_session.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "desktop/screen_reading.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An empty value counts as unset; with an empty HOME the recording's path would become "/spoken",
// at the root of the file system.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

// Replaces a file that exists. The mode is set afterwards because a stream creates files without
// execute permission, which the recording script needs.
void write(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
}

// A file that cannot be opened reads as empty text, so spoken() gives no texts before the first
// one is recorded.
std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Running out of the 20 s, ending by a signal and a non-zero exit status all count as failure.
bool succeeds(const std::vector<std::string>& argv) {
    ChildProcess p(argv);
    const auto status = p.waitFor(20s);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

// Speech-dispatcher's configuration: the one output module runs a script that appends the
// text to the recording, and at a listener's pace says it. Its sound would go to ALSA,
// which the home points at nothing.
void configureSpeech(const std::string& home, const std::string& recording, const std::string& ear) {
    const std::string dir = home + "/speech-dispatcher";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/modules").c_str(), 0755);
    const std::string record =
        "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + recording + "'\nexec '" + dir + "/voice' \"$1\"\n";
    write(dir + "/record", record, 0755);
    write(dir + "/voice", paceVoice(ear), 0755);
    write(dir + "/speechd.conf",
          "AudioOutputMethod \"alsa\"\n"
          "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
          "DefaultModule \"recorder\"\n"
          "LogLevel 3\n"
          "LogDir \"" + dir + "\"\n");
    write(dir + "/modules/recorder.conf",
          "GenericExecuteSynth \"" + dir + "/record \\'$DATA\\'\"\n"
          // each text whole, as Orca gave it, not cut into sentences: the one
          // delimiter is a character no text of the game holds
          "GenericDelimiters \"|\"\n"
          "GenericMaxChunkLength 100000\n"
          "AddVoice \"en\" \"MALE1\" \"recorder\"\n");
    write(home + "/.asoundrc", "pcm.!default { type null }\n");
}

// Orca's settings: speech without key echo, no braille and no sounds.
void configureOrca(const std::string& dataHome) {
    const std::string dir = dataHome + "/orca";
    mkdir(dir.c_str(), 0755);
    write(dir + "/user-settings.conf",
          R"({"general": {"enableKeyEcho": false, "enableBraille": false, "enableSound": false},)"
          R"( "keybindings": {}, "pronunciations": {}, "profiles": {"default": {"profile": ["Default", "default"]}}})");
}

}  // namespace

// The cancel kills the script's process group; a watcher in a session of its own notes
// when that was. The sound begins only once the watcher has left the group, which on a
// busy machine can take longer than a cancel takes to come: a cancel before then ends
// the watcher with the voice, and the text would have no end.
std::string paceVoice(const std::string& ear) {
    return "#!/bin/bash\n"
           "id=$$.$EPOCHREALTIME\n"
           "bytes=$(espeak-ng -s 170 --stdout -- \"$1\" | wc -c)\n"
           "us=$(( (bytes - 44) * 1000000 / 44100 ))\n"
           "coproc watcher { exec setsid sh -c 'echo; cat >/dev/null; echo \"gone $0 $(date +%s.%N)\" >> \"$1\"' \"$id\" '" +
           ear + "'; }\n"
           "read -r -u \"${watcher[0]}\" || exit\n"
           "echo \"said $id $EPOCHREALTIME $1\" >> '" + ear + "'\n"
           "sleep $((us / 1000000)).$(printf %06d $((us % 1000000)))\n"
           "echo \"done $id $EPOCHREALTIME\" >> '" + ear + "'\n";
}

OrcaSession::OrcaSession(const std::string& display)
    : home_(variable("HOME")), recording_(home_ + "/spoken"), ear_(home_ + "/heard"), log_(home_ + "/orca-debug.log") {
    if (!succeeds({"dbus-update-activation-environment", "DISPLAY=" + display}))
        throw std::runtime_error("the session bus did not take the display");
    if (!enableScreenReader(true)) throw std::runtime_error("the accessibility bus did not take the screen reader");

    configureSpeech(home_, recording_, ear_);
    const std::string socket = variable("XDG_RUNTIME_DIR") + "/speech-dispatcher/speechd.sock";
    speech_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", home_ + "/speech-dispatcher"});
    const auto deadline = Clock::now() + 20s;
    while (!exists(socket) && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    if (!exists(socket)) throw std::runtime_error("speech-dispatcher made no socket within 20 s");

    configureOrca(variable("XDG_DATA_HOME"));
    orca_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{variable("RUN_ORCA"), "--debug-file=" + log_}, std::vector<std::string>{"DISPLAY=" + display});
    if (!waitForSpeech("Screen reader on.", 60s)) throw std::runtime_error("Orca said nothing within 60 s");
}

// Orca goes first, as it is a client of the speech server. After stop() its pointer is already
// null and the first reset does nothing.
OrcaSession::~OrcaSession() {
    orca_.reset();
    speech_.reset();
}

std::vector<std::string> OrcaSession::spoken() const {
    std::vector<std::string> texts;
    std::istringstream lines(read(recording_));
    for (std::string line; std::getline(lines, line);) texts.push_back(line);
    return texts;
}

std::vector<Heard> OrcaSession::heard() const { return parseHeard(read(ear_)); }

// Rereads the whole recording each round, and at least once even with a zero timeout. Only a whole
// line matches: "Screen reader on" without its full stop would not be found.
bool OrcaSession::waitForSpeech(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    do {
        for (const std::string& said : spoken())
            if (said == text) return true;
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return false;
}

std::vector<std::string> OrcaSession::stop() {
    orca_.reset();  // its log is complete once it has ended
    return speechOutput(debugLog());
}

std::string OrcaSession::debugLog() const { return read(log_); }

// SPEECH OUTPUT: 'notification B 11.'{'established': False}
std::vector<std::string> speechOutput(const std::string& debugLog) {
    static const std::string mark = "SPEECH OUTPUT: '";
    std::vector<std::string> texts;
    std::istringstream lines(debugLog);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        // The text, then its voice: 'Start'[{...}] or 'Start push button.'{...}
        const std::size_t from = at + mark.size();
        // In 'notification B 11.'{'established': False} the text ends at the quote before the
        // brace. The end is sought as a quote with its bracket, so that an apostrophe inside the
        // text does not cut it short. A line with neither ending adds nothing.
        std::size_t to = line.find("'{", from);
        if (to == std::string::npos) to = line.find("'[", from);
        if (to != std::string::npos) texts.push_back(line.substr(from, to - from));
    }
    return texts;
}

// said ID SECONDS TEXT, then done ID SECONDS when it was said whole, and always gone ID
// SECONDS as the sound stops; seconds since the epoch.
std::vector<Heard> parseHeard(const std::string& record) {
    struct Line {
        std::string kind, id;
        double seconds = 0;
        std::string text;
    };
    std::vector<Line> lines;
    std::istringstream in(record);
    for (std::string l; std::getline(in, l);) {
        std::istringstream words(l);
        Line line;
        if (!(words >> line.kind >> line.id >> line.seconds)) continue;
        std::getline(words >> std::ws, line.text);
        lines.push_back(line);
    }
    const auto at = [](double seconds) {
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    };
    std::vector<Heard> heard;
    for (const Line& said : lines) {
        if (said.kind != "said") continue;
        std::optional<double> done, gone;
        for (const Line& l : lines)
            if (l.id == said.id) {
                if (l.kind == "done") done = l.seconds;
                if (l.kind == "gone") gone = l.seconds;
            }
        std::optional<std::chrono::system_clock::time_point> end;
        if (done || gone) end = at(done ? *done : *gone);
        heard.push_back({said.text, at(said.seconds), end, done.has_value()});
    }
    return heard;
}

}  // namespace desktop
