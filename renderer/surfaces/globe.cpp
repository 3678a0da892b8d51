// Globe mode: the graph's box becomes a sphere about the graph origin, drawn as its outline
// circle, and a curve is hidden where it passes behind the sphere.
//
// With perspective the eye sees less than half of a sphere of radius r at distance d: its outline
// is the circle of the tangent cone, wider than the sphere by 1 / cos(asin(r / d)), and the
// tangent points lie at depth r * r / d, so a point at or above that depth is in front.
#include <cmath>
#include <numbers>

#include "core/console/status_box.h"
#include "renderer/plots/colour_map.h"
#include "renderer/plots/curve_drawing.h"
#include "renderer/plots/symbols.h"
#include "renderer/renderer.h"
#include "renderer/surfaces/surface_parts.h"
#include "renderer/surfaces/surfaces.h"

namespace {

constexpr int OUTLINE_CHORDS = 120;  // 3 degrees each

struct GlobeShape {
  double outline_factor = 0.5;  // outline radius over size_x
  double horizon = 0;           // page units of depth: at and above it a point is in front
};

GlobeShape globe_shape(const Projection& projection) {
  double d = projection.perspective_distance;
  double r = 0.5 * projection.size_x;  // page units
  double ratio = r / d;
  if (d == 0 || !std::isfinite(ratio) || std::fabs(ratio) >= 1) return {};
  return {.outline_factor = 0.5 / std::cos(std::asin(ratio)), .horizon = r * ratio};
}

PagePoint centre_of(const Projection& projection) {
  return {projection.origin_x, projection.origin_y};
}

double distance(PagePoint a, PagePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether a projected point is seen: in front of the horizon, or beside the globe's outline.
bool point_seen(const GraphState& state, const GlobeShape& g, const Projected& p) {
  if (p.depth >= g.horizon) return true;
  double radius = state.projection.size_x * g.outline_factor;
  return distance(p.page, centre_of(state.projection)) >= radius;
}

void stroke_segment(Drawing& d, PagePoint p, PagePoint q) {
  plot_newpath(d);
  plot_moveto(d, p);
  plot_lineto(d, q);
  plot_stroke(d);
}

// The page point where the projected segment from `behind` to `front` reaches the horizon.
PagePoint horizon_point(const Projected& behind, const Projected& front, double horizon) {
  double t = (horizon - behind.depth) / (front.depth - behind.depth);
  return {behind.page.x + t * (front.page.x - behind.page.x),
          behind.page.y + t * (front.page.y - behind.page.y)};
}

double globe_colour_value(const CurveData& curve, int32_t row) {
  return curve.options.coordinate_system == COORD_SPHERICAL ? row_x_value(curve, row)
                                                            : row_z_value(curve, row);
}

void draw_globe_symbols(GraphState& state, int32_t rows, ClipMode clip) {
  const CurveSettings& s = state.curve.settings;
  Drawing& d = state.renderer.drawing;
  GlobeShape g = globe_shape(state.projection);
  plot_begin(d);
  plot_set_line_width(d, s.curve_line_width);
  plot_set_colour(d, s.primary_colour);
  plot_set_dash(d, DASH_SOLID);
  int valid = 0;
  for (int32_t row = 0; row < rows; ++row) {
    if (graph_aborted(state)) return;
    if (!row_complete(state.curve.store, row)) continue;
    if (valid++ % s.symbol_spacing != 0) continue;
    Vec3 p = curve_row_point(state, ROW_XYZ, row);
    // Symbols stand where the curve itself is seen.
    if (!point_in_plot_domain(p, clip, state.clip_window)) continue;
    if (!point_seen(state, g, project_3d(state.projection, p))) continue;
    if (state.curve.has_levels) {
      plot_set_colour(d, colour_for_value(state.curve, globe_colour_value(state.curve, row)));
    }
    draw_plot_symbol(state, row, s.symbol_type, p, row_z_value(state.curve, row));
  }
}

}  // namespace

void draw_globe_outline(GraphState& state) {
  Drawing& d = state.renderer.drawing;
  const Projection& projection = state.projection;
  double radius = projection.size_x * globe_shape(projection).outline_factor;
  const CurveRecord* first = state.graph.curves.empty() ? nullptr : &state.graph.curves.front();
  plot_begin(d);
  if (first != nullptr) {
    plot_set_line_width(d, first->curve_line_width);
    plot_set_colour(d, first->primary_colour);
    plot_set_dash(d, first->curve_line_texture);
  }
  plot_set_line_join(d, JOIN_ROUND);
  plot_newpath(d);
  PagePoint centre = centre_of(projection);
  plot_moveto(d, {centre.x + radius, centre.y});
  double step = 2.0 * std::numbers::pi / OUTLINE_CHORDS;
  for (int k = 1; k <= OUTLINE_CHORDS; ++k) {
    // Page y runs down the screen, so the outline goes anticlockwise as seen.
    plot_lineto(d,
                {centre.x + radius * std::cos(k * step), centre.y - radius * std::sin(k * step)});
  }
  if (first != nullptr && first->area_fill != 0) {
    plot_gsave(d);
    plot_set_colour(d, first->secondary_colour);
    plot_fill(d);
    plot_grestore(d);
  }
  plot_stroke(d);
}

void draw_globe_segment(GraphState& state, Vec3 p, Vec3 q) {
  if (graph_aborted(state)) return;
  GlobeShape g = globe_shape(state.projection);
  Projected a = project_3d(state.projection, p);
  Projected b = project_3d(state.projection, q);
  Drawing& d = state.renderer.drawing;
  bool a_front = a.depth >= g.horizon;
  bool b_front = b.depth >= g.horizon;
  if (a_front && b_front) {
    stroke_segment(d, a.page, b.page);
    return;
  }
  double radius = state.projection.size_x * g.outline_factor;
  PagePoint centre = centre_of(state.projection);
  bool a_beside = distance(a.page, centre) >= radius;
  bool b_beside = distance(b.page, centre) >= radius;
  if (!a_front && !b_front) {
    if (a_beside && b_beside) stroke_segment(d, a.page, b.page);
    return;
  }
  // One end behind the horizon: hidden by the globe when it lies inside the outline.
  if (!a_front) {
    stroke_segment(d, a_beside ? a.page : horizon_point(a, b, g.horizon), b.page);
  } else {
    stroke_segment(d, a.page, b_beside ? b.page : horizon_point(b, a, g.horizon));
  }
}

void draw_globe_curve(GraphState& state, int32_t rows, ClipMode clip) {
  rows = std::min(rows, state.curve.store.rows_per_block);
  if (rows < 1 || graph_aborted(state)) return;
  state.clip_mode = clip;
  show_status_message(state.renderer.console, "Drawing curve...");
  const CurveSettings& s = state.curve.settings;
  const CurveData& curve = state.curve;
  Drawing& d = state.renderer.drawing;
  if (s.curve_line_texture != 0) {
    plot_begin(d);
    plot_set_line_width(d, s.curve_line_width);
    plot_set_colour(d, s.primary_colour);
    plot_set_dash(d, s.curve_line_texture);
    plot_set_line_join(d, JOIN_ROUND);
    int32_t row = 0;
    while (row < rows && !row_complete(curve.store, row)) ++row;
    if (row >= rows) return;
    Vec3 p = curve_row_point(state, ROW_XYZ, row);
    double p_value = globe_colour_value(curve, row);
    for (++row; row < rows; ++row) {
      if (graph_aborted(state)) return;
      if (!row_complete(curve.store, row)) continue;
      Vec3 q = curve_row_point(state, ROW_XYZ, row);
      double q_value = globe_colour_value(curve, row);
      if (curve.has_levels) plot_set_colour(d, colour_for_value(curve, 0.5 * (p_value + q_value)));
      draw_globe_segment(state, p, q);
      p = q;
      p_value = q_value;
    }
  }
  if (s.symbol_spacing > 0 && s.symbol_type != 0) draw_globe_symbols(state, rows, clip);
}
