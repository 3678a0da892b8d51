// GRAPH.PGM in the real window, under a virtual X server that each test starts for itself: the
// window's close button asks "Terminate MERIDOVA?", "/full" fills the display, and a new
// screen mode chosen in Options shows in the same window. Skipped where Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/screen_memory.h"
#include "tests/driver/pc.h"
#include "tests/support/process_helpers.h"
#include "tests/support/x_protocol.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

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
    std::string answer;
    ASSERT_TRUE(x_server_answers(server, directory, answer))
        << "Xvfb on " << server.display << ": " << answer;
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
    ASSERT_TRUE(
        wait_until([&] { return waits_on("Select option or type command letter"); }, HANG_SECONDS))
        << editor.output;
  }

  std::string xdotool(std::vector<std::string> arguments) const {
    return run_xdotool(server, directory, std::move(arguments));
  }

  std::string window_id() const { return meridova_window_id(server, directory); }

  // Types the keys one at a time through the window; after each the editor has taken it and
  // waits again, or has ended, so that no key is typed ahead into a form still opening.
  void type_keys(const std::vector<std::string>& keys) {
    const std::string window = window_id();
    xdotool({"windowfocus", "--sync", window});
    for (const std::string& key : keys) {
      const uint32_t before = screen.screen->input_seq.load();
      xdotool({"key", key});
      ASSERT_TRUE(wait_until(
          [&] {
            return !process_running(editor.pid) ||
                   (screen.screen->input_seq.load() != before && idle());
          },
          HANG_SECONDS))
          << "the editor did not take " << key << " and wait again";
    }
  }

  // Waiting for a key, with every key it was given seen.
  bool idle() const {
    const ScreenMemory& memory = *screen.screen;
    return memory.waiting.load() == 1 && memory.idle_seq.load() == memory.input_seq.load();
  }

  // Text on the screen of the editor's directory, as the window shows it: text since written
  // over, as a closed prompt's, is not.
  bool shows(std::string_view text) {
    if (screen.screen == nullptr) screen = open_screen_by_name(screen_name);
    return screen.screen != nullptr && screen.screen->monitor_state.load() == MONITOR_READY &&
           screen_shows(*screen.screen, text);
  }

  // The prompt or menu is up and the editor waits on it for a key.
  bool waits_on(std::string_view text) { return shows(text) && idle(); }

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
    if (!wait_until([&] { return fs::exists(dump_path()); }, HANG_SECONDS)) return {};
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
  ASSERT_TRUE(wait_until([&] { return waits_on("Terminate MERIDOVA?"); }, HANG_SECONDS))
      << editor.output;
  type_keys({"n"});
  // No goes back to the main menu, which takes the next command.
  type_keys({"o"});
  ASSERT_TRUE(wait_until([&] { return waits_on("Reset"); }, HANG_SECONDS));
  type_keys({"Escape"});
  EXPECT_TRUE(process_running(editor.pid));
  // The first question is gone from the screen: only the second one counts.
  ASSERT_FALSE(shows("Terminate MERIDOVA?"));
  ASSERT_TRUE(send_close_request(server.display, window));
  ASSERT_TRUE(wait_until([&] { return waits_on("Terminate MERIDOVA?"); }, HANG_SECONDS));
  type_keys({"y"});
  EXPECT_EQ(wait_child(editor, HANG_SECONDS), 0);
  EXPECT_FALSE(fs::exists(directory + "/MV_WORK0"));
}

TEST_F(EditorWindow, FullFillsTheDisplay) {
  start_editor({"/vga", "/full"});
  const Picture picture = window_picture();
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 768);
  type_keys({"q"});
  EXPECT_EQ(wait_child(editor, HANG_SECONDS), 0);
}

TEST_F(EditorWindow, ANewScreenModeFromOptionsShowsInTheSameWindow) {
  start_editor({"/vga"});
  const std::string window = window_id();
  ASSERT_EQ(screen.screen->mode, 18);
  // Options, Change, down to the screen mode, one choice left (EGA), accept.
  type_keys({"o", "c", "Down", "Down", "Down", "Down", "Down", "Left", "Return"});
  // Waiting again in the new mode, the display sketched on the new screen: the mode is kept
  // before the editor waits for the next command.
  ASSERT_TRUE(wait_until(
      [&] { return screen.screen->mode == 16 && waits_on("Select Redraw to view edits"); },
      HANG_SECONDS))
      << "mode " << screen.screen->mode << ", the screen:\n"
      << screen_text(*screen.screen);
  EXPECT_EQ(window_id(), window) << "the same window";
  std::ifstream video(directory + "/MVVIDEO.INI");
  int mode = 0;
  video >> mode;
  EXPECT_EQ(mode, 16) << "the new mode is kept for the next start";
  type_keys({"q"});
  EXPECT_EQ(wait_child(editor, HANG_SECONDS), 0);
}

}  // namespace
