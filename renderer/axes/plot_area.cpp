// The plot area's fill and outline, the grid, and the facing test of a plane in the graph's
// projection.
#include "core/console/status_box.h"
#include "core/draw/draw_3d.h"
#include "renderer/axes/axes.h"
#include "renderer/axes/axis_marks.h"
#include "renderer/axes/frame_pens.h"
#include "renderer/charts/charts.h"
#include "renderer/renderer.h"

namespace {

// Radii of the chart circles, normalised.
constexpr double POLAR_RIM = 0.5;
// The outer disc takes the background fill and the inner rim is only stroked on top of it, so the
// ring between the two radii, 0.05 wide, shows the background as well.
constexpr double SMITH_OUTER_RIM = 0.56;
constexpr double SMITH_INNER_RIM = 0.51;

// The corners go round the outline in order; swapping two neighbours would make the closed path
// cross itself.
struct Quad {
  Vec3 p1, p2, p3, p4;
};

// The corners (x, y) = (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5) of a face of the cube,
// laid into the two coordinates other than the fixed one.
Quad face(int fixed, double at) {
  // The free coordinates keep their x, y, z order: face(1, 0.5) starts at (-0.5, 0.5, -0.5) and
  // has (0.5, 0.5, 0.5) as its third corner.
  auto corner = [&](double u, double v) -> Vec3 {
    if (fixed == 0) return {at, u, v};
    if (fixed == 1) return {u, at, v};
    return {u, v, at};
  };
  return {corner(-0.5, -0.5), corner(0.5, -0.5), corner(0.5, 0.5), corner(-0.5, 0.5)};
}

Quad flat(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  return {{x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, {x4, y4, 0}};
}

// Fills the path in the background's colour (when there is a background) and strokes it with
// the frame pen.
void paint_area(GraphState& state) {
  Drawing& d = state.renderer.drawing;
  int16_t background = state.graph.header.background;
  if (background != 0) fill_path_in_colour(d, fill_colour(background));
  // Stroking after the fill keeps the inner half of the outline's width from being painted over.
  plot_stroke(d);
}

void paint_quad(GraphState& state, const Quad& q) {
  quad_path_3d(state.renderer.drawing, state.projection, q.p1, q.p2, q.p3, q.p4);
  paint_area(state);
}

void paint_circle(GraphState& state, double radius, bool filled) {
  draw_circle_at_origin(state.renderer.drawing, state.projection, radius);
  if (filled) {
    paint_area(state);
  } else {
    plot_stroke(state.renderer.drawing);
  }
}

// Replaces the square caps and mitred joins that fill_plot_area sets for the quads, so it has to
// come after them and before the circle is stroked.
void round_pen(Drawing& d) {
  plot_set_line_cap(d, CAP_ROUND);
  plot_set_line_join(d, JOIN_ROUND);
}

enum AxisIndex { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

// One family of parallel lines. The marks of the axis `record` are spaced from a to b, and each
// line runs from its mark by the vector c - a, so a carries the axis minimum and b the maximum.
struct GridPlane {
  int record;
  Vec3 a, b, c;
};

void draw_planes(GraphState& state, std::initializer_list<GridPlane> planes) {
  for (const GridPlane& plane : planes) {
    const AxisRecord& r = state.graph.axes[plane.record];
    draw_grid_plane(state, r.axis_type, plane.a, plane.b, plane.c, r.minimum, r.maximum,
                    r.major_step);
  }
}

// The lines of a flat frame: X gives vertical lines, Y horizontal ones.
constexpr GridPlane FLAT_X_GRID{X_AXIS, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {-0.5, -0.5, 0}};
constexpr GridPlane FLAT_Y_GRID{Y_AXIS, {-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, -0.5, 0}};

}  // namespace

// The sign of the cross product of p1 - p0 and p2 - p0, taken along the view through matrix
// entries 2, 5 and 8. With p1 along +x and p2 along +y the normal is (0, 0, 1) and the answer is
// m[8] < 0; exchanging p1 and p2 reverses it. Only differences of points count, so callers may
// pass offsets instead of positions. A plane seen edge-on, or three points on one line, gives 0
// and counts as not facing away.
bool plane_faces_away(const Projection& projection, Vec3 p0, Vec3 p1, Vec3 p2) {
  Vec3 u = p1 - p0, v = p2 - p0;
  Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const std::array<double, 9>& m = projection.matrix;
  return n.x * m[2] + n.y * m[5] + n.z * m[8] < 0;
}

void fill_plot_area(GraphState& state) {
  const GraphHeader& header = state.graph.header;
  WidthColour frame = plot_frame_pen(header);
  // A frame colour of 0 alone is not enough to leave, since the background may still have to be
  // filled.
  if (frame.colour == 0 && header.background == 0) return;
  Drawing& d = state.renderer.drawing;
  plot_begin(d);
  plot_set_line_width(d, frame.width);
  plot_set_colour(d, frame.colour);
  plot_set_dash(d, DASH_SOLID);
  plot_set_line_cap(d, CAP_SQUARE);
  plot_set_line_join(d, JOIN_MITRE);
  const BackPlanes& b = state.normalise.back;
  switch (header.graph_type) {
    case GRAPH_XY:
    case GRAPH_HISTO_1:
    case GRAPH_COLUMN:
    case GRAPH_BAR:
    case GRAPH_EYE:
    case GRAPH_TOPOGRAPH:
      paint_quad(state, face(2, 0));
      break;
    case GRAPH_SURFACE:
    case GRAPH_HISTO_2:
      paint_quad(state, face(2, b.z));  // the floor
      paint_quad(state, face(1, b.y));
      paint_quad(state, face(0, b.x));
      break;
    // Three quadrants, each 0.05 clear of the centre lines; the lower left one stays empty. A
    // transfer graph leaves out the lower right one instead.
    case GRAPH_PARAMETRIC:
      paint_quad(state, flat(0.05, 0.05, 0.5, 0.05, 0.5, 0.5, 0.05, 0.5));
      paint_quad(state, flat(0.05, -0.05, 0.5, -0.05, 0.5, -0.5, 0.05, -0.5));
      paint_quad(state, flat(-0.05, 0.05, -0.05, 0.5, -0.5, 0.5, -0.5, 0.05));
      break;
    case GRAPH_TRANSFER:
      paint_quad(state, flat(-0.05, 0.05, -0.05, 0.5, -0.5, 0.5, -0.5, 0.05));
      paint_quad(state, flat(0.05, 0.05, 0.5, 0.05, 0.5, 0.5, 0.05, 0.5));
      paint_quad(state, flat(-0.5, -0.5, -0.05, -0.5, -0.05, -0.05, -0.5, -0.05));
      break;
    case GRAPH_POLAR:
      round_pen(d);
      paint_circle(state, POLAR_RIM, true);
      break;
    case GRAPH_SMITH:
      round_pen(d);
      // The filled disc must come first, or its fill would cover the inner rim.
      paint_circle(state, SMITH_OUTER_RIM, true);
      paint_circle(state, SMITH_INNER_RIM, false);
      break;
    default:
      break;  // pies have no plot area
  }
}

void draw_graph_grid(GraphState& state) {
  // Tested before the status message, so a graph without a grid announces nothing.
  if (grid_pen(state.graph.header).colour == 0) return;
  if (graph_aborted(state)) return;
  show_status_message(state.renderer.console, "Drawing grid...");
  const BackPlanes& b = state.normalise.back;
  switch (state.graph.header.graph_type) {
    case GRAPH_XY:
    case GRAPH_HISTO_1:
    case GRAPH_EYE:
    case GRAPH_TOPOGRAPH:
      draw_planes(state, {FLAT_X_GRID, FLAT_Y_GRID});
      break;
    case GRAPH_COLUMN:
      draw_planes(state, {FLAT_Y_GRID});
      break;
    case GRAPH_BAR:
      draw_planes(state, {FLAT_X_GRID});
      break;
    case GRAPH_SURFACE:
    case GRAPH_HISTO_2:
      // Two families on each of the three back planes, each spaced by the record of the axis it
      // crosses. The X record, for instance, gives lines along y on the floor and lines along z on
      // the wall at b.y.
      draw_planes(state, {{X_AXIS, {-0.5, -0.5, b.z}, {0.5, -0.5, b.z}, {-0.5, 0.5, b.z}},
                          {Y_AXIS, {-0.5, -0.5, b.z}, {-0.5, 0.5, b.z}, {0.5, -0.5, b.z}},
                          {X_AXIS, {-0.5, b.y, -0.5}, {0.5, b.y, -0.5}, {-0.5, b.y, 0.5}},
                          {Z_AXIS, {-0.5, b.y, -0.5}, {-0.5, b.y, 0.5}, {0.5, b.y, -0.5}},
                          {Y_AXIS, {b.x, -0.5, -0.5}, {b.x, 0.5, -0.5}, {b.x, -0.5, 0.5}},
                          {Z_AXIS, {b.x, -0.5, -0.5}, {b.x, -0.5, 0.5}, {b.x, 0.5, -0.5}}});
      break;
    case GRAPH_PARAMETRIC:
      // Neighbouring quadrants share a record so that their lines continue across the gap: X in
      // the two right quadrants, Y in the two upper ones. The Z record serves twice with different
      // directions: downward from y = -0.05 at the lower right, and rightward from x = -0.5 at the
      // upper left.
      draw_planes(state, {{X_AXIS, {0.05, 0.05, 0}, {0.5, 0.05, 0}, {0.05, 0.5, 0}},
                          {X_AXIS, {0.05, -0.05, 0}, {0.5, -0.05, 0}, {0.05, -0.5, 0}},
                          {Y_AXIS, {0.05, 0.05, 0}, {0.05, 0.5, 0}, {0.5, 0.05, 0}},
                          {Y_AXIS, {-0.05, 0.05, 0}, {-0.05, 0.5, 0}, {-0.5, 0.05, 0}},
                          {Z_AXIS, {0.05, -0.05, 0}, {0.05, -0.5, 0}, {0.5, -0.05, 0}},
                          {Z_AXIS, {-0.5, 0.05, 0}, {-0.05, 0.05, 0}, {-0.5, 0.5, 0}}});
      break;
    case GRAPH_TRANSFER:
      // Here X belongs to the two left quadrants and Y to the two upper ones. Z runs downward from
      // y = -0.05 at the lower left and rightward from x = 0.05 at the upper right.
      draw_planes(state, {{X_AXIS, {-0.5, 0.05, 0}, {-0.05, 0.05, 0}, {-0.5, 0.5, 0}},
                          {X_AXIS, {-0.5, -0.5, 0}, {-0.05, -0.5, 0}, {-0.5, -0.05, 0}},
                          {Y_AXIS, {-0.5, 0.05, 0}, {-0.5, 0.5, 0}, {-0.05, 0.05, 0}},
                          {Y_AXIS, {0.05, 0.05, 0}, {0.05, 0.5, 0}, {0.5, 0.05, 0}},
                          {Z_AXIS, {-0.05, -0.05, 0}, {-0.05, -0.5, 0}, {-0.5, -0.05, 0}},
                          {Z_AXIS, {0.05, 0.05, 0}, {0.5, 0.05, 0}, {0.05, 0.5, 0}}});
      break;
    default:
      break;
  }
}

void draw_grid_plane(GraphState& state, int axis_type, Vec3 a, Vec3 b, Vec3 c, double minimum,
                     double maximum, double major_step) {
  WidthColour pen = grid_pen(state.graph.header);
  if (pen.colour == 0) return;
  Drawing& d = state.renderer.drawing;
  plot_begin(d);
  plot_set_line_width(d, pen.width);
  plot_set_colour(d, pen.colour);
  plot_set_dash(d, state.graph.header.grid_texture);
  plot_set_line_cap(d, CAP_SQUARE);
  std::vector<double> lines;
  switch (axis_type) {
    case AXIS_LINEAR:
      lines = linear_grid_marks(minimum, maximum, major_step);
      break;
    case AXIS_LOG:
      lines = log_grid_marks(minimum, maximum, major_step);
      break;
    case AXIS_PROBABILITY:
      lines = probability_grid_marks();
      break;
    default:
      // An axis type without marks of its own draws no lines.
      return;
  }
  // The same vector serves every line, which keeps them parallel. For the vertical lines of a flat
  // frame it is (0, -1, 0), so a mark at t = 0.25 gives a line from (-0.25, 0.5) to (-0.25, -0.5).
  Vec3 across = c - a;
  for (double t : lines) {
    // Each line is a path and stroke of its own, so an abort takes effect between two lines.
    if (graph_aborted(state)) return;
    Vec3 p = along(a, b, t);
    plot_newpath(d);
    move_to_3d(d, state.projection, p);
    line_to_3d(d, state.projection, p + across);
    plot_stroke(d);
  }
}
