/*
 * Builds displays in memory: one function sets a header date and a backdrop, the other fills a
 * display with copies of one text object and returns it as file bytes.
 */
#include "tests/support/display_fixtures.h"

#include "core/display/display_io.h"

DisplayFile dated_display_on_grey_backdrop() {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  display.backdrop = {.backdrop_on = 1,
                      .backdrop_colour = 7,
                      .edge_colour = 8,
                      .edge_type = EDGE_LIGHTED,
                      .spare_1 = 0,
                      .spare_2 = 0,
                      .edge_width = 100};
  return display;
}

std::string huge_display_bytes(DisplayFile display) {
  DisplayObject text;
  text.kind = OBJECT_TEXT;
  std::string packed(1, '\x0a');
  for (int line = 0; line < 10; ++line) {
    // The length is passed because the literal holds a zero byte. Text comes to 1 + 10 * (2 + 80 *
    // 2) = 1621 bytes an object.
    packed += std::string("\x50\0", 2);  // 80 cells, left justified
    for (int cell = 0; cell < 80; ++cell) packed += "M\x10";
  }
  text.text.text.bytes = packed;
  display.objects.assign(30000, text);
  return write_display(display);
}
