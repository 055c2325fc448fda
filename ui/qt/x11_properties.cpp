/*
 * Gives the rest of the program a small view of X11 properties over Qt's own connection: read one
 * as 32-bit items, learn when one changes, or send the window manager a message. Every function
 * fetches the connection afresh and returns an empty or zero result, or does nothing, when there
 * is none. Atom names are looked up at the server on each call, a blocking round trip, since
 * nothing is cached.
 */
#include "ui/qt/x11_properties.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ui::qt::x11 {
namespace {

// Pairs a reply with free, because xcb allocates replies with malloc and leaves them to the
// caller.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The interface can exist while its connection is null, so callers test this result and not the
// platform.
xcb_connection_t* connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    // A failed lookup becomes the none atom, which names no property.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Watches one property of one window. It is made with new and owned by its context, whose deletion
// also ends the callbacks.
class PropertyWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    PropertyWatch(QObject& context, Window window, xcb_atom_t property, std::function<void()> changed)
        : QObject(&context), window_(window), property_(property), changed_(std::move(changed)) {
        qApp->installNativeEventFilter(this);
    }
    ~PropertyWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of the type only tells that the event was sent by a client, so it is masked
        // off before comparing.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window == window_ && notify->atom == property_) changed_();
        // False even after a match: Qt and the other watches need to see the same event.
        return false;
    }

private:
    Window window_;
    xcb_atom_t property_;
    std::function<void()> changed_;
};

}  // namespace

bool available() { return connection() != nullptr; }

Window root() {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    // The first screen of the display is taken, whichever one the connection names as its default.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

std::optional<std::vector<std::uint32_t>> cardinals(Window window, const char* name, std::uint32_t most) {
    xcb_connection_t* c = connection();
    if (!c || !window) return std::nullopt;
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(c, name), XCB_ATOM_ANY, 0, most), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The byte length is divided by 4 to count items, and they are copied because the reply is
    // freed on return.
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

std::uint32_t atom(const char* name) {
    xcb_connection_t* c = connection();
    return c ? atom(c, name) : xcb_atom_t{XCB_ATOM_NONE};
}

QRect rootGeometry() {
    xcb_connection_t* c = connection();
    if (!c) return {};
    const Owned<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, root()), nullptr),
                                                &std::free);
    // The corner is fixed at (0, 0), as the root is the origin of its own coordinates; a failed
    // request gives an empty rectangle.
    return reply ? QRect(0, 0, reply->width, reply->height) : QRect();
}

void askWindowManager(Window window, const char* message) {
    xcb_connection_t* c = connection();
    if (!c) return;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = atom(c, message);
    // Sent to the root, where a window manager listens with the redirect mask; `window` travels
    // inside the event.
    xcb_send_event(c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
}

void watchProperty(QObject& context, Window window, const char* name, std::function<void()> changed) {
    xcb_connection_t* c = connection();
    // No watch is made without a connection or for window 0, and the caller is not told. Nothing
    // here selects events either, so property changes must already be selected for `window` on
    // Qt's connection.
    if (!c || !window) return;
    new PropertyWatch(context, window, atom(c, name), std::move(changed));
}

}  // namespace ui::qt::x11
