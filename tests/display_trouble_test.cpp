// The built program when its display lets it down: one that accepts the connection and
// never answers, an X server killed under a running game; and what Qt itself says while
// the program starts, which must reach standard error as Qt prints it.
//
// BINGO_PROGRAM names the program to start, QT_START the reference: a program that makes a
// QApplication and nothing else.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/start_watch.h"
#include "desktop/x_session.h"
#include "ui/layout.h"
#include "ui/qt/label_painter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop::ChildProcess;
using desktop::fileText;
using desktop::XSession;

constexpr QRgb tableGreen = qRgb(0, 192, 0);

const char* required(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) throw std::runtime_error(std::string(variable) + " is not set");
    return value;
}

// A private directory for the standard error files, removed with the test.
class Scratch {
public:
    Scratch() : dir_(fs::temp_directory_path() / ("display-trouble-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

// A unix socket that takes connections into its backlog and never reads a byte: what a
// client meets at a wedged server.
class SilentListener {
public:
    explicit SilentListener(const fs::path& path) : path_(path), fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0)
            throw std::runtime_error("cannot listen on " + path.string());
    }
    ~SilentListener() {
        close(fd_);
        fs::remove(path_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

private:
    fs::path path_;
    int fd_;
};

// An X display number of the test's own, claimed by its lock file as an X server claims
// one, so that no server started meanwhile takes it; above the numbers servers pick.
class ClaimedDisplay {
public:
    ClaimedDisplay() {
        // Made as an X server makes it, where none has run yet.
        if (fs::create_directories(socketDir)) fs::permissions(socketDir, fs::perms::all | fs::perms::sticky_bit);
        for (number_ = 5400;; ++number_) {
            int fd = open(lockFile().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (fd < 0 && errno == EEXIST && heldByTheDead()) {
                // Left by a test that was killed: taken over, as X servers do, unless it
                // is another user's to remove.
                std::error_code ignored;
                fs::remove(socket(), ignored);
                fs::remove(lockFile(), ignored);
                fd = open(lockFile().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            }
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) throw std::runtime_error("cannot make " + lockFile().string());
            char pid[12];
            std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
            [[maybe_unused]] const ssize_t written = write(fd, pid, 11);
            close(fd);
            if (!fs::exists(socket())) return;
            fs::remove(lockFile());
        }
    }
    ~ClaimedDisplay() { fs::remove(lockFile()); }
    ClaimedDisplay(const ClaimedDisplay&) = delete;
    ClaimedDisplay& operator=(const ClaimedDisplay&) = delete;

    std::string name() const { return ":" + std::to_string(number_); }
    fs::path socket() const { return socketDir / ("X" + std::to_string(number_)); }

private:
    static inline const fs::path socketDir = "/tmp/.X11-unix";
    fs::path lockFile() const { return "/tmp/.X" + std::to_string(number_) + "-lock"; }
    bool heldByTheDead() const {
        const int pid = std::atoi(fileText(lockFile()).c_str());
        return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
    }
    int number_ = 0;
};

// The X server of a session stopped, as a wedged server stands, until this ends.
class StoppedServer {
public:
    explicit StoppedServer(const XSession& session) : pid_(session.serverPid()) {
        if (kill(pid_, SIGSTOP) != 0) throw std::runtime_error("cannot stop the X server");
    }
    ~StoppedServer() { kill(pid_, SIGCONT); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

private:
    pid_t pid_;
};

// The program with `env`, on X11 unless `env` names another platform; its standard error
// in `stderrFile`.
std::unique_ptr<ChildProcess> launch(const std::string& program, std::vector<std::string> env,
                                     const fs::path& stderrFile) {
    const std::string platform = "QT_QPA_PLATFORM=";
    if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(platform, 0) == 0; }))
        env.push_back(platform + "xcb");
    return std::make_unique<ChildProcess>(std::vector<std::string>{program}, env, -1, stderrFile.string());
}

std::string waitStatusText(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(WEXITSTATUS(status));
}

TEST(DisplayTrouble, ADisplayThatNeverAnswersIsGivenUpInOneLineAfterTheBound) {
    const Scratch scratch;
    const ClaimedDisplay claimed;
    const SilentListener xListener(claimed.socket());
    const fs::path runtime = required("XDG_RUNTIME_DIR");
    const SilentListener waylandListener(runtime / "silent-compositor");
    XSession stopped(QSize(640, 480), false);
    const StoppedServer stop(stopped);

    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string line;
        std::unique_ptr<ChildProcess> program = nullptr;
    };
    Case cases[] = {
        {"a socket that accepts and never answers", {"DISPLAY=" + claimed.name()},
         "orvel-bingo: the display \"" + claimed.name() + "\" does not answer\n"},
        {"a stopped X server", {"DISPLAY=" + stopped.display()},
         "orvel-bingo: the display \"" + stopped.display() + "\" does not answer\n"},
        {"a Wayland socket that accepts and never answers",
         {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=silent-compositor", "DISPLAY="},
         "orvel-bingo: the Wayland display \"silent-compositor\" does not answer\n"},
    };
    // All at once, so that the bound is waited once.
    const auto started = Clock::now();
    for (std::size_t k = 0; k < std::size(cases); ++k)
        cases[k].program = launch(required("BINGO_PROGRAM"), cases[k].env, scratch / std::to_string(k));
    const auto slack = 10s;  // for a start-up on a busy machine
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const auto status = c.program->waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(
            app::displayAnswerBound + slack - (Clock::now() - started)));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        if (!status) {
            ADD_FAILURE() << "the program still waits after " << took.count() << " ms";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
        EXPECT_EQ(fileText(scratch / std::to_string(k)), c.line);
        EXPECT_GE(took, app::displayAnswerBound) << "given up before the display had its time";
    }
}

// A display slow to answer is no display that never answers; and once the window is open,
// the bound is over.
TEST(DisplayTrouble, AnXServerThatAnswersLateButWithinTheBoundKeepsTheGame) {
    const Scratch scratch;
    XSession session(QSize(640, 480), false);
    const auto started = Clock::now();
    std::unique_ptr<ChildProcess> game;
    const auto late = app::displayAnswerBound / 2;
    {
        const StoppedServer stop(session);
        game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + session.display()}, scratch / "stderr");
        std::this_thread::sleep_for(late);
    }
    ASSERT_NE(session.waitForWindow("Orvel Bingo", 30s), 0u)
        << "no window after a display that answered after " << late.count() << " s; " << fileText(scratch / "stderr");
    std::this_thread::sleep_until(started + app::displayAnswerBound + 2s);
    EXPECT_TRUE(game->running()) << "the game ended with " << waitStatusText(*game->waitFor(0ms))
                                 << " once the bound had passed: " << fileText(scratch / "stderr");
}

TEST(DisplayTrouble, AnXServerKilledUnderARunningGameEndsItInOneLine) {
    const Scratch scratch;
    XSession session(QSize(1280, 1024), false);
    auto game = launch(required("BINGO_PROGRAM"), {"DISPLAY=" + session.display()}, scratch / "stderr");
    const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
    ASSERT_NE(w, 0u) << "no window titled \"Orvel Bingo\"";
    const ui::FrmbingoControls controls;
    const QRect startBar = ui::qt::toPixels(controls.Cmdstart.rect());
    const QPoint onStartBar = startBar.topLeft() + QPoint(4, 4);
    // Pressed only once the window shows its Start bar: a click before it would go nowhere.
    ASSERT_NE(session.grabUntil(w, [&](const QImage& s) { return s.pixel(onStartBar) != tableGreen; }, 10s)
                  .pixel(onStartBar),
              tableGreen)
        << "the Start bar does not show";
    session.click(session.clientArea(w).topLeft() + startBar.center());
    ASSERT_EQ(session.grabUntil(w, [&](const QImage& s) { return s.pixel(onStartBar) == tableGreen; }, 10s)
                  .pixel(onStartBar),
              tableGreen)
        << "the game did not start";

    session.endServer(SIGKILL);
    const auto status = game->waitFor(20s);
    ASSERT_TRUE(status) << "the program still runs without its display";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << waitStatusText(*status);
    EXPECT_EQ(fileText(scratch / "stderr"), "orvel-bingo: the display \"" + session.display() + "\" went away\n");
}

// What the program prints while it starts, against what Qt prints for a QApplication and
// nothing else in the same environment: the same lines, first, in the same order.
TEST(DisplayTrouble, QtsStartUpDiagnosticsReachStandardErrorAsQtPrintsThem) {
    const Scratch scratch;
    XSession session(QSize(1280, 1024), false);
    std::ofstream(scratch / "not-a-directory") << "";
    const std::string noRuntime = "XDG_RUNTIME_DIR=" + (scratch / "not-a-directory" / "runtime").string();
    const std::string fallback = "QT_QPA_PLATFORM=nosuchplatform;xcb";
    struct Case {
        const char* what;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"a logging rule that turns on the plugin loader's debug lines", {"QT_LOGGING_RULES=qt.qpa.plugin=true"}},
        {"a platform plugin that is missing, and the fallback to xcb", {fallback}},
        {"a runtime directory that cannot be made, told without a category", {noRuntime}},
        {"all of them through a message pattern with every field of the context",
         {fallback, noRuntime, "QT_LOGGING_RULES=qt.qpa.plugin=true",
          "QT_MESSAGE_PATTERN=%{type} [%{category}] %{file}:%{line} %{function}: %{message}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = c.env;
        env.push_back("DISPLAY=" + session.display());
        auto reference = launch(required("QT_START"), env, scratch / "qt.txt");
        const auto referenceStatus = reference->waitFor(30s);
        ASSERT_TRUE(referenceStatus && WIFEXITED(*referenceStatus) && WEXITSTATUS(*referenceStatus) == 0)
            << "the reference did not start Qt";
        const std::string qt = fileText(scratch / "qt.txt");
        ASSERT_FALSE(qt.empty()) << "Qt said nothing here, so the case shows nothing";

        auto game = launch(required("BINGO_PROGRAM"), env, scratch / "game.txt");
        ASSERT_NE(session.waitForWindow("Orvel Bingo", 30s), 0u) << "no window titled \"Orvel Bingo\"";
        game->terminate();
        const std::string said = fileText(scratch / "game.txt");
        EXPECT_EQ(said.substr(0, qt.size()), qt) << "the program said:\n" << said;
    }
}

}  // namespace
