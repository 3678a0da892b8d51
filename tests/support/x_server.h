// A virtual X server that a test starts for itself, and xdotool run against it, for the tests of
// the real window.
//
// Each server has a display number of its own for its whole life: the number is held (a lock on
// a file of ours) from before the server starts until after it has ended, so that no two tests,
// of this run or another one beside it, ever share a display, nor does one start on a number
// whose server is still taking its sockets down. A number that another X server uses, or whose
// lock file names a live server, is passed over; a stale lock file or socket is not.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/driver/pc.h"

struct XServer {
  pid_t pid = -1;
  int reservation = -1;  // the held lock on the display number
  std::string display;   // ":N" once the server takes clients; empty when it did not start
  std::string failure;   // why it did not start
};

// Whether Xvfb and xdotool are installed.
bool x_tools_installed();

// Starts Xvfb on a free display number and returns once it takes clients (it says so itself).
void start_x_server(XServer& server);
// Ends the server and waits for it, then lets its number go; the record is left empty.
void stop_x_server(XServer& server);

// A connection to the local socket of display ":N", as X clients make it: the abstract socket
// first, then the one in /tmp/.X11-unix. -1 when neither takes it.
int connect_x_socket(const std::string& display);

// Runs xdotool on the server's display from `directory`; what it printed. A test failure when
// the server has no display.
std::string run_xdotool(const XServer& server, const std::string& directory,
                        std::vector<std::string> arguments);
// Whether the server answers xdotool; what it answered goes to `answer`.
bool x_server_answers(const XServer& server, const std::string& directory, std::string& answer);
// The id of the window titled MERIDOVA, waited for; empty when there is none.
std::string meridova_window_id(const XServer& server, const std::string& directory);
