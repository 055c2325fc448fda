#include "app/display_loss.h"

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <array>
#include <atomic>

#include "app/display_name.h"
#include "app/startup_failure.h"

namespace app {
namespace {

// Made beforehand: a signal handler may not allocate.
QByteArray xGone, xClosed, waylandGone, waylandClosed;
bool xWasThere = false, waylandWasThere = false;

constexpr std::array crashes{SIGSEGV, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, crashes.size()> before{};

// A crash with the display there is a fault of the program's: it goes on to the handler
// that was there before, or to the default one, by the same fault once more.
void onCrash(int signal) {
    if (const char* line = displayLossLine(Knock::patient)) sayAndExit(line);
    for (std::size_t k = 0; k < crashes.size(); ++k)
        if (crashes[k] == signal) sigaction(signal, &before[k], nullptr);
}

xcb_connection_t* connection = nullptr;
// The X server's process: the one found at the start, then the one at the other end of
// Qt's connection.
std::atomic<int> xServer{0};
bool onWayland = false;
QtMessageHandler passOn = nullptr;

// Whichever of Qt's threads finds the connection broken says so in a message before it
// exits; the connection's own state, not the message's words, tells that it broke, and a
// knock at the server's socket whether the server went with it.
void watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (connection && xcb_connection_has_error(connection))
        sayAndExit(xServerStays() ? xClosed.constData() : xGone.constData());
    if (onWayland)
        if (const char* line = waylandBreakLine(text)) sayAndExit(line);
    passOn(type, context, text);
}

}  // namespace

void watchForDisplayLoss() {
    // xcb writes with plain writev: a request sent after the server died would end the
    // program with SIGPIPE, silently, before the reader finds the connection broken.
    signal(SIGPIPE, SIG_IGN);
    learnDisplaySockets();
    xGone = ownLine(displayNamed(QStringLiteral("xcb")) + QStringLiteral(" went away"));
    xClosed = ownLine(displayNamed(QStringLiteral("xcb")) + QStringLiteral(" closed the connection"));
    waylandGone = ownLine(displayNamed(QStringLiteral("wayland")) + QStringLiteral(" went away"));
    waylandClosed = ownLine(displayNamed(QStringLiteral("wayland")) + QStringLiteral(" closed the connection"));
    xWasThere = xDisplayPresence(Knock::quick) == Presence::there;
    xServer = xServerProcess();
    waylandWasThere = waylandDisplayPresence(Knock::quick) == Presence::there;
    struct sigaction onFault {};
    onFault.sa_handler = onCrash;
    sigemptyset(&onFault.sa_mask);
    for (std::size_t k = 0; k < crashes.size(); ++k) sigaction(crashes[k], &onFault, &before[k]);
}

const char* displayLossLine(Knock how) {
    if (xWasThere && xDisplayPresence(how, xServer) == Presence::gone) return xGone.constData();
    if (waylandWasThere && waylandDisplayPresence(how) == Presence::gone) return waylandGone.constData();
    return nullptr;
}

bool xServerStays() { return xDisplayPresence(Knock::patient, xServer) == Presence::there; }

const char* waylandBreakLine(const QString& message) {
    if (!message.startsWith(QLatin1String("The Wayland connection "))) return nullptr;
    return waylandDisplayPresence(Knock::patient) == Presence::there ? waylandClosed.constData()
                                                                      : waylandGone.constData();
}

EndWithDisplay::EndWithDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    connection = x11 ? x11->connection() : nullptr;  // Qt's offscreen platform offers the interface with none
    if (connection)
        if (const int server = serverProcess(xcb_get_file_descriptor(connection))) xServer = server;
    onWayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (connection || onWayland) passOn = qInstallMessageHandler(watch);
}

EndWithDisplay::~EndWithDisplay() {
    if (!passOn) return;
    qInstallMessageHandler(passOn);
    connection = nullptr;
    passOn = nullptr;
}

}  // namespace app
