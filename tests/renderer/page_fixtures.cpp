/*
 * Builds display objects in memory for the renderer's tests. The text, frame and arrow builders
 * each start a fresh object, set its kind and fill the matching record, and all take position and
 * turn from one placement helper. Text first passes through a character grid, which is then
 * packed. Positions are page units, while lengths within an object are local and get multiplied by
 * its size when drawn.
 */
#include "tests/renderer/page_fixtures.h"

#include <cmath>

#include "core/text/text_grid.h"
#include "tests/support/display_fixtures.h"

// Lines past TEXT_GRID_LINES and characters past TEXT_GRID_COLUMNS are dropped silently. Markup
// counts too: {U2} takes four columns.
PackedText packed_lines(const std::vector<FixtureLine>& lines) {
  TextGrid grid = cleared_text_grid();
  for (size_t i = 0; i < lines.size() && i < TEXT_GRID_LINES; ++i) {
    grid.justify[i] = static_cast<int16_t>(lines[i].justify);
    const std::string& text = lines[i].text;
    for (size_t k = 0; k < text.size() && k < TEXT_GRID_COLUMNS; ++k) {
      // Going through unsigned char keeps a byte such as 0xB0 at 176; a signed char would widen to
      // -80.
      grid.cells[i][k] = {static_cast<int16_t>(static_cast<unsigned char>(text[k])),
                          static_cast<int16_t>(lines[i].colour)};
    }
  }
  return encode_text_grid(grid);
}

PlacementBlock placed_at(double x, double y, double degrees) {
  PlacementBlock placement;
  placement.origin_x = x;
  placement.origin_y = y;
  double radians = degrees * M_PI / 180;
  double c = std::cos(radians), s = std::sin(radians);
  // A turn about z: 0 degrees gives the identity, 90 gives {0, 1, 0, -1, 0, 0, 0, 0, 1} up to
  // rounding.
  placement.matrix = {c, s, 0, -s, c, 0, 0, 0, 1};
  return placement;
}

DisplayObject text_at(double x, double y, const std::vector<FixtureLine>& lines, int border_type,
                      int border_colour, int background, double degrees) {
  DisplayObject object;
  object.kind = OBJECT_TEXT;
  object.placement = placed_at(x, y, degrees);
  object.text.text_box = make_box_style(border_type, background);
  object.text.text_border = encode_width_colour(0.002, border_colour);
  object.text.text = packed_lines(lines);
  return object;
}

DisplayObject frame_at(double x, double y, double half_width, double half_height, int frame_type,
                       int colour, int dash_mask, int width_word) {
  DisplayObject object;
  object.kind = OBJECT_FRAME;
  object.placement = placed_at(x, y);
  // The corners lie evenly about the origin, so x and y are the frame's centre. A caller that
  // wants a filled frame sets frame_fill afterwards.
  object.frame = {.frame_type = static_cast<int16_t>(frame_type),
                  .frame_colour = static_cast<int16_t>(colour),
                  .frame_fill = 0,
                  .frame_texture = static_cast<int16_t>(dash_mask),
                  .frame_width = static_cast<int16_t>(width_word),
                  .corner_1_x = -half_width,
                  .corner_1_y = -half_height,
                  .corner_2_x = half_width,
                  .corner_2_y = half_height};
  return object;
}

DisplayObject arrow_at(double x, double y, double half_length, int colour, double degrees,
                       int arrow_type) {
  DisplayObject object;
  object.kind = OBJECT_ARROW;
  object.placement = placed_at(x, y, degrees);
  // The head is at negative x, so 0 degrees points the arrow left and 180 points it right.
  object.arrow = {.arrow_texture = -1,
                  .arrow_type = static_cast<int16_t>(arrow_type),
                  .arrow_colour = static_cast<int16_t>(colour),
                  .head_x = -half_length,
                  .head_y = 0,
                  .tail_x = half_length,
                  .tail_y = 0};
  return object;
}

DisplayFile page_display() {
  DisplayFile display = dated_display_on_grey_backdrop();
  // Replaces the whole object list but keeps the backdrop of the display it starts from.
  display.objects = {
      text_at(8500, 4500, {{"E = mc{U2}", 0, 1}, {"{Ga}{Gb}{Gp} = 45{G#}", 0, 4}, {"H{L2}O", 0, 1}},
              BORDER_SHADOW, 1, 15),
      text_at(21500, 4500, {{"Boxed text", 1, 0}, {"left-justified", 1, 0}}, BORDER_SINGLE, 0, 15),
      text_at(15000, 10500, {{"Turned 30{G#}", 0, 5}}, BORDER_NONE, 15, 0, 30),
      frame_at(6000, 15500, 0.15, 0.08, BORDER_SINGLE, 1),
      frame_at(15000, 15500, 0.15, 0.08, BORDER_DOUBLE, 2, static_cast<int16_t>(0xFF00)),
      frame_at(24000, 15500, 0.15, 0.08, BORDER_SHADOW, 4),
      arrow_at(9000, 20500, 0.2, 0, 0),
      arrow_at(21000, 20500, 0.2, 0, 180),
  };
  return display;
}
