/*
 * Small X clients, each on a connection of its own, that watch or play parts of the desktop. The
 * counters select events on a window or on the root and drain the queue when asked, whereas
 * FrameTeller answers on a thread that has its connection to itself once started. Whatever must be
 * in place before the program under test acts is synchronised with the server in the constructors.
 * Closing a connection also destroys the windows made through it.
 */
#include "desktop/desk_watch.h"

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

Display* open(const std::string& display) {
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) throw std::runtime_error("cannot open the display " + display);
    return dpy;
}

Atom atom(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

// Programs send this request to the root window, so a client that selects SubstructureNotifyMask
// there sees it without being the window manager.
bool isFrameRequest(Display* dpy, const XEvent& e) {
    return e.type == ClientMessage && e.xclient.message_type == atom(dpy, "_NET_REQUEST_FRAME_EXTENTS");
}

// Under a window manager the attributes' x and y are relative to the frame, so the window's own
// corner is translated to the root instead. A window that cannot be read gives an empty rectangle.
QRect rootGeometry(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return {};
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Xlib takes properties of format 32 as an array of long, even where a long has 64 bits, hence the
// element type.
void setCardinals(Display* dpy, Window w, const char* name, Atom type, const std::vector<long>& values) {
    XChangeProperty(dpy, w, atom(dpy, name), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

}  // namespace

ConfigureCount::ConfigureCount(const std::string& display, WindowId window) : dpy_(open(display)), window_(window) {
    XSelectInput(dpy_, window_, StructureNotifyMask);
    XSync(dpy_, False);
    restart();
}

ConfigureCount::~ConfigureCount() { XCloseDisplay(dpy_); }

void ConfigureCount::restart() {
    // The sync brings in events already on their way, so that draining removes them and they are
    // not counted after the restart.
    XSync(dpy_, False);
    while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
    }
    count_ = 0;
    at_ = rootGeometry(dpy_, window_);
    began_ = last_ = Clock::now();
}

ConfigureCount::Settled ConfigureCount::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    // Runs from the last restart, not from this call, so time spent before calling uses up part of
    // the timeout.
    const auto deadline = began_ + timeout;
    for (;;) {
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type != ConfigureNotify || e.xconfigure.window != window_) continue;
            // The event only prompts a look; the geometry is asked for anew. A repeat of the same
            // place is therefore not counted, and two moves already queued may count as one.
            if (const QRect now = rootGeometry(dpy_, window_); now != at_) {
                at_ = now;
                ++count_;
                last_ = Clock::now();
            }
        }
        const auto now = Clock::now();
        // With no change at all last_ is still began_, so a quiet time of 300 ms is met 300 ms
        // after the restart.
        const bool still = now - last_ >= quiet;
        if (still || now >= deadline)
            return {count_, std::chrono::duration_cast<std::chrono::milliseconds>(last_ - began_), still};
        std::this_thread::sleep_for(5ms);
    }
}

FrameTeller::FrameTeller(const std::string& display, std::array<unsigned long, 4> extents, int ignoreFirst)
    : dpy_(open(display)), extents_(extents), ignoreFirst_(ignoreFirst) {
    const Window root = DefaultRootWindow(dpy_);
    XSelectInput(dpy_, root, SubstructureNotifyMask);
    const Window check = XCreateSimpleWindow(dpy_, root, -10, -10, 1, 1, 0, 0, 0);
    // The property stands on the root and on the check window itself, both naming the check
    // window: clients compare the two to tell a live window manager from a leftover property.
    setCardinals(dpy_, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {long(check)});
    setCardinals(dpy_, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {long(check)});
    setCardinals(dpy_, root, "_NET_SUPPORTED", XA_ATOM,
                 {long(atom(dpy_, "_NET_REQUEST_FRAME_EXTENTS")), long(atom(dpy_, "_NET_FRAME_EXTENTS"))});
    XSync(dpy_, False);
    // Started last, when the properties have reached the server; from here on the connection
    // belongs to the thread.
    thread_ = std::thread([this] { run(); });
}

FrameTeller::~FrameTeller() {
    // The thread must have ended before the connection it uses is closed. It looks at stop_
    // between rounds of about a millisecond.
    stop_ = true;
    thread_.join();
    XCloseDisplay(dpy_);  // its check window goes with it, as a window manager's does
}

void FrameTeller::run() {
    while (!stop_) {
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (!isFrameRequest(dpy_, e)) continue;
            // Counted before the test, so unanswered requests show in requests() too: with
            // ignoreFirst 2 the third is the first to be answered.
            if (++requests_ <= ignoreFirst_) continue;
            setCardinals(dpy_, e.xclient.window, "_NET_FRAME_EXTENTS", XA_CARDINAL,
                         {long(extents_[0]), long(extents_[1]), long(extents_[2]), long(extents_[3])});
            XFlush(dpy_);
        }
        std::this_thread::sleep_for(1ms);
    }
}

FrameRequestCount::FrameRequestCount(const std::string& display) : dpy_(open(display)) {
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
}

FrameRequestCount::~FrameRequestCount() { XCloseDisplay(dpy_); }

int FrameRequestCount::requests() {
    // Waits until the server has handled what came before and its events have arrived; the total
    // then grows across calls.
    XSync(dpy_, False);
    while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        requests_ += isFrameRequest(dpy_, e);
    }
    return requests_;
}

Panel::Panel(const std::string& display, QRect area) : dpy_(open(display)) {
    const Window root = DefaultRootWindow(dpy_);
    XWindowAttributes r;
    XGetWindowAttributes(dpy_, root, &r);
    const Window panel = XCreateSimpleWindow(dpy_, root, area.x(), area.y(), static_cast<unsigned>(area.width()),
                                             static_cast<unsigned>(area.height()), 0, 0, 0x808080);
    setCardinals(dpy_, panel, "_NET_WM_WINDOW_TYPE", XA_ATOM, {long(atom(dpy_, "_NET_WM_WINDOW_TYPE_DOCK"))});
    // A strut is measured from the edge of the whole root, not of the monitor. With a root 2000
    // high, a panel at y 1040 reserves 960, which also covers what lies below it.
    const long bottom = r.height - area.y();
    // Left, right, top and bottom come first, then a start and an end for each. Only the bottom
    // pair is set, so the space is kept just along the panel's width; right() is inclusive, 1919
    // for a width of 1920 from 0.
    setCardinals(dpy_, panel, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL,
                 {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, area.left(), area.right()});
    XSizeHints where{};
    where.flags = USPosition | PPosition;
    where.x = area.x();
    where.y = area.y();
    // Type, strut and position are set before mapping, because the window manager reads them when
    // it takes the window on.
    XSetWMNormalHints(dpy_, panel, &where);
    XMapWindow(dpy_, panel);
    XSync(dpy_, False);
    // Mapping only asks the window manager to take the panel, so its client list is polled every
    // 10 ms until the panel appears or 10 s have passed.
    for (const auto deadline = Clock::now() + 10s;; std::this_thread::sleep_for(10ms)) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy_, root, atom(dpy_, "_NET_CLIENT_LIST"), 0, 1 << 16, False, XA_WINDOW, &type, &format,
                           &count, &after, &data);
        // Items of format 32 arrive as longs, so the list is read as unsigned long and must be
        // searched before XFree releases it.
        const auto* clients = reinterpret_cast<const unsigned long*>(data);
        const bool listed = data && std::find(clients, clients + count, panel) != clients + count;
        if (data) XFree(data);
        if (listed) return;
        if (Clock::now() >= deadline) throw std::runtime_error("the window manager did not take the panel in 10 s");
    }
}

Panel::~Panel() { XCloseDisplay(dpy_); }

}  // namespace desktop
