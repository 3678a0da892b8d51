// The pens of a chart as its graph header gives them, and the small steps the charts share: a
// pen put on, a stroked segment, a point kept on the plot square, a count of marks that cannot run
// away.
#pragma once

#include <cmath>
#include <optional>

#include "core/display/display_records.h"
#include "core/draw/draw_3d.h"
#include "core/draw/drawing.h"

struct ChartPen {
  double width = 0;  // object units
  int colour = 0;    // 0: nothing of this pen is drawn where the chart says so
  int dash = DASH_SOLID;
};

inline ChartPen axis_pen(const GraphHeader& header) {
  WidthColour wc = decode_width_colour(header.axis_style);
  return {wc.width, wc.colour, DASH_SOLID};
}

inline ChartPen frame_pen(const GraphHeader& header) {
  WidthColour wc = decode_width_colour(header.plot_frame_style);
  return {wc.width, wc.colour, DASH_SOLID};
}

inline ChartPen grid_pen(const GraphHeader& header) {
  WidthColour wc = decode_width_colour(header.grid_style);
  return {wc.width, wc.colour, header.grid_texture};
}

inline void put_on_pen(Drawing& d, const ChartPen& pen) {
  plot_set_line_width(d, pen.width);
  plot_set_colour(d, pen.colour);
  plot_set_dash(d, pen.dash);
}

inline void stroke_segment_3d(Drawing& d, const Projection& p, Vec3 from, Vec3 to) {
  plot_newpath(d);
  move_to_3d(d, p, from);
  line_to_3d(d, p, to);
  plot_stroke(d);
}

// Keeps a normalised coordinate on the plot square; a value that is not a number goes to the low
// edge.
inline double clamp_to_plot(double v) {
  if (!(v >= -0.5)) return -0.5;
  return std::fmin(v, 0.5);
}

// The most marks one axis of a chart draws: a step that would give more draws as no step.
inline constexpr double MAX_CHART_MARKS = 32767;

// The number of marks from `minimum` to `maximum` by `step`, the last within half a step of the
// maximum: trunc(range / step + 1.5), and 1 for a step that is 0, not finite or would give more
// marks than MAX_CHART_MARKS.
inline int chart_mark_count(double minimum, double maximum, double step) {
  double n = (maximum - minimum) / step + 1.5;
  if (step == 0 || !std::isfinite(n) || n > MAX_CHART_MARKS) return 1;
  return n < 1 ? 1 : static_cast<int>(n);
}

// Mark i's value, or nothing when it falls outside the axis range. A value that lies off an end
// by rounding alone is that end, so that a range of 0 to 0.3 by 0.1 keeps its last mark.
inline std::optional<double> chart_mark_value(double start, double step, int i, double minimum,
                                              double maximum) {
  double value = start + i * step;
  double low = std::fmin(minimum, maximum);
  double high = std::fmax(minimum, maximum);
  double slack = 1e-9 * (high - low);
  if (std::fabs(value - high) <= slack) return high;
  if (std::fabs(value - low) <= slack) return low;
  if (!(value >= low && value <= high)) return std::nullopt;
  return value;
}
