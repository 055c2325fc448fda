#pragma once
// What tests of the real window check on the screen: where the window and its frame lie,
// settled, and its pixels against those the offscreen window paints at the same scale.

#include <QApplication>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <chrono>
#include <cmath>
#include <thread>

#include "desktop/x_session.h"
#include "game/frmbingo.h"
#include "ui/qt/bingo_window.h"

namespace desktop {

constexpr QSize fullSize{968, 658};
constexpr QRgb tableGreen = qRgb(0, 192, 0);

// The window as the screen shows it: with the window manager's frame, and its client area.
struct Seen {
    QRect frame, client;
    QMargins margins() const {
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    }
};

// The window manager may still be adding its frame as the window first shows; and where it
// tells the frame only after the program stopped waiting for it, as it may on a busy
// machine, the program places the window anew a moment later. Measured once `placed` holds
// and two looks 50 ms apart agree, or as it is after 10 s.
template <class Placed>
Seen look(XSession& session, WindowId w, Placed placed) {
    using namespace std::chrono_literals;
    auto now = [&] { return Seen{session.frame(w), session.clientArea(w)}; };
    Seen s = now();
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);
        const Seen again = now();
        if (again.frame == s.frame && again.client == s.client && placed(again)) break;
        s = again;
    }
    return s;
}
inline Seen look(XSession& session, WindowId w) {
    return look(session, w, [](const Seen&) { return true; });
}

// Within two pixels of the centre of `area`.
inline bool centredOn(const QRect& frame, const QRect& area) {
    const QPointF off = QRectF(frame).center() - QRectF(area).center();
    return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
}

// The offscreen window at `scale` after `play`, as the screen should show it.
inline QImage offscreenPicture(qreal scale, void (*play)(bingo::Frmbingo&) = nullptr) {
    bingo::DefaultRandom r;
    bingo::Frmbingo f(r);
    ui::qt::BingoWindow w(f);
    w.setScale(scale);
    w.show();
    if (play) play(f);
    w.catchUp();
    QApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window larger than its layout that shows `picture` in its top-left corner and table
// green beyond, as a maximised window paints itself.
inline bool paintedLarger(const QImage& shot, const QImage& picture) {
    if (shot.width() < picture.width() || shot.height() < picture.height() || shot.size() == picture.size() ||
        shot.copy(picture.rect()) != picture)
        return false;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = y < picture.height() ? picture.width() : 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != tableGreen) return false;
    return true;
}

}  // namespace desktop
