// Orvel Bingo: one window, opened centred on the screen.

#include <QApplication>
#include <QScreen>

#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvel Bingo"));
    QApplication::setDesktopFileName(QStringLiteral("org.orvel.bingo"));

    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
