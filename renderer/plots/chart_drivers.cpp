// The drivers of the graphs whose data are counted or categorised before they are drawn: column
// and bar graphs (categories from the first curve, stacked sums) and histograms (bins).
#include "core/data/histogram_bins.h"
#include "renderer/axes/axes.h"
#include "renderer/charts/charts.h"
#include "renderer/plots/graph_types.h"
#include "renderer/renderer.h"
#include "renderer/surfaces/surfaces.h"

#include <algorithm>

namespace {

enum HistogramStatistics : int16_t {
  STATISTICS_COMBINED = 0,
  STATISTICS_INDEPENDENT = 1,
};

// Every set of the prepared curve, block by block without overlap, into the bins. False when
// the reading must end (Esc, or a set that could not be held).
bool bin_curve(GraphState& state, HistogramBins& bins) {
  CurveData& curve = state.curve;
  if (!open_data_file_at_set(curve, curve.options.data_set_index, state.services)) {
    return !graph_aborted(state);
  }
  show_data_status(state.services, "Reading data and accumulating statistics...");
  bool go_on = true;
  for (bool first = true; go_on; first = false) {
    std::optional<DataSetShape> set = begin_data_set(curve, first, state.services);
    if (!set) break;
    uint32_t blocks = plain_block_count(curve.store);
    for (uint32_t k = 0; k < blocks; ++k) {
      uint32_t rows = read_plain_block(*curve.stream, curve.store, k, state.services);
      if (rows == 0) break;
      bin_values(bins, curve, state.graph.axes, rows);
    }
    go_on = !graph_aborted(state);
    // A counted set runs to the end of the file: no set can follow it.
    if (!curve.options.all_data_sets || set->layout != LAYOUT_HEADER) break;
  }
  close_data_file(curve);
  free_block_store(curve.store);
  return go_on;
}

void clear_bins(HistogramBins& bins) { std::fill(bins.counts.begin(), bins.counts.end(), 0u); }

}  // namespace

void draw_bar_graph(GraphState& state) {
  if (graph_aborted(state)) return;
  fill_plot_area(state);
  draw_graph_grid(state);
  if (prepare_graph_curve(state, 0) != 1) return;
  CurveData& curve = state.curve;
  if (!open_data_file_at_set(curve, curve.options.data_set_index, state.services)) return;
  bool read = read_labelled_data(curve, state.services);
  close_data_file(curve);
  uint32_t rows = read ? curve.store.total_rows : 0;
  if (rows == 0) return;
  state.bar_series_count = state.graph.header.type_option_1 == BAR_STACKED
                               ? 1
                               : static_cast<int>(state.graph.curves.size());
  draw_axes(state);
  draw_axis_titles(state);
  curve.labels.labels.clear();
  free_block_store(curve.store);
  curve.stacked_sums.assign(rows, 0.0f);
  // Each chunk adds to the sums of its rows before its bars are drawn.
  DataPassHandlers bars;
  bars.xy_chunk = [](GraphState& s, int curve_index, int32_t n) {
    add_to_stacked_sums(s.curve, static_cast<uint32_t>(n), s.services);
    draw_bars(s, curve_index, static_cast<uint32_t>(std::max(n, 0)));
    return true;
  };
  draw_curves_data_pass(state, 0, static_cast<int>(state.graph.curves.size()) - 1, bars);
  curve.stacked_sums.clear();
}

void draw_histogram_graph(GraphState& state) {
  if (graph_aborted(state)) return;
  bool two_variables = state.graph.header.graph_type == GRAPH_HISTO_2;
  bool independent = state.graph.header.type_option_1 == STATISTICS_INDEPENDENT;
  fill_plot_area(state);
  if (two_variables) {
    draw_axes(state);
    draw_axis_titles(state);
    draw_graph_grid(state);
  }
  HistogramBins bins;
  bool go_on = true;
  for (int i = 0; go_on && i < static_cast<int>(state.graph.curves.size()); ++i) {
    if (graph_aborted(state)) break;
    if (prepare_graph_curve(state, i) != 1) continue;
    go_on = bin_curve(state, bins);
    if (go_on && !two_variables && independent) {
      draw_histogram(state, bins);
      clear_bins(bins);
    }
  }
  if (go_on && !two_variables && !independent) draw_histogram(state, bins);
  if (go_on && two_variables) draw_histogram_2d(state, bins);
  if (!two_variables) {
    draw_axes(state);
    draw_axis_titles(state);
    draw_graph_grid(state);
  }
}
