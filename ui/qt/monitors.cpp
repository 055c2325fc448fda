/*
 * Builds the list of monitors with their work areas, picks one from it, and reports when it may be
 * out of date. Monitors told by the X server come first, and Qt's screens stand in when there are
 * none. With several monitors, the reservations of the windows in the client list are subtracted
 * from each one in the root window's pixels, and only the result is converted to Qt's coordinates.
 */
#include "ui/qt/monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

#include "ui/qt/x11_display.h"

namespace ui::qt {
namespace {

// The reservations of one panel, in the root window's pixels.
struct Strut {
    // Depths are counted from the edges of the root window, not of a monitor; the From and To ends
    // are both included.
    int left, right, top, bottom;
    int leftFrom, leftTo, rightFrom, rightTo, topFrom, topTo, bottomFrom, bottomTo;
};

// Capped before the cast, so that a huge value neither turns negative nor overflows in the sums
// made with it.
int pixels(std::uint32_t value) { return int(std::min<std::uint32_t>(value, 1 << 24)); }

// The partial form is preferred because it says which stretch of the edge is taken. The older one
// has depths only, so its stretches run the whole length of the root window. A property with the
// wrong number of values is passed over.
std::optional<Strut> strutOf(x11::Window w, QSize root) {
    if (const auto s = x11::cardinals(w, "_NET_WM_STRUT_PARTIAL", 12); s && s->size() == 12) {
        auto v = [&](std::size_t k) { return pixels((*s)[k]); };
        return Strut{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11)};
    }
    if (const auto s = x11::cardinals(w, "_NET_WM_STRUT", 4); s && s->size() == 4) {
        auto v = [&](std::size_t k) { return pixels((*s)[k]); };
        const int bottom = root.height() - 1, right = root.width() - 1;
        return Strut{v(0), v(1), v(2), v(3), 0, bottom, 0, bottom, 0, right, 0, right};
    }
    return std::nullopt;
}

// `area` less what `s` reserves of it, all in the root window's pixels.
QRect less(QRect area, const Strut& s, QSize root) {
    auto crosses = [](int from, int to, int low, int high) { return from <= high && to >= low; };
    if (s.left > area.left() && crosses(s.leftFrom, s.leftTo, area.top(), area.bottom())) area.setLeft(s.left);
    // With a root 3840 wide and 40 reserved at the right, a monitor ending at 3839 now ends at
    // 3799; one ending at 1919 lies clear of the strip and keeps its width.
    if (root.width() - s.right <= area.right() && crosses(s.rightFrom, s.rightTo, area.top(), area.bottom()))
        area.setRight(root.width() - s.right - 1);
    if (s.top > area.top() && crosses(s.topFrom, s.topTo, area.left(), area.right())) area.setTop(s.top);
    if (root.height() - s.bottom <= area.bottom() && crosses(s.bottomFrom, s.bottomTo, area.left(), area.right()))
        area.setBottom(root.height() - s.bottom - 1);
    return area;
}

std::vector<Monitor> qtScreens() {
    std::vector<Monitor> all;
    for (const QScreen* s : QGuiApplication::screens())
        all.push_back({s->geometry(), s->availableGeometry(), s == QGuiApplication::primaryScreen()});
    return all;
}

// Qt keeps a screen's corner in the X server's pixels and divides its size by the scale.
QRect logical(const QRect& native, qreal ratio) {
    return {native.topLeft(), QSize(qRound(native.width() / ratio), qRound(native.height() / ratio))};
}
// Only the distance from the monitor's corner is divided. At ratio 2, an area starting at 1960 on
// a monitor at 1920 starts at 1940.
QRect logicalIn(const QRect& native, const QRect& monitor, qreal ratio) {
    const QPoint corner = monitor.topLeft() + (native.topLeft() - monitor.topLeft()) / ratio;
    return {corner, QSize(qRound(native.width() / ratio), qRound(native.height() / ratio))};
}

}  // namespace

std::vector<Monitor> monitors() {
    const std::vector<x11::Monitor> told = x11::monitors();
    if (told.empty()) return qtScreens();
    const qreal ratio = qApp->devicePixelRatio();
    std::vector<Monitor> all;
    for (const x11::Monitor& m : told) all.push_back({logical(m.geometry, ratio), {}, m.primary});
    if (all.size() == 1) {
        // One monitor: the window manager's work area, as Qt reads it.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Qt's work area is taken only while its screen matches the monitor just told; otherwise
        // it may belong to an earlier layout, and the whole monitor is used.
        all[0].workArea = screen && screen->geometry() == all[0].geometry ? screen->availableGeometry() : all[0].geometry;
        return all;
    }
    const QSize root = x11::rootGeometry().size();
    // Without a client list there are no reservations, and each work area is its whole monitor.
    const auto clients = x11::cardinals(x11::root(), "_NET_CLIENT_LIST", 1 << 16).value_or(std::vector<std::uint32_t>{});
    std::vector<Strut> struts;
    for (const x11::Window w : clients)
        if (const auto s = strutOf(w, root)) struts.push_back(*s);
    for (std::size_t k = 0; k < all.size(); ++k) {
        QRect area = told[k].geometry;
        for (const Strut& s : struts) area = less(area, s, root);
        // Panels that would leave nothing are not believed.
        all[k].workArea = area.isEmpty() ? all[k].geometry : logicalIn(area, told[k].geometry, ratio);
    }
    return all;
}

// The result points into `all`, so it holds only while that vector lives unchanged.
const Monitor* primaryOf(const std::vector<Monitor>& all) {
    const auto primary = std::find_if(all.begin(), all.end(), [](const Monitor& m) { return m.primary; });
    return primary != all.end() ? &*primary : all.empty() ? nullptr : &all.front();
}

const Monitor* monitorUnder(const std::vector<Monitor>& all, const QRect& frame) {
    const Monitor* best = primaryOf(all);
    long long most = 0;
    for (const Monitor& m : all) {
        const QRect common = m.geometry & frame;
        const long long area = common.isEmpty() ? 0 : (long long)common.width() * common.height();
        // Strictly more, so of monitors holding equal parts the first in the list wins.
        if (area > most) {
            most = area;
            best = &m;
        }
    }
    return best;
}

// One change on the desk can call `changed` several times, so it should be cheap or gather the
// calls. Connections are bound to `context`, which also keeps the reference held by `watch` valid
// for screens added later.
void watchMonitors(QObject& context, std::function<void()> changed) {
    auto screenChanged = [changed] { changed(); };
    auto watch = [&context, screenChanged](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &context, screenChanged);
        QObject::connect(screen, &QScreen::availableGeometryChanged, &context, screenChanged);
    };
    QObject::connect(qApp, &QGuiApplication::screenAdded, &context, [watch, screenChanged](QScreen* screen) {
        watch(screen);
        screenChanged();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, &context, screenChanged);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &context, screenChanged);
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    x11::watchMonitors(context, changed);
    x11::watchProperty(context, x11::root(), "_NET_WORKAREA", changed);
    // A panel that starts or quits alters this list. The callback is moved here, so this must stay
    // its last use.
    x11::watchProperty(context, x11::root(), "_NET_CLIENT_LIST", std::move(changed));
}

}  // namespace ui::qt
