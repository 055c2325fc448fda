// The game's window as the program opens it, but Start also jumps the game's clock ahead
// to three seconds before the first call that glides: a game measured from outside from
// a second after Start then holds the glides of that call and the next, which a game
// measured from its own start reaches only after as many call intervals.
//
//   bench-gliding

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <chrono>

#include "game/frmbingo.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/bingo_window.h"
#include "ui/timings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::qt::installAccessibility();
    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    // Connected after the window's own handler, so the jump follows the Start it made.
    QObject::connect(window.qtButton(form.Cmdstart), &QPushButton::clicked, &window,
                     [&window] { window.skipAhead(bingo::Frmbingo::firstGlidingCall * ui::timings::callInterval - std::chrono::seconds(3)); });
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
