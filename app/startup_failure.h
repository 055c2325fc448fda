#pragma once
// Where Qt can open no display it ends the program with an abort, a core file and advice to
// reinstall. While the QApplication is made, its messages are held back instead; should Qt
// give up, the program says in one line on standard error which display it could not open
// and exits with status 1. Once the application stands, the held messages go on to Qt's
// own handler as if never held.

namespace app {

void holdStartupMessages();     // before the QApplication
void releaseStartupMessages();  // once it is made

}  // namespace app
