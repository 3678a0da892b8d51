#include "tests/support/display_fixtures.h"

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
