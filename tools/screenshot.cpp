// Renders the bingo window as it opens to a PNG, offscreen: bingo-screenshot out.png

#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    // Must come before the QApplication, which chooses its platform plugin as it is built; a value
    // already in the environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bingo::DefaultRandom random;
    bingo::Frmbingo form(random);
    ui::qt::BingoWindow window(form);
    window.show();
    QApplication::processEvents();
    // The path's suffix picks the image format; save returns false if it cannot write.
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
