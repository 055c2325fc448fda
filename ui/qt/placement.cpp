#include "ui/qt/placement.h"

#include <QWindow>

#include "ui/qt/bingo_window.h"
#include "ui/qt/fit.h"
#include "ui/qt/frame_extents.h"
#include "ui/qt/monitors.h"
#include "ui/qt/screen_follow.h"

namespace ui::qt {

void showPlaced(BingoWindow& window) {
    window.winId();  // the native window, for the window manager to tell its frame
    const std::optional<QMargins> frame = askFrameExtents(*window.windowHandle());
    const std::vector<Monitor> desk = monitors();
    const Monitor* primary = primaryOf(desk);
    const QRect area = primary ? primary->workArea : QRect(QPoint(), window.size());
    const Placement p = place(BingoWindow::layoutSize, frame.value_or(QMargins()), area);
    window.setPlacement(p.scale, p.client);
    window.show();
    // Without a window manager no one else gives the window the keyboard, and the access
    // keys would do nothing until it is clicked.
    if (windowManagerRuns() == false) window.activateWindow();
    followScreen(window, frame, p, desk);
}

}  // namespace ui::qt
