#include "core/console/console.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

// clang-format off
const CursorMasks ARROW_CURSOR = {
    // screen mask
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
    // cursor mask
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180,
};
const CursorMasks HOURGLASS_CURSOR = {
    0xFFFF, 0x0001, 0x0001, 0x8003, 0x8003, 0x8003, 0x8003, 0xC007,
    0xE00F, 0xC007, 0x8003, 0x8003, 0x8003, 0x8003, 0x0001, 0x0001,
    0x0000, 0x7FFC, 0x7FFC, 0x3FF8, 0x3018, 0x3058, 0x3398, 0x1D70,
    0x06C0, 0x1D70, 0x3118, 0x3398, 0x3558, 0x3AB8, 0x7FFC, 0x7FFC,
};
// clang-format on

namespace {

constexpr uint16_t LEFT_BUTTON = 1;
constexpr uint16_t RIGHT_BUTTON = 2;

EventCode event_from_key(KeyStroke key) {
  return key.ascii == 0 ? EV_EXTENDED + key.scan : key.ascii;
}

// The key that gives an event, for handing it on: a character queued without its key gets the
// key it is typed with.
std::optional<KeyStroke> key_of_event(EventCode event, uint8_t scan) {
  if (event > 0 && event < 256) {
    auto ascii = static_cast<uint8_t>(event);
    return KeyStroke{ascii, scan != 0 ? scan : key_for_character(ascii).scan};
  }
  if (event >= EV_EXTENDED && event < EV_EXTENDED + 256) {
    return KeyStroke{0, static_cast<uint8_t>(event - EV_EXTENDED)};
  }
  return std::nullopt;  // a click is no key
}

EventCode event_from_buttons(uint16_t buttons) {
  if ((buttons & (LEFT_BUTTON | RIGHT_BUTTON)) == (LEFT_BUTTON | RIGHT_BUTTON)) {
    return EV_BOTH_BUTTONS;
  }
  if (buttons & LEFT_BUTTON) return EV_LEFT_CLICK;
  if (buttons & RIGHT_BUTTON) return EV_RIGHT_CLICK;
  return EV_NONE;
}

MouseCells mouse_state() { return mouse_call({MOUSE_STATE, 0, 0, 0}); }

// The message of a standing error goes when the user has seen it and answered.
void clear_standing_error(Console& console) {
  if (!console.status.error_standing) return;
  console.status.error_standing = false;
  if (!console.status.full_screen) draw_status_text(console, console.status, "");
}

}  // namespace

bool queue_event(KeyQueue& queue, EventCode event, uint8_t scan) {
  if (queue.count >= KEY_QUEUE_CAPACITY) return false;
  queue.events[queue.count] = event;
  queue.scans[queue.count] = scan;
  ++queue.count;
  return true;
}

EventCode take_queued_event(KeyQueue& queue) {
  if (queue.count == 0) return EV_NONE;
  EventCode first = queue.events[0];
  for (int i = 1; i < queue.count; ++i) {
    queue.events[i - 1] = queue.events[i];
    queue.scans[i - 1] = queue.scans[i];
  }
  --queue.count;
  return first;
}

void return_queued_keys(Console& console) {
  KeyQueue& queue = console.keys;
  std::array<KeyStroke, KEY_QUEUE_CAPACITY> keys{};
  int count = 0;
  for (int i = 0; i < queue.count; ++i) {
    if (std::optional<KeyStroke> key = key_of_event(queue.events[i], queue.scans[i])) {
      keys[count++] = *key;
    }
  }
  queue.count = 0;
  // The last key goes in front first, so that the first ends up at the head.
  int front = count;
  while (front > 0 && push_key_in_front(keys[front - 1])) --front;
  // With the buffer too full for the front, the rest still go, behind.
  for (int i = 0; i < front; ++i) push_key(keys[i]);
}

bool detect_mouse(Console& console) {
  console.mouse_ready = mouse_driver_installed();
  return console.mouse_ready;
}

bool init_mouse(Console& console, bool mouse_enabled, const CursorMasks& cursor) {
  if (!mouse_enabled || !detect_mouse(console)) {
    console.mouse_ready = false;
    return false;
  }
  if (mouse_call({MOUSE_RESET, 0, 0, 0}).ax == 0) {
    console.mouse_ready = false;
    return false;
  }
  VideoConfig config = video_config();
  mouse_call({MOUSE_GRAPHICS_CURSOR, 0, 0, 0}, cursor);
  mouse_call({MOUSE_X_RANGE, 0, 0, static_cast<uint16_t>(config.width)});
  mouse_call({MOUSE_Y_RANGE, 0, 0, static_cast<uint16_t>(config.height)});
  mouse_call({MOUSE_SHOW, 0, 0, 0});
  return true;
}

void show_mouse_cursor(const Console& console) {
  if (console.mouse_ready) mouse_call({MOUSE_SHOW, 0, 0, 0});
}

void hide_mouse_cursor(const Console& console) {
  if (console.mouse_ready) mouse_call({MOUSE_HIDE, 0, 0, 0});
}

bool is_mouse_present(const Console& console) { return console.mouse_ready; }

void set_mouse_position(Console& console, int x, int y) {
  if (!console.mouse_ready) return;
  mouse_call({MOUSE_SET_POSITION, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
  console.last_mouse = {x, y};
}

void centre_mouse(Console& console) {
  VideoConfig config = video_config();
  set_mouse_position(console, config.width / 2, config.height / 2);
}

std::optional<MousePosition> last_mouse_position(const Console& console) {
  if (!console.mouse_ready) return std::nullopt;
  return console.last_mouse;
}

void wait_mouse_release(Console& console) {
  if (!console.mouse_ready) return;
  // The driver reports each queued change in turn, so a release is never missed; with none left
  // the wait sleeps until the next change.
  while (mouse_state().bx & (LEFT_BUTTON | RIGHT_BUTTON)) wait_for_input(-1);
}

std::optional<TextCell> text_cell_at_mouse(const Console& console) {
  if (!console.mouse_ready) return std::nullopt;
  VideoConfig config = video_config();
  if (config.text_rows <= 0 || config.text_columns <= 0) return std::nullopt;
  int cell_height = config.height / config.text_rows;
  int cell_width = config.width / config.text_columns;
  if (cell_height <= 0 || cell_width <= 0) return std::nullopt;
  return TextCell{console.last_mouse.y / cell_height, console.last_mouse.x / cell_width};
}

EventCode poll_abort_key(Console& console) {
  bool waiting = key_waiting();
  // Once aborted, the keys typed since stay in the buffer for the editor.
  if (console.abort_requested) return EV_ESC;
  if (!waiting) return EV_NONE;
  KeyStroke key = read_key();
  EventCode event = event_from_key(key);
  if (event == EV_ESC) {
    console.abort_requested = true;
    return EV_ESC;
  }
  queue_event(console.keys, event, key.scan);
  return EV_NONE;
}

EventCode wait_key_or_click(Console& console) {
  EventCode event = take_queued_event(console.keys);
  while (event == EV_NONE) {
    if (key_waiting()) {
      event = event_from_key(read_key());
      break;
    }
    // Without a mouse the driver's changes are still read, and dropped: a change left unread
    // would wake the wait below at once, again and again.
    MouseCells pressed = mouse_state();
    if (console.mouse_ready && (pressed.bx & (LEFT_BUTTON | RIGHT_BUTTON))) {
      wait_mouse_release(console);
      console.last_mouse = {pressed.cx, pressed.dx};
      event = (pressed.bx & LEFT_BUTTON) ? EV_LEFT_CLICK : EV_RIGHT_CLICK;
      break;
    }
    wait_for_input(-1);
  }
  clear_standing_error(console);
  console.abort_requested = false;
  return event;
}

EventCode poll_key_or_click(Console& console, MousePosition& position) {
  uint16_t buttons = 0;
  if (console.mouse_ready) {
    MouseCells state = mouse_state();
    buttons = state.bx;
    console.last_mouse = {state.cx, state.dx};
    position = console.last_mouse;
  }
  if (console.keys.count > 0) return take_queued_event(console.keys);
  if (EventCode click = event_from_buttons(buttons); click != EV_NONE) return click;
  if (key_waiting()) return event_from_key(read_key());
  return EV_NONE;
}

EventCode queue_mouse_buttons(Console& console) {
  if (!console.mouse_ready) return EV_NONE;
  EventCode event = event_from_buttons(mouse_state().bx);
  if (event == EV_NONE) return EV_NONE;
  KeyQueue& queue = console.keys;
  if (queue.count == 0 || queue.events[queue.count - 1] != event) queue_event(queue, event);
  return event;
}
