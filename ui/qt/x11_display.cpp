/*
 * Reads the X server over the connection Qt already holds, and turns its events into callbacks.
 * The readers each send a request and block for the reply; without a connection, or when the
 * request fails, they give an empty or zero result instead of an error. Both watch functions build
 * a test for raw events and hand it to an EventWatch, which lives as a child of the caller's
 * context object.
 */
#include "ui/qt/x11_display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ui::qt::x11 {
namespace {

// The caller owns an xcb reply and must release it with free. The setup and extension data used
// below belong to the connection and are not wrapped.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Null before the application object exists and on platforms without Qt's X11 interface. The
// connection stays Qt's, so it must not be closed here.
xcb_connection_t* connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The 0 asks the server to create a name it does not know yet, so a property can be watched before
// anyone has set it.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Calls `changed` for each event of the X connection that `matches`.
class EventWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    // The context becomes the parent, so deleting it deletes the watch, and the destructor takes
    // the filter out again; nobody else keeps a pointer.
    EventWatch(QObject& context, std::function<bool(const xcb_generic_event_t&)> matches, std::function<void()> changed)
        : QObject(&context), matches_(std::move(matches)), changed_(std::move(changed)) {
        qApp->installNativeEventFilter(this);
    }
    ~EventWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // The type is compared first because the message may be read as an xcb event only under
        // that name. The filter runs before Qt handles the event, so Qt's own state may still be
        // the old one inside `changed`.
        if (type == "xcb_generic_event_t" && matches_(*static_cast<const xcb_generic_event_t*>(message))) changed_();
        return false;
    }

private:
    std::function<bool(const xcb_generic_event_t&)> matches_;
    std::function<void()> changed_;
};

}  // namespace

bool available() { return connection() != nullptr; }

Window root() {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

std::optional<std::vector<std::uint32_t>> cardinals(Window window, const char* name, std::uint32_t most) {
    xcb_connection_t* c = connection();
    if (!c || !window) return std::nullopt;
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(c, name), XCB_ATOM_ANY, 0, most), nullptr),
        &std::free);
    // A missing property comes back with type none, and a window that is gone gives no reply; both
    // end here. A property that exists but is empty passes and yields an empty vector.
    if (!reply || reply->format != 32 || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, while `most` counted 32-bit items: 48 bytes make 12 items.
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
    return reply ? QRect(0, 0, reply->width, reply->height) : QRect();
}

void askWindowManager(Window window, const char* message) {
    xcb_connection_t* c = connection();
    if (!c) return;
    // Zeroed, so the message's data words all go out as 0.
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = atom(c, message);
    // The event goes to the root but names `window` as its subject; the two substructure masks are
    // how it reaches the window manager.
    xcb_send_event(c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    // xcb only queues the request and no reply is awaited, so without the flush it could sit in
    // the buffer.
    xcb_flush(c);
}

void watchProperty(QObject& context, Window window, const char* name, std::function<void()> changed) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const xcb_atom_t property = atom(c, name);
    auto matches = [window, property](const xcb_generic_event_t& e) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(e);
        // The mask strips the bit that marks events sent by another client, so those match too.
        // The type is tested before the fields that only a property event has.
        return (e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify.window == window && notify.atom == property;
    };
    new EventWatch(context, matches, std::move(changed));
}

std::vector<Monitor> monitors() {
    xcb_connection_t* c = connection();
    if (!c) return {};
    const Owned<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root(), 1), nullptr), &std::free);
    std::vector<Monitor> all;
    if (!reply) return all;
    // Each entry is followed by its own list of outputs, so entries differ in length and only
    // xcb's iterator can step to the next.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it))
        all.push_back({QRect(it.data->x, it.data->y, it.data->width, it.data->height), it.data->primary != 0});
    return all;
}

void watchMonitors(QObject& context, std::function<void()> changed) {
    xcb_connection_t* c = connection();
    if (!c) return;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return;
    // The server assigns the extension's event numbers at run time. If the first is 89, a screen
    // change arrives as 89 and a RandR notify as 90.
    const uint8_t first = randr->first_event;
    const Window rootWindow = root();
    auto matches = [first, rootWindow](const xcb_generic_event_t& e) {
        const uint8_t type = e.response_type & 0x7f;
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
        return type == first + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == first + XCB_RANDR_NOTIFY ||
               (type == XCB_CONFIGURE_NOTIFY && configure.window == rootWindow);
    };
    new EventWatch(context, matches, std::move(changed));
}

}  // namespace ui::qt::x11
