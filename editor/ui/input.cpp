/*
 * Turns key strokes, mouse buttons and clicks on on-screen buttons into single event codes, either
 * by waiting or by polling. Both readers take a code from the console's key queue before they act
 * on a button or a key, and both hand a left click that lands on a button to click_button. The
 * wait leaves the press position in ui.console.last_mouse, where editor_text_cell_at_mouse finds
 * it, so a caller asks for the cell before it reads the next event.
 */
#include "editor/ui/input.h"

#include "core/console/console.h"
#include "editor/ui/buttons.h"
#include "editor/ui/message.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

// Bits of the mask from read_mouse; with both held the left one wins, because it is tested first.
constexpr uint16_t LEFT_BUTTON = 1;
constexpr uint16_t RIGHT_BUTTON = 2;

int event_from_key(KeyStroke key) { return key.ascii == 0 ? EV_EXTENDED + key.scan : key.ascii; }

// Overwrites last_mouse on each call, so a caller that needs the press position later has to copy
// it first.
uint16_t read_mouse(EditorUi& ui) {
  const MouseCells cells = mouse_call({MOUSE_STATE, 0, 0, 0});
  ui.console.last_mouse = {static_cast<int16_t>(cells.cx), static_cast<int16_t>(cells.dx)};
  return cells.bx;
}

// A press on an enabled button: drawn pressed until the release, a push button then released
// again; a tool button stays pressed until its command has run.
int click_button(EditorUi& ui, int id) {
  const bool tool = button_kind(ui, id) == BUTTON_TOOL;
  if (tool) button_release_pressed(ui);
  button_draw(ui, id, true);
  wait_mouse_release(ui.console);
  if (!tool) button_draw(ui, id, false);
  return id;
}

// What the wait saw: a code, and whether it came from an on-screen button (which leaves the
// message line alone) or from a left click (which has cleared the standing flag on its press).
struct WaitedEvent {
  int code;
  bool leaves_message_line;
};

WaitedEvent wait_for_event(EditorUi& ui) {
  for (;;) {
    if (key_waiting()) return {event_from_key(read_key()), false};
    if (ui.console.mouse_ready) {
      const uint16_t buttons = read_mouse(ui);
      if (buttons & LEFT_BUTTON) {
        ui.message_pending = false;
        const MousePosition at = ui.console.last_mouse;
        const int id = button_find_at(ui, at.x, at.y);
        int code = EV_LEFT_CLICK;
        if (id != 0) {
          code = click_button(ui, id);
          if (code == EV_ESC_BUTTON) code = EV_ESC;
          if (code == EV_OK_BUTTON) code = EV_ENTER;
        } else {
          wait_mouse_release(ui.console);
        }
        // Puts the press position back, so that moving the mouse before the release does not
        // change which cell the click means.
        ui.console.last_mouse = at;
        return {code, true};
      }
      if (buttons & RIGHT_BUTTON) {
        const MousePosition at = ui.console.last_mouse;
        wait_mouse_release(ui.console);
        ui.console.last_mouse = at;
        return {EV_RIGHT_CLICK, false};
      }
    }
    wait_for_input(-1);
  }
}

}  // namespace

int editor_wait_key_or_click(EditorUi& ui) {
  WaitedEvent event{take_queued_event(ui.console.keys), false};
  if (event.code == EV_NONE) event = wait_for_event(ui);
  if (ui.message_pending && !event.leaves_message_line) {
    ui.message_pending = false;
    show_message(ui, "");
  }
  ui.console.abort_requested = false;
  return event.code;
}

int editor_poll_key_or_click(EditorUi& ui, int& x, int& y) {
  uint16_t buttons = 0;
  // Read ahead of the queue, so that x and y are fresh even when a queued code is returned;
  // without a mouse they keep the caller's values.
  if (ui.console.mouse_ready) {
    buttons = read_mouse(ui);
    x = ui.console.last_mouse.x;
    y = ui.console.last_mouse.y;
  }
  if (const int queued = take_queued_event(ui.console.keys); queued != EV_NONE) {
    ui.message_pending = false;
    return queued;
  }
  if (buttons & LEFT_BUTTON) {
    ui.message_pending = false;
    const int id = button_find_at(ui, x, y);
    // Does not wait for the release, so a button still held can give the same code at the next
    // poll.
    if (id == 0) return EV_LEFT_CLICK;
    const int clicked = click_button(ui, id);
    if (clicked == EV_ESC) return EV_ESC_BUTTON;
    if (clicked == EV_ENTER) return EV_OK_BUTTON;
    return clicked;
  }
  if (buttons & RIGHT_BUTTON) {
    ui.message_pending = false;
    return EV_RIGHT_CLICK;
  }
  if (key_waiting()) {
    ui.message_pending = false;
    return event_from_key(read_key());
  }
  return EV_NONE;
}

void editor_queue_mouse_buttons(EditorUi& ui) {
  if (!ui.console.mouse_ready) return;
  const uint16_t buttons = read_mouse(ui);
  int code = EV_NONE;
  if (buttons & LEFT_BUTTON) {
    code = EV_LEFT_CLICK;
  } else if (buttons & RIGHT_BUTTON) {
    code = EV_RIGHT_CLICK;
  }
  if (code == EV_NONE) return;
  KeyQueue& queue = ui.console.keys;
  // Only the newest entry is compared: a second call with the left button down finds EV_LEFT_CLICK
  // at count - 1 and adds nothing, until that code is taken or another follows it.
  if (queue.count > 0 && queue.events[queue.count - 1] == code) return;
  queue_event(queue, code);
}

std::optional<CellPosition> editor_text_cell_at_mouse(const EditorUi& ui) {
  if (!ui.console.mouse_ready) return std::nullopt;
  // Whole-number division of pixels by the cell size, counted from 0: with cells 16 pixels high, y
  // = 35 is row 2.
  return CellPosition{ui.console.last_mouse.y / ui.layout.ch,
                      ui.console.last_mouse.x / ui.layout.cw};
}

void editor_init_mouse(EditorUi& ui) {
  if (init_mouse_arrow(ui.console, ui.mouse_enabled)) centre_mouse(ui.console);
}
