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

// As nice_axis_limits, for an axis half the graph's size: a linear one takes at most 5 steps,
// the step widened to the next of 1, 2 and 5 times a power of ten, so that its numbers stand as
// far apart as those of a full-length axis.
void short_axis_limits(AxisRecord& axis, double data_min, double data_max);

// The count axis of a histogram whose largest bin holds `largest` values.
void scale_count_axis(AxisRecord& axis, double largest);

// Before the limits are widened: a log minimum at or below 0 becomes 1, and an empty range is
// widened (by 10 on a linear axis, tenfold otherwise).
void settle_extremes(const AxisRecord& axis, double& minimum, double& maximum);

// Which axes a graph type scales (before the axes' own autoscale flags).
struct ScaledAxes {
  bool x = false;
  bool y = false;
  bool z = false;
};
ScaledAxes axes_scaled_by_type(int16_t graph_type);
