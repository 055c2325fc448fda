// The game's window as a native Wayland client, for the Wayland test: it shows the window
// as the program does, and once the compositor has shown it, writes what it painted to
// PICTURE (grabbed from the widget itself) and one line to PICTURE.txt: the platform and
// the window's size. With "close" it then closes the window the way the compositor's
// close event does; otherwise it runs until the compositor goes away.
//
// wayland_window PICTURE [close]

#include <QApplication>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const bool close = argc > 2 && QByteArray(argv[2]) == "close";

    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    window.show();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
        poll.stop();
        window.grab().toImage().convertToFormat(QImage::Format_RGB32).save(picture);
        QSaveFile facts(picture + QStringLiteral(".txt"));  // appears whole, after the picture
        if (facts.open(QIODevice::WriteOnly)) {
            facts.write(QStringLiteral("%1 %2x%3\n")
                            .arg(QApplication::platformName())
                            .arg(window.windowHandle()->width())
                            .arg(window.windowHandle()->height())
                            .toUtf8());
            facts.commit();
        }
        // QWindow::close takes the path of the compositor's close event.
        if (close) window.windowHandle()->close();
    });
    poll.start(10);
    return QApplication::exec();
}
