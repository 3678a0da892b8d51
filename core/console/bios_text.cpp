/*
 * Text goes out one cell at a time, with a cursor move before each write, because the column is
 * advanced here. Nothing wraps or clips at the screen edge, so the caller must pass text that
 * fits.
 */
#include "core/console/bios_text.h"

#include <cstdio>

#include "core/console/console.h"
#include "core/files/integers.h"
#include "platform/bios.h"
#include "platform/video.h"

namespace {

constexpr int PLAIN_ATTRIBUTE = 7;
constexpr int XOR_ATTRIBUTE = 131;  // 128 + 3: combined by exclusive or

}  // namespace

void write_bios_string(const Console& console, int column, int row, std::string_view text,
                       int attribute) {
  int mode = video_config().mode;
  bool sixteen_colours = mode == MODE_EGA || mode == MODE_VGA;
  // Attribute 0 passes through in every mode; elsewhere 14 becomes 7 and 200 becomes 131.
  if (attribute != 0 && !sixteen_colours) {
    attribute = attribute >= 128 ? XOR_ATTRIBUTE : PLAIN_ATTRIBUTE;
  }
  MouseHidden hidden{console};
  for (char c : text) {
    int code = char_to_unsigned(c);
    if (mode != MODE_CGA || code < 128) {
      bios_set_cursor(column, row);
      bios_write_char(static_cast<unsigned char>(code), attribute, 1);
    }
    ++column;
  }
}

void set_bios_cursor(int column, int row) { bios_set_cursor(column, row); }

void set_bios_background(int colour) { set_background_colour(colour); }

// The bell goes to standard output, where the terminal that started the program sounds it.
void beep() {
  set_bios_cursor(0, 0);
  std::fputc('\a', stdout);
  // Without the flush the bell could sit in the output buffer and sound late.
  std::fflush(stdout);
}
