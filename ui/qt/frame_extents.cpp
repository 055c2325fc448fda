#include "ui/qt/frame_extents.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ui/qt/x11_display.h"

namespace ui::qt {
namespace {

using namespace std::chrono_literals;

// A window manager that runs answers within a round trip; one that is starting takes
// requests only a while after it has named itself and loses those sent before, so the
// request is sent again. One that answers only once the window is shown is not waited
// for long: the frame it tells then is taken from the window.
constexpr auto answerTimeout = 250ms;
constexpr auto askAgainAfter = 50ms;

constexpr const char* told = "_NET_FRAME_EXTENTS";

x11::Window windowIn(x11::Window w, const char* property) {
    const auto value = x11::cardinals(w, property, 1);
    return value && value->size() == 1 ? (*value)[0] : 0;
}

bool supported(const char* feature) {
    const auto list = x11::cardinals(x11::root(), "_NET_SUPPORTED", 1024);
    return list && std::find(list->begin(), list->end(), x11::atom(feature)) != list->end();
}

}  // namespace

std::optional<bool> windowManagerRuns() {
    if (!x11::available()) return std::nullopt;
    // What one that has gone away left on the root window names a window that is gone.
    const x11::Window check = windowIn(x11::root(), "_NET_SUPPORTING_WM_CHECK");
    return check && windowIn(check, "_NET_SUPPORTING_WM_CHECK") == check;
}

std::optional<QMargins> askFrameExtents(QWindow& window) {
    if (!windowManagerRuns().value_or(false) || !supported("_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
    const auto w = static_cast<x11::Window>(window.winId());
    // Qt reads the connection's events on a thread of its own, so the answer, a property
    // on the window, is looked for rather than waited for.
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto deadline = now() + answerTimeout;
    std::chrono::steady_clock::time_point asked{};  // never yet
    do {
        if (now() - asked >= askAgainAfter) {
            x11::askWindowManager(w, "_NET_REQUEST_FRAME_EXTENTS");
            asked = now();
        }
        if (const auto frame = toldFrameExtents(window)) return frame;
        std::this_thread::sleep_for(1ms);
    } while (now() < deadline);
    return std::nullopt;
}

std::optional<QMargins> toldFrameExtents(QWindow& window) {
    // Left, right, top, bottom, in the X server's pixels.
    const auto v = x11::cardinals(static_cast<x11::Window>(window.winId()), told, 4);
    if (!v || v->size() != 4) return std::nullopt;
    const qreal ratio = window.devicePixelRatio();
    auto side = [ratio](std::uint32_t pixels) { return qRound(qMin<qreal>(pixels, 1 << 24) / ratio); };
    const QMargins frame(side((*v)[0]), side((*v)[2]), side((*v)[1]), side((*v)[3]));
    const QScreen* screen = window.screen();
    return plausibleFrame(frame, screen ? screen->virtualSize() : QSize());
}

void watchFrameExtents(QWindow& window, QObject& context, std::function<void()> changed) {
    x11::watchProperty(context, static_cast<x11::Window>(window.winId()), told, std::move(changed));
}

std::optional<QMargins> plausibleFrame(const std::optional<QMargins>& frame, QSize screen) {
    if (!frame) return std::nullopt;
    const QMargins& f = *frame;
    const bool fits = f.left() >= 0 && f.top() >= 0 && f.right() >= 0 && f.bottom() >= 0 &&
                      f.left() + f.right() < screen.width() && f.top() + f.bottom() < screen.height();
    return fits ? frame : std::nullopt;
}

}  // namespace ui::qt
