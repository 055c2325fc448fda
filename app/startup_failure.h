#pragma once
// Where Qt can open no display it ends the program with an abort, a core file and advice to
// reinstall, and libxcb writes the server's refusal straight to standard error. While the
// program starts, up to the window's first paint, Qt's messages are held back instead, and
// what libraries write to standard error is caught; should the start fail, the program
// says in one line on standard error which display it could not open, and why where the
// server said so, and exits with status 1. Once the window paints, the held messages and
// the caught output go on to standard error in their order, Qt's through Qt's own
// handler, as if never held.

#include <QByteArray>
#include <QString>

namespace app {

void holdStartupMessages();  // before the QApplication
// Once it is made, and Qt has settled on its platform: one that found no screen (linuxfb
// without a framebuffer) would abort at the window; the program says so and exits instead.
void requireScreen();
// Once the window is about to paint, having been served all it asked for, or the program
// ends before; from any thread.
void releaseStartupMessages();

// The Qt platform Qt tries now, or settled on: the first of those it tries, in its order,
// that has not failed. Safe on any thread while messages are held.
QString platformTried();

// Takes in what libraries wrote to standard error meanwhile, so that they never wait on a
// full pipe; any thread.
void takeStartupOutput();

// The program's own line on standard error, and out with status 1, without exit handlers:
// Qt may be half made. Safe in a signal handler.
[[noreturn]] void sayAndExit(const char* line);
QByteArray ownLine(const QString& text);

}  // namespace app
