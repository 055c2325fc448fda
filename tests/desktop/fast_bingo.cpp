// The game's window as the program shows it, with its clock run ten times as fast: a call
// every 0.6 s, so that a test can play whole games through the real window in seconds.
// Like the program it reads no arguments.

#include <QApplication>
#include <QTimer>

#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"

int main(int argc, char* argv[]) {
    using namespace std::chrono_literals;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvel Bingo"));

    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    QTimer faster;
    QObject::connect(&faster, &QTimer::timeout, &window, [&window] { window.skipAhead(900ms); });
    faster.start(100ms);
    window.show();
    return QApplication::exec();
}
