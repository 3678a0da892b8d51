// The real window, under a virtual X server that each test starts for itself: it appears, keys
// and a 1 ms click sent by xdotool reach the program, it stays through an exec, and nothing is
// left once the program ends or is killed. Skipped only where Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/screen_memory.h"
#include "tests/support/process_helpers.h"
#include "tests/support/x_protocol.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

// Processor time of a process so far, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The second field is the command name in parentheses, which may itself hold spaces or a ')', so
  // counting starts after the last one.
  size_t close_paren = line.rfind(')');
  if (close_paren == std::string::npos) return 0;
  // Skipping ") " leaves the text at field 3, which is why the loop below counts from 3.
  std::istringstream fields(line.substr(close_paren + 2));
  std::string field;
  long user = 0, system = 0;
  // Fields 14 and 15 are the user and system time in clock ticks. With 100 ticks a second, 150 and
  // 50 make 2.0 seconds.
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) user = std::stol(field);
    if (index == 15) {
      system = std::stol(field);
      break;
    }
  }
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// The monotonic clock does not jump when the system time is set, so the difference of two readings
// is a true duration.
double monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// What the window showed, read back from the monitor's renderer.
struct WindowPicture {
  int width = 0;
  int height = 0;
  // Three bytes a pixel, rows from the top without padding: pixel (x, y) starts at (y * width + x)
  // * 3.
  std::vector<uint8_t> rgb;
};

// A missing, malformed or short file gives an empty picture of width 0, so callers must check the
// size before they index rgb.
WindowPicture read_ppm(const std::string& path) {
  WindowPicture picture;
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  file >> magic >> picture.width >> picture.height >> maximum;
  // One whitespace byte ends the header and >> leaves it unread. Exactly one is taken, because the
  // first pixel byte may look like whitespace too.
  file.get();
  if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) return {};
  picture.rgb.resize(size_t(picture.width) * picture.height * 3);
  file.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
  return file ? picture : WindowPicture{};
}

// The share of the screen's pixels, sampled where a pixel's neighbours have its colour, that
// the window shows in their palette colour, at the place the 4:3 picture puts them.
double agreement(const WindowPicture& picture, const ScreenMemory& screen) {
  int area_w = picture.width, area_h = picture.height;
  // Fits the largest 4:3 rectangle by width first, then by height if that is too tall. For 900 x
  // 400, 675 rows do not fit, so the picture becomes 533 x 400 and starts at column 183.
  int rect_w = area_w, rect_h = area_w * 3 / 4;
  if (rect_h > area_h) {
    rect_h = area_h;
    rect_w = area_h * 4 / 3;
  }
  int rect_x = (area_w - rect_w) / 2, rect_y = (area_h - rect_h) / 2;
  int sampled = 0, agreeing = 0;
  // Starting at 1 and stopping before the last row and column keeps the 3 x 3 neighbourhood inside
  // the screen memory.
  for (int y = 1; y < screen.height - 1; y += 7) {
    for (int x = 1; x < screen.width - 1; x += 7) {
      uint8_t pixel = screen.pixels[y * screen.width + x];
      bool uniform = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          uniform = uniform && screen.pixels[(y + dy) * screen.width + x + dx] == pixel;
        }
      }
      // At the edge of a shape, scaling may round to the neighbour or blend the two; inside a flat
      // patch a shift of one pixel changes nothing.
      if (!uniform) continue;
      // The half aims at the middle of the screen pixel. With a 640-pixel screen in the 900 x 400
      // window, x = 8 gives 8.5 * 533 / 640 = 7, so column 190.
      int wx = rect_x + int((x + 0.5) * rect_w / screen.width);
      int wy = rect_y + int((y + 0.5) * rect_h / screen.height);
      const uint8_t* shown = &picture.rgb[(size_t(wy) * picture.width + wx) * 3];
      uint32_t entry = screen.palette[pixel & 15];
      bool same = true;
      // A palette entry holds red in its lowest byte, then green, then blue, each from 0 to 63.
      // Scaling by 255 / 63 turns 42 into 170; the integer division must round as the renderer's
      // does.
      for (int c = 0; c < 3; ++c) same = same && shown[c] == ((entry >> (8 * c)) & 0x3F) * 255 / 63;
      ++sampled;
      agreeing += same;
    }
  }
  // Fewer than 100 samples count as no agreement, so a nearly empty measurement cannot pass. A 640
  // x 480 screen offers at most 92 * 69 = 6348 samples.
  return sampled < 100 ? 0.0 : double(agreeing) / sampled;
}

// Each test has its own X server, directory and screen name. The probe runs as a child, and the
// test watches it from four sides: EVENTS.TXT for the input it received, the shared memory for its
// screen, the monitor's dump for what was painted, and xdotool for the window as the server knows
// it.
struct RealWindow : testing::Test {
  XServer server;
  std::string directory;
  std::string screen_name;

  void SetUp() override {
    // A skip ends SetUp here, but TearDown still runs, with the directory name empty.
    if (!x_tools_installed()) {
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    directory = make_test_directory();
    ASSERT_FALSE(directory.empty());
    screen_name = screen_name_for_directory(directory);
    start_x_server(server);
    std::string answer;
    ASSERT_TRUE(x_server_answers(server, directory, answer))
        << "Xvfb on " << server.display << ": " << answer;
  }

  void TearDown() override {
    stop_x_server(server);
    // Without the test for an empty name, a skipped run would go on to remove a file called just
    // ".ppm".
    if (!HasFailure() && !directory.empty()) {
      fs::remove_all(directory);
      fs::remove(dump_path());
    }
  }

  // A signal to pid 0 would reach this test's own process group: only a monitor is asked.
  static bool signal_monitor(int monitor, int signal_number) {
    return monitor > 0 && kill(monitor, signal_number) == 0;
  }

  // Has the monitor write what it shows and reads it back. Any failure, such as no monitor or no
  // file in time, gives a picture of width 0.
  WindowPicture capture(int monitor) const {
    // The old dump must go first, because the wait below takes the file's existence as the answer
    // to this request.
    fs::remove(dump_path());
    if (!signal_monitor(monitor, SIGUSR1)) return {};
    if (!wait_until([&] { return fs::exists(dump_path()); }, HANG_SECONDS)) return {};
    return read_ppm(dump_path());
  }

  // The dump lies beside the directory, not in it, so tests see only the program's own files there
  // and TearDown removes it separately.
  std::string dump_path() const { return directory + ".ppm"; }

  // Points the child at this test's server and removes the variables that could lead SDL to a
  // Wayland session or another video driver.
  Child probe(const std::string& what) const {
    return start_child({directory,
                        {PLATFORM_PROBE, what},
                        {{"DISPLAY", server.display},
                         {"MERIDOVA_MONITOR", MERIDOVA_MONITOR_PROGRAM},
                         {"MERIDOVA_MONITOR_DUMP", dump_path()}},
                        {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}});
  }

  std::string xdotool(std::vector<std::string> arguments) const {
    return run_xdotool(server, directory, std::move(arguments));
  }

  std::string window_id() const { return meridova_window_id(server, directory); }

  std::string events() const { return read_text_file(directory + "/EVENTS.TXT"); }

  // Reads the file afresh on each try, since the program adds to it while the test waits. The text
  // may stand anywhere in it.
  bool events_hold(const std::string& text) const {
    return wait_until([&] { return events().find(text) != std::string::npos; }, HANG_SECONDS);
  }

  // Ends the program as a crash would and waits until its monitor has gone too.
  void kill_and_settle(Child& program) const {
    // The pid must be read while the program lives: once the name is gone there is no screen to
    // read it from.
    int monitor = monitor_pid();
    kill_child(program);
    EXPECT_TRUE(wait_until([&] { return !process_running(monitor); }, HANG_SECONDS));
    EXPECT_FALSE(shared_memory_exists(screen_name));
  }

  // Gives 0 when no screen has the name, a value signal_monitor refuses to signal.
  int monitor_pid() const {
    ScreenHandle screen = open_screen_by_name(screen_name);
    return screen.screen != nullptr ? screen.screen->monitor_pid.load() : 0;
  }
};

TEST_F(RealWindow, AppearsAndPassesKeysAndAMillisecondClick) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  std::string window = window_id();
  ASSERT_FALSE(window.empty());
  std::string geometry = xdotool({"getwindowgeometry", "--shell", window});
  int width = 0, height = 0;
  std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
  std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
  // Cross-multiplied to stay in whole numbers: 640 x 480 gives 1920 on both sides. The 4 allows
  // for a size rounded to whole pixels.
  EXPECT_NEAR(width * 3, height * 4, 4) << geometry;  // 4:3

  // Keys sent without a window go to whichever window has the focus, so this must come before
  // them.
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "a", "F1", "alt+i"});
  // Waiting for the last key before clicking fixes the order of the lines that are compared below.
  ASSERT_TRUE(events_hold("key 0 23\n")) << events();
  // The middle of the window is the middle of the screen; the click lasts a millisecond.
  xdotool({"mousemove", "--window", window, std::to_string(width / 2), std::to_string(height / 2),
           "mousedown", "1", "sleep", "0.001", "mouseup", "1"});
  // The release is the last event, so once it is in the file the press must be there too.
  ASSERT_TRUE(events_hold("buttons 0 at")) << events();
  std::string seen = events();
  // Position 0 means nothing came before the first key. Each key line holds the character code, or
  // 0, and the scan code: a is 97 and 30, F1 is 0 and 59.
  EXPECT_EQ(seen.find("key 97 30\nkey 0 59\nkey 0 23\nbuttons 1 at "), 0u) << seen;
  EXPECT_EQ(seen.find("key 105"), std::string::npos) << "Alt+I also typed an i";
  int x = 0, y = 0;
  std::sscanf(seen.c_str() + seen.find("buttons 1 at "), "buttons 1 at %d %d", &x, &y);
  EXPECT_NEAR(x, 320, 2);
  EXPECT_NEAR(y, 240, 2);

  xdotool({"key", "Escape"});
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 0) << program.output;
  int monitor = monitor_pid();
  EXPECT_FALSE(process_running(monitor));
  EXPECT_FALSE(shared_memory_exists(screen_name));
  // The server takes the window away a moment after its owner has gone.
  EXPECT_TRUE(wait_until(
      [this] {
        return xdotool({"search", "--name", "^MERIDOVA$"}).empty();
      },
      HANG_SECONDS));
}

TEST_F(RealWindow, KeysArriveAsTheBiosCodesThem) {
  struct Case {
    const char* key;  // as xdotool names it
    // Character code and scan code as they appear in EVENTS.TXT; the first is 0 for keys that give
    // no character.
    const char* seen;
  };
  const Case cases[] = {
      {"Return", "13 28"},    {"BackSpace", "8 14"}, {"Tab", "9 15"},        {"shift+Tab", "0 15"},
      {"Up", "0 72"},         {"Down", "0 80"},      {"Left", "0 75"},       {"Right", "0 77"},
      {"Home", "0 71"},       {"End", "0 79"},       {"Prior", "0 73"},      {"Next", "0 81"},
      {"Insert", "0 82"},     {"Delete", "0 83"},    {"ctrl+Left", "0 115"}, {"ctrl+End", "0 117"},
      {"F10", "0 68"},        {"shift+F1", "0 84"},  {"ctrl+F2", "0 95"},    {"alt+F3", "0 106"},
      {"F12", "0 134"},       {"ctrl+a", "1 30"},    {"ctrl+z", "26 44"},    {"alt+x", "0 45"},
      {"alt+1", "0 120"},     {"alt+0", "0 129"},    {"A", "65 30"},         {"space", "32 57"},
      {"backslash", "92 43"}, {"KP_Home", "0 71"},
  };
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  xdotool({"windowfocus", "--sync", window_id()});
  // Grows by one line per key and is searched for as a whole, so a lost, doubled or extra event
  // between two keys breaks the match. After two keys it is "key 13 28\nkey 8 14\n".
  std::string expected;
  for (const Case& c : cases) {
    xdotool({"key", c.key});
    expected += std::string("key ") + c.seen + "\n";
    ASSERT_TRUE(events_hold(expected)) << c.key << " gave\n" << events();
  }
  // Binds the character to an unused keycode first, so that xdotool has a key to press for it.
  ASSERT_TRUE(map_spare_keycode(server.display, 0xE9));  // the keysym of é
  xdotool({"type", "\xC3\xA9"});                         // é, code page 437's 130
  expected += "key 130 0\n";
  EXPECT_TRUE(events_hold(expected)) << events();
  kill_and_settle(program);
}

TEST_F(RealWindow, ShowsTheScreenMemoryPixelForPixelAtAnySize) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  // Held to the end of the test, so that the captures are compared with the live screen memory.
  ScreenHandle screen = open_screen_by_name(screen_name);
  ASSERT_NE(screen.screen, nullptr);
  int monitor = screen.screen->monitor_pid.load();
  WindowPicture first = capture(monitor);
  ASSERT_GT(first.width, 0);
  EXPECT_GT(agreement(first, *screen.screen), 0.99);
  // Squeezed into a wide window the picture keeps its 4:3 shape, with black beside it.
  // The window has its new size before the monitor has painted it at that size.
  xdotool({"windowsize", "--sync", window_id(), "900", "400"});
  WindowPicture wide;
  // The result is not needed: a capture at the old size only leads to another try, and the width
  // check after the wait decides.
  wait_until(
      [&] {
        wide = capture(monitor);
        return wide.width == 900;
      },
      HANG_SECONDS);
  ASSERT_EQ(wide.width, 900);
  EXPECT_GT(agreement(wide, *screen.screen), 0.99);
  // Row 200, column 10 lies left of the picture, which starts at column 183, so its red byte must
  // be 0.
  EXPECT_EQ(wide.rgb[(200 * 900 + 10) * 3], 0);
  kill_and_settle(program);
}

TEST_F(RealWindow, ThePointerGoesWhereTheProgramPutsTheMouse) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  std::string window = window_id();
  xdotool({"windowfocus", "--sync", window});
  // Puts the pointer somewhere else first, so the later position can only come from the program's
  // own move.
  xdotool({"mousemove", "--window", window, "300", "300"});
  xdotool({"key", "p"});
  ASSERT_TRUE(events_hold("placed\n")) << events();
  // The window's picture starts at its corner (the window is 4:3); pixel (100, 150) of 640 x 480.
  std::string geometry = xdotool({"getwindowgeometry", "--shell", window});
  int width = 0, height = 0, left = 0, top = 0;
  std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &left);
  std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &top);
  std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
  std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
  // The centre of pixel 100 is 100.5 / 640 of the width, written as 201 / 1280 to stay in
  // integers; 150.5 / 480 becomes 301 / 960. In a 640 x 480 window that is offset (100, 150).
  int want_x = left + (201 * width) / 1280, want_y = top + (301 * height) / 960;
  bool arrived = wait_until(
      [&] {
        std::string at = xdotool({"getmouselocation", "--shell"});
        int x = -1, y = -1;
        std::sscanf(at.c_str() + at.find("X="), "X=%d", &x);
        std::sscanf(at.c_str() + at.find("Y="), "Y=%d", &y);
        return std::abs(x - want_x) <= 1 && std::abs(y - want_y) <= 1;
      },
      HANG_SECONDS);
  EXPECT_TRUE(arrived) << xdotool({"getmouselocation", "--shell"}) << " wanted " << want_x << ","
                       << want_y;
  // A click there is seen at the pixel the program chose.
  xdotool({"click", "1"});
  ASSERT_TRUE(events_hold("buttons 0 at")) << events();
  // The click must give back exactly the pixel that was set, so converting to window coordinates
  // and back loses nothing.
  EXPECT_NE(events().find("buttons 1 at 100 150\n"), std::string::npos) << events();
  kill_and_settle(program);
}

TEST_F(RealWindow, TheMouseCursorIsDrawnFromTheDriversMasks) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  ScreenHandle screen = open_screen_by_name(screen_name);
  ASSERT_NE(screen.screen, nullptr);
  const ScreenMemory& memory = *screen.screen;
  std::string window = window_id();
  // Make the window 1280 x 960 so that each screen pixel is two window pixels each way.
  xdotool({"windowsize", "--sync", window, "1280", "960"});
  xdotool({"windowfocus", "--sync", window});
  xdotool({"mousemove", "--window", window, "401", "301"});  // screen pixel (200, 150)
  // The monitor stores the pointer in screen pixels, 401 / 2 = 200. Capturing before that could
  // show the cursor at an earlier place.
  ASSERT_TRUE(wait_until([&] { return memory.mouse_x.load() == 200; }, HANG_SECONDS));
  // The picture may be in the middle of the display-sized window; find where it starts.
  auto shown_at = [&](const WindowPicture& picture, int x, int y) {
    int rect_w = picture.width, rect_h = picture.width * 3 / 4;
    if (rect_h > picture.height) {
      rect_h = picture.height;
      rect_w = picture.height * 4 / 3;
    }
    // The centre of screen pixel x is (2x + 1) / 1280 of the picture's width: x = 200 gives 401,
    // where the mouse was put.
    int wx = (picture.width - rect_w) / 2 + (2 * x + 1) * rect_w / 1280;
    int wy = (picture.height - rect_h) / 2 + (2 * y + 1) * rect_h / 960;
    const uint8_t* rgb = &picture.rgb[(size_t(wy) * picture.width + wx) * 3];
    return uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
  };
  // Packs the expected colour as shown_at does, red highest, although the palette keeps red in its
  // lowest byte.
  auto memory_colour = [&](int x, int y) {
    uint32_t entry = memory.palette[memory.pixels[y * memory.width + x] & 15];
    auto c = [&](int shift) { return ((entry >> shift) & 0x3F) * 255 / 63; };
    return c(0) << 16 | c(8) << 8 | c(16);
  };
  WindowPicture with_cursor = capture(memory.monitor_pid.load());
  // Must stop the test on a failed capture, because shown_at indexes the picture without checking
  // its size.
  ASSERT_EQ(with_cursor.width, 1280);
  // The arrow: its tip is the screen mask's 0 over a clear cursor bit (black), the pixel inside
  // it a cursor bit (white); beyond its 16 x 16 the picture is the memory's.
  EXPECT_EQ(shown_at(with_cursor, 200, 150), 0x000000u);
  EXPECT_EQ(shown_at(with_cursor, 201, 152), 0xFFFFFFu);
  EXPECT_EQ(shown_at(with_cursor, 230, 150), memory_colour(230, 150));
  xdotool({"key", "h"});
  // The program reports the hidden cursor before the next capture is asked for, or the arrow could
  // still be in it.
  ASSERT_TRUE(events_hold("hidden\n")) << events();
  WindowPicture hidden = capture(memory.monitor_pid.load());
  // The same two pixels that showed the arrow now show what the screen memory holds there.
  EXPECT_EQ(shown_at(hidden, 200, 150), memory_colour(200, 150));
  EXPECT_EQ(shown_at(hidden, 201, 152), memory_colour(201, 152));
  kill_and_settle(program);
}

TEST_F(RealWindow, FullWindowFillsTheDisplay) {
  Child program = probe("window-full");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  ScreenHandle screen = open_screen_by_name(screen_name);
  ASSERT_NE(screen.screen, nullptr);
  WindowPicture picture = capture(screen.screen->monitor_pid.load());
  EXPECT_EQ(picture.width, 1024);
  // 1024 x 768 is itself 4:3, so the picture covers the whole window without black bars.
  EXPECT_EQ(picture.height, 768);
  EXPECT_GT(agreement(picture, *screen.screen), 0.99);
  kill_and_settle(program);
}

TEST_F(RealWindow, TheLaunchersTitleAppearsInTheWindow) {
#ifndef LAUNCHER_PROGRAM
  GTEST_SKIP() << "the launcher is not part of this build";
#else
  Child launcher = start_child({directory,
                                {LAUNCHER_PROGRAM, "/vga"},
                                {{"DISPLAY", server.display},
                                 {"MERIDOVA_MONITOR", MERIDOVA_MONITOR_PROGRAM},
                                 {"MERIDOVA_MONITOR_DUMP", dump_path()}},
                                {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}});
  ScreenHandle screen;
  // Called again and again by the wait. The handle lives outside it, so the screen is opened once,
  // as soon as the launcher has made it, and stays open for the checks that follow.
  auto title_written = [&] {
    if (screen.screen == nullptr) screen = open_screen_by_name(screen_name);
    // Text counts only once the monitor is ready, since the checks after the wait need its window
    // and its capture.
    if (screen.screen == nullptr || screen.screen->monitor_state.load() != MONITOR_READY) {
      return false;
    }
    uint32_t count = screen.screen->text_run_count.load();
    // The second bound keeps the read inside the array even if the count is larger than its
    // capacity.
    for (uint32_t i = 0; i < count && i < TEXT_RUN_CAPACITY; ++i) {
      // The view makes this a comparison of the whole text; two char pointers would compare
      // addresses.
      if (std::string_view(screen.screen->text_runs[i].text) == "MERIDOVA") return true;
    }
    return false;
  };
  ASSERT_TRUE(wait_until(title_written, HANG_SECONDS)) << launcher.output;
  EXPECT_EQ(screen.screen->mode, 18);
  std::string window = window_id();
  EXPECT_FALSE(window.empty());
  WindowPicture picture = capture(screen.screen->monitor_pid.load());
  ASSERT_GT(picture.width, 0);
  EXPECT_GT(agreement(picture, *screen.screen), 0.99);
  kill_and_settle(launcher);
#endif
}

TEST_F(RealWindow, StaysOpenAndUnchangedWhileOneProgramReplacesAnother) {
  Child program = probe("window-exec");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  std::string window = window_id();
  // Window and monitor are noted before the exec, to be compared with what is found after it.
  int monitor = monitor_pid();
  ASSERT_GT(monitor, 0);
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "x"});
  ASSERT_TRUE(events_hold("exec\n")) << events();
  xdotool({"key", "y"});
  // The y is sent only after the exec line appears, and must still reach the program through the
  // same window.
  ASSERT_TRUE(events_hold("key 121 21\n")) << events();
  EXPECT_EQ(window_id(), window);
  EXPECT_EQ(monitor_pid(), monitor);
  EXPECT_TRUE(process_running(monitor));
  xdotool({"key", "Escape"});
  // An exec keeps the process id, so waiting for the first child also waits for the program that
  // replaced it.
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 0) << program.output;
  EXPECT_FALSE(process_running(monitor));
  EXPECT_FALSE(shared_memory_exists(screen_name));
}

TEST_F(RealWindow, AKilledProgramLeavesNoProcessAndNoSharedMemory) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  int monitor = monitor_pid();
  ASSERT_GT(monitor, 0);
  // SIGKILL cannot be caught, so the program does no tidying; the monitor has to notice the death,
  // remove the name and end itself.
  kill_child(program);  // SIGKILL
  EXPECT_TRUE(wait_until([&] { return !process_running(monitor); }, HANG_SECONDS));
  EXPECT_FALSE(shared_memory_exists(screen_name)) << "the monitor takes a killed owner's name";
  // The server takes the window away once it has seen its owner's connection close.
  EXPECT_TRUE(wait_until(
      [this] {
        return xdotool({"search", "--name", "^MERIDOVA$"}).empty();
      },
      HANG_SECONDS));
}

TEST_F(RealWindow, LosingTheWindowEndsTheProgramAndKeepsItsFiles) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  xdotool({"windowfocus", "--sync", window_id()});
  xdotool({"key", "k"});
  // The key must be on file before the monitor is killed, because the file is compared whole
  // afterwards.
  ASSERT_TRUE(events_hold("key 107 37\n")) << events();
  ASSERT_TRUE(signal_monitor(monitor_pid(), SIGKILL));
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 1);
  EXPECT_NE(program.output.find("window has gone"), std::string::npos) << program.output;
  // Equality, not a search: the line written earlier is kept and losing the window adds no event.
  EXPECT_EQ(events(), "key 107 37\n");
  // The monitor was killed outright, so here the program's own exit has to remove the name.
  EXPECT_FALSE(shared_memory_exists(screen_name));
}

TEST_F(RealWindow, CtrlCAndCtrlBreakInTheWindowAreCtrlBreak) {
  Child program = probe("window-break");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  xdotool({"windowfocus", "--sync", window_id()});
  xdotool({"key", "ctrl+c"});
  ASSERT_TRUE(events_hold("break\n")) << events();
  xdotool({"key", "ctrl+Pause"});
  ASSERT_TRUE(events_hold("break\nbreak\n")) << events();
  // Ctrl+letter otherwise arrives as its control code, as ctrl+a gives 1, so an unhandled Ctrl+C
  // would show as key 3.
  EXPECT_EQ(events().find("key 3 "), std::string::npos);
  kill_and_settle(program);
}

TEST_F(RealWindow, WithoutAUsableDisplayTheModeCannotBeSet) {
  // The last two cases name a working X server but choose an SDL driver that shows no window,
  // which must count as failure too.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> set;
  };
  const Case cases[] = {
      {"a display that does not exist", {{"DISPLAY", ":9999"}}},
      {"SDL's offscreen driver", {{"DISPLAY", server.display}, {"SDL_VIDEODRIVER", "offscreen"}}},
      {"SDL's dummy driver", {{"DISPLAY", server.display}, {"SDL_VIDEODRIVER", "dummy"}}},
  };
  for (const Case& c : cases) {
    auto set = c.set;
    set.emplace_back("MERIDOVA_MONITOR", MERIDOVA_MONITOR_PROGRAM);
    // Built here and not with probe(), which would set the test's own display and strip
    // SDL_VIDEODRIVER.
    Child program = start_child({directory, {PLATFORM_PROBE, "window"}, set, {"WAYLAND_DISPLAY"}});
    // Exit code 3 means the mode could not be set; a refused second instance ends with 1.
    EXPECT_EQ(wait_child(program, HANG_SECONDS), 3) << c.what << ": " << program.output;
    EXPECT_FALSE(shared_memory_exists(screen_name)) << c.what;
  }
}

TEST_F(RealWindow, AWaitingProgramAndItsMonitorUseAlmostNoProcessor) {
  Child program = probe("window");
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  int monitor = monitor_pid();
  ASSERT_GT(monitor, 0);
  xdotool({"mousemove", "--window", window_id(), "100", "100"});
  usleep(1'500'000);  // part of the measurement: the window settles into its idle pace
  double start = monotonic_seconds();
  // Both figures count from the start of each process, so the start-up cost is taken off by
  // subtracting this sum later.
  double busy_before = cpu_seconds(program.pid) + cpu_seconds(monitor);
  usleep(3'000'000);  // the measurement: three seconds of idling
  double busy = cpu_seconds(program.pid) + cpu_seconds(monitor) - busy_before;
  // Divides by the time that really passed, since usleep may sleep longer than asked. 0.03 busy
  // seconds in 3 are 1% of one core.
  double share = 100 * busy / (monotonic_seconds() - start);
  std::printf("idle program and monitor: %.2f%% of a core\n", share);
  RecordProperty("idle_cpu_percent", std::to_string(share));
  EXPECT_LT(share, 5.0);  // loose: the aim is under 1%, a busy machine adds noise
  kill_and_settle(program);
}

}  // namespace
