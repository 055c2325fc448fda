// Orvel Bingo: one window, opened centred on the screen with its frame.

#include <QApplication>

#include "app/display_loss.h"
#include "app/session_bus.h"
#include "app/start_watch.h"
#include "app/startup_failure.h"
#include "app/window_lifetime.h"
#include "game/frmbingo.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/placement.h"

int main(int, char* argv[]) {
    app::watchForDisplayLoss();
    app::StartWatch startWatch;
    app::refuseSessionBusAutolaunch();
    app::holdStartupMessages();
    // The game takes no command line: Qt sees the program's name alone, so options such
    // as -platform or -display cannot steer it either.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app::requireScreen();
    const app::EndWithDisplay endWithDisplay;
    QApplication::setApplicationName(QStringLiteral("Orvel Bingo"));
    QApplication::setDesktopFileName(QStringLiteral("org.orvel.bingo"));

    ui::qt::installAccessibility();
    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    const app::EndWithWindow endWithWindow(window);
    startWatch.untilShown(window);
    ui::qt::showPlaced(window);
    return QApplication::exec();
}
