// A virtual X server that a test starts for itself, and xdotool run against it, for the tests of
// the real window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct XServer {
  pid_t pid = -1;
  std::string display;  // ":N" once the server listens; empty when it did not start
};

// Whether Xvfb and xdotool are installed.
bool x_tools_installed();

// Starts Xvfb on a display it picks itself.
void start_x_server(XServer& server);
// Ends the server and waits for it; the record is left empty.
void stop_x_server(XServer& server);

// Runs xdotool on the server's display from `directory`; what it printed.
std::string run_xdotool(const XServer& server, const std::string& directory,
                        std::vector<std::string> arguments);
// The id of the window titled MERIDOVA, waited for; empty when there is none.
std::string meridova_window_id(const XServer& server, const std::string& directory);
