// The two-variable histogram: every bin a box standing on the X-Y plane at the Z axis minimum,
// as tall as its count, painted from the far corner to the near one so that near boxes cover far
// ones.
#include <algorithm>
#include <cmath>

#include "core/console/status_box.h"
#include "core/draw/draw_3d.h"
#include "renderer/renderer.h"
#include "renderer/surfaces/surface_parts.h"
#include "renderer/surfaces/surfaces.h"

namespace {

// Bins along one axis: its span in minor steps, rounded, at most the 100 that are counted.
int bins_along(const AxisRecord& axis) {
  double n = std::trunc((axis.maximum - axis.minimum) / axis.minor_step + 0.5);
  if (!std::isfinite(n) || n < 0) return 0;
  return static_cast<int>(std::min<double>(n, HISTOGRAM_2D_SIDE));
}

// The Z axis minimum as a data value (a log axis keeps its decade exponent).
double z_base_value(const AxisScale& z) {
  return z.axis_type == AXIS_LOG ? std::pow(10.0, z.minimum) : z.minimum;
}

struct BoxPainter {
  GraphState& state;
  Drawing& d;
  int fill;
  int outline;
};

Vec3 bin_point(const GraphState& state, double x, double y, double z) {
  return {normalise_x(state.normalise, {x, y, 0}), normalise_y(state.normalise, {x, y, 0}), z};
}

void face(BoxPainter& b, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4) {
  plot_newpath(b.d);
  move_to_3d(b.d, b.state.projection, p1);
  line_to_3d(b.d, b.state.projection, p2);
  line_to_3d(b.d, b.state.projection, p3);
  line_to_3d(b.d, b.state.projection, p4);
  plot_closepath(b.d);
  fill_path_in_colour(b.d, b.fill);
  plot_set_colour(b.d, b.outline);
  plot_stroke(b.d);
}

// A box from z0 to zt over the bin from (x0, y0) to (x1, y1), (x1, y1) being the corner toward
// which the traversal advances: the faces that can be hidden first, the near uprights, the top.
void draw_box(BoxPainter& b, double x0, double y0, double x1, double y1, double z0, double zt) {
  const GraphState& s = b.state;
  auto at = [&s](double x, double y, double z) { return bin_point(s, x, y, z); };
  if (zt < z0) face(b, at(x0, y0, zt), at(x0, y1, zt), at(x1, y1, zt), at(x1, y0, zt));
  face(b, at(x1, y1, z0), at(x0, y1, z0), at(x0, y1, zt), at(x1, y1, zt));
  face(b, at(x1, y1, z0), at(x1, y0, z0), at(x1, y0, zt), at(x1, y1, zt));
  if (zt >= z0) face(b, at(x0, y0, zt), at(x0, y1, zt), at(x1, y1, zt), at(x1, y0, zt));
}

}  // namespace

void draw_histogram_2d(GraphState& state, const HistogramBins& bins) {
  if (graph_aborted(state)) return;
  show_status_message(state.renderer.console, "Drawing histogram...");
  // Binning may have widened the bins: the steps are read from the axis records it wrote.
  const AxisRecord& xa = state.graph.axes[0];
  const AxisRecord& ya = state.graph.axes[1];
  state.normalise.axes[0].minor_step = xa.minor_step;
  state.normalise.axes[1].minor_step = ya.minor_step;
  int nx = bins_along(xa);
  int ny = bins_along(ya);
  if (nx < 1 || ny < 1) return;
  MeshTraversal t = choose_mesh_traversal_order(
      [&state](int i, int j) {
        return grid_node_depth(state.normalise, state.projection,
                               histogram_grid_node(state.normalise, i, j));
      },
      nx + 1, ny + 1);
  Drawing& d = state.renderer.drawing;
  const CurveSettings& s = state.curve.settings;
  plot_begin(d);
  plot_set_colour(d, s.primary_colour);
  plot_set_line_width(d, s.curve_line_width);
  plot_set_dash(d, s.curve_line_texture);
  plot_set_line_cap(d, CAP_ROUND);
  plot_set_line_join(d, JOIN_ROUND);
  BoxPainter painter{state, d, s.secondary_colour, s.primary_colour};
  double z0 = normalise_z(state.normalise, {0, 0, z_base_value(state.normalise.axes[2])});
  // The bins are counted from the axis minimum, so their far edges lie whole steps from it.
  double wx = xa.minor_step * t.step_i;
  double wy = ya.minor_step * t.step_j;
  double x_from = t.step_i > 0 ? xa.minimum : xa.minimum + nx * xa.minor_step;
  double y_from = t.step_j > 0 ? ya.minimum : ya.minimum + ny * ya.minor_step;
  for (int ky = 0; ky < ny; ++ky) {
    int iy = t.step_j > 0 ? ky : ny - 1 - ky;
    double y0 = y_from + ky * wy;
    for (int kx = 0; kx < nx; ++kx) {
      if (graph_aborted(state)) return;
      int ix = t.step_i > 0 ? kx : nx - 1 - kx;
      double x0 = x_from + kx * wx;
      double count = bins.counts[static_cast<size_t>(ix) +
                                 static_cast<size_t>(HISTOGRAM_2D_SIDE) * static_cast<size_t>(iy)];
      double zt = normalise_z(state.normalise, {0, 0, count});
      draw_box(painter, x0, y0, x0 + wx, y0 + wy, z0, zt);
    }
  }
}
