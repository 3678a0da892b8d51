#include "tests/support/x_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/process_helpers.h"

namespace {

constexpr const char* XVFB = "/usr/bin/Xvfb";
constexpr const char* XDOTOOL = "/usr/bin/xdotool";

// Where the numbers are held, machine-wide, as the X servers' own sockets are.
constexpr const char* RESERVATIONS = "/tmp/meridova-test-displays";
// Numbers well above those of desktops and of servers that pick the lowest free one themselves.
constexpr int FIRST_DISPLAY = 100;
constexpr int DISPLAY_COUNT = 400;

double now_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A lock on the number's file, or -1 when another test holds it. The kernel lets it go when the
// holder ends, however it ends, so a held number is never stale.
int reserve_display(int number) {
  mkdir(RESERVATIONS, 01777);
  chmod(RESERVATIONS, 01777);  // shared by every user's tests, whatever their umask
  const std::string path = std::string(RESERVATIONS) + "/" + std::to_string(number);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A server of someone else's has the number: its lock file names a live process, or one of the
// display's sockets takes connections. A lock file or a socket left by a server that has gone
// does not count; the server started on the number replaces them.
bool display_in_use(int number) {
  const std::string display = ":" + std::to_string(number);
  if (FILE* lock = std::fopen(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), "r")) {
    long pid = 0;
    const bool read = std::fscanf(lock, "%ld", &pid) == 1;
    std::fclose(lock);
    if (read && process_running(pid_t(pid))) return true;
  }
  const int fd = connect_x_socket(display);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
  return text;
}

// The server writes its number and then, separately, a newline to the descriptor it is given,
// and ends when the second write fails: the pipe is read to the newline before it is closed.
std::string read_ready_notice(int fd, double deadline) {
  std::string notice;
  while (notice.find('\n') == std::string::npos) {
    const double left = deadline - now_seconds();
    pollfd ready{fd, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, int(left * 1000) + 1) <= 0) return {};
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return {};  // the server ended without taking clients
    notice.append(buffer, size_t(got));
  }
  return notice;
}

enum class Start { READY, NUMBER_TAKEN, FAILED };

// Runs Xvfb on the reserved number; it takes clients once it has said so.
Start start_on(int number, XServer& server) {
  int notice[2];
  FILE* log = std::tmpfile();
  if (log == nullptr || pipe(notice) != 0) {
    server.failure = "no pipe or log file for Xvfb";
    if (log != nullptr) std::fclose(log);
    return Start::FAILED;
  }
  const pid_t test = getpid();
  server.pid = fork();
  if (server.pid == 0) {
    // A test that ends without stopping its server (a crash, a timeout) takes the server along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != test) _exit(127);
    close(notice[0]);
    // The server holds its number too, so that it is not let go before the server has ended.
    if (dup(server.reservation) < 0) _exit(127);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(fileno(log), 2);
    const std::string display = ":" + std::to_string(number);
    const std::string fd = std::to_string(notice[1]);
    execl(XVFB, "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(notice[1]);
  const std::string said =
      server.pid > 0 ? read_ready_notice(notice[0], now_seconds() + HANG_SECONDS) : std::string();
  close(notice[0]);
  if (!said.empty() && std::atoi(said.c_str()) == number) {
    std::fclose(log);
    server.display = ":" + std::to_string(number);
    return Start::READY;
  }
  if (server.pid > 0) {
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
  }
  server.pid = -1;
  const std::string output = read_all(fileno(log));
  std::fclose(log);
  // Another server took the number between our look and the start.
  if (output.find("server already running") != std::string::npos) return Start::NUMBER_TAKEN;
  server.failure = "Xvfb on :" + std::to_string(number) + " ended or did not say it was ready in " +
                   std::to_string(int(HANG_SECONDS)) + " s: " + output;
  return Start::FAILED;
}

void release_display(XServer& server) {
  if (server.reservation >= 0) close(server.reservation);
  server.reservation = -1;
}

}  // namespace

bool x_tools_installed() { return access(XVFB, X_OK) == 0 && access(XDOTOOL, X_OK) == 0; }

void start_x_server(XServer& server) {
  server = {};
  for (int number = FIRST_DISPLAY; number < FIRST_DISPLAY + DISPLAY_COUNT; ++number) {
    server.reservation = reserve_display(number);
    if (server.reservation < 0) continue;
    if (!display_in_use(number)) {
      const Start start = start_on(number, server);
      if (start == Start::READY) return;
      if (start == Start::FAILED) break;
    }
    release_display(server);
  }
  release_display(server);
  if (server.failure.empty()) {
    server.failure = "no free display from :" + std::to_string(FIRST_DISPLAY) +
                     " to :" + std::to_string(FIRST_DISPLAY + DISPLAY_COUNT - 1);
  }
}

void stop_x_server(XServer& server) {
  if (server.pid > 0) {
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
  }
  // Only now, with the server's sockets gone, may the next test have the number.
  release_display(server);
  server = {};
}

int connect_x_socket(const std::string& display) {
  if (display.size() < 2 || display[0] != ':') return -1;
  const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and is as long as the address says.
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path + offset, path.c_str(), path.size());
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) return fd;
    close(fd);
  }
  return -1;
}

std::string run_xdotool(const XServer& server, const std::string& directory,
                        std::vector<std::string> arguments) {
  if (server.display.empty()) {
    ADD_FAILURE() << "xdotool run without a display: " << server.failure;
    return {};
  }
  arguments.insert(arguments.begin(), XDOTOOL);
  Child tool = start_child({directory, arguments, {{"DISPLAY", server.display}}, {}});
  wait_child(tool, HANG_SECONDS);
  return tool.output;
}

bool x_server_answers(const XServer& server, const std::string& directory, std::string& answer) {
  if (server.display.empty()) {
    answer = server.failure;
    return false;
  }
  answer = run_xdotool(server, directory, {"getdisplaygeometry"});
  return answer == "1024 768\n";
}

// Only once the window is mapped: keys, focus and pointer moves sent to a window that is not yet
// on the screen are lost.
std::string meridova_window_id(const XServer& server, const std::string& directory) {
  const std::string found =
      run_xdotool(server, directory, {"search", "--sync", "--onlyvisible", "--name", "^MERIDOVA$"});
  return found.substr(0, found.find('\n'));
}
