// Where an axis writes its numbers: how far off the axis they stand, which way their baseline and
// up vectors run, and how each number stands on its point. The same frame serves every number of
// the axis; a number at Q is drawn in the frame (Q + origin, Q + baseline, Q + up).
//
// All vectors are in the graph's normalised units. Text lengths are first object units and are
// scaled per coordinate by the graph's sizes, so that a number keeps its proportions on a graph
// that is wider than it is tall.
#pragma once

#include <array>

#include "core/draw/geometry.h"
#include "core/draw/transforms.h"
#include "core/text/text_markup.h"
#include "renderer/axes/axes.h"

enum NumberOrientation : int16_t {
  ORIENT_PARALLEL = 0,
  ORIENT_PERPENDICULAR = 1,
  ORIENT_SLANTED = 2,
};

struct AxisTextFrame {
  Vec3 origin_offset{0, 0, 0};
  Vec3 baseline_offset{0, 0, 0};
  Vec3 up_offset{0, 0, 0};
  int justify = STRING_JUSTIFY_CENTRE;
};

// What the frame is worked out from.
struct NumberPlacement {
  int graph_type = GRAPH_XY;
  double text_height = 0;    // object units, the numbers' height
  double figure_height = 0;  // object units, how far their glyphs rise above the baseline
  // The number distance of the X, Y and Z records, object units: an axis along x takes the X
  // record's, whichever record it draws.
  std::array<double, 3> number_distance{};
  Projection projection;  // its sizes scale the lengths, its matrix tells a plane's facing
};

struct PlacedNumbers {
  AxisTextFrame frame;
  Vec3 number_origin;  // moved off the axis
};

PlacedNumbers choose_axis_text_frame(const NumberPlacement& placement, Vec3 number_origin,
                                     const AxisGeometry& axis, int orientation, int side);

// The frame of one number at Q.
inline TextFrame number_text_frame(const AxisTextFrame& frame, Vec3 q) {
  auto plus = [](Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; };
  return {plus(q, frame.origin_offset), plus(q, frame.baseline_offset), plus(q, frame.up_offset)};
}

inline bool is_three_dimensional(int graph_type) {
  return graph_type == GRAPH_SURFACE || graph_type == GRAPH_HISTO_2;
}
