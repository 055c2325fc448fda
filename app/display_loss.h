#pragma once
// When the display goes away, Qt and Xlib each say so in lines of their own and exit, or
// Qt crashes on an answer that never came. The program says instead, in one line on
// standard error, which display went away (`orvel-bingo: the display ":5" went away`), or
// that it closed the program's connection while it stays (as xkill makes it do), and exits
// with status 1; at any moment, from the first connection on.

#include <QString>

#include "app/display_presence.h"

namespace app {

// First thing in the program: a crash while a display the program found is gone is told
// as its loss; writes to a closed connection fail instead of ending the program unseen.
void watchForDisplayLoss();

// The line for a display that was there when the program started and is gone now; null
// while it stays. Safe in a signal handler.
const char* displayLossLine(Knock how);

// Whether the X server the program found still listens on the display, knocked at
// patiently: one that broke a connection and stays closed it. A server that took the
// display's number since does not count.
bool xServerStays();

// Qt's Wayland platform says in words of its own that its connection broke, and exits; the
// program cannot reach the connection to look. For those words the line for the display
// gone or closing the connection, null for any other message.
const char* waylandBreakLine(const QString& message);

class EndWithDisplay {
public:
    EndWithDisplay();  // once the QApplication is made: Qt's messages of a display that broke
    ~EndWithDisplay();
    EndWithDisplay(const EndWithDisplay&) = delete;
    EndWithDisplay& operator=(const EndWithDisplay&) = delete;
};

}  // namespace app
