// Column and bar graphs: one bar a row and curve, grouped by category, with hatched, solid or
// blank fills and optional value labels; and the bar rectangle that legend samples share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/console/status_box.h"
#include "core/data/curve_options.h"
#include "core/draw/clipping.h"
#include "core/draw/draw_3d.h"
#include "core/text/number_format.h"
#include "core/text/text_block.h"
#include "renderer/charts/chart_pens.h"
#include "renderer/charts/charts.h"
#include "renderer/renderer.h"

namespace {

constexpr double SQRT_2 = 1.41421356;

// The most hatch lines of one family a bar gets; a bar that would need more (a frame squeezed to
// almost nothing in one direction) is left unhatched instead of drawing without end.
constexpr double MAX_HATCH_LINES = 32767;

constexpr PageRect PLOT_SQUARE{-0.5, -0.5, 0.5, 0.5};

// A hatch count for a length over a spacing, or 0 when it would be absurd.
int hatch_count(double length, double spacing) {
  double n = length / spacing;
  if (!std::isfinite(n) || n < 0 || n > MAX_HATCH_LINES) return 0;
  return static_cast<int>(n);
}

// One hatch line, cut to the bar, drawn when something of it is left.
void hatch_line(Drawing& d, const Projection& p, Segment line, const PageRect& bar) {
  std::optional<Segment> visible = clip_segment_to_rect(line, bar);
  if (!visible) return;
  plot_newpath(d);
  move_to_3d(d, p, {visible->from.x, visible->from.y, 0.0});
  line_to_3d(d, p, {visible->to.x, visible->to.y, 0.0});
  plot_stroke(d);
}

void hatch_bar(Drawing& d, const Projection& p, PageRect bar, int pattern, double base) {
  // The spacing is `base` times the shorter side on the page, in both directions.
  double dx = base;
  double dy = base;
  if (p.size_y < p.size_x) {
    dx = base * p.size_y / p.size_x;
  } else {
    dy = base * p.size_x / p.size_y;
  }
  if (!(dx > 0) || !(dy > 0)) return;
  double ex = SQRT_2 * dx;
  double ey = SQRT_2 * dy;
  plot_set_line_cap(d, CAP_ROUND);
  plot_set_line_join(d, JOIN_ROUND);

  const double width = bar.x_max - bar.x_min;
  const double height = bar.y_max - bar.y_min;
  int nh = hatch_count(height, dy);
  int nv = hatch_count(width, dx);
  int nd = hatch_count(width / ex + height / ey, 1.0);
  // The rise of a 45-degree page diagonal across the bar.
  double k = width * p.size_x / p.size_y;

  if (pattern == PATTERN_RISING || pattern == PATTERN_CROSS) {
    for (int i = 1; i <= nd && !drawing_aborted(d); ++i) {
      double y = bar.y_max - i * ey;
      hatch_line(d, p, {{bar.x_min, y}, {bar.x_max, y + k}}, bar);
    }
  }
  if (pattern == PATTERN_FALLING || pattern == PATTERN_CROSS) {
    for (int i = 1; i <= nd && !drawing_aborted(d); ++i) {
      double y = bar.y_max - i * ey;
      hatch_line(d, p, {{bar.x_min, y + k}, {bar.x_max, y}}, bar);
    }
  }
  if (pattern == PATTERN_GRID || pattern == PATTERN_VERTICAL) {
    for (int i = 1; i <= nv && !drawing_aborted(d); ++i) {
      double x = bar.x_min + i * dx;
      hatch_line(d, p, {{x, bar.y_min}, {x, bar.y_max}}, bar);
    }
  }
  if (pattern == PATTERN_GRID || pattern == PATTERN_HORIZONTAL) {
    for (int i = 1; i <= nh && !drawing_aborted(d); ++i) {
      double y = bar.y_min + i * dy;
      hatch_line(d, p, {{bar.x_min, y}, {bar.x_max, y}}, bar);
    }
  }
}

// The layout of one curve's bars along the category direction (normalised units).
struct BarSlots {
  double width = 0;  // of one bar
  double lo = 0;     // this curve's bar in the first category
  double hi = 0;
  double category_step = 0;
};

BarSlots bar_slots(int bar_type, int categories, int series, int curve_index) {
  double g = 0.65 / categories;  // the group of one category
  double c0 = (1.0 / categories - 1.0) * 0.5;
  double w = g;
  double step = 0;
  if (bar_type == BAR_ADJACENT) {
    w = g / series;
    step = w;
    c0 -= 0.5 * (series - 1) * w;
  } else if (bar_type == BAR_OVERLAP) {
    double m = series + 1;
    c0 -= (0.5 - 1.0 / m) * g;
    w = 2.0 * g / m;
    step = w / 2.0;
  }
  BarSlots slots{.width = w, .category_step = 1.0 / categories};
  slots.lo = curve_index * step - w / 2.0 + c0;
  slots.hi = slots.lo + w;
  return slots;
}

// The value axis's zero line, across the plot square where 0 lies on the axis.
void draw_zero_line(GraphState& state, bool columns) {
  WidthColour axis = decode_width_colour(state.graph.header.axis_style);
  if (axis.colour == 0) return;
  Drawing& d = state.renderer.drawing;
  plot_begin(d);
  plot_set_colour(d, axis.colour);
  plot_set_line_width(d, axis.width);
  plot_set_dash(d, DASH_SOLID);
  plot_set_line_cap(d, CAP_SQUARE);
  Segment line = columns ? Segment{{-0.5, normalise_y(state.normalise, {0, 0, 0})},
                                   {0.5, normalise_y(state.normalise, {0, 0, 0})}}
                         : Segment{{normalise_x(state.normalise, {0, 0, 0}), -0.5},
                                   {normalise_x(state.normalise, {0, 0, 0}), 0.5}};
  std::optional<Segment> visible = clip_segment_to_rect(line, PLOT_SQUARE);
  if (!visible) return;
  double z = state.normalise.back.z;
  plot_newpath(d);
  move_to_3d(d, state.projection, {visible->from.x, visible->from.y, z});
  line_to_3d(d, state.projection, {visible->to.x, visible->to.y, z});
  plot_stroke(d);
}

// The number at the end of a bar: above a column (below one that grows downward), beyond the end
// of a bar on the side it grows to. `bar` runs from the value's base (x0, y0) to its end (x1, y1).
void draw_value_label(GraphState& state, bool columns, const BarSlots& slots, const BarRect& bar,
                      double value) {
  const AxisRecord& axis = state.graph.axes[columns ? 1 : 0];
  const Projection& p = state.projection;
  StrokeText& text = state.renderer.text;
  set_text_height_points(text, axis.number_size / 10.0);
  const double h = text.text_height;
  const double w = text.text_height;  // a character cell is as wide as it is high
  const double s = std::min(p.size_x, p.size_y);
  const double d = points_to_page_units(axis.number_distance / 10.0);
  std::string number = format_axis_number(value * axis.multiplier, axis);

  TextFrame frame{};
  int justify = STRING_JUSTIFY_CENTRE;
  if (columns) {
    double x = (slots.lo + slots.hi) / 2.0;
    double y = 0;
    if (bar.y1 >= bar.y0) {
      y = bar.y1 + d;
    } else {
      y = bar.y1 - d - h * s / p.size_y;
    }
    frame = {{x, y, 0}, {x + h * s / p.size_x, y, 0}, {x, y + h * s / p.size_y, 0}};
  } else {
    double y = -(slots.lo + slots.hi) / 2.0 - (h - w / 2.0);
    double x = 0;
    if (bar.x1 >= bar.x0) {
      x = bar.x1 + d;
      justify = STRING_JUSTIFY_LEFT;
    } else {
      x = bar.x1 - d;
      justify = STRING_JUSTIFY_RIGHT;
    }
    frame = {{x, y, 0}, {x + h * s / p.size_x, y, 0}, {x, y + h * s / p.size_y, 0}};
  }
  TextContext context = graph_text_context(state);
  place_text_justified(context, number, frame, justify);
  draw_marked_up_text(context, number, frame, state.curve.settings.primary_colour);
}

}  // namespace

void draw_pattern_bar(Drawing& d, const Projection& p, const BarRect& bar, int pattern,
                      int edge_colour, int fill_colour, double hatch_spacing) {
  plot_set_dash(d, DASH_SOLID);  // bar outlines are always solid
  quad_path_3d(d, p, {bar.x0, bar.y0, 0}, {bar.x0, bar.y1, 0}, {bar.x1, bar.y1, 0},
               {bar.x1, bar.y0, 0});
  if (pattern == PATTERN_SOLID) {
    plot_gsave(d);
    plot_set_colour(d, fill_colour);
    plot_fill(d);
    plot_grestore(d);
    plot_set_colour(d, edge_colour);
    plot_stroke(d);
    return;
  }
  fill_path_in_colour(d, 0);
  plot_set_colour(d, edge_colour);
  plot_stroke(d);
  plot_set_colour(d, fill_colour);
  PageRect ordered{std::min(bar.x0, bar.x1), std::min(bar.y0, bar.y1), std::max(bar.x0, bar.x1),
                   std::max(bar.y0, bar.y1)};
  hatch_bar(d, p, ordered, pattern, hatch_spacing);
}

void draw_bars(GraphState& state, int curve_index, uint32_t rows) {
  Renderer& r = state.renderer;
  if (graph_aborted(state)) return;
  show_status_message(r.console, "Drawing bars...");
  const CurveData& curve = state.curve;
  const int categories = static_cast<int>(std::min<size_t>(curve.stacked_sums.size(), 32767));
  const int series = state.bar_series_count;
  if (rows < 1 || curve.store.column_count < 2 || categories < 1 || series < 1) return;

  const GraphHeader& header = state.graph.header;
  const bool columns = header.graph_type == GRAPH_COLUMN;
  const bool stacked = header.type_option_1 == BAR_STACKED;
  BarSlots slots = bar_slots(header.type_option_1, categories, series, curve_index);

  draw_zero_line(state, columns);

  Drawing& d = r.drawing;
  const CurveSettings& settings = curve.settings;
  plot_begin(d);
  plot_set_line_width(d, settings.curve_line_width);
  plot_set_dash(d, settings.curve_line_texture);
  plot_set_line_cap(d, CAP_BUTT);
  plot_set_line_join(d, JOIN_ROUND);
  const int pattern = legend_fill_pattern(header.type_option_2, curve_index);
  const NormaliseContext& n = state.normalise;

  // A row's category is its index within the set, as in the stacked sums; a later block opens
  // with the last row of the block before, whose bar is already drawn.
  const uint32_t first = curve.store.block_first_row;
  const int32_t count = static_cast<int32_t>(std::min<uint32_t>(rows, INT32_MAX));
  for (int32_t row = first > 0 ? 1 : 0; row < count && !graph_aborted(state); ++row) {
    const uint32_t category = first + static_cast<uint32_t>(row);
    if (category >= static_cast<uint32_t>(categories)) break;
    const double place = category * slots.category_step;
    const BarSlots cell{slots.width, slots.lo + place, slots.hi + place, slots.category_step};
    double value = columns ? row_y_value(curve, row) : row_x_value(curve, row);
    double sum = curve.stacked_sums[category];
    double low = stacked ? sum - value : 0.0;
    double high = stacked ? sum : value;
    BarRect bar{};
    if (columns) {
      bar = {cell.lo, normalise_y(n, {0, low, 0}), cell.hi, normalise_y(n, {0, high, 0})};
    } else {
      // The categories run downward from the top.
      bar = {normalise_x(n, {low, 0, 0}), -cell.lo, normalise_x(n, {high, 0, 0}), -cell.hi};
    }
    bar = {clamp_to_plot(bar.x0), clamp_to_plot(bar.y0), clamp_to_plot(bar.x1),
           clamp_to_plot(bar.y1)};
    draw_pattern_bar(d, state.projection, bar, pattern, settings.primary_colour,
                     settings.secondary_colour, BAR_HATCH_SPACING);
    if (settings.symbol_spacing != 0 &&
        static_cast<int64_t>(category) % settings.symbol_spacing == 0 &&
        settings.symbol_type == SYMBOL_VALUE) {
      draw_value_label(state, columns, cell, bar, stacked ? sum : value);
    }
  }
}

void draw_bar_legend_sample(Renderer& r, const GraphPart& graph, int curve,
                            const LegendSampleBox& box) {
  const CurveRecord* record = legend_sample_curve(graph, curve);
  if (record == nullptr || graph.curves.empty()) return;
  // No pen setting of the text around the sample carries into its box.
  plot_begin(r.drawing);
  int pattern = legend_fill_pattern(graph.header.type_option_2, curve);
  plot_set_line_width(r.drawing, graph.curves.front().curve_line_width);
  draw_pattern_bar(r.drawing, r.projection, {box.x1, box.y1, box.x2, box.y2}, pattern,
                   record->primary_colour, record->secondary_colour, LEGEND_HATCH_SPACING);
}
