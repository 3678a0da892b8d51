// Every driver polls the abort key first; after Esc the layers that follow return at once, so a
// driver simply goes on through them.
#include "renderer/plots/graph_types.h"

#include <algorithm>

#include "renderer/axes/axes.h"
#include "renderer/plots/curve_drawing.h"
#include "renderer/plots/topograph_labels.h"
#include "renderer/plots/vector_fields.h"
#include "renderer/renderer.h"
#include "renderer/surfaces/surfaces.h"

namespace {

// The quarters of the plot square that parametric and transfer graphs draw in.
constexpr ClipWindow FULL_SQUARE{-0.5, -0.5, 0.5, 0.5};
constexpr ClipWindow LOWER_RIGHT{0.05, -0.5, 0.5, -0.05};
constexpr ClipWindow UPPER_LEFT{-0.5, 0.05, -0.05, 0.5};
constexpr ClipWindow UPPER_RIGHT{0.05, 0.05, 0.5, 0.5};
constexpr ClipWindow LOWER_LEFT{-0.5, -0.5, -0.05, -0.05};

bool is_vector_symbol(int symbol) {
  return symbol == SYMBOL_VECTOR_LINE || symbol == SYMBOL_VECTOR_ARROW;
}

}  // namespace

// The order matters: drawing the axes raises number_extent, and the axis titles read it to keep
// clear of the numbers.
void draw_frame_layers(GraphState& state) {
  draw_axes(state);
  draw_graph_grid(state);
  draw_axis_titles(state);
}

// The fill comes first because later layers are painted over it. With no curves the last index is
// -1, so the pass draws nothing and the frame still appears.
void draw_xy_graph(GraphState& state) {
  if (graph_aborted(state)) return;
  fill_plot_area(state);
  draw_curves_data_pass(state, 0, static_cast<int>(state.graph.curves.size()) - 1);
  draw_frame_layers(state);
}

// Curve 0 is read whole and its points are kept in the state before the other curves are read,
// because each of their rows is looked up through it.
void draw_transfer_graph(GraphState& state) {
  if (graph_aborted(state)) return;
  fill_plot_area(state);
  CurveData& curve = state.curve;
  // Curve 0 does not go through prepare_graph_curve here, so its index and, after the read, its
  // normalising fields are set by hand.
  state.curve_index = 0;
  if (read_characteristic_curve(curve, state.graph, state.services)) {
    take_curve_into_normalising(state);
    // Emptying the slots makes the pass below prepare its curves from their records instead of
    // restoring earlier results.
    state.prepared.assign(state.graph.curves.size(), PreparedCurve{});
    uint32_t points = characteristic_point_count(curve);
    state.characteristic.clear();
    const DataBlockStore& store = curve.characteristic.store;
    for (uint32_t i = 0; i < points; ++i) {
      auto row = static_cast<int32_t>(i);
      state.characteristic.push_back({store_cell(store, row, 0), store_cell(store, row, 1)});
    }
    draw_data_curve(state,
                    {.points = ROW_CURVE_TABLE,
                     .value = characteristic_y_value,
                     .clip = CLIP_RECT,
                     .window = UPPER_LEFT,
                     .characteristic_rows = true},
                    static_cast<int32_t>(points));
  } else {
    // The failed read cleared curve 0's projection in the record; prepare it afresh.
    state.prepared.assign(state.graph.curves.size(), PreparedCurve{});
  }
  draw_curves_data_pass(state, 1, static_cast<int>(state.graph.curves.size()) - 1);
  // The characteristic's rows must outlive the pass, since transfer_output_value works from the
  // curve data while the other curves are drawn.
  free_block_store(curve.characteristic.store);
  curve.characteristic.loaded = false;
  draw_frame_layers(state);
}

void draw_curves_data_pass(GraphState& state, int first, int last,
                           const DataPassHandlers& handlers) {
  // One bitmap serves the whole pass, so labels of different curves share the same occupancy.
  bool topograph = state.graph.header.graph_type == GRAPH_TOPOGRAPH;
  if (topograph) alloc_label_bitmap(state);
  CurveData& curve = state.curve;
  for (int i = first; i <= last; ++i) {
    // Leaving the loop rather than returning lets the clean-up after it run; the same holds when a
    // read ends the pass.
    if (graph_aborted(state)) break;
    // Both 0 (nothing to draw) and -1 (no data file) skip just this curve.
    if (prepare_graph_curve(state, i) != 1) continue;
    show_data_status(state.services, "Reading data...");
    CurveBlockHandlers blocks;
    blocks.xy_block = [&state, &handlers, i](CurveData&, uint32_t rows) {
      // A set's comments may have changed its angle units.
      take_curve_into_normalising(state);
      auto n = static_cast<int32_t>(rows);
      if (handlers.xy_chunk) return handlers.xy_chunk(state, i, n);
      dispatch_curve_plot(state, i, n);
      return true;
    };
    // A grid is a mesh whatever the graph: a file's own comment can make any set one.
    blocks.grid_set = [&state, &handlers, i](CurveData&, const DataSetShape& set) {
      take_curve_into_normalising(state);
      if (handlers.grid_set) return handlers.grid_set(state, i, set);
      return draw_grid_set(state, i, nullptr);
    };
    if (!read_curve_sets(curve, blocks, state.services)) break;
  }
  // prepare_graph_curve closes the previous curve's file, so only the last one opened is left to
  // close here.
  close_data_file(curve);
  free_block_store(curve.store);
  // The next graph starts from rectangular coordinates, off the globe.
  state.normalise.coordinate_system = COORDINATES_RECTANGULAR;
  curve.options.globe = false;
  if (topograph) free_label_bitmap(state);
}

// The index goes unused because the plot routines take the current curve from the state. Fields
// left out of a CurvePlot keep their defaults: row_z_value and CLIP_RECT.
void dispatch_curve_plot(GraphState& state, int, int32_t rows) {
  int symbol = state.curve.settings.symbol_type;
  switch (state.graph.header.graph_type) {
    case GRAPH_XY:
      if (is_vector_symbol(symbol)) {
        draw_vector_field_2d(state, rows);
      } else {
        draw_data_curve(state, {.points = ROW_XY_ALT, .window = FULL_SQUARE}, rows);
      }
      break;
    case GRAPH_SURFACE:
      // The globe is tested first, so a curve with a vector symbol is also drawn by the globe
      // routine when the globe is on.
      if (state.globe) {
        draw_globe_curve(state, rows, CLIP_NONE);
      } else if (is_vector_symbol(symbol)) {
        draw_vector_field_3d(state, rows);
      } else {
        draw_data_curve(state, {.points = ROW_XYZ, .clip = CLIP_BOX, .window = FULL_SQUARE}, rows);
      }
      break;
    case GRAPH_PARAMETRIC:
      // The same chunk is plotted three times, each with its own quarter and symbol value;
      // LOWER_LEFT gets no curve.
      draw_data_curve(
          state, {.points = ROW_X_VS_INDEX, .value = row_x_value, .window = LOWER_RIGHT}, rows);
      draw_data_curve(state, {.points = ROW_INDEX_VS_Y, .value = row_y_value, .window = UPPER_LEFT},
                      rows);
      draw_data_curve(state, {.points = ROW_XY, .value = point_number_value, .window = UPPER_RIGHT},
                      rows);
      break;
    case GRAPH_POLAR:
    case GRAPH_SMITH:
      draw_data_curve(state, {.points = ROW_XY_ALT, .clip = CLIP_DISC, .window = FULL_SQUARE},
                      rows);
      break;
    case GRAPH_EYE:
      // The clip folds x by state.eye_period before cutting to the window. With a period of 0.25,
      // x = 0.3 gives (0.3 + 0.5) / 0.25 = 3.2, so period index 3.
      draw_data_curve(state, {.points = ROW_XY_ALT, .clip = CLIP_EYE, .window = FULL_SQUARE}, rows);
      break;
    case GRAPH_TRANSFER:
      draw_data_curve(
          state, {.points = ROW_Y_VS_INDEX_ALT, .value = row_y_value, .window = LOWER_LEFT}, rows);
      // Without characteristic points there is nothing to look the input up in, so only the input
      // curve in LOWER_LEFT is drawn.
      if (!state.characteristic.empty()) {
        draw_data_curve(
            state, {.points = ROW_TRANSFER, .value = transfer_output_value, .window = UPPER_RIGHT},
            rows);
      }
      break;
    case GRAPH_TOPOGRAPH:
      draw_data_curve(state, {.points = ROW_XY_ALT, .window = FULL_SQUARE}, rows);
      draw_topograph_label(state, rows);
      break;
    default:
      // Histograms and pies are not drawn chunk by chunk.
      break;
  }
}
