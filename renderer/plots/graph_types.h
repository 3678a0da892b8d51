// The drivers of the graph types drawn from curves: each fixes the order of its graph's layers
// (plot-area fill, curves, axes, grid, axis titles) and runs the data pass, which prepares each
// curve, reads its data file in chunks that fit the block store and hands every chunk to the
// plot routine of the graph type.
#pragma once

#include <cstdint>
#include <functional>

#include "core/data/block_store.h"
#include "renderer/plots/graph_state.h"

// X-Y, parametric, eye-diagram and topograph graphs: the curves lie under the axes and grid.
void draw_xy_graph(GraphState& state);

// One- and two-variable histograms: the counts of every curve's values.
void draw_histogram_graph(GraphState& state);

// Transfer graphs: the first curve is the characteristic, the others go through it.
void draw_transfer_graph(GraphState& state);

// Column and bar graphs: the first curve's rows name the categories.
void draw_bar_graph(GraphState& state);

// The axes, the grid and the axis titles, in that order.
void draw_frame_layers(GraphState& state);

// What a pass does with the chunks other than drawing them: the hidden-surface pipeline writes
// x-y chunks to its visibility file and its grid sets' triangles there too. A handler returns false
// to end the pass (it has reported why). Empty handlers draw chunks by graph type and grid sets as
// meshes.
struct DataPassHandlers {
  std::function<bool(GraphState& state, int curve, int32_t rows)> xy_chunk;
  std::function<bool(GraphState& state, int curve, const DataSetShape& set)> grid_set;
};

// The data pass over curves first..last. Esc ends it; a curve that cannot be prepared or opened
// is left out and the others are drawn.
void draw_curves_data_pass(GraphState& state, int first, int last,
                           const DataPassHandlers& handlers = {});

// Plots rows 0..rows-1 of curve `curve`'s chunk by graph type. Column and bar graphs draw their
// chunks through the bar driver's own handler.
void dispatch_curve_plot(GraphState& state, int curve, int32_t rows);
