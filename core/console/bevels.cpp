/*
 * Everything here is built from overlapping solid fills, so call order decides the corner pixels:
 * the later colour wins. Each public function first clears the fill mask that would otherwise
 * pattern the fills. The mask and the last colour set stay in force on return.
 */
#include "core/console/bevels.h"

#include "platform/graphics.h"

namespace {

constexpr int FACE = 7;
constexpr int LIGHT = 15;
constexpr int SHADOW = 8;

// Edges are one-pixel fills, so that the caller's line style and write mode do not touch them.
void span(int colour, int x1, int y1, int x2, int y2) {
  set_colour(colour);
  draw_rectangle(SHAPE_FILL, x1, y1, x2, y2);
}

}  // namespace

void draw_raised_box(int x, int y, int width, int height) {
  set_fill_mask(std::nullopt);
  // Inclusive edges: x = 5 with width 10 ends at pixel 14.
  int right = x + width - 1;
  int bottom = y + height - 1;
  span(FACE, x + 2, y + 2, right - 2, bottom - 2);
  for (int d = 0; d < 2; ++d) {
    span(LIGHT, x + d, y + d, x + d, bottom - d);  // left
    span(LIGHT, x + d, y + d, right - d, y + d);   // top
  }
  // Drawn after the light, so the bottom left and top right corners come out dark.
  for (int d = 0; d < 2; ++d) {
    span(SHADOW, x + d, bottom - d, right - d, bottom - d);  // bottom
    span(SHADOW, right - d, y + d, right - d, bottom - d);   // right
  }
}

void draw_sunken_border_edge(int x1, int y1, int x2, int y2, bool top, bool bottom) {
  set_fill_mask(std::nullopt);
  for (int d = 2; d >= 1; --d) {
    span(SHADOW, x1 - d, y1 - d, x1 - d, y2 + d);
    if (top) span(SHADOW, x1 - d, y1 - d, x2 + d, y1 - d);
  }
  span(LIGHT, x2 + 2, y1 - 2, x2 + 2, y2 + 2);
  // One row only, and it takes the lower left corner from the shadow.
  if (bottom) span(LIGHT, x1 - 2, y2 + 2, x2 + 2, y2 + 2);
}

void draw_sunken_border(int x1, int y1, int x2, int y2) {
  set_fill_mask(std::nullopt);
  for (int d = 2; d >= 1; --d) {
    span(SHADOW, x1 - d, y1 - d, x1 - d, y2 + d);  // left
    span(SHADOW, x1 - d, y1 - d, x2 + d, y1 - d);  // top
  }
  for (int d = 2; d >= 1; --d) {
    span(LIGHT, x1 - d, y2 + d, x2 + d, y2 + d);  // bottom
    span(LIGHT, x2 + d, y1 - d, x2 + d, y2 + d);  // right
  }
}
