#pragma once
// Where Qt can open no display it ends the program with an abort, a core file and advice to
// reinstall; where the display accepts the connection and never answers (a stopped X
// server, a stale forwarded display), it waits for ever. While the QApplication is made,
// its messages are held back instead and a deadline runs; should Qt give up, or the
// deadline pass, the program says in one line on standard error which display it could not
// open and exits with status 1. Once the application stands, the held messages go on to
// Qt's own handler as if never held.

#include <chrono>

namespace app {

// How long the display may take to let the application open it.
inline constexpr std::chrono::seconds displayAnswerBound{10};

void holdStartupMessages();     // before the QApplication
void releaseStartupMessages();  // once it is made

}  // namespace app
