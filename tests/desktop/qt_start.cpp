// A QApplication made as the game makes it, and nothing else: what Qt itself prints on
// standard error while it starts, for the game's start-up messages to be compared with.

#include <QApplication>

int main(int, char* argv[]) {
    int qtArgc = 1;
    const QApplication app(qtArgc, argv);
}
