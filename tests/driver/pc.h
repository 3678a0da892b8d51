// The test driver: a PC without a window on which the real programs run.
//
// A Pc is a fresh scratch directory that serves as the programs' home (the fonts and button
// pictures of the build's home folder are linked in, its settings files copied), with a headless
// screen of its own. A test starts a program there, types and clicks as a user would, waits
// until the program has dealt with the input and is idle again, and reads what the screen shows:
//
//   Pc pc{{"DATA.DAT", "1 2\r\n3 4\r\n"}};
//   pc.start("GRAPH.PGM").keys("fl").type("DATA").key(ENTER);
//   EXPECT_TRUE(pc.shows("File DATA corrupted"));
//
// Every Pc has its own directory and screen, so tests run in parallel. The scratch directory
// is removed at the end unless the test failed; then its path is printed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_memory.h"

// How long a test waits for a program to come to what it waits for before it fails. Only a hang
// takes that long: it is ample for a machine busy to its limit, where a start that takes half a
// second on an idle machine has been seen to take twenty.
inline constexpr double HANG_SECONDS = 60;

struct PcFile {
  std::string name;  // as the program would name it, relative to its directory
  std::string contents;
};

struct PcOptions {
  // The working directory's own name inside the scratch folder: "" for a short one. A test may
  // give a long one, with blanks, to see that the programs do not care.
  std::string directory_name;
  // How long a program may take to become idle before the test fails, in seconds.
  double timeout_seconds = HANG_SECONDS;
};

enum MouseButton : uint8_t { LEFT_BUTTON = 1, RIGHT_BUTTON = 2 };

struct ScreenPoint {
  int x;
  int y;
};

// Keys by name, as the BIOS reports them.
inline constexpr KeyStroke ENTER{13, 0x1C};
inline constexpr KeyStroke ESC{27, 0x01};
inline constexpr KeyStroke TAB{9, 0x0F};
inline constexpr KeyStroke SHIFT_TAB{0, 0x0F};
inline constexpr KeyStroke BACKSPACE{8, 0x0E};
inline constexpr KeyStroke UP{0, 0x48};
inline constexpr KeyStroke DOWN{0, 0x50};
inline constexpr KeyStroke LEFT{0, 0x4B};
inline constexpr KeyStroke RIGHT{0, 0x4D};
inline constexpr KeyStroke HOME{0, 0x47};
inline constexpr KeyStroke END{0, 0x4F};
inline constexpr KeyStroke PAGE_UP{0, 0x49};
inline constexpr KeyStroke PAGE_DOWN{0, 0x51};
inline constexpr KeyStroke INSERT{0, 0x52};
inline constexpr KeyStroke DELETE{0, 0x53};
inline constexpr KeyStroke F1{0, 0x3B};
inline constexpr KeyStroke F2{0, 0x3C};
inline constexpr KeyStroke F3{0, 0x3D};
inline constexpr KeyStroke F4{0, 0x3E};
inline constexpr KeyStroke F5{0, 0x3F};
inline constexpr KeyStroke F6{0, 0x40};
inline constexpr KeyStroke F7{0, 0x41};
inline constexpr KeyStroke F8{0, 0x42};
inline constexpr KeyStroke F9{0, 0x43};
inline constexpr KeyStroke F10{0, 0x44};

// Alt and a letter: ascii 0 and the letter's scan code.
KeyStroke alt_key(char letter);
// Ctrl and a letter: the control character and the letter's scan code.
KeyStroke ctrl_key(char letter);
// A key by its name ("ENTER", "F7", "ALT+I", "CTRL+Z", or one character); none when unknown.
std::optional<KeyStroke> key_named(std::string_view name);

// The build's home folder (the programs, fonts and settings) and where scratch folders go: the
// build's own unless MERIDOVA_HOME or MERIDOVA_TEST_SCRATCH name others.
std::string pc_home_directory();
std::string pc_scratch_root();

// The text on a screen: every written string whose pixels are still as written, row by row, a
// line per row. Text written over since, or wiped, is no longer there.
std::string screen_text(const ScreenMemory& screen);
// Whether the screen shows the text, within a line or within one written string.
bool screen_shows(const ScreenMemory& screen, std::string_view text);

// Removes the screens that killed test runs left behind: a minute old or more, no program
// holding them and their keeper gone. The first Pc of a process calls it.
void remove_stale_screens();

struct Pc {
  explicit Pc(const std::vector<PcFile>& files = {}, PcOptions options = {});
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // Starts a program of the home folder (or a host path) in the directory and waits until it
  // is idle or has ended.
  Pc& start(const std::string& program, const std::vector<std::string>& arguments = {});

  Pc& key(KeyStroke key);
  // Each character as a key of its own, waiting for the program after each: menu letters.
  Pc& keys(std::string_view characters);
  // The characters typed in one go, then a wait: text for a field.
  Pc& type(std::string_view text);
  Pc& move(int x, int y);
  // A press and release a millisecond apart.
  Pc& click(int x, int y, MouseButton button = LEFT_BUTTON);
  Pc& drag(ScreenPoint from, ScreenPoint to, MouseButton button = LEFT_BUTTON, int steps = 8);
  // A button pressed and held, and its release: what comes between is up to the test.
  Pc& press(int x, int y, MouseButton button = LEFT_BUTTON);
  Pc& release(int x, int y, MouseButton button = LEFT_BUTTON);
  // Waits until the condition holds, looking again each time the program has drawn or waited;
  // false (and a test failure) when it does not within the timeout.
  bool wait_until(const std::function<bool()>& condition);
  // Ctrl-break, as the window's close button sends it.
  Pc& request_break();

  // True when the program is idle (waiting for input with all input read) or has ended; a
  // failure of the test when it is neither within the timeout.
  bool wait_idle();
  bool running();
  // Waits for the program to end; its exit code, or -1 after the timeout (a test failure) or
  // when it was ended by a signal.
  int exit_code();
  // Waits for the program to end; the signal that ended it, or 0 when it exited by itself or
  // did not end within the timeout (a test failure).
  int end_signal();
  // Ends the program at once, as a crash would.
  void kill_program(int signal_number);
  pid_t program_pid() const { return pid; }

  // The text on the screen: every written string whose pixels are still as written, row by
  // row, a line per row.
  std::string screen_text() const;
  bool shows(std::string_view text) const;
  int pixel(int x, int y) const;  // -1 outside the screen
  // The screen as a PNG through the palette; false when it could not be written.
  bool save_png(const std::string& path) const;

  ScreenMemory& screen() const { return *handle.screen; }
  const std::string& directory() const { return work_directory; }
  std::string path_of(const std::string& name) const;
  std::optional<std::string> read_file(const std::string& name) const;
  bool write_file(const std::string& name, std::string_view contents) const;
  // What the program wrote to its standard output and error.
  std::string output() const;

 private:
  void send_input();
  bool push_key_waiting(KeyStroke key);
  void push_mouse(int x, int y, uint8_t buttons);
  // True once the program has ended. An ended program is left unreaped, so that its pid and
  // process group cannot pass to another process while this Pc may still signal them.
  bool ended_yet(bool block);
  bool wait_end();
  // Ends what is left of the program's group and collects the program.
  void finish_program();

  PcOptions options;
  std::string scratch;         // removed at the end
  std::string work_directory;  // the programs' C:
  ScreenHandle handle;
  pid_t pid = 0;
  bool ended = false;
  int exit_status = -1;  // once ended by itself
  int exit_signal = 0;   // once ended by a signal
};
