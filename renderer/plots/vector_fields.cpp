// Lengths given in the placement's local units become the same page length along every axis
// through the per-axis factors k = (smallest size) / (size of the axis).
#include "renderer/plots/vector_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/console/status_box.h"
#include "core/draw/clipping.h"
#include "core/draw/draw_3d.h"
#include "renderer/plots/colour_map.h"
#include "renderer/plots/curve_drawing.h"
#include "renderer/renderer.h"

namespace {

struct VectorPen {
  double kx;
  double ky;
  double kz;
  double head_length;       // h
  double head_half_width;   // w
  double shaft_half_width;  // lw
  bool arrow;
};

double safe_ratio(double smallest, double size) {
  double k = smallest / size;
  return std::isfinite(k) ? k : 0.0;
}

VectorPen begin_vectors(GraphState& state, bool three_d) {
  Drawing& d = state.renderer.drawing;
  const CurveSettings& settings = state.curve.settings;
  bool arrow = settings.symbol_type == SYMBOL_VECTOR_ARROW;
  show_status_message(state.renderer.console, "Drawing vector field...");
  plot_begin(d);
  plot_set_colour(d, settings.primary_colour);
  plot_set_dash(d, settings.curve_line_texture);
  plot_set_line_width(d, settings.curve_line_width);
  plot_set_line_join(d, arrow ? JOIN_MITRE : JOIN_ROUND);
  plot_set_line_cap(d, arrow ? CAP_BUTT : CAP_ROUND);
  const Projection& p = state.projection;
  double smallest = std::min(p.size_x, p.size_y);
  if (three_d) smallest = std::min(smallest, p.size_z);
  double size = settings.symbol_size;
  double lw = settings.curve_line_width;
  VectorPen pen{.kx = safe_ratio(smallest, p.size_x),
                .ky = safe_ratio(smallest, p.size_y),
                .kz = three_d ? safe_ratio(smallest, p.size_z) : 0.0,
                .head_length = 0.2 * size,
                .head_half_width = 0.173 * size,
                .shaft_half_width = lw,
                .arrow = arrow};
  if (arrow) {
    pen.head_length += 1.156 * lw;
    pen.head_half_width += lw;
  }
  plot_newpath(d);
  return pen;
}

// The seven-point outline of a filled arrow from base b to tip t, filled without a stroke.
void fill_arrow(GraphState& state, const VectorPen& pen, Vec3 b, Vec3 t, VectorComponents u) {
  Drawing& d = state.renderer.drawing;
  const Projection& projection = state.projection;
  Vec3 h{t.x - pen.head_length * u.unit_x * pen.kx, t.y - pen.head_length * u.unit_y * pen.ky,
         t.z - pen.head_length * u.unit_z * pen.kz};
  // The side vector (uy, -ux), scaled per axis.
  double nx = u.unit_y * pen.kx;
  double ny = -u.unit_x * pen.ky;
  auto offset = [nx, ny](Vec3 p, double k) { return Vec3{p.x + k * nx, p.y + k * ny, p.z}; };
  double lw = pen.shaft_half_width;
  double w = pen.head_half_width;
  move_to_3d(d, projection, offset(b, lw));
  line_to_3d(d, projection, offset(h, lw));
  line_to_3d(d, projection, offset(h, w));
  line_to_3d(d, projection, t);
  line_to_3d(d, projection, offset(h, -w));
  line_to_3d(d, projection, offset(h, -lw));
  line_to_3d(d, projection, offset(b, -lw));
  plot_fill(d);
}

void draw_vector(GraphState& state, const VectorPen& pen, Vec3 b, Vec3 t, VectorComponents u) {
  Drawing& d = state.renderer.drawing;
  if (state.curve.has_levels) plot_set_colour(d, colour_for_value(state.curve, u.length));
  if (pen.arrow) {
    fill_arrow(state, pen, b, t, u);
  } else {
    move_to_3d(d, state.projection, b);
    line_to_3d(d, state.projection, t);
    plot_stroke(d);
  }
}

bool inside_cube(Vec3 p) {
  return std::fabs(p.x) <= 0.5 && std::fabs(p.y) <= 0.5 && std::fabs(p.z) <= 0.5;
}

// The rows of the chunk, each from its point in its direction. A flat vector is cut to the plot
// square; a vector in the box is kept whole when its base lies inside and left out otherwise.
void draw_vector_field(GraphState& state, int32_t row_count, bool three_d) {
  if (graph_aborted(state)) return;
  VectorPen pen = begin_vectors(state, three_d);
  const CurveData& curve = state.curve;
  double size = curve.settings.symbol_size;
  row_count = std::min<int32_t>(row_count, curve.store.rows_per_block);
  for (int32_t i = 0; i < row_count; ++i) {
    if (graph_aborted(state)) return;
    if (!row_complete(curve.store, i)) continue;
    Vec3 b = curve_row_point(state, three_d ? ROW_XYZ : ROW_XY_ALT, i);
    if (three_d && !inside_cube(b)) continue;
    VectorComponents u = three_d ? vector_components_3d(curve, i) : vector_components_2d(curve, i);
    if (!three_d) u.unit_z = 0;
    Vec3 t{b.x + size * pen.kx * u.unit_x, b.y + size * pen.ky * u.unit_y,
           b.z + size * pen.kz * u.unit_z};
    if (!three_d) {
      std::optional<Segment> cut =
          clip_segment_to_rect({{b.x, b.y}, {t.x, t.y}}, {-0.5, -0.5, 0.5, 0.5});
      if (!cut) continue;
      b = {cut->from.x, cut->from.y, 0};
      t = {cut->to.x, cut->to.y, 0};
    }
    draw_vector(state, pen, b, t, u);
  }
}

}  // namespace

void draw_vector_field_2d(GraphState& state, int32_t row_count) {
  draw_vector_field(state, row_count, false);
}

void draw_vector_field_3d(GraphState& state, int32_t row_count) {
  draw_vector_field(state, row_count, true);
}
