#include "app/startup_failure.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace app {
namespace {

struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<Held> held;
QtMessageHandler qtHandler = nullptr;  // Qt's default one unless someone installed another

QString quoted(const QByteArray& s) { return QLatin1Char('"') + QString::fromLocal8Bit(s) + QLatin1Char('"'); }

// What the player can act on, for one platform Qt tried: the name between the first
// quotes of its plugin loader's message, which says whether the plugin was found at all.
QString whyNot(const QString& loaderMessage) {
    const qsizetype open = loaderMessage.indexOf(QLatin1Char('"'));
    const qsizetype close = loaderMessage.indexOf(QLatin1Char('"'), open + 1);
    if (open < 0 || close < 0) return {};
    const QString platform = loaderMessage.mid(open + 1, close - open - 1);
    if (loaderMessage.startsWith(QLatin1String("Could not find")))
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(platform);
    if (platform.startsWith(QLatin1String("xcb"))) {
        const QByteArray display = qgetenv("DISPLAY");
        return display.isEmpty() ? QStringLiteral("cannot open a display: DISPLAY is not set")
                                 : QStringLiteral("cannot open the display ") + quoted(display);
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        return QStringLiteral("cannot open the Wayland display ") + quoted(display.isEmpty() ? "wayland-0" : display);
    }
    return QStringLiteral("cannot start the Qt platform \"%1\"").arg(platform);
}

[[noreturn]] void giveUp(const QString& fatal) {
    QStringList reasons;
    for (const Held& m : held)
        if (m.category == "qt.qpa.plugin")
            if (QString why = whyNot(m.text); !why.isEmpty() && !reasons.contains(why)) reasons << why;
    if (reasons.isEmpty()) reasons << fatal.section(QLatin1Char('\n'), 0, 0);  // Qt's own words, then
    const QByteArray line = "orvel-bingo: " + reasons.join(QLatin1String("; ")).toLocal8Bit() + '\n';
    // Straight to the descriptor and out, without exit handlers: Qt is half made.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
    _exit(1);
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) giveUp(text);
    held.push_back({type, context.category, text});
}

}  // namespace

void holdStartupMessages() { qtHandler = qInstallMessageHandler(hold); }

void releaseStartupMessages() {
    qInstallMessageHandler(qtHandler);
    for (const Held& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qtHandler(m.type, context, m.text);
    }
    held.clear();
    held.shrink_to_fit();
}

}  // namespace app
