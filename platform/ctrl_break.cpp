// Ctrl-break: noted by the signal handler or the monitor, delivered by the console calls.
//
// A request is a count that moves: SIGINT counts in this process, the window's close button,
// Ctrl+C and Ctrl+Break count in the screen memory. Delivery compares both with what has been
// delivered, so a request is handed over once, outside any signal handler.
#include "platform/ctrl_break.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>

#include "platform/screen_memory.h"

namespace {

enum HandlerState { HANDLER_DEFAULT, HANDLER_IGNORE, HANDLER_SET };

struct BreakState {
  HandlerState state = HANDLER_DEFAULT;
  BreakHandler handler = nullptr;
  bool screen_counted = false;
  uint32_t screen_delivered = 0;  // of the screen's break_requests
  uint32_t signals_delivered = 0;
  bool delivering = false;  // the handler itself makes console calls
};

std::atomic<uint32_t> signals_received{0};

BreakState& break_state() {
  static BreakState state;
  return state;
}

extern "C" void note_interrupt(int) { signals_received.fetch_add(1); }

}  // namespace

void set_break_handler(BreakHandler handler) {
  BreakState& state = break_state();
  state.state = handler == nullptr ? HANDLER_IGNORE : HANDLER_SET;
  state.handler = handler;
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting call wakes and delivers
  sigaction(SIGINT, &action, nullptr);
}

void deliver_break_request() {
  BreakState& state = break_state();
  ScreenMemory& screen = screen_memory();
  uint32_t screen_count = screen.break_requests.load();
  if (!state.screen_counted) {
    // Requests made before this program started were meant for its predecessor.
    state.screen_delivered = screen_count;
    state.screen_counted = true;
  }
  uint32_t signal_count = signals_received.load();
  if (screen_count == state.screen_delivered && signal_count == state.signals_delivered) return;
  state.screen_delivered = screen_count;
  state.signals_delivered = signal_count;
  if (state.delivering) return;
  switch (state.state) {
    case HANDLER_IGNORE:
      return;
    case HANDLER_DEFAULT:
      std::exit(1);  // as DOS ends a program that set no handler
    case HANDLER_SET:
      state.delivering = true;
      state.handler();
      state.delivering = false;
      return;
  }
}
