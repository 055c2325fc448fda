// The window as a native Wayland client under Debian's weston with its headless backend,
// started here with a socket of its own in the test's runtime directory. The client is the
// program with a start-up hook (desktop/wayland_picture.cpp) that grabs what it paints;
// the picture must be the one the offscreen platform paints.
//
// Weston 10 never sends a toplevel the close event, and its headless backend has no
// input devices, so nothing can be clicked: the window is closed from inside, along the
// path the close event takes, and the compositor ends by its own clean shutdown.
//
// BINGO_PROGRAM names the program with the hook.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "desktop/child_process.h"
#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/fit.h"

void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace {

using namespace std::chrono_literals;
using desktop::ChildProcess;

// Without the keyboard focus, as on the headless compositor, which has no keyboard to
// give: the focus mark shows only in a window that keys reach.
QImage offscreenLoadPicture(qreal scale = 1) {
    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    window.setScale(scale);
    window.show();
    QApplication::processEvents();
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

template <class Pred>
bool waitUntil(Pred done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class Wayland : public ::testing::Test {
protected:
    virtual QSize output() const { return {1280, 1024}; }

    void SetUp() override {
        ASSERT_NE(std::getenv("BINGO_PROGRAM"), nullptr) << "BINGO_PROGRAM names the program with the picture hook";
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        ASSERT_NE(runtime, nullptr) << "the compositor needs a runtime directory";
        ASSERT_TRUE(scratch.isValid());
        socket = "bingo-wayland-" + std::to_string(getpid());
        const std::string socketPath = std::string(runtime) + "/" + socket;
        compositor = std::make_unique<ChildProcess>(std::vector<std::string>{
            "weston", "--backend=headless-backend.so", "--socket=" + socket, "--no-config", "--idle-time=0",
            "--width=" + std::to_string(output().width()), "--height=" + std::to_string(output().height()),
            "--log=" + path("weston.log")});
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(QString::fromStdString(socketPath)) || !compositor->running(); },
                              20s))
            << "weston made no socket " << socketPath << " within 20 s";
        ASSERT_TRUE(compositor->running()) << "weston ended at start; see " << path("weston.log");
    }

    std::string path(const char* name) const { return QDir(scratch.path()).filePath(QLatin1String(name)).toStdString(); }

    std::unique_ptr<ChildProcess> startClient(const char* how) {
        // Under the sanitizers: Qt's Wayland plugin leaves its protocol objects to the end
        // of the process, so leaks are not looked for in the client.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{std::getenv("BINGO_PROGRAM")},
            std::vector<std::string>{"WAYLAND_PICTURE=" + path("window.png"), std::string("WAYLAND_PICTURE_THEN=") + how,
                                     "WAYLAND_DISPLAY=" + socket, "QT_QPA_PLATFORM=wayland",
                                     "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"});
    }

    // The client's line of facts, once it has painted: platform and window size.
    std::string waitForFacts(ChildProcess& client) {
        const QString facts = QString::fromStdString(path("window.png.txt"));
        if (!waitUntil([&] { return QFile::exists(facts) || !client.running(); }, 30s)) return "nothing within 30 s";
        QFile f(facts);
        if (!f.open(QIODevice::ReadOnly)) return "nothing: the client ended before its window was shown";
        return f.readAll().trimmed().toStdString();
    }

    void expectTheLoadPicture() {
        const QImage shot(QString::fromStdString(path("window.png")));
        const QImage expected = offscreenLoadPicture();
        const bool same = shot == expected;
        if (!same) {
            shot.save(QStringLiteral("wayland-load-actual.png"));
            expected.save(QStringLiteral("wayland-load-expected.png"));
        }
        EXPECT_TRUE(same) << "the Wayland window paints other than the offscreen platform; see wayland-load-*.png";
    }

    QTemporaryDir scratch;
    std::string socket;
    std::unique_ptr<ChildProcess> compositor;
};

TEST_F(Wayland, ShowsTheLoadPictureAndEndsWithZeroWhenClosed) {
    auto client = startClient("close");
    EXPECT_EQ(waitForFacts(*client), "wayland 968x658");
    expectTheLoadPicture();
    const auto status = client->waitFor(5s);
    ASSERT_TRUE(status) << "the client still runs 5 s after its window was closed";
    EXPECT_TRUE(WIFEXITED(*status)) << "the client was killed by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(Wayland, EndsWhenTheCompositorShutsDown) {
    auto client = startClient("stay");
    ASSERT_EQ(waitForFacts(*client), "wayland 968x658");
    kill(compositor->pid(), SIGTERM);
    const auto compositorStatus = compositor->waitFor(10s);
    ASSERT_TRUE(compositorStatus) << "weston still runs 10 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*compositorStatus) && WEXITSTATUS(*compositorStatus) == 0) << "weston did not shut down cleanly";
    const auto status = client->waitFor(5s);
    ASSERT_TRUE(status) << "the client still runs 5 s after the compositor ended";
    // Qt ends a client whose compositor is gone by exit(1), with "The Wayland connection
    // broke"; what matters here is that it ends at once, and not by a signal.
    EXPECT_TRUE(WIFEXITED(*status)) << "the client was killed by signal " << WTERMSIG(*status);
}

// On an output smaller than the window, the window with the decorations Qt draws around it
// fits the output, scaled as it would be with a window manager's frame of that size.
class SmallOutput : public Wayland, public ::testing::WithParamInterface<QSize> {
protected:
    QSize output() const override { return GetParam(); }
};

TEST_P(SmallOutput, TheWindowWithItsDecorationsFitsTheOutput) {
    auto client = startClient("stay");
    const std::string facts = waitForFacts(*client);
    int width = 0, height = 0, left = -1, top = -1, right = -1, bottom = -1;
    ASSERT_EQ(std::sscanf(facts.c_str(), "wayland %dx%d", &width, &height), 2) << facts;
    QFile frame(QString::fromStdString(path("window.png.frame")));
    ASSERT_TRUE(frame.open(QIODevice::ReadOnly)) << "the client told no frame";
    ASSERT_EQ(std::sscanf(frame.readAll().constData(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
    std::printf("[ %dx%d ] window %dx%d, decorations %d %d %d %d\n", output().width(), output().height(), width, height,
                left, top, right, bottom);
    const QMargins decorations(left, top, right, bottom);
    EXPECT_GT(top, 0) << "no title bar drawn";
    const QSize outer = QSize(width, height).grownBy(decorations);
    EXPECT_TRUE(outer.width() <= output().width() && outer.height() <= output().height())
        << "with its decorations the window is " << outer.width() << "x" << outer.height();
    const ui::qt::Placement p = ui::qt::place(ui::qt::BingoWindow::layoutSize, decorations, QRect(QPoint(), output()));
    EXPECT_EQ(QSize(width, height), p.client.size()) << "not at the scale that fits with the decorations";
    const QImage shot(QString::fromStdString(path("window.png")));
    EXPECT_TRUE(shot == offscreenLoadPicture(p.scale)) << "the window paints other than the offscreen one at its scale";
}

INSTANTIATE_TEST_SUITE_P(Outputs, SmallOutput, ::testing::Values(QSize(1024, 600), QSize(800, 600)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
