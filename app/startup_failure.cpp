#include "app/startup_failure.h"

#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>
#include <vector>

#include "app/display_name.h"

namespace app {
namespace {

// A message with a copy of its context, null pointers kept null: Qt's handler prints a
// null category differently from an empty one.
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;  // Qt may log from threads of its own while it starts
std::vector<Held> held;
QtMessageHandler qtHandler = nullptr;  // Qt's default one unless someone installed another
QByteArray unanswered;                 // made beforehand: the alarm's handler may not allocate

const char* orNull(const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); }

// Straight to the descriptor and out, without exit handlers: Qt is half made.
[[noreturn]] void sayAndExit(const QByteArray& line) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
    _exit(1);
}

QByteArray ownLine(const QString& text) { return "orvel-bingo: " + text.toLocal8Bit() + '\n'; }

// What the player can act on, for one platform Qt tried: the name between the first
// quotes of its plugin loader's message, which says whether the plugin was found at all.
QString whyNot(const QString& loaderMessage) {
    const qsizetype open = loaderMessage.indexOf(QLatin1Char('"'));
    const qsizetype close = loaderMessage.indexOf(QLatin1Char('"'), open + 1);
    if (open < 0 || close < 0) return {};
    const QString platform = loaderMessage.mid(open + 1, close - open - 1);
    if (loaderMessage.startsWith(QLatin1String("Could not find")))
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(platform);
    if (platform.startsWith(QLatin1String("xcb")) && qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("cannot open a display: DISPLAY is not set");
    if (platform.startsWith(QLatin1String("xcb")) || platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("cannot open ") + displayNamed(platform);
    return QStringLiteral("cannot start the Qt platform \"%1\"").arg(platform);
}

[[noreturn]] void giveUp(const QString& fatal) {
    QStringList reasons;
    for (const Held& m : held)
        if (m.category == "qt.qpa.plugin")
            if (QString why = whyNot(m.text); !why.isEmpty() && !reasons.contains(why)) reasons << why;
    if (reasons.isEmpty()) reasons << fatal.section(QLatin1Char('\n'), 0, 0);  // Qt's own words, then
    sayAndExit(ownLine(reasons.join(QLatin1String("; "))));
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldLock);
    if (type == QtFatalMsg) giveUp(text);
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

// The platform Qt tries first, where it would wait: the first of QT_QPA_PLATFORM's list,
// otherwise X11, unless no DISPLAY is set, where only Wayland can keep it waiting.
QString firstPlatform() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
    if (!chosen.isEmpty()) return chosen;
    return qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("wayland") : QStringLiteral("xcb");
}

void noAnswer(int) { sayAndExit(unanswered); }

}  // namespace

void holdStartupMessages() {
    qtHandler = qInstallMessageHandler(hold);
    unanswered = ownLine(displayNamed(firstPlatform()) + QStringLiteral(" does not answer"));
    struct sigaction onAlarm {};
    onAlarm.sa_handler = noAnswer;
    sigaction(SIGALRM, &onAlarm, nullptr);
    alarm(static_cast<unsigned>(displayAnswerBound.count()));
}

void releaseStartupMessages() {
    alarm(0);
    signal(SIGALRM, SIG_DFL);
    qInstallMessageHandler(qtHandler);
    const std::lock_guard lock(heldLock);
    for (const Held& m : held) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
        qtHandler(m.type, context, m.text);
    }
    held.clear();
    held.shrink_to_fit();
}

}  // namespace app
