// Orvel Bingo: one window, opened centred on the screen with its frame.

#include <QApplication>

#include "app/session_bus.h"
#include "app/startup_failure.h"
#include "app/window_lifetime.h"
#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/placement.h"

int main(int argc, char* argv[]) {
    app::refuseSessionBusAutolaunch();
    app::holdStartupMessages();
    QApplication app(argc, argv);
    app::releaseStartupMessages();
    QApplication::setApplicationName(QStringLiteral("Orvel Bingo"));
    QApplication::setDesktopFileName(QStringLiteral("org.orvel.bingo"));

    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    const app::EndWithWindow end(window);
    ui::qt::showPlaced(window);
    return QApplication::exec();
}
