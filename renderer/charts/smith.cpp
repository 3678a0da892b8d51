// The Smith chart of normalised impedances: the curves under a grid of constant-resistance
// circles and constant-reactance arcs, the rim with a scale of angles, and the resistance and
// reactance labels. A point of resistance u and reactance w stands at half the reflection
// coefficient (z - 1) / (z + 1) of z = u + jw, so the chart fills the disc of radius 0.5.
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/text/number_format.h"
#include "renderer/axes/axes.h"
#include "renderer/charts/chart_pens.h"
#include "renderer/charts/charts.h"
#include "renderer/renderer.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double FULL_TURN = 6.283185;

constexpr std::array<double, 6> LABEL_VALUES = {0.2, 0.5, 1, 2, 5, 10};

// The values the grid's lines stand at and pass through; 50 closes the table. Line i (1..36)
// runs from its start value to its end value, through every table value between.
constexpr std::array<double, 38> GRID_VALUES = {
    0,    0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.25, 0.3, 0.35, 0.4,
    0.45, 0.5,   0.5,  0.6,   0.7, 0.8,   0.9,  1,     1.2, 1.4,  1.5, 1.6,  1.8,
    2,    2.5,   3,    3.5,   4,   4.5,   5,    7.5,   10,  15,   20,  50};
constexpr std::array<double, 37> GRID_LINE_ENDS = {
    0, 0.2, 0.5, 0.2, 1, 0.2, 0.5, 0.2, 2,  0.5, 1, 0.5, 2, 0.5, 1,  5,  2,  1, 2,
    1, 5,   2,   2,   5, 2,   2,   5,   10, 5,   5, 5,   5, 50,  10, 50, 50, 50};
constexpr int GRID_LINES = 36;

double grid_line_start(int line) { return line == 15 || line == 23 ? 2.0 : 0.0; }

// The chart's own points are laid out in plain resistance and reactance.
NormaliseContext chart_context(const GraphState& state) {
  NormaliseContext n = state.normalise;
  n.coordinate_system = COORDINATES_RECTANGULAR;
  n.data_projection = PLANE_OFF;
  return n;
}

Vec3 smith_point(const NormaliseContext& n, double resistance, double reactance) {
  Vec3 data{resistance, reactance, 0};
  return {normalise_x(n, data), normalise_y(n, data), 0};
}

Vec3 mirrored(Vec3 v) { return {v.x, -v.y, v.z}; }

// A line of the grid through the table values after `start` up to `end`, with its mirror image
// below the real axis; each segment stroked by itself. `point` maps a table value to the chart.
template <typename PointOf>
void draw_grid_polyline(GraphState& state, double start, double end, PointOf point) {
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  Vec3 previous = point(start);
  for (double value : GRID_VALUES) {
    if (!(value > start) || value > end) continue;
    Vec3 next = point(value);
    stroke_segment_3d(d, p, previous, next);
    stroke_segment_3d(d, p, mirrored(previous), mirrored(next));
    previous = next;
  }
}

void draw_smith_grid(GraphState& state) {
  const GraphHeader& header = state.graph.header;
  const ChartPen grid = grid_pen(header);
  if (graph_aborted(state) || grid.colour == 0 || header.grid_texture == 0) return;
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  const NormaliseContext n = chart_context(state);
  plot_begin(d);
  // The table's lines take the axis colour; only the circle of resistance 20 the grid's.
  put_on_pen(d, {grid.width, axis_pen(header).colour, header.grid_texture});
  plot_set_line_cap(d, CAP_SQUARE);
  stroke_segment_3d(d, p, {-0.5, 0, 0}, {0.5, 0, 0});

  for (int line = 1; line <= GRID_LINES && !graph_aborted(state); ++line) {
    const double v = GRID_VALUES[static_cast<size_t>(line)];
    const double start = grid_line_start(line);
    const double end = GRID_LINE_ENDS[static_cast<size_t>(line)];
    draw_grid_polyline(state, start, end,
                       [&](double resistance) { return smith_point(n, resistance, v); });
    draw_grid_polyline(state, start, end,
                       [&](double reactance) { return smith_point(n, v, reactance); });
  }
  if (graph_aborted(state)) return;

  put_on_pen(d, grid);
  draw_arc_3d(d, p, {0.5 * 20.0 / 21.0, 0, 0}, 0.5 / 21.0, 0.0, FULL_TURN);
  plot_stroke(d);
}

void draw_smith_angle_scale(GraphState& state) {
  const AxisRecord& y_axis = state.graph.axes[1];
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  const ChartPen tick_pen{grid_pen(state.graph.header).width, axis_pen(state.graph.header).colour,
                          DASH_SOLID};
  plot_begin(d);
  set_text_height_points(state.renderer.text, y_axis.number_size / 10.0);
  const double h = state.renderer.text.text_height;
  TextContext context = graph_text_context(state);

  for (int degrees = 180; degrees > -180 && !graph_aborted(state); degrees -= 10) {
    const double a = degrees * PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    put_on_pen(d, tick_pen);
    plot_set_line_cap(d, CAP_SQUARE);
    stroke_segment_3d(d, p, {0.51 * c, 0.51 * s, 0}, {0.52 * c, 0.52 * s, 0});
    std::string number = format_axis_number(degrees, y_axis);
    // Read clockwise along the rim, the tops outward.
    Vec3 o{0.52 * c, 0.52 * s, 0};
    TextFrame frame{o, {o.x + h * s, o.y - h * c, 0}, {o.x + h * c, o.y + h * s, 0}};
    place_text_justified(context, number, frame, STRING_JUSTIFY_CENTRE);
    draw_marked_up_text(context, number, frame, y_axis.number_colour);
  }

  put_on_pen(d, tick_pen);
  plot_set_line_cap(d, CAP_SQUARE);
  for (int degrees = 2; degrees <= 44 && !graph_aborted(state); degrees += 2) {
    const double a = degrees * PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The tick at a and its images in the other seven octants.
    const std::array<std::array<double, 2>, 8> directions = {
        {{c, s}, {s, c}, {-s, c}, {-c, s}, {-c, -s}, {-s, -c}, {s, -c}, {c, -s}}};
    for (const auto& [x, y] : directions) {
      stroke_segment_3d(d, p, {0.51 * x, 0.51 * y, 0}, {0.515 * x, 0.515 * y, 0});
    }
  }
}

// The resistance labels along the real axis, and the reactance labels inside the rim.
void draw_smith_labels(GraphState& state) {
  const AxisRecord& x_axis = state.graph.axes[0];
  set_text_height_points(state.renderer.text, x_axis.number_size / 10.0);
  const double h = state.renderer.text.text_height;
  const int colour = x_axis.number_colour;
  TextContext context = graph_text_context(state);

  std::string zero = format_axis_number(0, x_axis);
  TextFrame zero_frame = upright_text_frame((h - 1) * 0.5, h * 0.25, h);
  draw_marked_up_text(context, zero, zero_frame, colour);

  for (double r : LABEL_VALUES) {
    if (graph_aborted(state)) return;
    // Upright along the real axis where the circle of resistance r crosses it.
    double x = 0.5 - 1.0 / (r + 1.0);
    std::string number = format_axis_number(r, x_axis);
    TextFrame frame{{x, h * 0.5, 0}, {x, h * 1.5, 0}, {x - h, h * 0.5, 0}};
    draw_marked_up_text(context, number, frame, colour);
  }

  const NormaliseContext n = chart_context(state);
  const double size = 2.0 * h;  // on a point of radius 0.5 the frame's vectors are h long
  for (double v : LABEL_VALUES) {
    if (graph_aborted(state)) return;
    Vec3 rim = smith_point(n, 0, v);
    const double u = rim.x;
    const double w = rim.y;
    std::string number = format_axis_number(v, x_axis);
    Vec3 upper{0.98 * u, 0.98 * w, 0};
    TextFrame above{upper,
                    {upper.x + size * u, upper.y + size * w, 0},
                    {upper.x - size * w, upper.y + size * u, 0}};
    place_text_justified(context, number, above, STRING_JUSTIFY_RIGHT);
    draw_marked_up_text(context, number, above, colour);
    Vec3 lower{0.98 * u, -0.98 * w, 0};
    TextFrame below{lower,
                    {lower.x - size * u, lower.y + size * w, 0},
                    {lower.x - size * w, lower.y - size * u, 0}};
    place_text_justified(context, number, below, STRING_JUSTIFY_LEFT);
    draw_marked_up_text(context, number, below, colour);
  }
}

}  // namespace

void draw_smith_chart(GraphState& state, const CurvesPass& draw_curves) {
  if (graph_aborted(state)) return;
  fill_plot_area(state);
  if (draw_curves) draw_curves(state);
  draw_smith_grid(state);
  if (graph_aborted(state)) return;
  Drawing& d = state.renderer.drawing;
  put_on_pen(d, axis_pen(state.graph.header));
  draw_circle_at_origin(d, state.projection, 0.5);
  plot_stroke(d);
  draw_smith_angle_scale(state);
  draw_smith_labels(state);
}
