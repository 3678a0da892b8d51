#include "tests/support/x_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/process_helpers.h"

namespace {

constexpr const char* XVFB = "/usr/bin/Xvfb";
constexpr const char* XDOTOOL = "/usr/bin/xdotool";

}  // namespace

bool x_tools_installed() { return access(XVFB, X_OK) == 0 && access(XDOTOOL, X_OK) == 0; }

// Xvfb writes the number of the display it picked to the descriptor it is given.
void start_x_server(XServer& server) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  server.pid = fork();
  if (server.pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const std::string fd = std::to_string(fds[1]);
    execl(XVFB, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  pollfd ready{fds[0], POLLIN, 0};
  char number[32] = {};
  if (poll(&ready, 1, 20000) > 0 && read(fds[0], number, sizeof number - 1) > 0) {
    server.display = ":" + std::to_string(std::atoi(number));
  }
  close(fds[0]);
}

void stop_x_server(XServer& server) {
  if (server.pid > 0) {
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
  }
  server = {};
}

std::string run_xdotool(const XServer& server, const std::string& directory,
                        std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), XDOTOOL);
  Child tool = start_child({directory, arguments, {{"DISPLAY", server.display}}, {}});
  wait_child(tool, 20);
  return tool.output;
}

// Only once the window is mapped: keys, focus and pointer moves sent to a window that is not yet
// on the screen are lost.
std::string meridova_window_id(const XServer& server, const std::string& directory) {
  const std::string found =
      run_xdotool(server, directory, {"search", "--sync", "--onlyvisible", "--name", "^MERIDOVA$"});
  return found.substr(0, found.find('\n'));
}
