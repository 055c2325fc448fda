#pragma once
// When the X server goes away under the open window, Qt and Xlib each say so in lines of
// their own and exit. The program says instead, in one line on standard error, which
// display went away (`orvel-bingo: the display ":5" went away`) and exits with status 1.

namespace app {

class EndWithDisplay {
public:
    EndWithDisplay();  // once the QApplication is made; does nothing off X11
    ~EndWithDisplay();
    EndWithDisplay(const EndWithDisplay&) = delete;
    EndWithDisplay& operator=(const EndWithDisplay&) = delete;
};

}  // namespace app
