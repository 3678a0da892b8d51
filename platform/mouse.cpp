// The mouse driver over the screen memory: the monitor or the test driver moves the mouse and
// queues button changes; these functions are what interrupt 33h would answer.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/ctrl_break.h"
#include "platform/monitor_link.h"
#include "platform/screen_memory.h"

namespace {

// The driver's own arrow, until a program sets a cursor: 16 screen-mask words, 16 cursor words.
constexpr uint16_t DEFAULT_CURSOR[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF,
    0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
    0x7E00, 0x7F00, 0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180,
};

// Cells arrive unsigned; reading them as signed keeps coordinates left of or above the origin
// negative, so 0xFFF6 means -10 and not 65526.
int16_t cell_value(uint16_t cell) { return static_cast<int16_t>(cell); }

// std::clamp is undefined when high lies below low, so high is raised to low first: clamp_to(5,
// 10, 3) gives 10.
int clamp_to(int value, int low, int high) { return std::clamp(value, low, std::max(low, high)); }

// Both coordinates are stored before the generation is raised, so whoever sees the new number
// finds this position or a later one.
void set_position(ScreenMemory& screen, int x, int y) {
  screen.mouse_x.store(clamp_to(x, screen.mouse_min_x, screen.mouse_max_x));
  screen.mouse_y.store(clamp_to(y, screen.mouse_min_y, screen.mouse_max_y));
  screen.mouse_cursor_generation.fetch_add(1);
}

// The level starts at -1, hidden, so a single show call brings the cursor up. The ranges must be
// set before set_position, which clamps against them: a screen of unknown size gets 0..639 by
// 0..199 and the pointer at 320, 100.
void reset_driver(ScreenMemory& screen) {
  screen.mouse_cursor_level.store(-1);
  screen.mouse_hot_x = 0;
  screen.mouse_hot_y = 0;
  std::copy(std::begin(DEFAULT_CURSOR), std::end(DEFAULT_CURSOR), screen.mouse_masks);
  int width = screen.width > 0 ? screen.width : 640;
  int height = screen.height > 0 ? screen.height : 200;
  screen.mouse_min_x = 0;
  screen.mouse_max_x = static_cast<int16_t>(width - 1);
  screen.mouse_min_y = 0;
  screen.mouse_max_y = static_cast<int16_t>(height - 1);
  // Button changes from before the reset belong to no one.
  MouseChange stale{};
  while (screen_pop_mouse_change(screen, stale)) {
  }
  set_position(screen, width / 2, height / 2);
}

// A queued change wins over the live state and reports the position stored with it, clamped to the
// range in force now rather than when it was queued. Once the queue is empty, repeated calls give
// the current buttons and position.
MouseCells button_state(ScreenMemory& screen) {
  MouseChange change{};
  MouseCells out{};
  if (screen_pop_mouse_change(screen, change)) {
    out.bx = change.buttons;
    out.cx = static_cast<uint16_t>(clamp_to(change.x, screen.mouse_min_x, screen.mouse_max_x));
    out.dx = static_cast<uint16_t>(clamp_to(change.y, screen.mouse_min_y, screen.mouse_max_y));
    return out;
  }
  out.bx = static_cast<uint16_t>(screen.mouse_buttons.load() & 3);
  out.cx = static_cast<uint16_t>(
      clamp_to(screen.mouse_x.load(), screen.mouse_min_x, screen.mouse_max_x));
  out.dx = static_cast<uint16_t>(
      clamp_to(screen.mouse_y.load(), screen.mouse_min_y, screen.mouse_max_y));
  return out;
}

// The bounds may come in either order: cells 600 and 100 give the range 100..600. They are
// compared as signed values.
void set_range(int16_t& low, int16_t& high, uint16_t a, uint16_t b) {
  low = std::min(cell_value(a), cell_value(b));
  high = std::max(cell_value(a), cell_value(b));
}

}  // namespace

bool mouse_driver_installed() { return screen_memory().monitor_state.load() == MONITOR_READY; }

// The monitor check may end the program, so it runs before the screen is used. Without a driver a
// reset answers all zeros, which tells the caller there is no mouse, and other functions hand the
// cells back unchanged.
MouseCells mouse_call(MouseCells in, std::span<const uint16_t> masks) {
  deliver_break_request();
  check_monitor_alive();
  ScreenMemory& screen = screen_memory();
  MouseCells out = in;
  if (!mouse_driver_installed()) return in.ax == MOUSE_RESET ? MouseCells{} : out;
  switch (in.ax) {
    case MOUSE_RESET:
      reset_driver(screen);
      return {0xFFFF, 2, 0, 0};
    case MOUSE_SHOW:
      // The driver's counter never rises above 0, the level at which the cursor shows.
      if (screen.mouse_cursor_level.load() < 0) screen.mouse_cursor_level.fetch_add(1);
      screen.mouse_cursor_generation.fetch_add(1);
      return out;
    case MOUSE_HIDE:
      // Hides nest: after two of them from level 0 the counter is -2, and two shows are needed
      // before the cursor returns.
      screen.mouse_cursor_level.fetch_sub(1);
      screen.mouse_cursor_generation.fetch_add(1);
      return out;
    case MOUSE_STATE:
      return button_state(screen);
    case MOUSE_SET_POSITION:
      set_position(screen, cell_value(in.cx), cell_value(in.dx));
      // Counted only here, so moves caused by a reset or a new range do not register as placements
      // by the program.
      screen.mouse_placed.fetch_add(1);
      return out;
    case MOUSE_X_RANGE:
      set_range(screen.mouse_min_x, screen.mouse_max_x, in.cx, in.dx);
      // Storing the old position again pulls it inside the new range: x at 500 becomes 319 when
      // the range shrinks to 0..319.
      set_position(screen, screen.mouse_x.load(), screen.mouse_y.load());
      return out;
    case MOUSE_Y_RANGE:
      set_range(screen.mouse_min_y, screen.mouse_max_y, in.cx, in.dx);
      set_position(screen, screen.mouse_x.load(), screen.mouse_y.load());
      return out;
    case MOUSE_GRAPHICS_CURSOR:
      // A shorter span would be read past its end by the copy below, so the old cursor and hot
      // spot stay.
      if (masks.size() < 32) return out;
      screen.mouse_hot_x = cell_value(in.bx);
      screen.mouse_hot_y = cell_value(in.cx);
      std::copy(masks.begin(), masks.begin() + 32, screen.mouse_masks);
      screen.mouse_cursor_generation.fetch_add(1);
      return out;
    default:
      return out;
  }
}
