#pragma once
// Whether a server still listens on a display, told by knocking at its socket: how the
// program tells a display that went away (the server ended) from one that closed the
// program's connection (as xkill does) or a fault of the program's own. Only local
// displays can be told; the knock is safe in a signal handler.

#include <sys/types.h>

namespace app {

enum class Presence { gone, there, unknown };

// Where the program's displays listen, read from the environment: before the QApplication.
void learnDisplaySockets();

// Quick: a server that is ending may still take the knock. Patient: a knock taken is
// watched a while for the server to drop it as it ends; for moments that are rare.
enum class Knock { quick, patient };

// `server` names the X server's process where it is known: another server that took the
// display's number since does not count as the display.
Presence xDisplayPresence(Knock how, int server = 0);

// The process of the server at the other end of a local connection; 0 where unknown.
int serverProcess(int connection);
int xServerProcess();  // of the X server on the display now, by a connection made and closed
Presence waylandDisplayPresence(Knock how);

// A new connection to the compositor's socket, where Qt connects; -1 where none is made.
int connectToCompositor();

}  // namespace app
