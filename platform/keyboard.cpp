// The keyboard: the BIOS buffer in the screen memory, fed by the monitor or the test driver.
#include "platform/keyboard.h"

#include "platform/ctrl_break.h"
#include "platform/monitor_link.h"

namespace {

// How long a waiting program sleeps at most before it looks whether its monitor still runs.
constexpr int LIVENESS_INTERVAL_MS = 250;

// The console calls' common first step.
void attend_console() {
  deliver_break_request();
  check_monitor_alive();
}

// The US keyboard's rows: each character with its key's scan code, unshifted then shifted.
struct KeyRow {
  uint8_t first_scan;
  const char* plain;
  const char* shifted;
};

constexpr KeyRow KEY_ROWS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

bool key_waiting() {
  attend_console();
  return screen_key_waiting(screen_memory());
}

KeyStroke read_key() {
  ScreenMemory& screen = screen_memory();
  for (;;) {
    attend_console();
    uint32_t seen = screen.input_seq.load();
    KeyStroke key{};
    if (screen_pop_key(screen, key)) return key;
    screen_wait_input(screen, seen, LIVENESS_INTERVAL_MS);
  }
}

void wait_for_input(int timeout_ms) {
  ScreenMemory& screen = screen_memory();
  attend_console();
  uint32_t seen = screen.input_seq.load();
  if (screen_key_waiting(screen) || screen_mouse_change_waiting(screen)) return;
  int waited = 0;
  while (timeout_ms < 0 || waited < timeout_ms) {
    int slice = LIVENESS_INTERVAL_MS;
    if (timeout_ms >= 0 && timeout_ms - waited < slice) slice = timeout_ms - waited;
    screen_wait_input(screen, seen, slice);
    waited += slice;
    if (screen.input_seq.load() != seen) return;
    attend_console();
  }
}

bool push_key(KeyStroke key) {
  ScreenMemory& screen = screen_memory();
  if (!screen_push_key(screen, key)) return false;
  screen_signal_input(screen);
  return true;
}

bool push_key_in_front(KeyStroke key) {
  ScreenMemory& screen = screen_memory();
  auto cell = static_cast<uint16_t>(key.ascii | key.scan << 8);
  if (cell == 0) return false;
  // Only the reader moves the head, so only it may step the head back, into the free cell before
  // it. A writer that read the head just before that step counts one cell too many as free; it
  // could take that cell only if the ring gained half its size of keys in that instant.
  uint32_t head = screen.key_head.load();
  if (screen.key_tail.load() - head >= KEY_RING_SIZE / 2) return false;
  screen.keys[(head - 1) % KEY_RING_SIZE].store(cell);
  screen.key_head.store(head - 1);
  screen_signal_input(screen);
  return true;
}

KeyStroke key_for_character(unsigned char character) {
  switch (character) {
    case ' ':
      return {' ', 0x39};
    case '\r':
    case '\n':  // a line typed as text ends with Enter
      return {'\r', 0x1C};
    case '\t':
      return {'\t', 0x0F};
    case '\b':
      return {'\b', 0x0E};
    case 27:
      return {27, 0x01};
    default:
      break;
  }
  for (const KeyRow& row : KEY_ROWS) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (row.plain[i] == char(character) || row.shifted[i] == char(character)) {
        return {character, uint8_t(row.first_scan + i)};
      }
    }
  }
  if (character >= 1 && character <= 26) {  // Ctrl and a letter
    return {character, key_for_character(uint8_t('a' + character - 1)).scan};
  }
  return {character, 0};
}
