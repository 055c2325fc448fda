// The listener-pace voice, the Orca test's ear, on a machine so busy that its helpers are
// slow to start: every text that began to sound has an end in the record, whole or cut
// short when the cancel came, however soon the cancel comes. The voice runs as
// speech-dispatcher's generic module runs it, in a process group of its own that a
// cancel kills.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/orca_session.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using desktop::Heard;

constexpr auto bound = 20s;  // for a record that never comes
const std::string text = "33, marked.";  // about 1.6 s at the voice's pace

void write(const std::string& path, const std::string& content) {
    std::ofstream(path) << content;
    chmod(path.c_str(), 0755);
}

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Cancel {
    const char* name;
    std::optional<std::chrono::milliseconds> afterSound;  // none: never cancelled
};

void PrintTo(const Cancel& cancel, std::ostream* out) { *out << cancel.name; }

class PaceVoice : public ::testing::TestWithParam<Cancel> {
protected:
    void SetUp() override {
        std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/voice.XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr) << std::strerror(errno);
        dir_ = dir;
        ear_ = dir_ + "/heard";
        write(dir_ + "/voice", desktop::paceVoice(ear_));
        // Leaving a process group takes the watcher 0.3 s, as on a machine under load.
        write(dir_ + "/setsid", "#!/bin/sh\nsleep 0.3\nexec /usr/bin/setsid \"$@\"\n");
    }

    // The voice saying `text`, as the leader of a process group of its own.
    pid_t speak() const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "PATH=", 5) != 0) env.emplace_back(*e);
        env.push_back("PATH=" + dir_ + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string command = dir_ + "/voice '" + text + "'";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, "/bin/sh", nullptr, &attr, const_cast<char**>(argv), envp.data());
        posix_spawnattr_destroy(&attr);
        return rc == 0 ? pid : -1;
    }

    std::vector<Heard> heard() const { return desktop::parseHeard(read(ear_)); }

    // Waits until the record holds a text and every text in it has an end.
    bool waitForEnds() const {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        do {
            const std::vector<Heard> h = heard();
            if (!h.empty() && h.back().end) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    std::string dir_, ear_;
};

TEST_P(PaceVoice, EveryTextBegunHasItsEnd) {
    const Cancel& cancel = GetParam();
    const pid_t group = speak();
    ASSERT_GT(group, 0);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (heard().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(heard().size(), 1u) << "the voice did not begin within " << bound.count() << " s";
    if (cancel.afterSound) {
        std::this_thread::sleep_for(*cancel.afterSound);
        kill(-group, SIGKILL);
    }
    int status = 0;
    waitpid(group, &status, 0);

    EXPECT_TRUE(waitForEnds()) << "no end recorded within " << bound.count() << " s:\n" << read(ear_);
    const std::vector<Heard> h = heard();
    ASSERT_EQ(h.size(), 1u) << read(ear_);
    ASSERT_TRUE(h[0].end);
    EXPECT_EQ(h[0].whole, !cancel.afterSound) << read(ear_);
    if (cancel.afterSound)
        EXPECT_GE(*h[0].end - h[0].start, *cancel.afterSound) << read(ear_);
    else
        EXPECT_GT(*h[0].end - h[0].start, 1s) << read(ear_);
}

INSTANTIATE_TEST_SUITE_P(Cancels, PaceVoice,
                         ::testing::Values(Cancel{"Never", {}}, Cancel{"AsItBegins", 0ms},
                                           Cancel{"AtAListenersKey", 100ms}, Cancel{"Late", 500ms}),
                         [](const ::testing::TestParamInfo<Cancel>& info) { return info.param.name; });

}  // namespace
