#include "ui/qt/screen_follow.h"

#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "ui/qt/bingo_window.h"
#include "ui/qt/frame_extents.h"
#include "ui/qt/monitors.h"

namespace ui::qt {
namespace {

using namespace std::chrono_literals;

// Monitors change in bursts (one removed, another resized, the panels moved, the work area
// told anew): the window is fitted once the desk has been still this long.
constexpr auto settleTime = 100ms;

// What the window is fitted to: the monitors with their work areas, and the frame.
struct Desk {
    std::vector<Monitor> monitors;
    QMargins frame;
    friend bool operator==(const Desk&, const Desk&) = default;
};

class ScreenFollower final : public QObject {
public:
    ScreenFollower(BingoWindow& window, std::optional<QMargins> frame, const Placement& placed,
                   const std::vector<Monitor>& monitors)
        : QObject(&window), window_(window), frame_(frame.value_or(QMargins())), asked_(placed), desk_{monitors, frame_} {
        settle_.setSingleShot(true);
        settle_.setInterval(settleTime);
        connect(&settle_, &QTimer::timeout, this, &ScreenFollower::fit);
        connect(window.windowHandle(), &QWindow::screenChanged, this, &ScreenFollower::changed);
        watchMonitors(*this, [this] { changed(); });
        watchFrameExtents(*window.windowHandle(), *this, [this] { changed(); });
        window.installEventFilter(this);
        changed();  // once shown: the desk may have changed since, and off X11 decorations add a frame
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Restored, the window is fitted anew.
        if (event->type() == QEvent::WindowStateChange) changed();
        return false;
    }

private:
    void changed() { settle_.start(); }

    // The frame of the window unmaximised, as the window manager tells it; before it has
    // told any, the one it told before the window showed. Off X11, the frame Qt sees,
    // such as Wayland's decorations drawn by Qt itself.
    void takeFrame() {
        if (window_.sizedByWindowManager()) return;
        QWindow& handle = *window_.windowHandle();
        if (const auto told = toldFrameExtents(handle))
            frame_ = *told;
        else if (!windowManagerRuns().has_value())
            frame_ = plausibleFrame(handle.frameMargins(), handle.screen() ? handle.screen()->virtualSize() : QSize())
                         .value_or(QMargins());
    }

    void fit() {
        takeFrame();
        const Desk now{monitors(), frame_};
        const bool deskChanged = now != desk_;
        desk_ = now;
        const Monitor* monitor = monitorUnder(now.monitors, window_.geometry().marginsAdded(now.frame));
        if (!monitor) return;
        const QRect area = monitor->workArea;
        const Placement fitted = place(BingoWindow::layoutSize, now.frame, area);
        if (window_.sizedByWindowManager()) {
            changedWhileMaximised_ = changedWhileMaximised_ || deskChanged;
            window_.setPlacement(fitted.scale, window_.geometry());
            return;
        }
        const Placement current{window_.scale(), window_.geometry()};
        // The player's own moves stand while the desk stays and the scale still fits.
        if (!deskChanged && !changedWhileMaximised_ && sameScale(fitted.scale, current.scale, BingoWindow::layoutSize))
            return;
        const bool placedByProgram = current == asked_;
        const Placement p = placedByProgram || changedWhileMaximised_
                                ? fitted
                                : refit(current, BingoWindow::layoutSize, now.frame, area);
        changedWhileMaximised_ = false;
        if (p == current || (p == asked_ && !deskChanged)) return;
        asked_ = p;
        window_.setPlacement(p.scale, p.client);
    }

    BingoWindow& window_;
    QMargins frame_;
    Placement asked_;  // where the window was last placed
    Desk desk_;        // what it was last fitted to
    bool changedWhileMaximised_ = false;
    QTimer settle_;
};

}  // namespace

void followScreen(BingoWindow& window, std::optional<QMargins> frame, const Placement& placed,
                  const std::vector<Monitor>& monitors) {
    new ScreenFollower(window, frame, placed, monitors);
}

}  // namespace ui::qt
