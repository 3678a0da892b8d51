// Axis scaling: the limits and steps of every axis that scales itself, found by reading all of
// the current graph's data before it is drawn. The results go into the graph's axis records.
#pragma once

#include <cstdint>
#include <span>

#include "core/display/display_records.h"
#include "editor/document/editor.h"

// The running extremes of a pass, by axis (X, Y, Z).
struct AxisExtremes {
  double minimum[3] = {0, 0, 0};
  double maximum[3] = {0, 0, 0};
  bool started = false;  // a point has been seen
};

// Widens the data range to whole steps of 1, 2 or 5 times a power of ten (linear: 5 to 10
// steps) or to whole decades (logarithmic); a probability axis is left alone.
void nice_axis_limits(AxisRecord& axis, double data_min, double data_max);

// The count axis of a histogram whose largest bin holds `largest` values.
void scale_count_axis(AxisRecord& axis, double largest);

// Steps 9 and 10 of every pass: a log minimum at or below 0 becomes 1, and an empty range is
// widened (by 10 on a linear axis, tenfold otherwise).
void settle_extremes(const AxisRecord& axis, double& minimum, double& maximum);

// Which axes a graph type scales (before the axes' own autoscale flags).
struct ScaledAxes {
  bool x = false;
  bool y = false;
  bool z = false;
};
ScaledAxes axes_scaled_by_type(int16_t graph_type);
