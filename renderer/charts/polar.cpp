// The polar chart: the curves under a grid of circles of constant radius (the X axis, numbered
// along 0 and 90 degrees) and spokes of constant angle (the Y axis in degrees, numbered round the
// outside), each with minor ticks.
#include <cmath>
#include <numbers>
#include <string>

#include "core/text/number_format.h"
#include "renderer/axes/axes.h"
#include "renderer/charts/chart_pens.h"
#include "renderer/charts/charts.h"
#include "renderer/renderer.h"

namespace {

// Lays a polar grid over curves already drawn, in a disc of radius 0.5 about the origin.
// draw_polar_chart fills the plot area, runs the curve pass, then strokes the circles and last the
// spokes. Radii come linearly from axis 0, minimum at the centre and maximum on the rim; angles
// come from axis 1, counter-clockwise from +x. The text height is shared renderer state, so each
// pass sets it from its own axis before drawing numbers.
constexpr double PI = std::numbers::pi;

// Whole multiples of 90 degrees are the chart's axes.
bool on_axis_direction(double degrees) {
  // The test is exact: 270 equals 90 * 3 and passes, 89.999 rounds to 90 and fails.
  return std::isfinite(degrees) && degrees == 90.0 * std::round(degrees / 90.0);
}

// An angle's number beyond the end of its spoke: along the circle with its top outwards, or
// upright and standing clear of the spoke's end.
void draw_spoke_number(GraphState& state, double degrees, double theta, double distance) {
  // Relies on draw_spokes having set the text height, which is only read here.
  const AxisRecord& y_axis = state.graph.axes[1];
  const StrokeText& text = state.renderer.text;
  const double h = text.text_height;
  std::string number = format_axis_number(degrees, y_axis) + "{G#}";
  // fmod is exact: an angle far beyond one turn still finds its place on the circle.
  double turned = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
  // fmod keeps the sign, so -90 stays -90 and becomes 270 here.
  if (turned < 0) turned += 360.0;
  // The small bias keeps rounding noise from truncating to the degree below: 89.9995 counts as 90.
  int deg = static_cast<int>(turned + 0.001);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  Vec3 o{(1.0 + distance) * 0.5 * c, (1.0 + distance) * 0.5 * s, 0.0};
  TextFrame frame{};
  int justify = STRING_JUSTIFY_CENTRE;
  if (y_axis.orientation == 0) {
    // Origin, a point along the baseline, a point towards the glyph tops. At 0 degrees the
    // baseline runs down the page and the tops face right.
    frame = {o, {o.x + h * s, o.y - h * c, 0.0}, {o.x + h * c, o.y + h * s, 0.0}};
  } else {
    if (deg == 0 || deg == 180) {
      o.y -= 0.5 * figure_height(text);  // centred on the spoke by its glyphs
    } else if (deg > 180) {
      // Below the centre the text drops by its full height, so it hangs under the spoke's end
      // instead of running back over it.
      o.y -= h;
    }
    frame = upright_text_frame(o.x, o.y, h);
    // On the right half the text starts at the spoke's end, on the left half it finishes there, so
    // both grow away from the disc.
    if (deg < 90 || deg > 270) {
      justify = STRING_JUSTIFY_LEFT;
    } else if (deg == 90 || deg == 270) {
      justify = STRING_JUSTIFY_CENTRE;
    } else {
      justify = STRING_JUSTIFY_RIGHT;
    }
  }
  TextContext context = graph_text_context(state);
  place_text_justified(context, number, frame, justify);
  draw_marked_up_text(context, number, frame, y_axis.number_colour);
}

void draw_spokes(GraphState& state) {
  const AxisRecord& y_axis = state.graph.axes[1];
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  const ChartPen axis = axis_pen(state.graph.header);
  const ChartPen grid = grid_pen(state.graph.header);
  set_text_height_points(state.renderer.text, y_axis.number_size / 10.0);
  const double distance = points_to_page_units(y_axis.number_distance / 10.0);

  int count = chart_mark_count(y_axis.minimum, y_axis.maximum, y_axis.major_step);
  double step = count == 1 ? 0.0 : y_axis.major_step;
  for (int i = 0; i < count && !graph_aborted(state); ++i) {
    std::optional<double> a =
        chart_mark_value(y_axis.minimum, step, i, y_axis.minimum, y_axis.maximum);
    if (!a) continue;
    double theta = *a * PI / 180.0;
    // With no axis colour, the spokes at multiples of 90 degrees fall back to the grid pen.
    put_on_pen(d, axis.colour != 0 && on_axis_direction(*a) ? axis : grid);
    stroke_segment_3d(d, p, {0, 0, 0}, {0.5 * std::cos(theta), 0.5 * std::sin(theta), 0});
    // On an axis from 0 to 360 the first and last spokes coincide; suppressing one end keeps their
    // numbers from overprinting.
    bool suppressed = (*a == y_axis.minimum && y_axis.suppression == 1) ||
                      (*a == y_axis.maximum && y_axis.suppression == 2);
    if (y_axis.number_colour != 0 && !suppressed) draw_spoke_number(state, *a, theta, distance);
  }

  if (axis.colour == 0) return;
  put_on_pen(d, {grid.width, axis.colour, DASH_SOLID});
  count = chart_mark_count(y_axis.minimum, y_axis.maximum, y_axis.minor_step);
  step = count == 1 ? 0.0 : y_axis.minor_step;
  for (int i = 0; i < count && !graph_aborted(state); ++i) {
    std::optional<double> a =
        chart_mark_value(y_axis.minimum, step, i, y_axis.minimum, y_axis.maximum);
    if (!a) continue;
    double theta = *a * PI / 180.0;
    double c = std::cos(theta);
    double s = std::sin(theta);
    // The tick covers the outer 2% of the radius, from 0.49 to 0.5.
    stroke_segment_3d(d, p, {0.98 * 0.5 * c, 0.98 * 0.5 * s, 0}, {0.5 * c, 0.5 * s, 0});
  }
}

// Four short ticks across the axes at radius rho, stroked together.
void draw_radial_ticks(Drawing& d, const Projection& p, double rho) {
  plot_newpath(d);
  move_to_3d(d, p, {rho, 0.005, 0});
  line_to_3d(d, p, {rho, -0.005, 0});
  move_to_3d(d, p, {-rho, 0.005, 0});
  line_to_3d(d, p, {-rho, -0.005, 0});
  move_to_3d(d, p, {-0.005, rho, 0});
  line_to_3d(d, p, {0.005, rho, 0});
  move_to_3d(d, p, {-0.005, -rho, 0});
  line_to_3d(d, p, {0.005, -rho, 0});
  plot_stroke(d);
}

}  // namespace

void draw_polar_circles(GraphState& state) {
  if (graph_aborted(state)) return;
  const AxisRecord& x_axis = state.graph.axes[0];
  const double range = x_axis.maximum - x_axis.minimum;
  // The range divides below, so a zero or non-finite one draws nothing.
  if (range == 0 || !std::isfinite(range)) return;
  // For an axis from 0 to 10 this is 0.05 per unit, so the value 4 gets radius 0.2.
  const double scale = 0.5 / range;
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  const ChartPen axis = axis_pen(state.graph.header);
  const ChartPen frame = frame_pen(state.graph.header);
  const ChartPen grid = grid_pen(state.graph.header);
  plot_begin(d);
  plot_set_line_join(d, JOIN_ROUND);
  // Meant for the first circle drawn; a skipped mark does not use it up, because the switch to the
  // grid pen comes at the end of the loop body.
  ChartPen circle = frame.colour != 0 ? frame : grid;

  StrokeText& text = state.renderer.text;
  set_text_height_points(text, x_axis.number_size / 10.0);
  const double h = text.text_height;
  const double distance = points_to_page_units(x_axis.number_distance / 10.0);
  TextContext context = graph_text_context(state);

  const int count = chart_mark_count(x_axis.minimum, x_axis.maximum, x_axis.major_step);
  const double step = count == 1 ? 0.0 : x_axis.major_step;
  // Minor ticks only where they are finitely many between two circles.
  const double minor = x_axis.minor_step;
  // Bounds the tick loop below, which has no count of its own.
  const bool minor_ticks = axis.colour != 0 && minor > 0 && std::isfinite(minor) &&
                           std::fabs(step / minor) <= MAX_CHART_MARKS;
  for (int i = 0; i < count && !graph_aborted(state); ++i) {
    // From the outside inwards.
    std::optional<double> v =
        chart_mark_value(x_axis.maximum, -step, i, x_axis.minimum, x_axis.maximum);
    if (!v) continue;
    // Snaps a near-zero remainder of the stepping to 0, for both the number and the radius; with a
    // range of 10 the threshold is 0.01.
    if (std::fabs(*v) < 0.001 * std::fabs(range)) v = 0.0;
    const double rho = (*v - x_axis.minimum) * scale;
    // Set again for each circle, since the minor ticks leave their own pen behind.
    put_on_pen(d, circle);
    draw_circle_at_origin(d, p, rho);
    plot_stroke(d);

    if (x_axis.number_colour != 0 && *v != x_axis.maximum) {
      std::string number = format_axis_number(*v, x_axis);
      TextFrame along_zero = upright_text_frame(rho + distance, distance, h);
      draw_marked_up_text(context, number, along_zero, x_axis.number_colour);
      TextFrame along_ninety = upright_text_frame(distance, rho + distance, h);
      draw_marked_up_text(context, number, along_ninety, x_axis.number_colour);
    }

    if (minor_ticks) {
      put_on_pen(d, {grid.width, axis.colour, DASH_SOLID});
      for (int k = 0; !graph_aborted(state); ++k) {
        double w = *v - k * minor;
        // The lower bound is exclusive, leaving that position to the next circle. From 10 with
        // step 10, minor step 2 and minimum 0, ticks fall at 10, 8, 6, 4 and 2. A step of 0 ends
        // the loop at once.
        if (!(w > *v - step && w > x_axis.minimum)) break;
        draw_radial_ticks(d, p, (w - x_axis.minimum) * scale);
      }
    }
    // Every circle inside the outer one is a grid line.
    circle = grid;
  }
}

void draw_polar_chart(GraphState& state, const CurvesPass& draw_curves) {
  if (graph_aborted(state)) return;
  fill_plot_area(state);
  // The curves must follow the fill, which would otherwise cover them; an empty pass leaves just
  // the grid.
  if (draw_curves) draw_curves(state);
  draw_polar_circles(state);
  if (graph_aborted(state)) return;
  draw_spokes(state);
}
