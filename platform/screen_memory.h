// The PC's screen memory: one shared block per working directory that outlives each program.
//
// The programs, the monitor window, msgline and the test driver all map the same block. It holds
// what video memory, the BIOS data area and the mouse driver hold on a real PC: the mode and
// palette, one byte a pixel, the keyboard buffer and the mouse state. Only the platform layer, the
// monitor and the test driver include this header; the programs use the functions of the other
// platform headers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr int SCREEN_MAX_WIDTH = 720;
inline constexpr int SCREEN_MAX_HEIGHT = 480;
inline constexpr uint32_t SCREEN_MAGIC = 0x4D455244;  // "MERD"
inline constexpr uint32_t SCREEN_LAYOUT_VERSION = 3;

inline constexpr int KEY_RING_SIZE = 64;
inline constexpr int MOUSE_RING_SIZE = 64;
inline constexpr int TEXT_RUN_CAPACITY = 256;
inline constexpr int TEXT_RUN_LENGTH = 96;

// A key as the BIOS keyboard buffer holds it: the character (0 for an extended key) and the
// scan code. Characters are code page 437.
struct KeyStroke {
  uint8_t ascii;
  uint8_t scan;
};

// A change of the mouse buttons with the position it happened at. Changes are queued so that a
// click of a millisecond is seen by at least one poll.
struct MouseChange {
  int16_t x;
  int16_t y;
  uint8_t buttons;  // bit 0 left, bit 1 right
};

// Where a string was written, kept so that a test can read the text on the screen. A run counts
// as shown while the pixels of its rectangle still hash to what they were right after writing.
struct TextRun {
  int16_t x1, y1, x2, y2;  // pixels, inclusive
  uint64_t pixel_hash;
  uint8_t length;
  char text[TEXT_RUN_LENGTH];
};

struct ScreenMemory {
  uint32_t magic;
  uint32_t layout_version;

  // Who shows the screen. A headless screen has no window: the test driver, or nobody, looks.
  std::atomic<int32_t> owner_pid;      // the program chain; an exec keeps the pid
  std::atomic<int32_t> monitor_pid;    // 0 while no monitor runs; a headless screen's keeper
  std::atomic<int32_t> monitor_state;  // MONITOR_* below
  uint32_t headless;

  // Video mode and what it implies.
  int32_t mode;  // 3 and 7 are text modes
  int32_t width;
  int32_t height;
  int32_t colours;  // 2 in modes 6, 8 and 15, 16 in 16 and 18
  int32_t text_columns;
  int32_t text_rows;
  uint32_t palette[16];  // red bits 0-5, green 8-13, blue 16-21, each 0..63
  uint32_t full_window;  // the monitor fills the whole display ("/full")

  // Bumped by every change to pixels or palette; the monitor repaints when it moves.
  std::atomic<uint32_t> frame;

  // Input. input_seq moves with every key, mouse change or break; a program that waits for input
  // with nothing left to read stores the sequence it has seen in idle_seq and sets waiting.
  std::atomic<uint32_t> input_seq;
  std::atomic<uint32_t> idle_seq;
  std::atomic<uint32_t> waiting;
  std::atomic<uint32_t> break_requests;  // ctrl-break, Ctrl+C or the window's close button

  // The keyboard buffer. A cell holds ascii | scan << 8 and is 0 while free, so that two writers
  // (the monitor and a program stuffing keys) can share the ring: a writer reserves a cell by
  // moving key_tail and then fills it; the reader waits for the cell to be filled.
  std::atomic<uint32_t> key_head;  // next to read
  std::atomic<uint32_t> key_tail;  // next to write
  std::atomic<uint16_t> keys[KEY_RING_SIZE];

  // The mouse as the monitor sees it, and its driver's state.
  std::atomic<int32_t> mouse_x;
  std::atomic<int32_t> mouse_y;
  std::atomic<uint32_t> mouse_buttons;
  std::atomic<uint32_t> mouse_change_head;
  std::atomic<uint32_t> mouse_change_tail;
  MouseChange mouse_changes[MOUSE_RING_SIZE];
  std::atomic<int32_t> mouse_cursor_level;        // shown when 0; reset sets -1, show +1, hide -1
  std::atomic<uint32_t> mouse_cursor_generation;  // moves when the shape or visibility changes
  std::atomic<uint32_t> mouse_placed;  // moves when the program sets the position: the monitor
                                       // moves the real pointer there
  int16_t mouse_hot_x, mouse_hot_y;
  uint16_t mouse_masks[32];  // 16 screen-mask words then 16 cursor-mask words
  int16_t mouse_min_x, mouse_max_x, mouse_min_y, mouse_max_y;

  // Text written on the screen, for tests.
  std::atomic<uint32_t> text_run_count;  // total written; the ring keeps the newest
  TextRun text_runs[TEXT_RUN_CAPACITY];

  uint8_t pixels[SCREEN_MAX_WIDTH * SCREEN_MAX_HEIGHT];  // row-major, width bytes a row
};

enum MonitorState : int32_t {
  MONITOR_NONE = 0,
  MONITOR_STARTING = 1,
  MONITOR_READY = 2,
  MONITOR_FAILED = 3,  // no display: the mode counts as one that cannot be set
};

// The idle protocol, by which a test driver knows that a program has dealt with its input:
//
//   A program about to block for input (read_key, wait_for_input) first loads input_seq, then
//   finds the key ring and the mouse-change ring empty, then stores the loaded value in idle_seq
//   and sets waiting to 1, and sleeps on input_seq. When it wakes it clears waiting.
//   Whoever sends input fills the rings first and then bumps input_seq (screen_signal_input).
//   A driver that has sent input waits until waiting == 1 and idle_seq == input_seq, or until the
//   program has ended: then every input sent has been read and acted upon.
//
// A polling program sleeps through wait_for_input with a timeout, and so counts as idle too.

// How a program comes by its screen, in this order:
//   - the screen its predecessor in the chain left it: exec passes the descriptor in the
//     environment (MERIDOVA_SCREEN_FD, with MERIDOVA_SCREEN_NAME), and the lock on it goes
//     along; it counts only in the directory it belongs to;
//   - the named screen of the working directory, when one exists: it is locked (a second
//     instance is refused with a message, before it writes a file), a stale one left by a killed
//     instance is replaced, and one prepared by a test driver is taken over as it stands;
//   - otherwise a private one in mode 18 with no window, which the first graphics mode set turns
//     into the named screen of the directory (at the same address).
// The owner of a named screen removes the name when it ends, also through SIGTERM, SIGHUP or a
// SIGINT it does not handle; its monitor removes it when the owner was killed; a program that
// cannot get a window gives it up at once. A screen prepared by a test driver is the driver's
// to remove, or its program's when the driver has gone.

// The block of this process: mapped at the first platform call that needs it. Never null.
ScreenMemory& screen_memory();

// True when this process has a screen that others can see (named, not private).
bool screen_is_shared();

// Gives this process the named screen of its directory, creating it when none exists. Called
// by the first graphics mode set; ends the program when another instance runs here.
void share_screen();

// The shared-memory name of this process's screen; empty while it is private.
std::string shared_screen_name();

// Gives up the named screen this process made, keeping its contents at the same address in a
// private one: what a program does when no window can show it, so that no name is left for a
// program that may end without touching the screen again. A screen this process did not make
// (inherited, or a test driver's) stays as it is.
void unshare_screen();

// For msgline: the screen of a program running in this directory, without taking it over; it
// becomes this process's screen_memory(). Null when no program shows a screen here.
ScreenMemory* attach_existing_screen();

// The shared-memory name of the screen for a working directory (a host path).
std::string screen_name_for_directory(const std::string& host_directory);

// A named screen held by someone who is not its program: the test driver, which prepares a
// headless screen before it starts a program, and the monitor. Unmapped (and, when made by
// create_headless_screen, removed) when it goes out of scope.
struct ScreenHandle {
  ScreenMemory* screen = nullptr;
  int fd = -1;
  std::string name;
  bool remove_at_end = false;

  ScreenHandle() = default;
  ScreenHandle(ScreenHandle&& other) noexcept;
  ScreenHandle& operator=(ScreenHandle&& other) noexcept;
  ScreenHandle(const ScreenHandle&) = delete;
  ScreenHandle& operator=(const ScreenHandle&) = delete;
  ~ScreenHandle();
};

// Creates the screen of a directory for a test driver: headless, mode 18, with keeper_pid as
// the one who shows it (a program ends when its keeper has gone). Fails (no screen) when a
// program already runs there.
ScreenHandle create_headless_screen(const std::string& host_directory, int keeper_pid);

// Maps an existing screen by name, for the monitor. No screen when there is none.
ScreenHandle open_screen_by_name(const std::string& name);

// Takes a screen's name away now, when it still names that screen: what the monitor does for
// an owner that was killed, and a program for a test driver that has gone.
void remove_screen_name(const ScreenHandle& handle);
void remove_own_screen_name();

// Puts the state of a fresh screen in place: mode 18 (640 x 480, 16 colours, 80 x 30), the
// default palette, a black picture, empty rings, the mouse cursor hidden.
void reset_screen(ScreenMemory& screen);

// The rings, for whoever feeds or reads input. The push functions do not signal; after filling
// the rings the sender calls screen_signal_input once.
bool screen_push_key(ScreenMemory& screen, KeyStroke key);
bool screen_pop_key(ScreenMemory& screen, KeyStroke& key);
bool screen_key_waiting(const ScreenMemory& screen);
bool screen_push_mouse_change(ScreenMemory& screen, MouseChange change);
bool screen_pop_mouse_change(ScreenMemory& screen, MouseChange& change);
bool screen_mouse_change_waiting(const ScreenMemory& screen);

// Bumps input_seq and wakes every process that sleeps on it.
void screen_signal_input(ScreenMemory& screen);

// Sleeps while input_seq still equals seen, at most timeout_ms (negative: no limit). Keeps the
// idle protocol above. Returns at once when input_seq has moved.
void screen_wait_input(ScreenMemory& screen, uint32_t seen, int timeout_ms);

// For a driver waiting for its program to become idle: sleeps while waiting is 0, at most
// timeout_ms. A program wakes such sleepers whenever it sets waiting.
void screen_sleep_while_busy(ScreenMemory& screen, int timeout_ms);

// True when the process with this id still runs (a zombie counts as gone only once reaped).
bool process_alive(int pid);

// FNV-1a over the pixels of a rectangle (inclusive, clipped to the screen): how a text run
// knows whether it is still shown.
inline uint64_t hash_screen_rect(const ScreenMemory& screen, int x1, int y1, int x2, int y2) {
  uint64_t hash = 1469598103934665603ull;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= screen.width) x2 = screen.width - 1;
  if (y2 >= screen.height) y2 = screen.height - 1;
  for (int y = y1; y <= y2; ++y) {
    const uint8_t* row = screen.pixels + static_cast<size_t>(y) * screen.width;
    for (int x = x1; x <= x2; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  return hash;
}
