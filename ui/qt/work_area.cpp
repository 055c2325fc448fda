/*
 * Finds how much of a screen its panels leave free. With fewer than two screens or no X11
 * connection, Qt's answer is passed on; otherwise workArea walks the root's client list, strutOf
 * reads each window's reservation, less cuts it away, and the rest is scaled back to Qt's units.
 * Nothing is kept between calls, so a caller asks again when watchWorkAreas calls back.
 */
#include "ui/qt/work_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "ui/qt/x11_properties.h"

namespace ui::qt {
namespace {

// The reservations of one panel, in the root window's pixels.
struct Strut {
    // Depths count from the root window's edges, not a monitor's; the spans below run along those
    // edges, both ends included.
    int left, right, top, bottom;
    int leftFrom, leftTo, rightFrom, rightTo, topFrom, topTo, bottomFrom, bottomTo;
};

std::optional<Strut> strutOf(x11::Window w, QSize root) {
    if (const auto s = x11::cardinals(w, "_NET_WM_STRUT_PARTIAL", 12); s && s->size() == 12) {
        // Capped at 2^24 so that the value fits an int and the subtractions in less cannot
        // overflow.
        const auto v = [&](int k) { return int(std::min<std::uint32_t>((*s)[std::size_t(k)], 1 << 24)); };
        return Strut{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11)};
    }
    // This property carries no spans, so each reservation runs the whole length of its edge.
    if (const auto s = x11::cardinals(w, "_NET_WM_STRUT", 4); s && s->size() == 4) {
        const auto v = [&](int k) { return int(std::min<std::uint32_t>((*s)[std::size_t(k)], 1 << 24)); };
        const int h = root.height() - 1, wd = root.width() - 1;
        return Strut{v(0), v(1), v(2), v(3), 0, h, 0, h, 0, wd, 0, wd};
    }
    return std::nullopt;
}

// `area` less what `s` reserves of it, all in the root window's pixels.
QRect less(QRect area, const Strut& s, QSize root) {
    auto crosses = [](int from, int to, int low, int high) { return from <= high && to >= low; };
    if (s.left > area.left() && crosses(s.leftFrom, s.leftTo, area.top(), area.bottom())) area.setLeft(s.left);
    // With a root 3840 wide and 50 reserved, 3790 lies within a monitor ending at 3839, which now
    // ends at 3789; one ending at 1919 is left alone.
    if (root.width() - s.right <= area.right() && crosses(s.rightFrom, s.rightTo, area.top(), area.bottom()))
        area.setRight(root.width() - s.right - 1);
    if (s.top > area.top() && crosses(s.topFrom, s.topTo, area.left(), area.right())) area.setTop(s.top);
    if (root.height() - s.bottom <= area.bottom() && crosses(s.bottomFrom, s.bottomTo, area.left(), area.right()))
        area.setBottom(root.height() - s.bottom - 1);
    return area;
}

}  // namespace

QRect workArea(const QScreen& screen) {
    if (QGuiApplication::screens().size() < 2 || !x11::available()) return screen.availableGeometry();
    const auto clients = x11::cardinals(x11::root(), "_NET_CLIENT_LIST", 1 << 16);
    if (!clients) return screen.availableGeometry();
    // Panels reserve in the X server's pixels; Qt keeps a screen's corner there and divides
    // its size by the scale.
    const qreal ratio = screen.devicePixelRatio();
    const QRect logical = screen.geometry();
    const QPoint origin = logical.topLeft();
    QRect area(origin, logical.size() * ratio);
    const QSize root = x11::rootGeometry().size();
    for (const x11::Window w : *clients)
        if (const auto strut = strutOf(w, root)) area = less(area, *strut, root);
    if (area.isEmpty()) return logical;  // panels that would leave nothing are not believed
    // Only the offset from the corner is divided: at ratio 2, a 60 pixel top panel on 1920 x 1080
    // at (1920, 0) leaves 960 x 510 at (1920, 30).
    return {origin + (area.topLeft() - origin) / ratio, area.size() / ratio};
}

void watchWorkAreas(QObject& context, std::function<void()> changed) {
    x11::watchProperty(context, x11::root(), "_NET_WORKAREA", changed);
    x11::watchProperty(context, x11::root(), "_NET_CLIENT_LIST", std::move(changed));
}

}  // namespace ui::qt
