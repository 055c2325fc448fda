#include "ui/qt/screen_follow.h"

#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <array>

#include "ui/qt/bingo_window.h"
#include "ui/qt/placement.h"

namespace ui::qt {
namespace {

class ScreenFollower final : public QObject {
public:
    ScreenFollower(BingoWindow& window, QMargins frame)
        : QObject(&window),
          window_(window),
          frame_(frame),
          area_(window.screen() ? window.screen()->availableGeometry() : QRect()) {
        connect(window.windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            watch(screen);
            refitTo(screen);
        });
        watch(window.screen());
        window.installEventFilter(this);
    }

protected:
    // Restored from maximised on a screen that changed meanwhile, the window would take a
    // size and place of the old screen: it is placed anew.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && changedWhileMaximised_ && !window_.sizedByWindowManager()) {
            changedWhileMaximised_ = false;
            apply(place(BingoWindow::layoutSize, frame_, area_));
        }
        return false;
    }

private:
    void watch(QScreen* screen) {
        for (const QMetaObject::Connection& c : watched_) disconnect(c);
        watched_ = {};
        if (!screen) return;
        auto changed = [this] {
            // A window manager that starts late announces an area the window was placed on already.
            if (window_.screen() && window_.screen()->availableGeometry() != area_) refitTo(window_.screen());
        };
        watched_[0] = connect(screen, &QScreen::geometryChanged, this, changed);
        watched_[1] = connect(screen, &QScreen::availableGeometryChanged, this, changed);
    }

    void refitTo(const QScreen* screen) {
        if (!screen) return;
        area_ = screen->availableGeometry();
        if (window_.sizedByWindowManager())
            changedWhileMaximised_ = true;
        else if (frame_.isNull())  // none was told before the window first showed
            frame_ = window_.windowHandle()->frameMargins();
        apply(refit({window_.scale(), window_.geometry()}, BingoWindow::layoutSize, frame_, area_));
    }

    void apply(const Placement& p) {
        if (p.scale != window_.scale()) window_.setScale(p.scale);
        if (p.client != window_.geometry() && !window_.sizedByWindowManager()) window_.setGeometry(p.client);
    }

    BingoWindow& window_;
    // The window manager's frame of the window when not maximised. The scale is always the
    // one that fits with it, maximised or not, so it need not be known whether the window
    // manager has maximised the window yet, nor which frame it has on at the moment.
    QMargins frame_;
    QRect area_;      // the screen's area the window was last fitted to
    bool changedWhileMaximised_ = false;
    std::array<QMetaObject::Connection, 2> watched_;
};

}  // namespace

void followScreen(BingoWindow& window, QMargins frame) { new ScreenFollower(window, frame); }

}  // namespace ui::qt
