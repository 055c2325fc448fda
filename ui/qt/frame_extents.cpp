#include "ui/qt/frame_extents.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace ui::qt {
namespace {

using namespace std::chrono_literals;

// A window manager answers at once, but one that is starting takes requests only a while
// after it has named itself, and loses those sent before: the request is sent again until
// it is answered, for as long as a busy desktop may take.
constexpr auto answerTimeout = 2s;
constexpr auto askAgainAfter = 100ms;

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Owned<xcb_get_property_reply_t> cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, uint32_t count) {
    return {xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, count), nullptr),
            &std::free};
}

xcb_window_t windowIn(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    const auto value = cardinals(c, w, property, 1);
    if (!value || value->format != 32 || xcb_get_property_value_length(value.get()) != 4) return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(value.get()));
}

// A window manager runs: its check window names itself. What one that has gone away left
// on the root window is not asked, nor waited for.
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t w = windowIn(c, root, check);
    return w != XCB_WINDOW_NONE && windowIn(c, w, check) == w;
}

bool supports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
    const auto list = cardinals(c, root, atom(c, "_NET_SUPPORTED"), 1024);
    if (!list || list->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    for (int k = 0; k < xcb_get_property_value_length(list.get()) / 4; ++k)
        if (atoms[k] == feature) return true;
    return false;
}

}  // namespace

std::optional<QMargins> frameExtents(QWindow& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;  // Qt's offscreen platform offers the interface with no connection
    const auto w = static_cast<xcb_window_t>(window.winId());
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
    if (!tree) return std::nullopt;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS"), extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!windowManagerRuns(c, tree->root) || !supports(c, tree->root, request)) return std::nullopt;

    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = request;

    // Qt reads the connection's events on a thread of its own, so the answer, a property
    // on the window, is looked for rather than waited for.
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto deadline = now() + answerTimeout;
    std::chrono::steady_clock::time_point asked{};  // never yet
    do {
        if (now() - asked >= askAgainAfter) {
            xcb_send_event(c, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ask));
            xcb_flush(c);
            asked = now();
        }
        const auto answer = cardinals(c, w, extents, 4);
        if (answer && answer->format == 32 && xcb_get_property_value_length(answer.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(answer.get()));
            const qreal ratio = window.devicePixelRatio();  // left, right, top, bottom
            return QMargins(qRound(v[0] / ratio), qRound(v[2] / ratio), qRound(v[1] / ratio), qRound(v[3] / ratio));
        }
        std::this_thread::sleep_for(1ms);
    } while (now() < deadline);
    return std::nullopt;
}

}  // namespace ui::qt
