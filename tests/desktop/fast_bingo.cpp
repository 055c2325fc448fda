// Linked into a test build of the program, beside its own main: the game's clock runs ten
// times as fast, a call every tenth of the call interval, so that a test can play whole
// games through the real window in seconds. The program itself stays as shipped.

#include <QApplication>
#include <QTimer>

#include "ui/qt/bingo_window.h"

namespace {

using namespace std::chrono_literals;

void runFaster() {
    auto* faster = new QTimer(qApp);
    QObject::connect(faster, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<ui::qt::BingoWindow*>(w)) window->skipAhead(900ms);
    });
    faster->start(100ms);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(runFaster)
