#include "app/display_loss.h"

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include "app/display_name.h"

namespace app {
namespace {

xcb_connection_t* connection = nullptr;
QtMessageHandler passOn = nullptr;
QByteArray wentAway;

// Whichever of Qt's threads finds the connection broken says so in a message before it
// exits; the connection's own state, not the message's words, tells that the server is
// gone. A message of any other moment passes on untouched.
void watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (xcb_connection_has_error(connection) == XCB_CONN_ERROR) {
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, wentAway.constData(), static_cast<size_t>(wentAway.size()));
        _exit(1);
    }
    passOn(type, context, text);
}

}  // namespace

EndWithDisplay::EndWithDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    connection = x11->connection();
    // xcb writes with plain writev: a request sent after the server died would end the
    // program with SIGPIPE, silently, before the reader finds the connection broken.
    signal(SIGPIPE, SIG_IGN);
    wentAway = "orvel-bingo: " + displayNamed(QStringLiteral("xcb")).toLocal8Bit() + " went away\n";
    passOn = qInstallMessageHandler(watch);
}

EndWithDisplay::~EndWithDisplay() {
    if (!connection) return;
    qInstallMessageHandler(passOn);
    connection = nullptr;
}

}  // namespace app
