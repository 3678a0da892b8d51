// Displays of our own for the renderer's tests: a page of every non-graph object.
#pragma once

#include <string>
#include <vector>

#include "core/display/display_records.h"

struct FixtureLine {
  std::string text;
  int justify = 0;  // TextJustify
  int colour = 15;
};

PackedText packed_lines(const std::vector<FixtureLine>& lines);

PlacementBlock placed_at(double x, double y, double degrees = 0);

DisplayObject text_at(double x, double y, const std::vector<FixtureLine>& lines,
                      int border_type = 0, int border_colour = 15, int background = 0,
                      double degrees = 0);
DisplayObject frame_at(double x, double y, double half_width, double half_height, int frame_type,
                       int colour, int dash_mask = -1, int width_word = 0);
DisplayObject arrow_at(double x, double y, double half_length, int colour, double degrees,
                       int arrow_type = ARROW_POINTED);

// A grey backdrop with a lighted bevel; a shadowed text with a superscript, a subscript, Greek
// letters and a degree sign; a boxed left-justified text; a text turned 30 degrees; single,
// dashed double and shadow frames; two arrows pointing outward.
DisplayFile page_display();
