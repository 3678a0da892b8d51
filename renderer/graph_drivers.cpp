// Graph types by their drivers: the curve graphs under plots/, the charts under charts/. The
// legend's samples draw through the same symbol and fill routines as the graph itself.
#include "renderer/graph_drivers.h"

#include "renderer/charts/charts.h"
#include "renderer/plots/graph_state.h"
#include "renderer/plots/graph_types.h"
#include "renderer/plots/symbols.h"
#include "renderer/surfaces/surfaces.h"

namespace {

// The number a dot-with-value symbol writes beside its dot in a legend sample.
constexpr double LEGEND_SAMPLE_VALUE = 123.0;

void draw_all_curves(GraphState& state) {
  draw_curves_data_pass(state, 0, static_cast<int>(state.graph.curves.size()) - 1);
}

}  // namespace

void draw_graph_object(Renderer& renderer, const GraphPart& graph) {
  GraphState state = begin_graph_state(renderer, graph);
  switch (graph.header.graph_type) {
    case GRAPH_XY:
    case GRAPH_PARAMETRIC:
    case GRAPH_EYE:
    case GRAPH_TOPOGRAPH:
      draw_xy_graph(state);
      break;
    case GRAPH_HISTO_1:
    case GRAPH_HISTO_2:
      draw_histogram_graph(state);
      break;
    case GRAPH_COLUMN:
    case GRAPH_BAR:
      draw_bar_graph(state);
      break;
    case GRAPH_TRANSFER:
      draw_transfer_graph(state);
      break;
    case GRAPH_POLAR:
      draw_polar_chart(state, draw_all_curves);
      break;
    case GRAPH_SMITH:
      draw_smith_chart(state, draw_all_curves);
      break;
    case GRAPH_PIE:
      draw_pie_chart(state);
      break;
    case GRAPH_SURFACE:
      draw_surface_graph(state);
      break;
    default:
      // A type above 12 draws nothing.
      break;
  }
}

void draw_legend_symbol(Renderer& renderer, const GraphPart& graph, const CurveRecord& curve,
                        Vec3 centre) {
  // The sample is drawn in the legend's own frame, at the curve's symbol size.
  GraphState state = begin_graph_state(renderer, graph);
  state.curve.settings.symbol_type = curve.symbol_type;
  state.curve.settings.symbol_size = curve.symbol_size;
  draw_plot_symbol(state, NO_DATA_ROW, curve.symbol_type, centre, LEGEND_SAMPLE_VALUE);
}

void draw_legend_fill_sample(Renderer& renderer, const GraphPart& graph, int curve,
                             const LegendSampleBox& box) {
  draw_bar_legend_sample(renderer, graph, curve, box);
}
