// The pens of a graph's frame, from its header words, and the small vector steps the axis
// routines share.
#pragma once

#include "core/display/display_records.h"
#include "core/draw/geometry.h"

// Widths in object units.
inline WidthColour axis_pen(const GraphHeader& header) {
  return decode_width_colour(header.axis_style);
}
inline WidthColour grid_pen(const GraphHeader& header) {
  return decode_width_colour(header.grid_style);
}
inline WidthColour plot_frame_pen(const GraphHeader& header) {
  return decode_width_colour(header.plot_frame_style);
}

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }

// The point a fraction t of the way from a to b.
inline Vec3 along(Vec3 a, Vec3 b, double t) { return a + t * (b - a); }

// The AxisLocation codes. For the vertical axes of 3-D graphs, 0 means both sides and 1 one.
enum AxisLocation : int16_t {
  LOCATION_NEAR = 0,
  LOCATION_FAR = 1,
  LOCATION_ZERO_CROSSING = 2,
  LOCATION_OFFSET = 3,
};
