// Starting the monitor window and watching it: the program's side of the link.
#include "platform/monitor_link.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/screen_memory.h"

namespace {

// How long a starting monitor may take to show its window before the mode counts as failed.
constexpr int MONITOR_START_TIMEOUT_MS = 10000;
// How often the console calls look whether the monitor still runs.
constexpr long LIVENESS_CHECK_NS = 100'000'000;

std::string monitor_program() {
  if (const char* chosen = std::getenv("MERIDOVA_MONITOR"); chosen != nullptr && *chosen) {
    return chosen;
  }
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (self.parent_path() / "meridova-monitor").string();
}

bool display_may_exist() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// A process that is not our child cannot be waited for; one that is must be, or it lingers.
bool monitor_gone(const ScreenMemory& screen, int monitor) {
  if (screen.owner_pid.load() == getpid()) {
    int status = 0;
    pid_t result = waitpid(monitor, &status, WNOHANG);
    if (result == monitor) return true;
    if (result < 0 && errno == ECHILD) return !process_alive(monitor);
    return false;
  }
  return !process_alive(monitor);
}

bool start_monitor(ScreenMemory& screen) {
  std::string program = monitor_program();
  if (program.empty() || access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "MERIDOVA: the window program %s is missing\n", program.c_str());
    screen.monitor_state.store(MONITOR_FAILED);
    return false;
  }
  std::string owner = std::to_string(getpid());
  std::string name = shared_screen_name();
  screen.monitor_state.store(MONITOR_STARTING);
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    screen.monitor_state.store(MONITOR_FAILED);
    return false;
  }
  if (child == 0) {
    // The monitor must not hold the screen's lock, or a killed program would block the next.
    if (const char* fd_text = std::getenv("MERIDOVA_SCREEN_FD"); fd_text != nullptr) {
      close(std::atoi(fd_text));
      unsetenv("MERIDOVA_SCREEN_FD");
    }
    signal(SIGINT, SIG_IGN);  // ctrl-break from a terminal is the program's, not the window's
    execl(program.c_str(), "meridova-monitor", name.c_str(), owner.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  screen.monitor_pid.store(child);
  for (int waited = 0; waited < MONITOR_START_TIMEOUT_MS; waited += 2) {
    int state = screen.monitor_state.load();
    if (state == MONITOR_READY) return true;
    int status = 0;
    if (state == MONITOR_FAILED || waitpid(child, &status, WNOHANG) == child) break;
    usleep(2000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  screen.monitor_pid.store(0);
  screen.monitor_state.store(MONITOR_FAILED);
  return false;
}

bool show_screen(ScreenMemory& screen) {
  if (screen.headless != 0) return screen.monitor_state.load() == MONITOR_READY;
  int state = screen.monitor_state.load();
  int monitor = screen.monitor_pid.load();
  if (state == MONITOR_READY && monitor > 0 && !monitor_gone(screen, monitor)) return true;
  if (state == MONITOR_FAILED) return false;
  if (!display_may_exist()) {
    screen.monitor_state.store(MONITOR_FAILED);
    return false;
  }
  return start_monitor(screen);
}

}  // namespace

bool ensure_monitor() {
  share_screen();
  ScreenMemory& screen = screen_memory();
  if (show_screen(screen)) return true;
  // Nobody will watch this program's pid for it: it must not hold a name it may never free.
  unshare_screen();
  return false;
}

void check_monitor_alive() {
  static timespec last{};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);  // answered in user space: no system call
  long elapsed = (now.tv_sec - last.tv_sec) * 1'000'000'000L + (now.tv_nsec - last.tv_nsec);
  if (elapsed < LIVENESS_CHECK_NS) return;
  last = now;
  ScreenMemory& screen = screen_memory();
  int monitor = screen.monitor_pid.load();
  if (monitor <= 0 || screen.monitor_state.load() != MONITOR_READY) return;
  if (!monitor_gone(screen, monitor)) return;
  screen.monitor_pid.store(0);
  screen.monitor_state.store(MONITOR_NONE);
  // A test driver that has gone can no longer take its screen's name away.
  if (screen.headless != 0) remove_own_screen_name();
  std::fprintf(stderr, "MERIDOVA: the screen's window has gone; the work files are kept\n");
  std::exit(1);
}
