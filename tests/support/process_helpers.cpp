// Running programs by hand: in a directory of their own, their output read through a pipe.
#include "tests/support/process_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/driver/pc.h"

namespace fs = std::filesystem;

namespace {

// The monotonic clock does not jump when the system time is set, so deadlines hold.
double now_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Takes at most one buffer of output. False means nothing came in time or the output has ended; in
// the second case output_fd turns to -1, which is how callers tell the two apart.
bool read_some(Child& child, int timeout_ms) {
  if (child.output_fd < 0) return false;
  pollfd ready{child.output_fd, POLLIN, 0};
  if (poll(&ready, 1, timeout_ms) <= 0) return false;
  char buffer[4096];
  ssize_t got = read(child.output_fd, buffer, sizeof buffer);
  if (got <= 0) {
    close(child.output_fd);
    child.output_fd = -1;
    return false;
  }
  child.output.append(buffer, size_t(got));
  return true;
}

}  // namespace

Child start_child(const ChildSetup& setup) {
  Child child;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], 1);
    dup2(pipe_fds[1], 2);
    int nothing = open("/dev/null", O_RDONLY);
    // Input comes from /dev/null, so a program that reads it gets end of file instead of waiting
    // on the terminal.
    if (nothing >= 0) dup2(nothing, 0);
    if (chdir(setup.directory.c_str()) != 0) _exit(126);
    for (const char* name :
         {"MERIDOVA_SCREEN_FD", "MERIDOVA_SCREEN_NAME", "MERIDOVA_START_DIRECTORY"}) {
      unsetenv(name);
    }
    // Removal comes before setting, so a name in both lists ends up set.
    for (const std::string& name : setup.unset) unsetenv(name.c_str());
    for (const auto& [name, value] : setup.set) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& argument : setup.argv)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // No PATH search is made, and a relative argv[0] is resolved from the directory just entered.
    // Exit code 127 tells that the program could not be run, 126 that the directory could not be
    // entered.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent kept its own writing end open, reads would never see the end of the output.
  close(pipe_fds[1]);
  child.output_fd = pipe_fds[0];
  return child;
}

bool read_until(Child& child, std::string_view text, double timeout) {
  double deadline = now_seconds() + timeout;
  while (child.output.find(text) == std::string::npos) {
    double left = deadline - now_seconds();
    if (left <= 0 || child.output_fd < 0) return false;
    // The extra millisecond rounds up: with 0.4 ms left, poll gets 1 and not 0, which would spin.
    read_some(child, int(left * 1000) + 1);
  }
  return true;
}

int wait_child(Child& child, double timeout) {
  double deadline = now_seconds() + timeout;
  while (!child.ended) {
    // Emptying the pipe on each round keeps a talkative child from blocking on a full one and so
    // never ending.
    while (read_some(child, 0)) {
    }
    if (waitpid(child.pid, &child.status, WNOHANG) == child.pid) {
      child.ended = true;
      break;
    }
    if (now_seconds() > deadline) {
      kill_child(child);
      return -1;
    }
    read_some(child, 5);
  }
  // What the child wrote just before it ended may still be in the pipe.
  while (read_some(child, 0)) {
  }
  return WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1;
}

void kill_child(Child& child) {
  // A pid of -1 given to kill would signal every process it may reach, and the number of a child
  // already waited for may belong to another process.
  if (child.pid <= 0 || child.ended) return;
  kill(child.pid, SIGKILL);
  waitpid(child.pid, &child.status, 0);
  child.ended = true;
}

bool wait_until(const std::function<bool()>& condition, double timeout) {
  double deadline = now_seconds() + timeout;
  while (!condition()) {
    if (now_seconds() > deadline) return false;
    usleep(2000);  // polling a condition, not waiting for time
  }
  return true;
}

bool process_running(pid_t pid) {
  if (pid <= 0) return false;
  std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(status, line)) return false;
  // The program's name stands in parentheses and may contain some itself, so the last one is
  // sought: in "12 (a) b) S" the state is the S two places on. A zombie, state Z, counts as ended.
  size_t close_paren = line.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < line.size() &&
         line[close_paren + 2] != 'Z';
}

bool shared_memory_exists(const std::string& name) {
  // The name brings its own leading slash: "/x" is looked for as /dev/shm/x.
  return access(("/dev/shm" + name).c_str(), F_OK) == 0;
}

void link_home_into(const std::string& directory) {
  for (const auto& entry : fs::directory_iterator(pc_home_directory())) {
    const fs::path target = fs::path(directory) / entry.path().filename();
    if (entry.path().extension() == ".INI") {
      fs::copy_file(entry.path(), target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
}

std::string make_test_directory(const std::string& name) {
  std::error_code error;
  fs::create_directories(pc_scratch_root(), error);
  std::string pattern = pc_scratch_root() + "/platform-XXXXXX";
  // mkdtemp replaces the X's in place, so from here the pattern holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  std::string directory = fs::canonical(pattern).string();
  if (name.empty()) return directory;
  fs::create_directories(directory + "/" + name, error);
  return directory + "/" + name;
}

std::string read_text_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
