/*
 * Runs or joins an X display and acts on it as a user, a pager and an observer: it sends input,
 * asks the window manager for changes, and reads back geometry, properties and pixels. Everything
 * goes through one Xlib connection, dpy_, opened once the display is known and before a window
 * manager is started. Requests to the window manager are messages to the root window or redirected
 * configure calls, so the methods that move, resize or change the state of a window end in
 * syncWindowManager, which returns once the manager has caught up. The connection is closed before
 * the server is ended.
 */
#include "desktop/x_session.h"

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Whole seconds, rounded down, for messages: 20000 ms gives "20 s".
std::string seconds(std::chrono::milliseconds t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t).count()) + " s";
}

// Reads the display number Xvfb writes once it accepts connections.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string number;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Waits in slices of 100 ms, so the deadline is looked at again even while nothing
        // arrives.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        // End of file counts as failure: it comes when no process holds the write end any more, so
        // the caller must have closed its own copy first.
        if (read(fd, &c, 1) != 1) throw std::runtime_error("Xvfb ended before it named its display");
        if (c == '\n') return number;
        number += c;
    }
    throw std::runtime_error("Xvfb named no display within " + seconds(timeout));
}

// A window that changes size between asking for its size and reading its pixels makes
// the read fail; the caller reads again, so errors are only noted, not fatal.
int noteError(Display*, XErrorEvent*) { return 0; }

// IsViewable asks that the window and its ancestors are all mapped, so a window inside an unmapped
// frame does not count.
bool viewable(Display* dpy, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

std::string windowName(Display* dpy, Window w) {
    char* name = nullptr;
    if (!XFetchName(dpy, w, &name) || !name) return {};
    std::string s(name);
    XFree(name);
    return s;
}

// Searches depth first, since a window manager puts the program's window inside a frame of its
// own. A frame may carry the same title, and then the frame is what is found, being met before its
// child. A window with the right title that is not viewable is no match, but its children are
// still searched.
Window findNamed(Display* dpy, Window parent, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, parent, &root, &up, &children, &count)) return None;
    Window found = None;
    for (unsigned k = 0; k < count && found == None; ++k) {
        if (windowName(dpy, children[k]) == title && viewable(dpy, children[k]))
            found = children[k];
        else
            found = findNamed(dpy, children[k], title);
    }
    if (children) XFree(children);
    return found;
}

// A property of 32-bit items of a type, as Xlib hands them over: in longs.
std::vector<long> cardinals(Display* dpy, Window w, const char* name, Atom type = XA_CARDINAL) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1 << 20 asks for up to 4 MiB. A missing property or one
    // of another type yields no items, and the caller gets an empty vector.
    XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1L << 20, False, type, &actual, &format, &items,
                       &after, &data);
    std::vector<long> values;
    // For format 32 Xlib fills an array of long, 8 bytes an item on 64-bit Linux, so reading it as
    // 32-bit integers would give wrong values.
    if (data && format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    if (data) XFree(data);
    return values;
}

std::string modeName(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

struct WindowManagerRun {
    WindowManager wm;
    const char* name;
    std::vector<std::string> argv;
    bool answersBeforeMap;  // tells an unmapped window its frame when asked
};

const WindowManagerRun& runOf(WindowManager wm) {
    static const std::vector<WindowManagerRun> runs = {
        {WindowManager::none, "no window manager", {}, false},
        {WindowManager::openbox, "openbox", {"openbox", "--sm-disable"}, true},
        {WindowManager::fluxbox, "fluxbox", {"fluxbox"}, false},
        {WindowManager::icewm, "icewm", {"icewm"}, true},
        {WindowManager::xfwm4, "xfwm4", {"xfwm4", "--compositor=off", "--sm-client-disable"}, true},
        {WindowManager::metacity, "metacity", {"metacity", "--compositor=none", "--sm-disable"}, true},
    };
    // The row is picked by the enumerator's value, not by its wm field, so the rows must stand in
    // the order of the enumerators; a value past the end throws.
    return runs.at(static_cast<std::size_t>(wm));
}

}  // namespace

const char* nameOf(WindowManager wm) { return runOf(wm).name; }

XSession::XSession(QSize screen, bool windowManager, const std::string& windowManagerConfig)
    : modes_{modeName(screen)} {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    // Listening on its abstract socket alone, which clients try first: no socket file in
    // /tmp/.X11-unix, and with -displayfd no lock file in /tmp either.
    const std::string geometry = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", geometry, "-nolisten",
                                 "tcp", "-nolisten", "unix", "-noreset"},
        std::vector<std::string>{}, fds[1]);
    // Xvfb now holds the write end alone, so its death shows as end of file in readDisplayNumber.
    close(fds[1]);
    display_ = std::string(":").append(readDisplayNumber(fds[0], 20s));
    close(fds[0]);
    open();
    if (!windowManager) return;
    std::vector<std::string> wmArgs = runOf(WindowManager::openbox).argv;
    if (!windowManagerConfig.empty()) wmArgs.insert(wmArgs.end(), {"--config-file", windowManagerConfig});
    windowManager_ = std::make_unique<ChildProcess>(wmArgs,
                                                    std::vector<std::string>{"DISPLAY=" + display_});
    waitForWindowManager();
}

// Joins a display that something else runs; server_ stays empty, so the destructor ends just the
// connection and the window manager started here.
XSession::XSession(const std::string& display, WindowManager wm) : display_(display) {
    open();
    if (wm != WindowManager::none) {
        startWindowManager(wm);
        waitForWindowManager();
    }
}

void XSession::open() {
    dpy_ = XOpenDisplay(display_.c_str());
    if (!dpy_) throw std::runtime_error("cannot open the display " + display_);
    // The handler holds for the whole process, not for this connection alone. Xlib's default one
    // would end the test program on the first error, such as a question about a window that has
    // just gone.
    XSetErrorHandler(noteError);
}

void XSession::startWindowManager(WindowManager wm) {
    wm_ = wm;
    windowManager_ = std::make_unique<ChildProcess>(runOf(wm).argv, std::vector<std::string>{"DISPLAY=" + display_});
}

// The order matters: Xlib ends the process when it finds its server gone, so the connection is
// closed while the server still runs.
XSession::~XSession() {
    if (dpy_) XCloseDisplay(dpy_);
    windowManager_.reset();
    server_.reset();
}

// Needs a server started by this session. The connection is closed first, as in the destructor,
// and dpy_ is set to null so that the destructor does not close it twice; methods that use the
// display must not be called afterwards.
void XSession::endServer(int signal) {
    XCloseDisplay(dpy_);
    dpy_ = nullptr;
    windowManager_.reset();
    kill(server_->pid(), signal);
    server_->waitFor(20s);
}

// openbox names itself on the root window before it takes requests, and one sent in
// between is lost, not answered late: ready once it has answered a request for a window's
// frame, the first thing the program asks of it.
void XSession::waitForWindowManager() {
    constexpr auto timeout = 20s;
    const auto deadline = Clock::now() + timeout;
    // The property names one window, so a size of 1 means it is set; this shows that the manager
    // has started, and the sync below shows that it answers.
    while (cardinals(dpy_, DefaultRootWindow(dpy_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() != 1) {
        if (Clock::now() >= deadline)
            throw std::runtime_error(std::string(nameOf(wm_)) + " did not announce itself (_NET_SUPPORTING_WM_CHECK) on " + display_ +
                                     " within " + seconds(timeout));
        std::this_thread::sleep_for(20ms);
    }
    syncWindowManager(timeout);
}

// The window manager handles requests in the order they come, so once it has answered one
// for the frame of a new window of the test's own, it has handled every request sent
// before. Asked again until answered, as one sent while it starts is lost; each time for a
// new window, so that no answer to an earlier request passes for this one's.
void XSession::syncWindowManager(std::chrono::milliseconds timeout) {
    // Without a window manager there is nobody to wait for, so the callers need not ask whether
    // one runs.
    if (!windowManager_) return;
    const Window probe = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 10, 10, 0, 0, 0);
    // One that tells only windows it shows: the probe is shown, out of the way.
    if (!runOf(wm_).answersBeforeMap) {
        XMoveWindow(dpy_, probe, -100, -100);
        XMapWindow(dpy_, probe);
    }
    const auto deadline = Clock::now() + timeout;
    // The answer is the property itself, four numbers on the probe. Starting from the clock's
    // epoch makes the first round send a request straight away; later ones follow at least 100 ms
    // apart, while the property is read about once a millisecond.
    for (auto asked = Clock::time_point(); cardinals(dpy_, probe, "_NET_FRAME_EXTENTS").size() != 4;) {
        // A manager that has exited cannot answer, so its end is reported at once rather than
        // after the whole timeout.
        if (const std::string end = windowManagerEnd(); !end.empty()) {
            XDestroyWindow(dpy_, probe);
            throw std::runtime_error(end + " on " + display_);
        }
        if (Clock::now() >= deadline) {
            XDestroyWindow(dpy_, probe);
            throw std::runtime_error(std::string(nameOf(wm_)) + " did not answer a request for a window's frame (_NET_REQUEST_FRAME_EXTENTS) on " +
                                     display_ + " within " + seconds(timeout));
        }
        if (Clock::now() - asked >= 100ms) {
            sendToRoot(probe, "_NET_REQUEST_FRAME_EXTENTS", 0, 0, 0, 0);
            asked = Clock::now();
        }
        std::this_thread::sleep_for(1ms);
    }
    XDestroyWindow(dpy_, probe);
    XSync(dpy_, False);
}

QSize XSession::screenSize() const {
    return {DisplayWidth(dpy_, DefaultScreen(dpy_)), DisplayHeight(dpy_, DefaultScreen(dpy_))};
}

// Searches at least once, even with a timeout of zero. None, which is 0, is returned when the time
// runs out, so the caller has to test the result.
WindowId XSession::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        if (Window w = findNamed(dpy_, DefaultRootWindow(dpy_), title)) return w;
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    return None;
}

QRect XSession::clientArea(WindowId w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, w, &a)) return {};
    int x = 0, y = 0;
    Window child = None;
    // The attributes give a position relative to the parent, which may be a frame: a client at (1,
    // 20) in a borderless frame at (100, 50) has to come out as (101, 70). Translating its own
    // origin to the root does that.
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

QImage XSession::grab(WindowId w) {
    const QRect area = clientArea(w);
    // Fails when the window has shrunk since its size was read or is not viewable; the null image
    // returned then tells the caller to try again.
    XImage* image =
        XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes,
                  ZPixmap);
    if (!image) return {};
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // The shifts fit the usual layout with red in bits 16 to 23, green in 8 to 15 and blue
            // below: 0x00c000 gives (0, 192, 0).
            line[x] = qRgb(static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
                           static_cast<int>(p & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return out;
}

void XSession::sendToRoot(WindowId w, const char* message, long a0, long a1, long a2, long a3) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, message, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = a0;
    e.xclient.data.l[1] = a1;
    e.xclient.data.l[2] = a2;
    e.xclient.data.l[3] = a3;
    // The event goes to the root with the two substructure masks, which is where a window manager
    // listens; w travels inside the message as the window meant.
    XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(dpy_, False);
}

constexpr long fromPager = 2;  // the source indication of a pager or taskbar

// Sending the request proves nothing, as a manager may refuse or be stuck, so success is w itself
// holding the X input focus. On failure the manager is questioned, to tell in the error whether it
// has died or hangs.
void XSession::activate(WindowId w) {
    sendToRoot(w, "_NET_ACTIVE_WINDOW", fromPager, CurrentTime, 0, 0);
    constexpr auto timeout = 5s;
    if (waitForFocus(w, timeout)) return;
    const std::string trouble = windowManagerTrouble();
    throw std::runtime_error("the window did not take the focus within " + seconds(timeout) +
                             " of asking the window manager" + (trouble.empty() ? "" : ": " + trouble));
}

bool XSession::waitForFocus(WindowId w, std::chrono::milliseconds timeout) {
    // The focus is read before the deadline is tested, so a zero timeout still gives one honest
    // look; the sleep runs between rounds.
    for (const auto deadline = Clock::now() + timeout;; std::this_thread::sleep_for(10ms)) {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        if (focus == w) return true;
        if (Clock::now() >= deadline) return false;
    }
}

// Empty when the manager still answers, which means that it got the request and did not give the
// focus. May take 5 s more.
std::string XSession::windowManagerTrouble() {
    if (!windowManager_) return "no window manager runs";
    try {
        syncWindowManager(5s);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

std::string XSession::windowManagerEnd() {
    // A wait of 0 ms just asks: no status means that it still runs. windowManager_ must be set,
    // which both callers see to.
    const std::optional<int> status = windowManager_->waitFor(0ms);
    if (!status) return {};
    const std::string name = nameOf(wm_);
    if (WIFSIGNALED(*status)) return name + " was killed by signal " + std::to_string(WTERMSIG(*status));
    return name + " ended with status " + std::to_string(WEXITSTATUS(*status));
}

void XSession::pressKeys(std::initializer_list<const char*> keysyms) {
    std::vector<KeyCode> codes;
    for (const char* name : keysyms) codes.push_back(XKeysymToKeycode(dpy_, XStringToKeysym(name)));
    for (KeyCode c : codes) XTestFakeKeyEvent(dpy_, c, True, CurrentTime);
    // Released in reverse, as fingers leave a chord: for Alt_L and F4, Alt goes down, F4 down, F4
    // up, Alt up, so the modifier is held for the whole stroke of the last key.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(dpy_, *it, False, CurrentTime);
    XSync(dpy_, False);
}

void XSession::click(QPoint p) {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), p.x(), p.y(), CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
}

QPoint XSession::pointer() {
    Window root = None, child = None;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root, &child, &x, &y, &windowX, &windowY, &mask);
    return {x, y};
}

// This and the next two only queue their event in Xlib's buffer, so a test can build a drag or a
// held key from several steps; sync() sends what is queued and waits for the server.
void XSession::movePointer(QPoint p) { XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), p.x(), p.y(), CurrentTime); }

void XSession::setButton(int button, bool down) {
    XTestFakeButtonEvent(dpy_, static_cast<unsigned>(button), down, CurrentTime);
}

void XSession::setKey(const char* keysym, bool down) {
    XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, XStringToKeysym(keysym)), down, CurrentTime);
}

void XSession::sync() { XSync(dpy_, False); }

void XSession::maximise(WindowId w) { changeMaximised(w, true); }

void XSession::restore(WindowId w) { changeMaximised(w, false); }

void XSession::changeMaximised(WindowId w, bool on) {
    constexpr long remove = 0, add = 1;
    // Both directions go in one message, so the manager can change them in one step instead of
    // passing through a half-maximised state.
    sendToRoot(w, "_NET_WM_STATE", on ? add : remove,
               static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
               static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), fromPager);
    syncWindowManager();
}

void XSession::setFullScreen(WindowId w, bool on) {
    constexpr long remove = 0, add = 1;
    sendToRoot(w, "_NET_WM_STATE", on ? add : remove, static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_FULLSCREEN", False)),
               0, fromPager);
    syncWindowManager();
}

// modes_ keeps the names of modes that exist, starting with the size this session's own server
// began with. From 1280x1024, a first change to 800x600 creates the mode, adds it to the output
// and switches; a change back merely switches, as creating a mode twice would fail.
void XSession::changeScreen(QSize size) {
    constexpr const char* output = "screen";  // Xvfb's one output
    const std::string mode = modeName(size);
    auto xrandr = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xrandr");
        ChildProcess run(args, {"DISPLAY=" + display_});
        constexpr auto timeout = 20s;
        const std::optional<int> status = run.waitFor(timeout);
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
            throw std::runtime_error("xrandr " + args[1] + " " + args[2] + " failed or took over " + seconds(timeout));
    };
    if (modes_.insert(mode).second) {
        // Timings are of no matter to a virtual screen.
        xrandr({"--newmode", mode, "0", std::to_string(size.width()), "0", "0", "0", std::to_string(size.height()),
                "0", "0", "0"});
        xrandr({"--addmode", output, mode});
    }
    xrandr({"--output", output, "--mode", mode});
}

void XSession::move(WindowId w, QPoint p) {
    // Under a window manager the server hands this to the manager as a request instead of moving
    // the window. XSync makes sure it has reached the server before the manager is asked to catch
    // up.
    XMoveWindow(dpy_, w, p.x(), p.y());
    XSync(dpy_, False);
    syncWindowManager();
}

void XSession::resize(WindowId w, QSize size) {
    XResizeWindow(dpy_, w, static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()));
    XSync(dpy_, False);
    syncWindowManager();
}

// Here the time comes before the source indication, the other way round from _NET_ACTIVE_WINDOW.
// It does not wait: the program may take its time or decline.
void XSession::requestClose(WindowId w) { sendToRoot(w, "_NET_CLOSE_WINDOW", CurrentTime, fromPager, 0, 0); }

// A minimised window is recognised by no longer being viewable, so the manager must unmap it or
// its frame; false after 5 s without that.
bool XSession::minimise(WindowId w) {
    sendToRoot(w, "WM_CHANGE_STATE", IconicState, 0, 0, 0);
    for (const auto deadline = Clock::now() + 5s; Clock::now() < deadline; std::this_thread::sleep_for(10ms))
        if (!viewable(dpy_, w)) return true;
    return false;
}

QRect XSession::frame(WindowId w) {
    // Climbs to the ancestor right below the root, which is the manager's outermost frame, or w
    // itself when it has none.
    Window top = w;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, top, &root, &parent, &children, &count)) return {};
        if (children) XFree(children);
        if (parent == root) break;
        top = parent;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, top, &a)) return {};
    // X leaves the border out of width and height but places the window by its outer corner: 100
    // wide with a border of 1 covers 102 pixels.
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

QMargins XSession::toldFrame(WindowId w) {
    const std::vector<long> v = cardinals(dpy_, w, "_NET_FRAME_EXTENTS");
    if (v.size() != 4) return {};
    // The property runs left, right, top, bottom, while QMargins takes left, top, right, bottom:
    // 1, 2, 20, 4 becomes (1, 20, 2, 4).
    return {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
}

QRect XSession::workArea() {
    const std::vector<long> area = cardinals(dpy_, DefaultRootWindow(dpy_), "_NET_WORKAREA");
    // The property has four numbers for each desktop, and the first desktop's are used; where no
    // manager sets it, the whole screen stands in.
    if (area.size() < 4) return {QPoint(), screenSize()};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

QSize XSession::maximumSize(WindowId w) {
    XSizeHints hints{};
    long supplied = 0;
    // The size fields mean something only with the PMaxSize flag; without it the result is an
    // invalid QSize, which stands for no limit.
    if (!XGetWMNormalHints(dpy_, w, &hints, &supplied) || !(hints.flags & PMaxSize)) return {};
    return {hints.max_width, hints.max_height};
}

std::vector<QImage> XSession::icons(WindowId w) {
    const std::vector<long> data = cardinals(dpy_, w, "_NET_WM_ICON");
    std::vector<QImage> images;
    // Icons lie one after another, each as width, height and then its ARGB pixels row by row: a
    // 16x16 icon takes 2 + 256 items, so the next starts at 258. An icon with a bad size or too
    // few pixels ends the list, and those before it are kept.
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const int width = static_cast<int>(data[at]), height = static_cast<int>(data[at + 1]);
        at += 2;
        if (width <= 0 || height <= 0 || data.size() - at < std::size_t(width) * std::size_t(height)) break;
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<QRgb>(data[at++]));
        images.push_back(image);
    }
    return images;
}

std::string XSession::windowClass(WindowId w) {
    XClassHint hint{};
    if (!XGetClassHint(dpy_, w, &hint)) return {};
    // Copied before the two strings are freed, as Xlib allocates both for the caller.
    const std::string name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

// Returns the last picture whether or not `done` accepted it, and a null one if that grab failed,
// so the caller checks the result itself. At least one grab is made, whatever the timeout.
QImage XSession::grabUntil(WindowId w, const std::function<bool(const QImage&)>& done,
                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QImage shot;
    do {
        shot = grab(w);
        if (!shot.isNull() && done(shot)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return shot;
}

std::unique_ptr<ChildProcess> XSession::launch(const std::string& program,
                                               const std::vector<std::string>& extraEnv) const {
    std::vector<std::string> env{"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return std::make_unique<ChildProcess>(std::vector<std::string>{program}, env);
}

}  // namespace desktop
