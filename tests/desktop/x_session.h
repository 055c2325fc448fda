#pragma once
// A private X server with a window manager, for tests of the real window: Xvfb on a
// display of its own choosing and openbox, both started here and stopped by their pids;
// or a display another started, under any of the window managers below.
// Input goes through the XTEST extension, so the program sees real key and button events,
// not synthetic ones, and requests to the window manager are sent as a pager sends them.

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/child_process.h"

struct _XDisplay;

namespace desktop {

using WindowId = unsigned long;  // an X window; 0 for none

// The window managers the real window is tried under, as Debian packages them.
enum class WindowManager { none, openbox, fluxbox, icewm, xfwm4, metacity };
const char* nameOf(WindowManager wm);

class XSession {
public:
    // With openbox unless `windowManager` is false; its own settings unless a file of
    // them is named.
    explicit XSession(QSize screen = {1280, 1024}, bool windowManager = true, const std::string& windowManagerConfig = {});
    // On a display another has started, such as Xorg with several monitors, under `wm`.
    XSession(const std::string& display, WindowManager wm);
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    const std::string& display() const { return display_; }  // ":N"
    pid_t serverPid() const { return server_->pid(); }
    // Ends the X server with `signal` under whatever runs on it; the session's own
    // connection is closed first, and nothing but the destructor may follow.
    void endServer(int signal);
    QSize screenSize() const;

    // Starts a program of the real window on this display, with `extraEnv` ("NAME=value").
    std::unique_ptr<ChildProcess> launch(const std::string& program, const std::vector<std::string>& extraEnv = {}) const;

    // The viewable top-level client window with this title, or 0 after `timeout`.
    WindowId waitForWindow(const std::string& title, std::chrono::milliseconds timeout);

    QRect clientArea(WindowId w);  // in root coordinates
    QImage grab(WindowId w);       // the client area as the screen shows it; null if it changed meanwhile
    // Grabs until a picture satisfies `done` or `timeout` has passed; the last grab.
    QImage grabUntil(WindowId w, const std::function<bool(const QImage&)>& done, std::chrono::milliseconds timeout);

    void activate(WindowId w);  // asks the window manager for focus and waits for it; brings back a minimised window
    bool waitForFocus(WindowId w, std::chrono::milliseconds timeout);  // whether w has the keyboard within the time
    void pressKeys(std::initializer_list<const char*> keysyms);  // held in order, released in reverse
    void click(QPoint rootPosition);
    QPoint pointer();  // where the pointer is, in root coordinates

    // Single input events for long streams of them, queued until sync(), which waits
    // until the server has taken them.
    void movePointer(QPoint rootPosition);
    void setButton(int button, bool down);
    void setKey(const char* keysym, bool down);
    void sync();

    // Switches the screen to another size as xrandr does on a desktop, through a mode of
    // that size on the X server's output. No larger than the size the session started at.
    void changeScreen(QSize size);

    // These four return once the window manager has handled the request; the program may
    // still be answering it.
    void maximise(WindowId w);
    void restore(WindowId w);  // undoes maximise
    void resize(WindowId w, QSize size);
    void move(WindowId w, QPoint rootPosition);
    void requestClose(WindowId w);  // the close button's request, through the window manager
    bool minimise(WindowId w);      // as a taskbar asks; whether the window left the screen within 5 s

    // Why the window manager would not handle a request: how it ended, or that it runs but
    // does not answer; empty while it answers.
    std::string windowManagerTrouble();

    QRect frame(WindowId w);  // the window with the window manager's frame, in root coordinates
    QMargins toldFrame(WindowId w);  // the frame the window manager tells the window (_NET_FRAME_EXTENTS)
    QRect workArea();         // the screen less what panels take, as the window manager tells
    QSize maximumSize(WindowId w);  // the largest size the window tells its window manager; none if it sets none
    std::vector<QImage> icons(WindowId w);  // the images of _NET_WM_ICON, in its order
    std::string windowClass(WindowId w);    // the class of WM_CLASS, by which docks match it to its entry

    // Asks for full screen as a pager does, or back; returns once the window manager has
    // handled the request.
    void setFullScreen(WindowId w, bool on);

private:
    void open();
    void startWindowManager(WindowManager wm);
    void sendToRoot(WindowId w, const char* message, long a0, long a1, long a2, long a3);
    void changeMaximised(WindowId w, bool on);
    void waitForWindowManager();
    void syncWindowManager(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    std::string windowManagerEnd();  // how the window manager ended; empty while it runs

    std::unique_ptr<ChildProcess> server_, windowManager_;
    WindowManager wm_ = WindowManager::openbox;
    std::string display_;
    std::set<std::string> modes_;  // the screen sizes xrandr knows, "WxH"
    _XDisplay* dpy_ = nullptr;
};

}  // namespace desktop
