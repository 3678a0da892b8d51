// platform-probe: a small program on the platform layer for its tests. It does one thing a run,
// named by its first argument, and writes what it sees to EVENTS.TXT in its directory (and
// "ready" to standard output once it waits for input).
//
//   window       sets up a window (or fails with "no window", exit 3), then echoes input;
//                window-exec and window-break then go on as exec-echo and break do;
//                window-full asks for the whole display
//   fail-then-exec  fails to get a window and replaces itself by a program of the host
//   echo         echoes input on whatever screen it finds (the test driver's)
//   exec-echo    echoes; after the first key it replaces itself by "echo"
//   break        echoes, with a ctrl-break handler that notes each request
//   claim        takes the directory's named screen and echoes
//   claim-exit   takes the directory's named screen and ends at once
//   claim-then-shell COMMAND  takes it and runs a command line through the shell
//   write        writes WRITTEN.TXT (a program's first file write)
//   attach       reports whether a running screen is found, as msgline looks for it
//   private      reports the screen found without setting a mode
//   mouse        runs the mouse driver's functions and reports their answers
//   files        works with files, programs and the screen, and reports
//   exec-chain N replaces itself N times, then ends
//
// Echoing ends at Esc with exit code 0; the key p places the mouse at (100, 150), h hides its
// cursor.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/monitor_link.h"
#include "platform/mouse.h"
#include "platform/programs.h"
#include "platform/screen_memory.h"

namespace {

void note(const char* format, auto... values) {
  std::FILE* file = std::fopen("EVENTS.TXT", "a");
  if (file == nullptr) return;
  if constexpr (sizeof...(values) == 0) {
    std::fputs(format, file);
  } else {
    std::fprintf(file, format, values...);
  }
  std::fputc('\n', file);
  std::fclose(file);
}

void on_break() { note("break"); }

// Bands of colour, so that a screenshot shows that the window shows the memory.
void draw_pattern(ScreenMemory& screen) {
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      screen.pixels[size_t(y) * screen.width + x] = uint8_t((x / 40 + y / 60) % 16);
    }
  }
  screen.frame.fetch_add(1);
}

int echo(bool exec_after_first_key, const char* self) {
  mouse_call({MOUSE_RESET, 0, 0, 0});
  mouse_call({MOUSE_SHOW, 0, 0, 0});
  uint16_t buttons = 0;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    while (key_waiting()) {
      KeyStroke key = read_key();
      note("key %d %d", key.ascii, key.scan);
      if (key.ascii == 27) return 0;
      if (key.ascii == 'h') {  // the program hides the mouse cursor
        mouse_call({MOUSE_HIDE, 0, 0, 0});
        note("hidden");
      }
      if (key.ascii == 'p') {  // the program places the mouse
        mouse_call({MOUSE_SET_POSITION, 0, 100, 150});
        note("placed");
      }
      if (exec_after_first_key) {
        note("exec");
        int error = dos_exec(self, {self, "echo"});
        note("exec failed %d", error);
        return 1;
      }
    }
    // Function 3 hands out queued changes one a call: ask until none is left.
    for (int i = 0; i <= MOUSE_RING_SIZE; ++i) {
      MouseCells state = mouse_call({MOUSE_STATE, 0, 0, 0});
      if (state.bx != buttons) note("buttons %d at %d %d", state.bx, state.cx, state.dx);
      buttons = state.bx;
      if (!screen_mouse_change_waiting(screen_memory())) break;
    }
    wait_for_input(-1);
  }
}

int report_mouse() {
  std::vector<uint16_t> masks(32, 0x5555);
  MouseCells reset = mouse_call({MOUSE_RESET, 0, 0, 0});
  note("reset %d %d", reset.ax, reset.bx);
  ScreenMemory& screen = screen_memory();
  note("level %d", screen.mouse_cursor_level.load());
  mouse_call({MOUSE_SHOW, 0, 0, 0});
  mouse_call({MOUSE_SHOW, 0, 0, 0});
  note("level after two shows %d", screen.mouse_cursor_level.load());
  mouse_call({MOUSE_HIDE, 0, 0, 0});
  note("level after a hide %d", screen.mouse_cursor_level.load());
  mouse_call({MOUSE_X_RANGE, 0, 300, 100});  // given high to low
  mouse_call({MOUSE_Y_RANGE, 0, 50, 60});
  mouse_call({MOUSE_SET_POSITION, 0, 5, 500});
  MouseCells state = mouse_call({MOUSE_STATE, 0, 0, 0});
  note("position %d %d", state.cx, state.dx);
  mouse_call({MOUSE_GRAPHICS_CURSOR, 3, 4, 0}, masks);
  note("hot spot %d %d mask %04X", screen.mouse_hot_x, screen.mouse_hot_y, screen.mouse_masks[31]);
  mouse_call({MOUSE_GRAPHICS_CURSOR, 7, 7, 0}, std::span<const uint16_t>(masks).first(8));
  note("short masks leave the hot spot %d %d", screen.mouse_hot_x, screen.mouse_hot_y);
  return 0;
}

int report_files(const char* self) {
  share_screen();
  note("shared %d", screen_is_shared() ? 1 : 0);
  note("current %s", dos_current_directory().c_str());
  note("write %d", dos_write_file("Result.TXT", "one\ntwo\n", true) ? 1 : 0);
  auto back = dos_read_file("RESULT.txt", true);
  note("read %s", back ? (*back == "one\ntwo\n" ? "same" : "different") : "failed");
  DosFind find;
  auto entry = dos_find_first("*.TXT", DOS_ATTR_NORMAL, find);
  int found = 0;
  for (; entry; entry = dos_find_next(find)) ++found;
  note("found %d", found);
  SpawnResult spawned = dos_spawn(self, {self, "claim-exit"});
  note("spawn %d %d", spawned.error, spawned.exit_code);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  // The probe finds itself as the system's programs do: by name, on D: (its own directory).
  std::string own_name = argv[0];
  own_name = own_name.substr(own_name.find_last_of('/') + 1);
  argv[0] = own_name.data();
  if (what.starts_with("window") || what == "fail-then-exec") {
    if (what == "window-full") screen_memory().full_window = 1;
    if (!ensure_monitor()) {
      std::printf("no window\n");
      std::fflush(stdout);
      // A program that goes on without its screen, to one that never touches it.
      if (what == "fail-then-exec") dos_exec("Z:\\bin\\true", {"true"});
      return 3;
    }
    draw_pattern(screen_memory());
    if (what == "window-break") set_break_handler(on_break);
    return echo(what == "window-exec", argv[0]);
  }
  if (what == "echo") return echo(false, argv[0]);
  if (what == "exec-echo") return echo(true, argv[0]);
  if (what == "break") {
    set_break_handler(on_break);
    return echo(false, argv[0]);
  }
  if (what == "claim" || what == "claim-exit") {
    share_screen();
    if (what == "claim-exit") return 0;
    return echo(false, argv[0]);
  }
  if (what == "claim-then-shell" && argc > 2) {
    share_screen();
    return dos_system(argv[2]);
  }
  if (what == "write") {
    bool written = dos_write_file("WRITTEN.TXT", "written");
    return written ? 0 : 1;
  }
  if (what == "attach") {
    std::printf("%s\n", attach_existing_screen() != nullptr ? "attached" : "none");
    return 0;
  }
  if (what == "private") {
    ScreenMemory& screen = screen_memory();
    std::printf("shared %d mode %d headless %d\n", screen_is_shared() ? 1 : 0, screen.mode,
                screen.headless);
    return 0;
  }
  if (what == "mouse") return report_mouse();
  if (what == "exec-chain") {
    // Replaces itself the given number of times, on its screen, then ends.
    screen_memory();
    int left = argc > 2 ? std::atoi(argv[2]) : 0;
    if (left <= 0) return 0;
    dos_exec(argv[0], {argv[0], "exec-chain", std::to_string(left - 1)});
    return 1;
  }
  if (what == "files") return report_files(argv[0]);
  std::fprintf(stderr, "platform-probe: unknown test %s\n", what.c_str());
  return 2;
}
