// Linked into a test build of the program, beside its own main, for the Wayland test: once
// the compositor has shown the window and it has kept its size for a while, it writes what
// the window painted to $WAYLAND_PICTURE (grabbed from the widget itself), one line to
// $WAYLAND_PICTURE.txt, the platform and the window's size, and to $WAYLAND_PICTURE.frame
// the frame its decorations add (left, top, right, bottom). With WAYLAND_PICTURE_THEN=close
// it then closes the window the way the compositor's close event does; otherwise the
// program runs until the compositor goes away. The program itself stays as shipped.

#include <QApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#include "ui/qt/bingo_window.h"

namespace {

ui::qt::BingoWindow* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<ui::qt::BingoWindow*>(w))
            if (window->windowHandle() && window->windowHandle()->isExposed()) return window;
    return nullptr;
}

void pictureOnceShown() {
    const QString picture = qEnvironmentVariable("WAYLAND_PICTURE");
    if (picture.isEmpty()) return;
    const bool close = qEnvironmentVariable("WAYLAND_PICTURE_THEN") == QLatin1String("close");
    auto* poll = new QTimer(qApp);
    auto* still = new QElapsedTimer;
    auto* size = new QSize;
    QObject::connect(poll, &QTimer::timeout, [=] {
        ui::qt::BingoWindow* window = shownWindow();
        if (!window) return;
        // Fitted to the output with its decorations once they show.
        if (window->size() != *size || !still->isValid()) {
            *size = window->size();
            still->start();
        }
        if (still->elapsed() < 500) return;
        poll->stop();
        const QMargins frame = window->windowHandle()->frameMargins();
        QSaveFile margins(picture + QStringLiteral(".frame"));
        if (margins.open(QIODevice::WriteOnly)) {
            margins.write(QStringLiteral("%1 %2 %3 %4\n").arg(frame.left()).arg(frame.top()).arg(frame.right()).arg(frame.bottom()).toUtf8());
            margins.commit();
        }
        window->grab().toImage().convertToFormat(QImage::Format_RGB32).save(picture);
        QSaveFile facts(picture + QStringLiteral(".txt"));  // appears whole, after the picture
        if (facts.open(QIODevice::WriteOnly)) {
            facts.write(QStringLiteral("%1 %2x%3\n")
                            .arg(QApplication::platformName())
                            .arg(window->windowHandle()->width())
                            .arg(window->windowHandle()->height())
                            .toUtf8());
            facts.commit();
        }
        // QWindow::close takes the path of the compositor's close event.
        if (close) window->windowHandle()->close();
    });
    poll->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(pictureOnceShown)
