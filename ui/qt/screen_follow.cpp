#include "ui/qt/screen_follow.h"

#include <QScreen>
#include <QWindow>
#include <array>

#include "ui/qt/bingo_window.h"
#include "ui/qt/placement.h"

namespace ui::qt {
namespace {

class ScreenFollower final : public QObject {
public:
    explicit ScreenFollower(BingoWindow& window)
        : QObject(&window), window_(window), area_(window.screen() ? window.screen()->availableGeometry() : QRect()) {
        connect(window.windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            watch(screen);
            refitWindow();
        });
        watch(window.screen());
    }

private:
    void watch(QScreen* screen) {
        for (const QMetaObject::Connection& c : watched_) disconnect(c);
        watched_ = {};
        if (!screen) return;
        watched_[0] = connect(screen, &QScreen::geometryChanged, this, &ScreenFollower::refitWindow);
        watched_[1] = connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFollower::refitWindow);
    }

    void refitWindow() {
        const QScreen* screen = window_.screen();
        // A window manager that starts late announces an area the window was placed on already.
        if (!screen || screen->availableGeometry() == area_) return;
        area_ = screen->availableGeometry();
        const QMargins frame = window_.windowHandle()->frameMargins();  // as the window manager framed it last
        const Placement now{window_.scale(), window_.geometry()};
        const Placement p = refit(now, BingoWindow::layoutSize, frame, screen->availableGeometry());
        if (p.scale != now.scale) window_.setScale(p.scale);
        if (p.client != now.client && !window_.sizedByWindowManager()) window_.setGeometry(p.client);
    }

    BingoWindow& window_;
    QRect area_;  // the screen's area the window was last fitted to
    std::array<QMetaObject::Connection, 2> watched_;
};

}  // namespace

void followScreen(BingoWindow& window) { new ScreenFollower(window); }

}  // namespace ui::qt
