#pragma once
// The start, from before the QApplication up to the window's first frame on the screen,
// has a bound: should the display go that long without answering, the program says so in
// one line on standard error (`orvel-bingo: the display ":5" does not answer`) and exits
// with status 1. A display that answers, however late, is waited for. The display is
// asked over and over for the cheapest answer it gives (a round trip): an X server
// through a connection of the watch's own while Qt makes its own, then through Qt's, so
// that it is the program's own requests that go unanswered; a Wayland compositor through
// a connection of the watch's own throughout. On other platforms, whose display the
// program cannot reach, the start as a whole has the bound. A thread of its own keeps the
// time, so that no signal mask or handler the program inherits can stop it.

#include <chrono>
#include <memory>

class QWidget;

namespace app {

// How long the display may go without answering while the window opens.
inline constexpr std::chrono::seconds displayAnswerBound{10};

class StartWatch {
public:
    StartWatch();  // first thing: the bound runs from here
    ~StartWatch();
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    // Once the window is made: its connection is asked from now on, and the start is over
    // once its first frame is on the screen. The asking ends with the window at the latest;
    // the messages held while the program starts go out as the window first paints.
    void untilShown(QWidget& window);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace app
