// compose-drag-latency: how soon the real window shows a dragged outline, and what a polling
// command left alone costs, measured under a virtual X server with the monitor.
//
// The editor loads a display of one frame, CHANGE FRAME and Position start the drag,
// and the mouse is moved over the window by xdotool step by step. For each step it prints the
// time from the move being sent to the editor having read it and drawn the outline again (the
// idle protocol says when), and to the monitor's next painted frame (a dump it is asked for,
// which it writes where it paints). Then the drag is left alone and the processor time of the
// editor and the monitor is read over a few seconds.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/screen_memory.h"
#include "tests/driver/pc.h"
#include "tests/editor/editor_pc.h"
#include "tests/support/process_helpers.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpu_seconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  file >> nanoseconds;
  return nanoseconds / 1e9;
}

void prepare_home(const std::string& directory) {
  link_home_into(directory);
  std::ofstream(fs::path(directory) / "MVVIDEO.INI", std::ios::binary) << "18 1.370000E+00 1\r\n";
}

bool write_host_file(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  return static_cast<bool>(file);
}

// A display of one frame in the middle of the page.
bool leave_display(const std::string& directory) {
  DisplayFile display;
  display.objects = {sample_frame(15000, 12000)};
  return write_host_file(directory + "/FRAME.DCF", write_display(display));
}

bool idle(const ScreenMemory& screen) {
  return screen.waiting.load() == 1 && screen.idle_seq.load() == screen.input_seq.load();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int measure() {
  if (!x_tools_installed()) {
    std::fprintf(stderr, "Xvfb or xdotool is not installed\n");
    return 2;
  }
  const std::string directory = make_test_directory();
  prepare_home(directory);
  if (!leave_display(directory)) return 1;
  XServer server;
  start_x_server(server);
  if (server.display.empty()) return 1;
  const std::string dump = directory + ".ppm";
  Child editor = start_child({directory,
                              {directory + "/GRAPH.PGM", "/vga"},
                              {{"DISPLAY", server.display},
                               {"MERIDOVA_MONITOR", MERIDOVA_MONITOR_PROGRAM},
                               {"MERIDOVA_MONITOR_DUMP", dump}},
                              {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}});
  ScreenHandle handle;
  const std::string screen_name = screen_name_for_directory(directory);
  const bool started = wait_until(
      [&] {
        if (handle.screen == nullptr) handle = open_screen_by_name(screen_name);
        return handle.screen != nullptr && handle.screen->monitor_state.load() == MONITOR_READY &&
               screen_shows(*handle.screen, "Select option or type command letter");
      },
      20);
  int result = 1;
  if (started) {
    ScreenMemory& screen = *handle.screen;
    const std::string window = meridova_window_id(server, directory);
    run_xdotool(server, directory, {"windowfocus", "--sync", window});
    run_xdotool(server, directory, {"key", "--delay", "60", "f", "l"});
    run_xdotool(server, directory, {"type", "--delay", "60", "FRAME"});
    run_xdotool(server, directory, {"key", "--delay", "60", "Return", "c", "p"});
    wait_until([&] { return screen_shows(screen, "Move to new position") && idle(screen); }, 10);
    // The window opens at the picture's size, so window and screen pixels are one.
    int x = screen.mouse_x.load(), y = screen.mouse_y.load();
    std::vector<double> drawn, painted, sent;
    for (int step = 0; step < 40; ++step) {
      x += step % 2 == 0 ? 3 : 2;
      y += 1;
      const uint32_t seen = screen.input_seq.load();
      const auto start = Clock::now();
      run_xdotool(server, directory,
                  {"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
      sent.push_back(ms_since(start));
      if (!wait_until([&] { return screen.input_seq.load() != seen && idle(screen); }, 5)) break;
      drawn.push_back(ms_since(start));
      fs::remove(dump);
      kill(screen.monitor_pid.load(), SIGUSR1);
      if (!wait_until([&] { return fs::exists(dump); }, 5)) break;
      painted.push_back(ms_since(start));
    }
    // The dump's own cost: asked for with nothing changed, right after a painted frame.
    std::vector<double> dump_alone;
    for (int i = 0; i < 10; ++i) {
      fs::remove(dump);
      const auto start = Clock::now();
      kill(screen.monitor_pid.load(), SIGUSR1);
      if (!wait_until([&] { return fs::exists(dump); }, 5)) break;
      dump_alone.push_back(ms_since(start));
    }
    std::printf("steps measured: %zu\n", painted.size());
    std::printf("a dump asked for with nothing changed (median): %.1f ms\n", median(dump_alone));
    std::printf("xdotool call (median): %.1f ms\n", median(sent));
    std::printf("move to outline drawn (median, worst): %.1f ms, %.1f ms\n", median(drawn),
                drawn.empty() ? 0 : *std::max_element(drawn.begin(), drawn.end()));
    std::printf("move to frame painted (median, worst): %.1f ms, %.1f ms\n", median(painted),
                painted.empty() ? 0 : *std::max_element(painted.begin(), painted.end()));

    // Left alone: the drag goes on polling.
    const pid_t monitor = screen.monitor_pid.load();
    wait_until([&] { return idle(screen); }, 5);
    const double editor_before = cpu_seconds(editor.pid), monitor_before = cpu_seconds(monitor);
    const auto start = Clock::now();
    while (ms_since(start) < 5000) usleep(50000);
    const double wall = ms_since(start) / 1000;
    std::printf("left alone for %.1f s: editor %.2f%% of a core, monitor %.2f%%\n", wall,
                100 * (cpu_seconds(editor.pid) - editor_before) / wall,
                100 * (cpu_seconds(monitor) - monitor_before) / wall);
    result = painted.size() == 40 ? 0 : 1;
  } else {
    read_until(editor, "\x01", 1);
    std::fprintf(stderr, "display %s, editor %d, exit %d\n", server.display.c_str(), editor.pid,
                 wait_child(editor, 0.5));
    std::fprintf(stderr, "the editor did not start in the window (screen %s, monitor %d)\n%s\n",
                 handle.screen == nullptr ? "none" : "open",
                 handle.screen == nullptr ? -1 : handle.screen->monitor_state.load(),
                 editor.output.c_str());
  }
  kill_child(editor);
  handle = {};
  stop_x_server(server);
  fs::remove_all(directory);
  fs::remove(dump);
  return result;
}

}  // namespace

int main() { return measure(); }
