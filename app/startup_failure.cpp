#include "app/startup_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <variant>
#include <vector>

#include "app/display_loss.h"
#include "app/display_name.h"

namespace app {
namespace {

// A message with a copy of its context, null pointers kept null: Qt's handler prints a
// null category differently from an empty one.
struct Message {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
using Written = QByteArray;  // bytes a library wrote straight to standard error
using Held = std::variant<Message, Written>;

std::mutex heldLock;  // Qt may log from threads of its own while it starts
std::vector<Held> held;
QtMessageHandler qtHandler = nullptr;  // Qt's default one unless someone installed another
int standardError = -1;  // a copy of the real one, kept: the pipe takes its place while Qt starts
int caught = -1;         // the pipe's end the program reads

const char* orNull(const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); }

void takeWritten() {
    if (caught < 0) return;
    char buffer[4096];
    for (ssize_t n; (n = read(caught, buffer, sizeof buffer)) > 0;) {
        if (held.empty() || !std::holds_alternative<Written>(held.back())) held.emplace_back(Written());
        std::get<Written>(held.back()).append(buffer, n);
    }
}

// The platforms Qt tries, in its order: QT_QPA_PLATFORM's list, otherwise Wayland first
// in a Wayland session or where a compositor is named, and X11.
QStringList platformsToTry() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) return chosen.split(QLatin1Char(';'));
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        return {QStringLiteral("wayland"), QStringLiteral("xcb")};
    return {QStringLiteral("xcb")};
}

// The platform Qt's plugin loader names between the first quotes of a message that one
// failed, such as `Could not load the Qt platform plugin "xcb" in "" even though it was found.`
QString failedPlatform(const Message& m) {
    if (m.category != "qt.qpa.plugin" || !m.text.startsWith(QLatin1String("Could not"))) return {};
    const qsizetype open = m.text.indexOf(QLatin1Char('"'));
    const qsizetype close = m.text.indexOf(QLatin1Char('"'), open + 1);
    return open < 0 || close < 0 ? QString() : m.text.mid(open + 1, close - open - 1);
}

QString settled;  // the platform Qt settled on, once the application stands

QString platformTriedLocked() {
    if (!settled.isEmpty()) return settled;
    QStringList left = platformsToTry();
    for (const Held& h : held)
        if (const auto* m = std::get_if<Message>(&h)) left.removeOne(failedPlatform(*m));
    return left.value(0, platformsToTry().constLast());
}

// What the server said as it refused the connection, as libxcb wrote it.
QString refusal(const Written& w) {
    for (const QByteArray& line : w.split('\n'))
        if (!line.trimmed().isEmpty()) return QString::fromLocal8Bit(line.trimmed());
    return {};
}

// What the player can act on, for one platform Qt tried, with what was written while it
// tried it.
QString whyNot(const Message& loader, const QString& platform, const QString& written) {
    if (loader.text.startsWith(QLatin1String("Could not find")))
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(platform);
    const bool x11 = platform.startsWith(QLatin1String("xcb"));
    if (x11 && qEnvironmentVariableIsEmpty("DISPLAY")) return QStringLiteral("cannot open a display: DISPLAY is not set");
    if (x11 || platform.startsWith(QLatin1String("wayland"))) {
        QString why = QStringLiteral("cannot open ") + displayNamed(platform);
        const QByteArray authority = qgetenv("XAUTHORITY");
        struct stat st {};
        if (x11 && !authority.isEmpty() && stat(authority.constData(), &st) != 0)
            why += QStringLiteral(": the XAUTHORITY file \"%1\" does not exist").arg(QString::fromLocal8Bit(authority));
        else if (!written.isEmpty())
            why += QStringLiteral(": ") + written;
        // A server that stays and gave no reason took the connection, then closed it.
        else if (x11 && xServerStays())
            why = displayNamed(platform) + QStringLiteral(" closed the connection");
        return why;
    }
    return QStringLiteral("cannot start the Qt platform \"%1\"").arg(platform);
}

[[noreturn]] void giveUp(const QString& fatal) {
    takeWritten();
    QStringList reasons;
    QString written;
    for (const Held& h : held) {
        if (const auto* w = std::get_if<Written>(&h)) {
            if (written.isEmpty()) written = refusal(*w);
            continue;
        }
        const QString platform = failedPlatform(std::get<Message>(h));
        if (platform.isEmpty()) continue;
        if (QString why = whyNot(std::get<Message>(h), platform, written); !reasons.contains(why)) reasons << why;
        written.clear();
    }
    if (reasons.isEmpty()) reasons << fatal.section(QLatin1Char('\n'), 0, 0);  // Qt's own words, then
    sayAndExit(ownLine(reasons.join(QLatin1String("; "))).constData());
}

std::atomic<bool> released{false};  // the start is through: messages pass; set while held is locked

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!released) {
        // Qt and Xlib each say in words of their own that the display broke, and exit.
        if (const char* line = displayLossLine(Knock::quick)) sayAndExit(line);
        if (const char* line = waylandBreakLine(text)) sayAndExit(line);
        const std::lock_guard lock(heldLock);
        if (!released) {
            takeWritten();
            if (type == QtFatalMsg) giveUp(text);
            held.emplace_back(Message{type, context.file, context.function, context.category, context.line, text});
            return;
        }
    }
    qtHandler(type, context, text);
}

// What libraries write to standard error goes into a pipe the program reads, made large
// so that a writer seldom waits for the reader.
void catchStandardError() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    fcntl(ends[1], F_SETFL, 0);  // writers wait, never lose a line
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (standardError >= 0 && dup2(ends[1], STDERR_FILENO) >= 0)
        caught = ends[0];
    else
        close(ends[0]);
    close(ends[1]);
}

void replayHeld();

// Xlib ends the program with exit() where the connection breaks before Qt has put a
// handler of its own in place, having written its own words into the pipe.
void onExitWhileStarting() {
    if (caught < 0) return;  // started, or never caught
    if (const char* line = displayLossLine(Knock::patient)) {
        [[maybe_unused]] const ssize_t n = write(standardError, line, std::strlen(line));
        return;
    }
    std::unique_lock lock(heldLock, std::try_to_lock);
    if (lock.owns_lock()) replayHeld();
}

void releaseStandardError() {
    if (caught < 0) return;
    takeWritten();
    dup2(standardError, STDERR_FILENO);
    close(caught);
    caught = -1;
}

}  // namespace

QByteArray ownLine(const QString& text) { return "orvel-bingo: " + text.toLocal8Bit() + '\n'; }

void sayAndExit(const char* line) {
    // Once: Qt's threads may each find the display gone at the same moment.
    static std::atomic_flag said = ATOMIC_FLAG_INIT;
    if (said.test_and_set())
        for (;;) pause();
    const char* end = line;
    while (*end) ++end;
    const int fd = standardError >= 0 ? standardError : STDERR_FILENO;
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<size_t>(end - line));
    _exit(1);
}

void holdStartupMessages() {
    catchStandardError();
    std::atexit(onExitWhileStarting);
    qtHandler = qInstallMessageHandler(hold);
}

void requireScreen() {
    {
        const std::lock_guard lock(heldLock);
        settled = QGuiApplication::platformName();
    }
    if (QGuiApplication::primaryScreen()) return;
    sayAndExit(ownLine(displayNamed(QGuiApplication::platformName()) + QStringLiteral(" found no screen")).constData());
}

void releaseStartupMessages() {
    const std::lock_guard lock(heldLock);
    if (released) return;
    replayHeld();
    released = true;
}

namespace {

void replayHeld() {
    releaseStandardError();
    for (const Held& h : held) {
        if (const auto* w = std::get_if<Written>(&h)) {
            [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, w->constData(), static_cast<size_t>(w->size()));
            continue;
        }
        const Message& m = std::get<Message>(h);
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
        qtHandler(m.type, context, m.text);
    }
    held.clear();
    held.shrink_to_fit();
}

}  // namespace

QString platformTried() {
    const std::lock_guard lock(heldLock);
    return platformTriedLocked();
}

void takeStartupOutput() {
    const std::lock_guard lock(heldLock);
    takeWritten();
}

}  // namespace app
