// GRAPH.PGM in the real window, under a virtual X server that each test starts for itself: the
// window's close button asks "Terminate MERIDOVA?", "/full" fills the display, and a new
// screen mode chosen in Options shows in the same window. Skipped where Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/screen_memory.h"
#include "tests/driver/pc.h"
#include "tests/support/process_helpers.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

// What a window manager sends when the user clicks a window's close button: a WM_PROTOCOLS
// client message with WM_DELETE_WINDOW. Spoken in the X protocol itself over the server's local
// socket, so that no client library is needed.
struct XConnection {
  int fd = -1;
  ~XConnection() {
    if (fd >= 0) close(fd);
  }
  bool send_bytes(const std::vector<uint8_t>& bytes) const {
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  bool receive(std::vector<uint8_t>& bytes, size_t count) const {
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
      const ssize_t n = read(fd, bytes.data() + got, count - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }
};

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}
uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
  return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

std::optional<uint32_t> intern_atom(const XConnection& x, const std::string& name) {
  std::vector<uint8_t> request{16, 0};
  const size_t padded = (name.size() + 3) / 4 * 4;
  put16(request, static_cast<uint32_t>(2 + padded / 4));
  put16(request, static_cast<uint32_t>(name.size()));
  put16(request, 0);
  request.insert(request.end(), name.begin(), name.end());
  request.resize(8 + padded, 0);
  std::vector<uint8_t> reply;
  if (!x.send_bytes(request) || !x.receive(reply, 32) || reply[0] != 1) return std::nullopt;
  return get32(reply, 8);
}

bool send_close_request(const std::string& display, uint32_t window) {
  XConnection x;
  x.fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(x.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  std::vector<uint8_t> setup{'l', 0};
  put16(setup, 11);
  put16(setup, 0);
  put16(setup, 0);
  put16(setup, 0);
  put16(setup, 0);
  std::vector<uint8_t> reply;
  if (!x.send_bytes(setup) || !x.receive(reply, 8) || reply[0] != 1) return false;
  const size_t more = (reply[6] | reply[7] << 8) * 4u;
  if (!x.receive(reply, more)) return false;
  const auto protocols = intern_atom(x, "WM_PROTOCOLS");
  const auto delete_window = intern_atom(x, "WM_DELETE_WINDOW");
  if (!protocols || !delete_window) return false;
  std::vector<uint8_t> event{33, 32, 0, 0};  // ClientMessage, format 32
  put32(event, window);
  put32(event, *protocols);
  put32(event, *delete_window);
  event.resize(32, 0);
  std::vector<uint8_t> request{25, 0};  // SendEvent, not propagated
  put16(request, 11);
  put32(request, window);
  put32(request, 0);  // no mask: to the window's own client
  request.insert(request.end(), event.begin(), event.end());
  // A round trip, so that the server has dealt with the event before the socket closes.
  std::vector<uint8_t> focus{43, 0};
  put16(focus, 1);
  return x.send_bytes(request) && x.send_bytes(focus) && x.receive(reply, 32);
}

struct EditorWindow : testing::Test {
  XServer server;
  std::string directory;
  std::string screen_name;
  ScreenHandle screen;
  Child editor;

  void SetUp() override {
    if (!x_tools_installed()) {
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    directory = make_test_directory();
    ASSERT_FALSE(directory.empty());
    link_home_into(directory);
    screen_name = screen_name_for_directory(directory);
    start_x_server(server);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    ASSERT_TRUE(wait_until(
        [&] {
          const std::string size = xdotool({"getdisplaygeometry"});
          return !size.empty() && size.find("Error") == std::string::npos;
        },
        20));
  }

  void TearDown() override {
    if (editor.pid > 0 && !editor.ended) kill_child(editor);
    screen = {};
    stop_x_server(server);
    if (!HasFailure() && !directory.empty()) {
      fs::remove_all(directory);
      fs::remove(dump_path());
    }
  }

  std::string dump_path() const { return directory + ".ppm"; }

  void start_editor(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), directory + "/GRAPH.PGM");
    editor = start_child({directory,
                          arguments,
                          {{"DISPLAY", server.display},
                           {"MERIDOVA_MONITOR", MERIDOVA_MONITOR_PROGRAM},
                           {"MERIDOVA_MONITOR_DUMP", dump_path()}},
                          {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(wait_until([&] { return shows("Select option or type command letter"); }, 20))
        << editor.output;
  }

  std::string xdotool(std::vector<std::string> arguments) const {
    return run_xdotool(server, directory, std::move(arguments));
  }

  std::string window_id() const { return meridova_window_id(server, directory); }

  // Types the keys one at a time through the window; before the next key the editor has taken
  // the last one and waits again, so that no key is typed ahead into a form still opening.
  void type_keys(const std::vector<std::string>& keys) {
    const std::string window = window_id();
    xdotool({"windowfocus", "--sync", window});
    for (size_t k = 0; k < keys.size(); ++k) {
      const uint32_t before = screen.screen->input_seq.load();
      xdotool({"key", keys[k]});
      if (k + 1 == keys.size()) break;
      wait_until(
          [&] {
            const ScreenMemory& memory = *screen.screen;
            const uint32_t seen = memory.input_seq.load();
            return seen != before && memory.waiting.load() == 1 && memory.idle_seq.load() == seen;
          },
          10);
    }
  }

  // A text run on the screen of the editor's directory, as the window shows it.
  bool shows(std::string_view text) {
    if (screen.screen == nullptr) screen = open_screen_by_name(screen_name);
    if (screen.screen == nullptr || screen.screen->monitor_state.load() != MONITOR_READY) {
      return false;
    }
    const uint32_t count = screen.screen->text_run_count.load();
    for (uint32_t i = 0; i < count && i < TEXT_RUN_CAPACITY; ++i) {
      if (std::string_view(screen.screen->text_runs[i].text).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  struct Picture {
    int width = 0;
    int height = 0;
  };
  Picture window_picture() const {
    fs::remove(dump_path());
    // A pid of 0 would signal this test's own process group.
    const pid_t monitor = screen.screen->monitor_pid.load();
    if (monitor <= 0) return {};
    kill(monitor, SIGUSR1);
    if (!wait_until([&] { return fs::exists(dump_path()); }, 10)) return {};
    std::ifstream file(dump_path(), std::ios::binary);
    std::string magic;
    Picture picture;
    file >> magic >> picture.width >> picture.height;
    return picture;
  }
};

TEST_F(EditorWindow, TheCloseButtonAsksTerminateMeridova) {
  start_editor({"/vga"});
  ASSERT_NE(screen.screen, nullptr);
  const uint32_t window = static_cast<uint32_t>(std::stoul(window_id()));
  ASSERT_TRUE(send_close_request(server.display, window));
  ASSERT_TRUE(wait_until([&] { return shows("Terminate MERIDOVA?"); }, 10)) << editor.output;
  type_keys({"n"});
  // No goes back to the main menu, which takes the next command.
  type_keys({"o"});
  ASSERT_TRUE(wait_until([&] { return shows("Reset"); }, 10));
  type_keys({"Escape"});
  EXPECT_FALSE(editor.ended);
  ASSERT_TRUE(send_close_request(server.display, window));
  ASSERT_TRUE(wait_until([&] { return shows("Terminate MERIDOVA?"); }, 10));
  type_keys({"y"});
  EXPECT_EQ(wait_child(editor, 20), 0);
  EXPECT_FALSE(fs::exists(directory + "/MV_WORK0"));
}

TEST_F(EditorWindow, FullFillsTheDisplay) {
  start_editor({"/vga", "/full"});
  const Picture picture = window_picture();
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 768);
  type_keys({"q"});
  EXPECT_EQ(wait_child(editor, 20), 0);
}

TEST_F(EditorWindow, ANewScreenModeFromOptionsShowsInTheSameWindow) {
  start_editor({"/vga"});
  const std::string window = window_id();
  ASSERT_EQ(screen.screen->mode, 18);
  // Options, Change, down to the screen mode, one choice left (EGA), accept.
  type_keys({"o", "c", "Down", "Down", "Down", "Down", "Down", "Left", "Return"});
  ASSERT_TRUE(wait_until(
      [&] { return screen.screen->mode == 16 && shows("Select option or type command letter"); },
      20))
      << "mode " << screen.screen->mode;
  EXPECT_EQ(window_id(), window) << "the same window";
  std::ifstream video(directory + "/MVVIDEO.INI");
  int mode = 0;
  video >> mode;
  EXPECT_EQ(mode, 16) << "the new mode is kept for the next start";
  type_keys({"q"});
  EXPECT_EQ(wait_child(editor, 20), 0);
}

}  // namespace
