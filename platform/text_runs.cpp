// The record of text written on the screen, kept in the screen memory for the test driver.
//
// Programs write BIOS text a character at a time, so a character that continues the newest run on
// its row joins it: a line of a menu reads back as one run. The hash of a run is taken right
// after its pixels are drawn; while they stay as they were, the run counts as shown.
#include <algorithm>
#include <cstring>

#include "platform/graphics_state.h"

void record_text_run(ScreenMemory& screen, PixelRect rect, std::string_view text, bool merge) {
  rect.x1 = std::max(rect.x1, 0);
  rect.y1 = std::max(rect.y1, 0);
  rect.x2 = std::min(rect.x2, static_cast<int>(screen.width) - 1);
  rect.y2 = std::min(rect.y2, static_cast<int>(screen.height) - 1);
  if (rect.x1 > rect.x2 || rect.y1 > rect.y2 || text.empty()) return;
  constexpr size_t MAX_TEXT = TEXT_RUN_LENGTH - 1;  // room for the closing NUL

  const uint32_t count = screen.text_run_count.load(std::memory_order_relaxed);
  if (merge && count > 0) {
    TextRun& last = screen.text_runs[(count - 1) % TEXT_RUN_CAPACITY];
    if (last.y1 == rect.y1 && last.y2 == rect.y2 && last.x2 + 1 == rect.x1 &&
        last.length + text.size() <= MAX_TEXT) {
      std::memcpy(last.text + last.length, text.data(), text.size());
      last.length = static_cast<uint8_t>(last.length + text.size());
      last.text[last.length] = '\0';
      last.x2 = static_cast<int16_t>(rect.x2);
      last.pixel_hash = hash_screen_rect(screen, last.x1, last.y1, last.x2, last.y2);
      screen.text_run_count.store(count, std::memory_order_release);
      return;
    }
  }
  TextRun& run = screen.text_runs[count % TEXT_RUN_CAPACITY];
  const size_t length = std::min(text.size(), MAX_TEXT);
  run.x1 = static_cast<int16_t>(rect.x1);
  run.y1 = static_cast<int16_t>(rect.y1);
  run.x2 = static_cast<int16_t>(rect.x2);
  run.y2 = static_cast<int16_t>(rect.y2);
  std::memcpy(run.text, text.data(), length);
  run.text[length] = '\0';
  run.length = static_cast<uint8_t>(length);
  run.pixel_hash = hash_screen_rect(screen, rect.x1, rect.y1, rect.x2, rect.y2);
  screen.text_run_count.store(count + 1, std::memory_order_release);
}
