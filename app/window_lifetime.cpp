#include "app/window_lifetime.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>

namespace app {

EndWithWindow::EndWithWindow(QWidget& window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool EndWithWindow::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    constexpr std::uint8_t sentByAClient = 0x80;
    if ((event->response_type & ~sentByAClient) != XCB_DESTROY_NOTIFY) return false;
    // Only the window shown now counts: Qt destroys windows of its own when it makes
    // them anew.
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    if (destroyed->window == window_.internalWinId()) QCoreApplication::exit(0);
    return false;
}

}  // namespace app
