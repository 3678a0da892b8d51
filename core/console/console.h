// The console of the drawing programs: the keyboard read without waiting so that Esc can abort a
// long drawing, a small queue for the other keys typed meanwhile, the mouse through its driver,
// and the waits and polls that turn both into event codes.
//
// All state lives in one Console record that the program owns and passes down; the drawing layer
// calls poll_abort_key at the start of every operation and stops once it returns EV_ESC.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/console/events.h"
#include "core/console/status_box.h"

inline constexpr int KEY_QUEUE_CAPACITY = 16;

// First in, first out. A key beyond the capacity is dropped.
struct KeyQueue {
  std::array<EventCode, KEY_QUEUE_CAPACITY> events{};
  // The scan code of each event's key, so that a key handed on is the key typed; 0 for an event
  // that came from no key.
  std::array<uint8_t, KEY_QUEUE_CAPACITY> scans{};
  int count = 0;
};

struct MousePosition {
  int x = 0;  // pixels
  int y = 0;
};

struct Console {
  KeyQueue keys;
  // Set by the first Esc that a poll sees; every later poll reports the abort until a wait
  // returns an event.
  bool abort_requested = false;
  // A driver was found and reset; every mouse operation does nothing while this is false.
  bool mouse_ready = false;
  MousePosition last_mouse;
  // The renderer's status box; other programs leave it as it is.
  StatusLine status;
};

// The two cursor shapes: 16 words of screen mask then 16 of cursor mask, bit 15 the leftmost
// pixel, hot spot (0, 0).
using CursorMasks = std::array<uint16_t, 32>;
extern const CursorMasks ARROW_CURSOR;
extern const CursorMasks HOURGLASS_CURSOR;

// Queue operations, exposed for the editor's own waits.
bool queue_event(KeyQueue& queue, EventCode event, uint8_t scan = 0);  // false when full
EventCode take_queued_event(KeyQueue& queue);                          // EV_NONE when empty

// Puts the keys still queued back into the keyboard buffer, so that they reach the next program:
// in the order typed, with their scan codes, and ahead of the keys still waiting there, which
// were typed later.
void return_queued_keys(Console& console);

// Mouse set-up. Nothing happens, and the result is false, unless mouse_enabled (the video
// settings' mouse item) is set and a driver is installed and finds a mouse; then the cursor gets
// the shape, the ranges become the screen, and the cursor is shown.
bool detect_mouse(Console& console);
bool init_mouse(Console& console, bool mouse_enabled, const CursorMasks& cursor);
inline bool init_mouse_hourglass(Console& console, bool mouse_enabled) {
  return init_mouse(console, mouse_enabled, HOURGLASS_CURSOR);
}
inline bool init_mouse_arrow(Console& console, bool mouse_enabled) {
  return init_mouse(console, mouse_enabled, ARROW_CURSOR);
}

void show_mouse_cursor(const Console& console);
void hide_mouse_cursor(const Console& console);

// Hides the mouse cursor for a scope: `MouseHidden hidden{console};`.
struct MouseHidden {
  const Console& console;
  explicit MouseHidden(const Console& c) : console(c) { hide_mouse_cursor(console); }
  ~MouseHidden() { show_mouse_cursor(console); }
  MouseHidden(const MouseHidden&) = delete;
  MouseHidden& operator=(const MouseHidden&) = delete;
};

bool is_mouse_present(const Console& console);
void set_mouse_position(Console& console, int x, int y);
void centre_mouse(Console& console);
// The position of the last poll or click; nullopt without a mouse.
std::optional<MousePosition> last_mouse_position(const Console& console);
void wait_mouse_release(Console& console);

// The text cell under the last mouse position; nullopt without a mouse (or on a screen without
// text cells).
struct TextCell {
  int row = 0;
  int column = 0;
};
std::optional<TextCell> text_cell_at_mouse(const Console& console);

// The keyboard poll of every drawing operation: EV_ESC once the user has aborted, else EV_NONE.
// Keys other than Esc go into the queue.
EventCode poll_abort_key(Console& console);

// The next event, waiting for it: a queued key first, then a key or a click (reported when the
// button is released, at the place it was pressed). Clears a standing error and the abort.
EventCode wait_key_or_click(Console& console);

// The next event without waiting, or EV_NONE. With a mouse, position is the pointer's; a held
// button reads as a click on every poll.
EventCode poll_key_or_click(Console& console, MousePosition& position);

// Puts the buttons held now into the queue, once for as long as they stay held; returns the
// event, or EV_NONE.
EventCode queue_mouse_buttons(Console& console);
