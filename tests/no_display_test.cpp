// The built program where no window can open: no DISPLAY, a display no server answers, a
// platform plugin that is not installed, a Wayland display that is not there. Each time
// it must say so in one line on standard error and exit with status 1, without an abort
// or a core file.
//
// BINGO_PROGRAM names the program to start.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/display_claim.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Outcome {
    int status = 0;
    std::string stderrText;
};

// Starts the program in `dir` with the test's environment less the display variables,
// plus `env`, and `args` after its name; standard error goes to a file there.
pid_t start(const fs::path& dir, const std::vector<std::string>& env, std::vector<std::string> args) {
    const char* program = std::getenv("BINGO_PROGRAM");
    if (!program) throw std::runtime_error("BINGO_PROGRAM names the program under test");
    const std::vector<std::string> cleared = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_SESSION_TYPE="};
    auto named = [](const std::string& e, const std::string& assignment) {
        return e.compare(0, assignment.find('=') + 1, assignment, 0, assignment.find('=') + 1) == 0;
    };
    std::vector<std::string> storage;
    for (char** e = environ; *e; ++e) {
        bool drop = false;
        for (const auto& c : cleared) drop = drop || named(*e, c);
        if (!drop) storage.emplace_back(*e);
    }
    storage.insert(storage.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : storage) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(std::string("cannot start ") + program);
    return pid;
}

std::string readAway(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    fs::remove(file);
    return s.str();
}

// Runs the program to its end, as start() does.
Outcome run(const fs::path& dir, const std::vector<std::string>& env, std::vector<std::string> args) {
    const pid_t pid = start(dir, env, std::move(args));
    Outcome out;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (waitpid(pid, &out.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &out.status, 0);
            throw std::runtime_error("the program still ran after 30 s without a display");
        }
        std::this_thread::sleep_for(10ms);
    }
    out.stderrText = readAway(dir / "stderr.txt");
    return out;
}

TEST(NoDisplay, OneLineOnStandardErrorAndStatus1InEveryCase) {
    // Cores allowed, so that an abort would leave one behind.
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = core.rlim_max;
    setrlimit(RLIMIT_CORE, &core);

    const fs::path scratch = fs::temp_directory_path() / ("no-display-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string home = "HOME=" + scratch.string();
    const desktop::ClaimedDisplay unserved(desktop::ClaimedDisplay::Connections::Refused);
    const std::string display = unserved.name();

    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string line;
        std::vector<std::string> args = {};
    };
    const std::vector<Case> cases = {
        {"DISPLAY unset", {}, "orvel-bingo: cannot open a display: DISPLAY is not set\n"},
        {"no server on the display", {"DISPLAY=" + display}, "orvel-bingo: cannot open the display \"" + display + "\"\n"},
        {"a platform plugin that is not installed", {"DISPLAY=" + display, "QT_QPA_PLATFORM=nosuchplatform"},
         "orvel-bingo: the Qt platform plugin \"nosuchplatform\" is not installed\n"},
        {"no Wayland compositor", {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=no-compositor"},
         "orvel-bingo: cannot open the Wayland display \"no-compositor\"\n"},
        {"neither platform of a fallback list", {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=" + display},
         "orvel-bingo: cannot open the Wayland display \"wayland-0\"; cannot open the display \"" + display + "\"\n"},
        {"a framebuffer platform without a framebuffer", {"QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0"},
         "orvel-bingo: the Qt platform \"linuxfb\" found no screen\n"},
        {"a command line naming a platform that needs no display", {},
         "orvel-bingo: cannot open a display: DISPLAY is not set\n", {"-platform", "offscreen"}},
    };
    for (const Case& c : cases) {
        const fs::path dir = scratch / "cwd";
        fs::create_directories(dir);
        std::vector<std::string> env = c.env;
        env.push_back(home);
        const Outcome out = run(dir, env, c.args);
        EXPECT_FALSE(WIFSIGNALED(out.status)) << c.what << ": killed by signal " << WTERMSIG(out.status);
        EXPECT_TRUE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == 1) << c.what << ": wait status " << out.status;
        EXPECT_EQ(out.stderrText, c.line) << c.what;
        EXPECT_TRUE(fs::is_empty(dir)) << c.what << ": the program left files in its directory";
        fs::remove_all(dir);
    }
    fs::remove_all(scratch);
}

// A platform that needs no display but is no X server either (Qt's offscreen one offers
// an X11 interface without a connection): the window opens on it and the game runs, Qt
// logging as it paints the window (its font matching, turned on).
TEST(NoDisplay, APlatformWithoutAnXConnectionRunsTheGame) {
    const fs::path dir = fs::temp_directory_path() / ("offscreen-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const pid_t pid = start(dir, {"QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=qt.text.font.match.debug=true"}, {});
    int status = 0;
    pid_t ended = 0;
    for (int k = 0; k < 200 && ended == 0; ++k) {
        std::this_thread::sleep_for(10ms);
        ended = waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_EQ(ended, 0) << "the program ended within 2 s, wait status " << status << ": "
                        << readAway(dir / "stderr.txt");
    fs::remove_all(dir);
}

}  // namespace
