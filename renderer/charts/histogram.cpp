// The one-variable histogram: the bin counts as a stepped outline over the X axis, filled down,
// up or to zero, with plot symbols on the bin tops.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/console/status_box.h"
#include "core/draw/draw_3d.h"
#include "renderer/charts/chart_pens.h"
#include "renderer/charts/charts.h"
#include "renderer/plots/symbols.h"
#include "renderer/renderer.h"

namespace {

// One bin as the walk hands it over, normalised.
struct BinStep {
  int index;
  double count;
  double left;
  double right;
  double top;
  double previous_top;
};

// Walks the bins from the X minimum while they start below the X maximum, at most 10000; left
// and the previous top start at the lower left corner. Returns the last step's right edge and top
// (the corner the outline drops from), also when Esc ended the walk.
BinStep walk_bins(GraphState& state, const HistogramBins& bins,
                  const std::function<void(const BinStep&)>& step) {
  const AxisRecord& x_axis = state.graph.axes[0];
  const NormaliseContext& n = state.normalise;
  BinStep bin{
      .index = 0, .count = 0, .left = -0.5, .right = -0.5, .top = -0.5, .previous_top = -0.5};
  const double width = x_axis.minor_step;
  if (!(width > 0) || !std::isfinite(width)) return bin;
  double x = x_axis.minimum;
  for (int i = 0; x < x_axis.maximum && i < HISTOGRAM_BINS; ++i) {
    double next = x + width;
    bin.index = i;
    bin.count = bins.counts[static_cast<size_t>(i)];
    bin.right = clamp_to_plot(normalise_x(n, {next, 0, 0}));
    bin.top = clamp_to_plot(normalise_y(n, {0, bin.count, 0}));
    step(bin);
    bin.left = bin.right;
    bin.previous_top = bin.top;
    x = next;
    if (graph_aborted(state)) break;
  }
  return bin;
}

bool fills_bins(int area_fill) { return area_fill == 1 || area_fill == 4 || area_fill == 5; }

}  // namespace

void draw_histogram(GraphState& state, const HistogramBins& bins) {
  const CurveSettings& settings = state.curve.settings;
  if (graph_aborted(state) || settings.primary_colour == 0) return;
  Renderer& r = state.renderer;
  Drawing& d = r.drawing;
  const Projection& p = state.projection;
  const NormaliseContext& n = state.normalise;
  const double z = n.back.z;
  show_status_message(r.console, "Drawing histogram...");
  plot_begin(d);
  plot_set_colour(d, settings.primary_colour);
  plot_set_line_width(d, settings.curve_line_width);
  plot_set_dash(d, settings.curve_line_texture);
  plot_set_line_cap(d, CAP_SQUARE);
  plot_set_line_join(d, JOIN_MITRE);

  if (settings.curve_line_texture != 0) {
    auto base = [&](double x, double y) {
      Vec3 b = point_on_reference_plane(n, {x, y, 0}, {-0.5, -0.5, 0}, {0.5, 0.5, 0});
      return Vec3{b.x, clamp_to_plot(b.y), z};
    };
    BinStep last = walk_bins(state, bins, [&](const BinStep& bin) {
      if (fills_bins(n.area_fill)) {
        plot_set_colour(d, settings.secondary_colour);
        plot_newpath(d);
        move_to_3d(d, p, {bin.left, bin.top, z});
        line_to_3d(d, p, {bin.right, bin.top, z});
        line_to_3d(d, p, base(bin.right, bin.top));
        line_to_3d(d, p, base(bin.left, bin.top));
        plot_fill(d);
      }
      // The rise or fall at the bin's left edge, then its top.
      plot_set_colour(d, settings.primary_colour);
      plot_newpath(d);
      move_to_3d(d, p, {bin.left, bin.previous_top, z});
      line_to_3d(d, p, {bin.left, bin.top, z});
      line_to_3d(d, p, {bin.right, bin.top, z});
      plot_stroke(d);
    });
    // The drop at the right end, drawn even after Esc so that the outline closes.
    plot_newpath(d);
    move_to_3d(d, p, {last.right, last.top, z});
    line_to_3d(d, p, {last.right, -0.5, z});
    plot_stroke(d);
  }

  if (settings.symbol_spacing == 0 || settings.symbol_type == 0 || graph_aborted(state)) return;
  plot_begin(d);
  plot_set_line_width(d, settings.curve_line_width);
  plot_set_colour(d, settings.primary_colour);
  plot_set_dash(d, DASH_SOLID);
  walk_bins(state, bins, [&](const BinStep& bin) {
    if (bin.index % settings.symbol_spacing != 0) return;
    draw_plot_symbol(state, bin.index, settings.symbol_type,
                     {(bin.left + bin.right) / 2.0, bin.top, z}, bin.count);
  });
}
